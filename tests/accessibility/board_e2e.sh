#!/usr/bin/env bash
# One edition of the board read by a screen reader's client library, on X11 (Xvfb and openbox)
# or on Wayland (headless sway), in a private accessibility session: the tree, each button's
# action and the label's new name with its events, the focus after a Tab, the misbehaving
# client's calls, and the board closing with status 0 after all of it.
#
#   board_e2e.sh x11|wayland a|b PROGRAM

set -u
here=$(dirname "$0")
system=$1
edition=$2
program=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/../wayland/swaysession.sh"
source "$here/a11ysession.sh"

case $edition in
a) caption="Тут ви можете позначити автора" ;;
b) caption="Ваше прізіище, ім'я та клас" ;;
*) echo "usage: board_e2e.sh x11|wayland a|b PROGRAM" >&2; exit 2 ;;
esac

case $system in
x11)
    xsession_start || exit 1
    ;;
wayland)
    unset DISPLAY
    sway_start || exit 1
    # The board finds the compositor by its full path, as XDG_RUNTIME_DIR becomes the session's.
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
    ;;
*) echo "usage: board_e2e.sh x11|wayland a|b PROGRAM" >&2; exit 2 ;;
esac
trap 'a11y_stop; xsession_stop' EXIT
a11y_start 1 || exit 1

log=$XSESSION_DIR/board.log
xsession_spawn --log "$log" "$program"
board=$XSESSION_PID

if [[ $system == x11 ]]; then
    if ! xsession_wait_for xwininfo -name "$caption"; then
        echo "FAILED: no window" >&2
        cat "$log" >&2
        exit 1
    fi
    read -r x y < <(xwininfo -name "$caption" |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
    coordinates=screen
    origin=$x,$y
    tab="xdotool search --name '^$caption\$' windowactivate --sync key Tab"
    close="wmctrl -c '$caption'"
else
    coordinates=window
    origin=0,0
    tab="wtype -k Tab"
    close="swaymsg '[app_id=\"^fridgeboard-$edition\$\"] kill'"
fi

/usr/bin/python3 "$here/atspi_client.py" --edition "$edition" --app "fridgeboard-$edition" \
    --caption "$caption" --coordinates "$coordinates" --origin "$origin" --tab "$tab" \
    --close "$close"
status=$?

# The board ends by itself, with status 0, after every call it was made.
deadline=$((SECONDS + 10))
while kill -0 "$board" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
if kill -0 "$board" 2>/dev/null; then
    echo "FAILED: the board is still running after its window closed" >&2
    status=1
else
    wait "$board"
    code=$?
    echo "board exit status: $code"
    [[ $code == 0 ]] || status=1
fi
if [[ -s $log ]]; then
    echo "board's output:"
    cat "$log"
fi
exit $status
