#!/usr/bin/env bash
# One edition of the board under Xvfb and openbox, used as a person would: clicked, dragged,
# minimised and closed with xdotool and wmctrl, first at 96 DPI and then with Xft.dpi 192 set
# on the desktop before it starts. What it shows is read from the screen: the label is found by
# the pixels in its font colour, since the pictures lie under it.
#
#   board_e2e.sh a|b PROGRAM SCREEN-PROBE

set -u
source "$(dirname "$0")/../checks.sh"
edition=$1
program=$2
probe=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$(dirname "$0")/../x11/xsession.sh"
source "$(dirname "$0")/editions.sh"
edition_facts "$edition" || { echo "usage: board_e2e.sh a|b PROGRAM SCREEN-PROBE" >&2; exit 2; }
text_ink=50 # more pixels of the label colour than this: a text is shown

# The 192 DPI window is taller than 1024 pixels; the probe reads only what is on the screen.
xsession_start -screen 0 1920x1200x24 || exit 1

within() { # WHAT LOW HIGH VALUE
    (($4 >= $2 && $4 <= $3)) || { echo "  $1 $4 is not in $2..$3" >&2; return 1; }
}
property() { xprop -id "$1" -notype "$2" | sed 's/^[^=:]*[=:] *//'; }
frame_origin() {
    local x y extents
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    IFS=', ' read -r -a extents <<<"$(property "$1" _NET_FRAME_EXTENTS)"
    echo "$((x - extents[0])),$((y - extents[2]))"
}
asks_no_position() {
    local hints
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    ! grep -q 'specified location' <<<"$hints" || { echo "  $hints" >&2; return 1; }
}
wm_state() { xprop -id "$1" WM_STATE | awk '/window state:/ {print $3}'; }

# What the label band shows once the program has handled all input so far: "COUNT LEFT TOP
# RIGHT BOTTOM MASK" of the pixels in the label colour.
label_ink() {
    "${emulator[@]}" "$probe" settle "$window" "$XSESSION_TIMEOUT" || return 1
    "${emulator[@]}" "$probe" ink "$window" 0 $((label[1] * scale)) $((client[0] * scale)) \
        $((band * scale)) "$colour"
}
describe() { # INK
    local count left top right bottom mask
    [[ -n $1 ]] || { echo "nothing: the screen could not be read"; return; }
    read -r count left top right bottom mask <<<"$1"
    echo "$count pixels of $colour in x $left..$right, y $top..$bottom (mask $mask)"
}
shows_text() { # INK: a text in the label colour where the label starts
    local count left top right bottom mask
    read -r count left top right bottom mask <<<"$1"
    ((${count:-0} > text_ink)) || { echo "  only $(describe "$1")" >&2; return 1; }
    within "leftmost column" $((label[0] * scale)) $(((label[0] + 8) * scale)) "$left" &&
        within "top row" $((label[1] * scale)) $(((label[1] + 16) * scale)) "$top"
}
shows_no_text() { # INK
    local count rest
    read -r count rest <<<"$1"
    count=${count:--1} # nothing read
    ((count >= 0 && count <= text_ink)) || { echo "  $(describe "$1")" >&2; return 1; }
}
same_ink() { # EXPECTED ACTUAL
    [[ $1 == "$2" ]] || { echo "  expected $(describe "$1")"$'\n'"  got      $(describe "$2")" >&2; return 1; }
}
changed_ink() { # BEFORE AFTER
    [[ $1 != "$2" ]] || { echo "  still $(describe "$2")" >&2; return 1; }
}
field() { # INK INDEX: one number of it
    local fields
    read -r -a fields <<<"$1"
    echo "${fields[$2]:--1}"
}
centre_of() { # PICTURE: its centre in client coordinates
    local x y w h
    read -r x y w h <<<"${picture[$1]}"
    echo "$(((x + w / 2) * scale)) $(((y + h / 2) * scale))"
}
click() { # PICTURE [BUTTON]
    local at
    read -r -a at <<<"$(centre_of "$1")"
    xdotool mousemove --window "$window" "${at[@]}" click "${2:-1}"
}

# Starts the program, sets $pid and $window; false, with what was seen, if no window comes.
start_board() {
    log=$XSESSION_DIR/board-$dpi.log
    xsession_spawn --log "$log" "${emulator[@]}" "$program"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
        head -n1)
    [[ -n $window ]] && return 0
    echo "FAILED: no window captioned '$caption' at $dpi DPI; the program's output:" >&2
    cat "$log" >&2
    echo "--- windows on the screen:" >&2
    xwininfo -root -tree | grep -E '^ +0x' >&2
    return 1
}

close_board() {
    wmctrl -i -c "$window"
    check "closing through the window manager ends it with status 0" exited_with "$pid" 0 ||
        { echo "--- the program's output:" >&2; tail -n 30 "$log" >&2; }
}

