#!/usr/bin/env bash
# One edition of the board as a native Wayland client under a headless sway, from the keyboard:
# keys typed with wtype through the virtual-keyboard protocol, the keyboard table
# (tests/keyboard_table.sh), another window taking the keyboard focus. First, a held key as the
# client repeats it: the delay and rate the compositor tells, and one release at the end.
#
#   keyboard_e2e.sh a|b PROGRAM VIRTUAL-POINTER TEST-WINDOW

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
edition=$1
program=$2
vpointer=$3
test_window=$4
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/swaysession.sh"
source "$here/../keyboard_table.sh"

edition_facts "$edition" || { echo "usage: keyboard_e2e.sh a|b PROGRAM VIRTUAL-POINTER TEST-WINDOW" >&2; exit 2; }
app_id=fridgeboard-$edition

unset DISPLAY
sway_start "input type:keyboard repeat_delay 300" "input type:keyboard repeat_rate 10" || exit 1
# One virtual keyboard for the whole session, so that the seat has a keyboard from the start;
# each wtype below adds its own for a moment.
xsession_spawn wtype -s 100000000
seat_has_keyboard() { swaymsg -t get_inputs | grep -q '"type": "keyboard"'; }
xsession_wait_for seat_has_keyboard || { echo "FAILED: no virtual keyboard in the seat" >&2; exit 1; }

# The client's own repeat, seen in what the test window logs.
xsession_spawn --log "$XSESSION_DIR/window.log" "$test_window" --caption repeats --size 200x200
window_pid=$XSESSION_PID
logged() { grep -c "^$1\$" "$XSESSION_DIR/window.log"; }
has_logged() { grep -qx "$1" "$XSESSION_DIR/window.log"; }
check "the test window has the keyboard" xsession_wait_for has_logged "keyboard-focus 1"
wtype -P Tab -s 1000 -p Tab
check "a held key is released once" eventually 1 logged "key-up tab"
# Pressed at 0, repeated from 300 ms on every 100 ms until the release at 1000 ms: 8, fewer when a
# loaded machine delays the start of the hold; the defaults (600 ms, then 25 a second) would give
# 11, no repeat 1.
presses=$(logged "key-down tab")
echo "a key held for 1 s: $presses presses"
check "a key held for 1 s repeats at the compositor's delay and rate" \
    test "$presses" -ge 4 -a "$presses" -le 9
xsession_end "$window_pid"

window_field() { swaymsg -t get_tree | python3 "$here/sway_window.py" "$1" "$2"; }
window_shown() { [[ -n $(window_field "$app_id" content) ]]; }
pointer() {
    echo "$*" >&"${POINTER[1]}"
    if [[ $1 == sync ]]; then
        local reply
        read -r -t "$XSESSION_TIMEOUT" reply <&"${POINTER[0]}" && [[ $reply == ok ]]
    fi
}
coproc POINTER { exec "$vpointer" 1920 1440; }

kb_start() {
    log=$XSESSION_DIR/board.log
    xsession_spawn --log "$log" "$program"
    pid=$XSESSION_PID
    xsession_wait_for window_shown && return 0
    echo "FAILED: no window of app id $app_id; the program's output:" >&2
    cat "$log" >&2
    return 1
}
kb_stop() {
    swaymsg "[app_id=\"^$app_id\$\"] kill" >/dev/null
    check "closed by the compositor, it ends with status 0" exited_with "$pid" 0
}
kb_capture() {
    local x y w h
    read -r x y w h < <(window_field "$app_id" content) || return 1
    grim -g "$x,$y ${w}x$h" - | convert png:- "ppm:$1"
}
kb_key() {
    if [[ $1 == shift+Tab ]]; then wtype -M shift -k Tab -m shift; else wtype -k "$1"; fi
}
kb_hold() {
    wtype -P "$1" -s "$2" -p "$1" &
    KB_HOLD_PID=$!
}
kb_click() {
    local x y w h left top
    read -r left top w h < <(window_field "$app_id" content)
    read -r x y w h <<<"${picture[$1]}"
    pointer move $((left + x + w / 2)) $((top + y + h / 2))
    pointer down left
    pointer up left
    # sway draws the pointer into the screen: away to the far corner.
    pointer move 1919 1439
    pointer sync
}
kb_focus_away() {
    xsession_spawn --log "$XSESSION_DIR/other.log" "$test_window" --caption other --size 100x100
    other_pid=$XSESSION_PID
}
kb_focus_back() {
    swaymsg "[app_id=\"^$app_id\$\"] focus" >/dev/null
    xsession_end "$other_pid"
}

keyboard_table "$XSESSION_DIR"
checks_done
