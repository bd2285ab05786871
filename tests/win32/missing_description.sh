#!/usr/bin/env bash
# Edition B built without TFORM1 must fail at window creation as its class library does: a
# message box with the error under the application title, the same line on stderr, and a
# non-zero status once the box is dismissed.
#
#   missing_description.sh PROGRAM.exe
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
source "$(dirname "$0")/../checks.sh"
program=$1
source "$(dirname "$0")/wine_session.sh"

message="Form resource TForm1 not found. For resourceless forms CreateNew constructor must be used. See the global variable RequireDerivedFormResource."
# Edition B's application title: the file name without its extension.
name=$(basename "$program")
title=${name%.*}

XSESSION_TIMEOUT=30
wine_session_start || exit 1

log=$XSESSION_DIR/program.log
wine_spawn --log "$log" "$program"
pid=$XSESSION_PID
box=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
check "a message box titled '$title' appears" test -n "$box"
# What the box says is in a static control, out of X's sight; the same line goes to stderr,
# where the Windows runtime ends it with CR LF.
said() { tr -d '\r' <"$log"; }
check "the error names TForm1, word for word" xsession_wait_for sh -c \
    'tr -d "\r" <"$0" | grep -qxF -- "$1"' "$log" "$message"
check "and nothing else is said" test "$(said | grep -cv '^$')" -eq 1
check "no board window appears" test -z "$(xdotool search --onlyvisible --name 'Ваше' 2>/dev/null)"

# OK dismisses the box, and the program ends.
[[ -n $box ]] && xdotool key --window "$box" Return
deadline=$((SECONDS + XSESSION_TIMEOUT))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    check "dismissing the box ends the program" false
else
    wait "$pid"
    status=$?
    check "the status is not 0 (was $status)" test "$status" -ne 0
fi

if ((failed > 0)); then
    echo "--- the program said:" >&2
    cat "$log" >&2
fi
checks_done
