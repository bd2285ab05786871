#!/usr/bin/env bash
# One edition of the board under Xvfb and openbox, from the keyboard: the keyboard table
# (tests/keyboard_table.sh) with keys typed through XTest, and another X window taking the
# keyboard focus. A run on X11 maps neither the Wayland libraries nor libxkbcommon.
#
#   keyboard_e2e.sh a|b PROGRAM OTHER-WINDOW-PROGRAM

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
edition=$1
program=$2
OTHER_WINDOW_PROGRAM=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/../keyboard_table.sh"
source "$here/../x11/keyboard_hooks.sh"

edition_facts "$edition" || { echo "usage: keyboard_e2e.sh a|b PROGRAM OTHER-WINDOW-PROGRAM" >&2; exit 2; }

xsession_start || exit 1

kb_start() {
    log=$XSESSION_DIR/board.log
    xsession_spawn --log "$log" "$program"
    pid=$XSESSION_PID
    kb_find_window && return 0
    echo "FAILED: no window captioned '$caption'; the program's output:" >&2
    cat "$log" >&2
    return 1
}
kb_stop() {
    check "a run on X11 maps no Wayland library nor libxkbcommon" \
        bash -c "! grep -E 'libwayland|libdecor|libxkbcommon' /proc/$pid/maps"
    wmctrl -i -c "$window"
    check "closed, it ends with status 0" exited_with "$pid" 0
}

keyboard_table "$XSESSION_DIR"
checks_done
