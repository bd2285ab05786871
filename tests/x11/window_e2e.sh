#!/usr/bin/env bash
# One window of the X11 backend under Xvfb and openbox, driven as a user would with xdotool and
# wmctrl, checked through what the window manager and the screen see.
#
#   window_e2e.sh --shm|--no-shm|--depth16 TEST-WINDOW PIXEL-PROBE
#
# --no-shm starts the server without MIT-SHM, so frames travel as plain images; --depth16 gives
# it a 16-bit screen, where the backend must use a 32-bit visual of its own and a colormap.

set -u
source "$(dirname "$0")/../checks.sh"
variant=$1
program=$2
probe=$3
source "$(dirname "$0")/xsession.sh"

case $variant in
--shm) xsession_start || exit 1 ;;
--no-shm) xsession_start -extension MIT-SHM || exit 1 ;;
--depth16) xsession_start -screen 0 1280x1024x16 || exit 1 ;;
*) echo "unknown variant $variant" >&2; exit 2 ;;
esac

logged() { # LOG LINE: waits until LINE appears in LOG
    xsession_wait_for grep -qxF -- "$2" "$1" || { echo "  no line '$2' in $1" >&2; return 1; }
}
not_logged() { ! grep -qE -- "$2" "$1" || { echo "  unexpected '$2' in $1" >&2; return 1; }; }
property() { xprop -id "$1" -notype "$2" | sed 's/^[^=]*= //'; }
# The client area's size, and its frame's top-left corner on the screen.
frame_origin() {
    local x y extents
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    IFS=', ' read -r -a extents <<<"$(property "$1" _NET_FRAME_EXTENTS)"
    echo "$((x - extents[0])),$((y - extents[2]))"
}
pixels() { "${emulator[@]}" "$probe" "$@" | tr '\n' ' ' | sed 's/ $//'; }
# Only once it is mapped: found earlier, the checks would race the window manager.
window_of() {
    timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "$1" | head -n1
}

colour=3CB371
caption="Вікно тесту e2e-$$"
log=$XSESSION_DIR/window.log
xsession_spawn --log "$log" "${emulator[@]}" "$program" --caption "$caption" --size 300x200 \
    --position 100,120 --class x11-test-window --title "Нагадування" --colour "$colour"
pid=$XSESSION_PID
window=$(window_of "e2e-$$")
if [[ -z $window ]]; then
    echo "FAILED: the window never appeared; its log:" >&2
    cat "$log" >&2
    echo "--- window manager:" >&2
    cat "$XSESSION_DIR/openbox.log" >&2
    exit 1
fi

# What the window manager is told.
check "client size is exact" equals 300x200 "$(client_size "$window")"
check "frame at the requested position" eventually 100,120 frame_origin "$window"
check "_NET_WM_PID" equals "$pid" "$(property "$window" _NET_WM_PID)"
check "WM_CLASS from the file name" equals '"x11-test-window", "X11-test-window"' \
    "$(property "$window" WM_CLASS)"
check "UTF-8 caption" equals "\"$caption\"" "$(property "$window" _NET_WM_NAME)"
check "legacy caption" equals "\"$caption\"" "$(property "$window" WM_NAME)"
check "application title for the minimised window" equals '"Нагадування"' \
    "$(property "$window" _NET_WM_ICON_NAME)"
icon=$(xprop -id "$window" _NET_WM_ICON)
check "icon in 16x16" grep -qF "Icon (16 x 16)" <<<"$icon"
check "icon in 32x32" grep -qF "Icon (32 x 32)" <<<"$icon"
check "starts at 96 DPI without Xft.dpi" logged "$log" "dpi 96"
check "visual styles on" logged "$log" "visual-styles 1"

# What the screen shows: the colour painted, in both far corners.
check "first paint covers the client" logged "$log" "paint 0 0 300 200"
check "painted pixels reach the screen" eventually "$colour $colour" pixels "$window" 0 0 299 199

