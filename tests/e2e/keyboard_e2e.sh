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
other_program=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/../keyboard_table.sh"

declare -A picture
case $edition in
a)
    caption="Тут ви можете позначити автора"
    picture=([2]="296 72 57 57" [3]="128 208 65 65" [4]="312 352 65 105" [5]="152 72 65 57"
        [6]="144 328 73 81")
    band="0 0 518 70"
    ;;
b)
    caption="Ваше прізіище, ім'я та клас"
    picture=([2]="125 63 42 47" [3]="246 48 46 62" [4]="125 169 69 59" [5]="216 162 48 63"
        [6]="160 263 62 66")
    band="0 0 425 47"
    ;;
*) echo "usage: keyboard_e2e.sh a|b PROGRAM OTHER-WINDOW-PROGRAM" >&2; exit 2 ;;
esac

xsession_start || exit 1

kb_start() {
    log=$XSESSION_DIR/board.log
    xsession_spawn --log "$log" "$program"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
        head -n1)
    [[ -n $window ]] && xdotool windowactivate --sync "$window" && return 0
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
kb_capture() { import -window "$window" -depth 8 "ppm:$1" 2>/dev/null; }
kb_key() { xdotool key "$1"; }
kb_hold() {
    { xdotool keydown "$1"; sleep "$(($2 / 1000)).$(printf %03d $(($2 % 1000)))"; xdotool keyup "$1"; } &
    KB_HOLD_PID=$!
}
kb_click() {
    local x y w h
    read -r x y w h <<<"${picture[$1]}"
    xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
}
kb_focus_away() {
    if [[ -z ${other:-} ]]; then
        xsession_spawn --log "$XSESSION_DIR/other.log" \
            "$other_program" --caption other --size 100x100 --position 1000,600
        other=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name '^other$' |
            head -n1)
    fi
    xdotool windowactivate --sync "$other"
}
kb_focus_back() { xdotool windowactivate --sync "$window"; }

keyboard_table "$XSESSION_DIR"
checks_done
