#!/usr/bin/env bash
# One edition's Windows executable under Wine, Xvfb and openbox, used as a person would: the
# board window is found by its caption, its client size and place are checked, each reminder
# picture is clicked at its centre and the note label must show new text in the label colour,
# clicks that are no clicks must change nothing, and closing through the window manager must end
# the program with status 0, leaving no process behind.
#
#   board_e2e.sh a|b PROGRAM.exe [--dpi N] [-- ARGUMENT...]
#
# The arguments go to the program, which on Windows ignores them.
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
source "$(dirname "$0")/../checks.sh"
edition=$1
program=$2
shift 2
dpi=96
if [[ ${1:-} == --dpi ]]; then
    dpi=$2
    shift 2
fi
[[ ${1:-} == -- ]] && shift
arguments=("$@")
source "$(dirname "$0")/wine_session.sh"
here=$(dirname "$0")

# Per edition, at 96 DPI: caption, client size, the label's top-left, its colour and its line
# height, and the reminder pictures Image2 to Image6 as left, top, width, height.
case $edition in
a)
    caption="Тут ви можете позначити автора"
    client=(518 553)
    label=(32 0)
    colour=00FF00
    line=37
    pictures=("296 72 57 57" "128 208 65 65" "312 352 65 105" "152 72 65 57" "144 328 73 81")
    ;;
b)
    caption="Ваше прізіище, ім'я та клас"
    client=(425 428)
    label=(31 15)
    colour=FF0000
    line=28
    pictures=("125 63 42 47" "246 48 46 62" "125 169 69 59" "216 162 48 63" "160 263 62 66")
    position=(342 150)
    ;;
*)
    echo "unknown edition $edition" >&2
    exit 2
    ;;
esac
# Edition A scales its layout to the desktop's DPI; edition B keeps its pixels.
scale() { if [[ $edition == a ]]; then echo $(($1 * dpi / 96)); else echo "$1"; fi; }

XSESSION_TIMEOUT=30 # Wine starts a program in seconds, not milliseconds
wine_session_start --dpi "$dpi" -screen 0 1920x1440x24 || exit 1

client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
# "COUNT DIGEST" of the label's line across the client width: pixels in the label colour, and
# a digest that changes with the text.
label_line() {
    local x y
    x=$(scale "${label[0]}")
    y=$(scale "${label[1]}")
    import -window "$window" -depth 8 ppm:- 2>/dev/null |
        python3 "$here/region.py" "$x" "$y" "$(($(scale "${client[0]}") - x))" "$(scale "$line")" "$colour"
}
# Waits until the label line differs from BEFORE; prints the new one.
label_changed_from() {
    local before=$1 now deadline=$((SECONDS + 10))
    while now=$(label_line) && [[ $now == "$before" ]] && ((SECONDS < deadline)); do sleep 0.1; done
    echo "$now"
}
shows_label_colour() { # LABEL-LINE
    local count=${1%% *}
    ((count >= 20)) || { echo "  only $count pixels in #$colour" >&2; return 1; }
}
centre_of() { # "LEFT TOP WIDTH HEIGHT" -> "X Y" in device pixels
    local left top width height
    read -r left top width height <<<"$1"
    echo "$(scale $((left + width / 2))) $(scale $((top + height / 2)))"
}

log=$XSESSION_DIR/program.log
wine_spawn --log "$log" "$program" "${arguments[@]}"
pid=$XSESSION_PID
window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
if [[ -z $window ]]; then
    echo "FAILED: no window captioned '$caption' appeared; the program said:" >&2
    cat "$log" >&2
    exit 1
fi

check "client size at $dpi DPI" eventually "$(scale "${client[0]}")x$(scale "${client[1]}")" \
    client_size "$window"
if [[ -n ${position:-} ]]; then
    # Wine draws its own frame metrics around the client area, so the client's corner lies a
    # frame's width to the right of and below the stored outer corner.
    read -r x y < <(client_origin "$window")
    check "outer corner at the stored Left, Top" test $((x - position[0])) -ge 0 -a \
        $((x - position[0])) -le 16 -a $((y - position[1])) -ge 10 -a $((y - position[1])) -le 48
fi

# The label's first text: none in edition A, "Label1" in edition B. Wine paints in its own time.
sleep 1
state=$(label_line)
if [[ $edition == a ]]; then
    check "the label starts empty" equals 0 "${state%% *}"
else
    check "the label starts with its text" shows_label_colour "$state"
fi

number=2
for picture in "${pictures[@]}"; do
    read -r x y < <(centre_of "$picture")
    xdotool mousemove --window "$window" "$x" "$y" click 1
    now=$(label_changed_from "$state")
    check "a click on Image$number shows its reminder" test "$now" != "$state"
    check "Image$number's reminder is in the label colour" shows_label_colour "$now"
    state=$now
    number=$((number + 1))
done

# No click: the right button, and a left press released outside the picture; the move between
# them waits (--sync) until the pointer is there, or the release sometimes lands elsewhere.
read -r x y < <(centre_of "${pictures[0]}")
xdotool mousemove --window "$window" "$x" "$y" click 3
xdotool mousemove --window "$window" "$x" "$y" mousedown 1 \
    mousemove --sync --window "$window" 2 $(($(scale "${client[1]}") - 3)) mouseup 1
sleep 1
check "right clicks and releases outside change nothing" equals "$state" "$(label_line)"

# Closing through the window manager: it sends WM_DELETE_WINDOW, Wine makes it WM_CLOSE.
wmctrl -i -c "$window"
deadline=$((SECONDS + XSESSION_TIMEOUT))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    check "closing ends the program" false
else
    wait "$pid"
    check "closing ends the program with status 0" equals 0 "$?"
fi
# Wine names a process after the first 15 characters of its executable; the launcher may
# return a moment before the process it started is gone.
image=$(basename "$program")
gone() { ! pgrep -x "${image:0:15}" >/dev/null; }
check "no process of the program is left" xsession_wait_for gone

if ((failed > 0)); then
    echo "--- the program said:" >&2
    cat "$log" >&2
fi
checks_done
