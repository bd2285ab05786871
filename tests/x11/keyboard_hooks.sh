# shellcheck shell=bash
# The keyboard table's hooks (tests/keyboard_table.sh) for a board in an X session, a Linux or a
# Windows one under Wine: the client area read with import, keys typed through XTest (xdotool
# without a window), another X window of OTHER_WINDOW_PROGRAM (x11-test-window) taking the
# focus. The caller defines kb_start and kb_stop with kb_start_by and kb_close.

# Starts `program` with SPAWN (the session's spawn function), sets `pid`, and `window` to the
# board's window, captioned `caption`, which it gives the focus.
kb_start_by() {
    log=$XSESSION_DIR/board.log
    "$1" --log "$log" "$program"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
        head -n1)
    [[ -n $window ]] && xdotool windowactivate --sync "$window" && return 0
    echo "FAILED: no window captioned '$caption'; the program's output:" >&2
    cat "$log" >&2
    return 1
}
kb_close() {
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
    if [[ -z ${kb_other:-} ]]; then
        xsession_spawn --log "$XSESSION_DIR/other.log" \
            "$OTHER_WINDOW_PROGRAM" --caption other --size 100x100 --position 1000,600
        kb_other=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name '^other$' |
            head -n1)
    fi
    xdotool windowactivate --sync "$kb_other"
}
kb_focus_back() { xdotool windowactivate --sync "$window"; }