# ---- 96 DPI: the whole of what a user does.
dpi=96 scale=1
CHECK_CONTEXT="at $dpi DPI"
start_board || exit 1
check "caption" equals "\"$caption\"" "$(property "$window" _NET_WM_NAME)"
check "on X11 it has mapped no Wayland client library" maps_none "$pid" 'libwayland|libdecor'
check "its first frame has mapped no HarfBuzz: the label's text needs no shaping" \
    maps_none "$pid" 'libharfbuzz'
check "client size" equals "${client[0]}x${client[1]}" "$(client_size "$window")"
if [[ -n $position ]]; then
    check "frame at its stored position" eventually "$position" frame_origin "$window"
else
    check "placed by the window manager: no position asked" asks_no_position "$window"
fi

initial=$(label_ink)
if [[ $edition == a ]]; then
    check "the label starts empty" shows_no_text "$initial"
else
    check "the label starts with its name" shows_text "$initial"
fi

# Each picture's reminder, the short one again after the long one: a label that shrinks must
# leave nothing of its longer text behind.
previous=$initial
others=$(printf '%s\n' "${!picture[@]}" | sort -n | grep -vxE "$short|$long")
for image in "$short" "$long" "$short" $others; do
    click "$image"
    ink=$(label_ink)
    check "a click on Image$image shows its reminder" shows_text "$ink"
    check "a click on Image$image changes the label" changed_ink "$previous" "$ink"
    case $image in
    "$short")
        [[ -v short_ink ]] && check "the short text again, exactly as before" \
            same_ink "$short_ink" "$ink"
        short_ink=$ink
        ;;
    "$long") long_ink=$ink ;;
    esac
    previous=$ink
done
check "nor has any reminder shown mapped HarfBuzz" maps_none "$pid" 'libharfbuzz'
check "the label is wider for the longer text" within "rightmost column of the longer text" \
    $(($(field "$short_ink" 3) + 20)) $((client[0] - 1)) "$(field "$long_ink" 3)"

# Nothing else is a click: a press dragged off before its release, the right and middle buttons.
# A move between a press and its release waits (--sync) until the pointer is there: unwaited,
# the release sometimes lands elsewhere.
read -r -a at <<<"$(centre_of "$short")"
xdotool mousemove --window "$window" "${at[@]}" mousedown 1 mousemove --sync 5 5 mouseup 1
check "a press dragged off the window before its release changes nothing" \
    same_ink "$previous" "$(label_ink)"
read -r -a to <<<"$(centre_of "$long")"
xdotool mousemove --window "$window" "${at[@]}" mousedown 1 \
    mousemove --sync --window "$window" "${to[@]}" mouseup 1
check "a press released on another picture changes nothing" same_ink "$previous" "$(label_ink)"
for button in 3 2; do
    click "$short" "$button"
    check "button $button on a picture changes nothing" same_ink "$previous" "$(label_ink)"
done
click "$short"
check "a click after all that still works" same_ink "$short_ink" "$(label_ink)"

xdotool windowminimize "$window"
check "minimised" eventually Iconic wm_state "$window"
check "still running when minimised" kill -0 "$pid"
wmctrl -i -a "$window"
check "restored" eventually Normal wm_state "$window"
check "restored, it shows the label again" same_ink "$short_ink" "$(label_ink)"
close_board

# ---- Xft.dpi 192 on the desktop before the program starts.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
dpi=192
CHECK_CONTEXT="at $dpi DPI"
scale=$((scales ? 2 : 1))
start_board || exit 1
check "client size" equals "$((client[0] * scale))x$((client[1] * scale))" "$(client_size "$window")"
[[ -n $position ]] && check "frame at its stored position" eventually "$position" frame_origin "$window"
if [[ $edition == a ]]; then
    check "the label starts empty" shows_no_text "$(label_ink)"
else
    check "the label starts with its name, unscaled" same_ink "$initial" "$(label_ink)"
fi
click "$short"
ink=$(label_ink)
check "a click on Image$short shows its reminder" shows_text "$ink"
if ((scales)); then
    # Twice the width and height of the 96 DPI text, give or take the hinting of each size.
    for side in "width 1 3" "height 2 4"; do
        read -r name low high <<<"$side"
        size96=$(($(field "$short_ink" "$high") - $(field "$short_ink" "$low") + 1))
        size=$(($(field "$ink" "$high") - $(field "$ink" "$low") + 1))
        check "the text is twice as large ($name)" \
            within "$name (96 DPI: $size96)" $((size96 * 19 / 10)) $((size96 * 21 / 10)) "$size"
    done
else
    check "the text is as at 96 DPI" same_ink "$short_ink" "$ink"
fi
close_board

checks_done
