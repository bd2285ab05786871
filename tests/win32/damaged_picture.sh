#!/usr/bin/env bash
# The board with Image2's picture damaged, under Wine: the board opens, the library's error box
# names the control and what was wrong (the same line on stderr), the test dismisses it, and the
# board closes with status 0.
#
#   damaged_picture.sh a|b PROGRAM.exe
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
source "$(dirname "$0")/../checks.sh"
edition=$1
program=$2
source "$(dirname "$0")/wine_session.sh"

case $edition in
a) caption="Тут ви можете позначити автора" ;;
*) caption="Ваше прізіище, ім'я та клас" ;;
esac
name=$(basename "$program")
title=${name%.*}
message="Image2: not a JPEG file"

XSESSION_TIMEOUT=30
wine_session_start || exit 1

log=$XSESSION_DIR/program.log
wine_spawn --log "$log" "$program"
pid=$XSESSION_PID
window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
check "the board opens" test -n "$window"
# Wine's first paint may take seconds; the line goes to stderr as the box opens.
said() { tr -d '\r' <"$log" | grep -cxF -- "$message"; }
deadline=$((SECONDS + 2 * XSESSION_TIMEOUT))
while (($(said) == 0)) && ((SECONDS < deadline)); do sleep 0.2; done
check "the error is said, word for word" test "$(said)" -eq 1
# The box: a window of the application's title other than the board. Edition A's hidden
# application window has that title too; a key sent to it does nothing.
boxes=""
while [[ -z $boxes ]] && ((SECONDS < deadline)); do
    boxes=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$window")
    [[ -n $boxes ]] || sleep 0.2
done
check "an error box titled '$title' appears" test -n "$boxes"
for box in $boxes; do xdotool key --window "$box" Return; done
sleep 1
check "dismissing the box leaves the board running" kill -0 "$pid"

[[ -n $window ]] && wmctrl -i -c "$window"
deadline=$((SECONDS + XSESSION_TIMEOUT))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    check "closing ends the program" false
    kill -KILL "$pid" 2>/dev/null
else
    wait "$pid"
    check "closing ends the program with status 0" equals 0 "$?"
fi

check "nothing else is said" test "$(tr -d '\r' <"$log" | grep -cv '^$')" -eq 1

if ((failed > 0)); then
    echo "--- the program said:" >&2
    cat "$log" >&2
fi
checks_done
