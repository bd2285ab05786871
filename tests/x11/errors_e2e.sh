#!/usr/bin/env bash
# The backend's failures as a user sees them: one clear line on stderr and a non-zero status.
#
#   errors_e2e.sh TEST-WINDOW

set -u
program=$1
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/xsession.sh"

passed=0
failed=0
# NAME EXPECTED-LINE-PATTERN COMMAND...: exactly one line matching the pattern, status not 0.
fails_with_line() {
    local name=$1 pattern=$2 out status lines
    shift 2
    out=$(timeout "$XSESSION_TIMEOUT" "$@" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    if ((status != 0 && status != 124)) && ((lines == 1)) && grep -qE -- "$pattern" <<<"$out"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name (status $status, $lines lines): $out" >&2
    fi
}

fails_with_line "no server at the display" "^x11-test-window: cannot open X display ':99999'$" \
    env DISPLAY=:99999 "${emulator[@]}" "$program" --caption x
fails_with_line "DISPLAY unset" "^x11-test-window: cannot open X display \(unset\)$" \
    env -u DISPLAY "${emulator[@]}" "$program" --caption x

# An 8-bit screen offers no visual for 32-bit pixel words.
fails_with_line "no visual for our pixels" \
    "^x11-test-window: X display ':[0-9]+' has no 24- or 32-bit TrueColor visual" \
    "$(dirname "$0")/xsession.sh" --xvfb-args "-screen 0 640x480x8" "${emulator[@]}" "$program" \
    --caption x

xsession_start || exit 1
fails_with_line "a fatal error is one line, line breaks and all" \
    "^x11-test-window: first line second line$" \
    "${emulator[@]}" "$program" --fatal $'first line\nsecond line'

# The server going away under a running program ends it with a message, not a hang.
log=$XSESSION_DIR/lost.log
xsession_spawn --log "$log" "${emulator[@]}" "$program" --caption "Lost e2e-$$"
pid=$XSESSION_PID
if xsession_wait_for grep -q '^paint' "$log"; then
    kill -KILL -- "-${XSESSION_PIDS[0]}" # the server's group
    deadline=$((SECONDS + XSESSION_TIMEOUT))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
    wait "$pid"
    status=$?
    if ((status != 0)) && grep -qE "^x11-test-window: lost the connection to X display :[0-9]+$" "$log"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: lost connection (status $status):" >&2
        cat "$log" >&2
    fi
else
    failed=$((failed + 1))
    echo "FAILED: lost connection: the program never painted:" >&2
    cat "$log" >&2
fi

echo "$passed passed, $failed failed"
((failed == 0))