# Mouse: a click inside; a captured drag released outside; an uncaptured one. A move between a
# press and its release waits (--sync) until the pointer is there: unwaited, the release is
# sometimes made where the pointer goes next, back inside the window.
xdotool mousemove --window "$window" 50 60 click 1
check "click: press" logged "$log" "down left 50 60"
check "click: release" logged "$log" "up left 50 60"
read -r absolute_x absolute_y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
xdotool mousemove --window "$window" 20 30 mousedown 1 mousemove --sync 1000 900 mouseup 1
check "captured: release outside arrives, in client coordinates" logged "$log" \
    "up left $((1000 - absolute_x)) $((900 - absolute_y))"
xdotool mousemove --window "$window" 20 30 mousedown 3 mousemove --sync 1000 900 mouseup 3
xdotool mousemove --window "$window" 40 40 click 1
check "uncaptured: press arrives" logged "$log" "down right 20 30"
check "the click after it arrives" logged "$log" "up left 40 40"
check "uncaptured: release outside does not" not_logged "$log" "^up right"
check "uncaptured: motion outside does not" not_logged "$log" "^move (-|[0-9]{4}|3[0-9]{2} )"

# Caption and size set by the program (a middle click asks for both).
xdotool mousemove --window "$window" 40 40 click 2
check "resize reported" logged "$log" "resized 340 230"
check "resize repaints the whole client" logged "$log" "paint 0 0 340 230"
check "SetClientSize" eventually 340x230 client_size "$window"
check "SetCaption" eventually "\"$caption (changed)\"" property "$window" _NET_WM_NAME
check "the grown area is painted" eventually "$colour" pixels "$window" 339 229

# The desktop's DPI changing under a running program.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	144"
check "Xft.dpi change reported" logged "$log" "dpi-changed 144"

# Maximising is a resize the window manager makes: reported, repainted, still running.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "maximised" xsession_wait_for sh -c "xprop -id $window _NET_WM_STATE | grep -q MAXIMIZED_HORZ"
read -r max_width max_height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
check "maximised size reported" logged "$log" "resized $max_width $max_height"
check "maximised window painted to its corner" eventually "$colour" \
    pixels "$window" $((max_width - 1)) $((max_height - 1))
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
check "unmaximised size restored" eventually 340x230 client_size "$window"
check "unmaximised size reported (again)" eventually 2 grep -cxF "resized 340 230" "$log"
check "still running after maximising" kill -0 "$pid"

# Minimise and restore keep it running and showing its frame.
xdotool windowminimize "$window"
check "minimised" xsession_wait_for sh -c "xprop -id $window WM_STATE | grep -q Iconic"
check "still running when minimised" kill -0 "$pid"
wmctrl -i -a "$window"
check "restored" xsession_wait_for sh -c "xprop -id $window WM_STATE | grep -q Normal"
check "restored window shows its frame" eventually "$colour" pixels "$window" 10 10

# Closing through the window manager (wmctrl asks it; it sends WM_DELETE_WINDOW).
wmctrl -i -c "$window"
check "close request reaches the program" logged "$log" "close"
check "closing ends it with status 0" exited_with "$pid" 0

# A second program started at the DPI now set, with no position: the manager chooses.
log2=$XSESSION_DIR/second.log
xsession_spawn --log "$log2" "${emulator[@]}" "$program" --caption "Second e2e-$$" --size 120x90
second=$(window_of "Second e2e-$$")
check "second window appears where the manager puts it" test -n "$second"
check "starts at the desktop's DPI" logged "$log2" "dpi 144"
[[ -n $second ]] && wmctrl -i -c "$second"
check "second closes with status 0" exited_with "$XSESSION_PID" 0

if ((failed > 0)); then
    echo "--- program log (moves left out):" >&2
    grep -v '^move' "$log" >&2
fi
checks_done
