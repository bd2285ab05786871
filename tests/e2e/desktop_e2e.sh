#!/usr/bin/env bash
# The desktop's conventions, with the program running under Xvfb and openbox: it says it answers
# _NET_WM_PING and answers one, and when another client destroys its window (as
# `xdotool windowclose` does) it ends within a second with status 0, as a close does.
#
#   desktop_e2e.sh PROGRAM PING-PROBE

set -u
source "$(dirname "$0")/../checks.sh"
program=$1
probe=$2
source "$(dirname "$0")/../x11/xsession.sh"
xsession_start || exit 1

log=$XSESSION_DIR/program.log
xsession_spawn --log "$log" "${emulator[@]}" "$program"
pid=$XSESSION_PID
window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
if [[ -z $window ]]; then
    echo "FAILED: no window came; the program's output:" >&2
    cat "$log" >&2
    exit 1
fi

advertises_ping() { xprop -id "$window" WM_PROTOCOLS | grep -q '_NET_WM_PING'; }
check "WM_PROTOCOLS names _NET_WM_PING" advertises_ping
check "a _NET_WM_PING comes back to the root window" \
    "${emulator[@]}" "$probe" "$window" "$XSESSION_TIMEOUT"

ends_within_a_second() { # PID
    local deadline=$(($(date +%s%N) + 1000000000))
    while kill -0 "$1" 2>/dev/null; do
        (($(date +%s%N) < deadline)) || { echo "  still running a second later" >&2; return 1; }
        sleep 0.02
    done
    wait "$1"
    equals 0 "$?"
}
xdotool windowclose "$window"
check "the window destroyed from outside ends the program with status 0" \
    ends_within_a_second "$pid" || { echo "--- the program's output:" >&2; cat "$log" >&2; }

checks_done
