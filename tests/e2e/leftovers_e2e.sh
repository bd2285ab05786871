#!/usr/bin/env bash
# The board script leaves no process behind however it ends: when its checks fail, and when it
# is stopped (TERM) or killed (KILL) with the program on the screen. Every process a run starts
# inherits a marker in its environment, so even one nobody knew of is found.
#
#   leftovers_e2e.sh BOARD-SCRIPT PROGRAM-A PROGRAM-B SCREEN-PROBE

set -u
source "$(dirname "$0")/../checks.sh"
board=$1
program_a=$2
program_b=$3
probe=$4
timeout_seconds=${XSESSION_TIMEOUT:-15}
scratch=$(mktemp -d -t leftovers.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT

marked() { # MARKER: "PID COMMAND" of each live process that carries it
    local environ pid
    grep -lzxF "FB_E2E_RUN=$1" /proc/[0-9]*/environ 2>/dev/null | while read -r environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}
shows_program() { # RUN: whether the board script of that run has edition A's program going
    ps -o args= --ppid "$1" |
        awk -v name="$program_a" '{for (i = 1; i <= NF; i++) if ($i == name) found = 1}
                                  END {exit !found}'
}
# MARKER: passes once nothing of the run is left; kills what is, so that this test leaves
# nothing either.
nothing_left() {
    local deadline=$((SECONDS + timeout_seconds)) left pids
    while left=$(marked "$1"); [[ -n $left ]]; do
        if ((SECONDS >= deadline)); then
            echo "  left behind:" >&2
            sed 's/^/    /' <<<"$left" >&2
            mapfile -t pids < <(cut -d' ' -f1 <<<"$left")
            kill -KILL "${pids[@]}" 2>/dev/null
            return 1
        fi
        sleep 0.1
    done
}


# Checks that fail: edition B's program run as edition A never shows A's window.
marker=fail-$$-$RANDOM
FB_E2E_RUN=$marker XSESSION_TIMEOUT=3 bash "$board" a "$program_b" "$probe" \
    >"$scratch/fail.log" 2>&1
status=$?
check "a run with the wrong program fails" test "$status" -ne 0
check "a failed run leaves nothing behind" nothing_left "$marker"

for signal in TERM KILL; do
    marker=$signal-$$-$RANDOM
    FB_E2E_RUN=$marker bash "$board" a "$program_a" "$probe" >"$scratch/$signal.log" 2>&1 &
    run=$!
    deadline=$((SECONDS + timeout_seconds))
    until shows_program "$run" || ((SECONDS >= deadline)); do sleep 0.02; done
    if shows_program "$run"; then
        kill "-$signal" "$run"
        wait "$run" 2>/dev/null
        check "a run stopped with $signal leaves nothing behind" nothing_left "$marker"
    else
        failed=$((failed + 1))
        echo "FAILED: the program never started in the run to stop with $signal:" >&2
        cat "$scratch/$signal.log" >&2
        kill -KILL "$run" 2>/dev/null
        wait "$run"
        nothing_left "$marker"
    fi
done

if ((failed > 0)); then
    echo "--- the failing run's output:" >&2
    cat "$scratch/fail.log" >&2
fi
checks_done
