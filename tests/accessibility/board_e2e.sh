#!/usr/bin/env bash
# One edition of the board read by a screen reader's client library, on X11 (Xvfb and openbox)
# or on Wayland (headless sway), in a private accessibility session: the tree, each button's
# action and the label's new name with its events, the focus after a Tab, the misbehaving
# client's calls, and the board closing with status 0 after all of it.
#
#   board_e2e.sh x11|wayland a|b PROGRAM [later]
# With "later", accessibility is off when the board starts and is switched on once its window
# is up, as a screen reader started later does: the board must still be found.

set -u
here=$(dirname "$0")
system=$1
edition=$2
program=$3
later=${4:-}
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
    # A virtual keyboard for the whole session, so that the seat has one when the board starts.
    xsession_spawn wtype -s 100000000
    seat_has_keyboard() { swaymsg -t get_inputs | grep -q '"type": "keyboard"'; }
    xsession_wait_for seat_has_keyboard || { echo "FAILED: no virtual keyboard" >&2; exit 1; }
    ;;
*) echo "usage: board_e2e.sh x11|wayland a|b PROGRAM" >&2; exit 2 ;;
esac
trap 'a11y_stop; xsession_stop' EXIT
if [[ $later == later ]]; then a11y_start 0 || exit 1; else a11y_start 1 || exit 1; fi

log=$XSESSION_DIR/board.log
xsession_spawn --log "$log" "$program"
board=$XSESSION_PID

if [[ $system == x11 ]]; then
    if ! xsession_wait_for xwininfo -name "$caption"; then
        echo "FAILED: no window" >&2
        cat "$log" >&2
        exit 1
    fi
    read -r id x y < <(xwininfo -name "$caption" | awk '/Window id:/ {id = $4}
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print id, x, y}')
    coordinates=screen
    origin=$x,$y
    tab="xdotool windowactivate --sync $id key Tab"
    close="wmctrl -i -c $id"
else
    coordinates=window
    origin=0,0
    tab="wtype -k Tab"
    close="swaymsg '[app_id=\"^fridgeboard-$edition\$\"] kill'"
fi

if [[ $later == later ]]; then
    sleep 0.5
    a11y_switch 1 || exit 1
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
