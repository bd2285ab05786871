#!/usr/bin/env bash
# Edition A with the picture of Image2 damaged, under Xvfb and openbox: the board opens without
# that picture, says why in one line naming the control, goes on answering clicks, and closes
# with status 0.
#
#   damaged_picture_e2e.sh PROGRAM SCREEN-PROBE

set -u
source "$(dirname "$0")/../checks.sh"
program=$1
probe=$2
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$(dirname "$0")/../x11/xsession.sh"
caption="Тут ви можете позначити автора"
xsession_start || exit 1

log=$XSESSION_DIR/board.log
xsession_spawn --log "$log" "${emulator[@]}" "$program"
pid=$XSESSION_PID
window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
    head -n1)
[[ -n $window ]] || { echo "FAILED: no window; the program's output:" >&2; cat "$log" >&2; exit 1; }
"${emulator[@]}" "$probe" settle "$window" "$XSESSION_TIMEOUT"

# Image4 (312, 352, 65, 105) shows its reminder in lime along the top.
lime_ink() {
    "${emulator[@]}" "$probe" settle "$window" "$XSESSION_TIMEOUT" &&
        "${emulator[@]}" "$probe" ink "$window" 0 0 518 60 00FF00
}
before=$(lime_ink)
xdotool mousemove --window "$window" 344 404 click 1
after=$(lime_ink)
read -r count _ <<<"$after"
check "a click still shows its reminder (ink before: ${before%% *}, after: ${count:-none})" \
    test "${count:-0}" -gt 50
xdotool mousemove --window "$window" 344 404 click 1
lime_ink >/dev/null

wmctrl -i -c "$window"
check "closing ends it with status 0" exited_with "$pid" 0
name=$(basename "$program")
check "one line on stderr names the control and what was wrong" \
    equals "$name: Image2: not a JPEG file" "$(cat "$log")"
checks_done
