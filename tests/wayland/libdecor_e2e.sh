#!/usr/bin/env bash
# Edition A under a compositor that draws no decorations (weston, headless, pixman): the window
# takes libdecor's frame: its board shows exactly as the snapshot tool draws it and a title bar
# stands above it. weston's headless backend has no input devices and no virtual pointer, so the frame's buttons
# are not pressed here.
#
#   libdecor_e2e.sh PROGRAM SNAPSHOT-TOOL

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
program=$1
snapshot=$2
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
unset DISPLAY

XSESSION_DIR=$(mktemp -d -t westonsession.XXXXXX) || exit 1
set +m
trap xsession_stop EXIT
trap 'exit 130' INT TERM HUP
export XDG_RUNTIME_DIR=$XSESSION_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
screen=(1024 768)
# --debug: the screenshooter protocol is for any client then.
xsession_spawn --log "$XSESSION_DIR/weston.log" weston --no-config --backend=headless-backend.so \
    --use-pixman --socket=weston-test --width="${screen[0]}" --height="${screen[1]}" --debug \
    --idle-time=0
if ! xsession_wait_for test -S "$XDG_RUNTIME_DIR/weston-test"; then
    echo "weston did not start:" >&2
    cat "$XSESSION_DIR/weston.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=weston-test

"${emulator[@]}" "$snapshot" --edition a --out "$XSESSION_DIR/board.png" >/dev/null
convert "$XSESSION_DIR/board.png" "rgb:$XSESSION_DIR/board.rgb"
found() {
    local shot
    rm -f "$XSESSION_DIR"/shots/*
    (cd "$XSESSION_DIR/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
    shot=$(ls "$XSESSION_DIR"/shots/*.png 2>/dev/null | head -n1)
    [[ -n $shot ]] && convert "$shot" "rgb:$XSESSION_DIR/screen.rgb" &&
        python3 "$here/find_board.py" "$XSESSION_DIR/screen.rgb" "${screen[@]}" \
            "$XSESSION_DIR/board.rgb" 518 553
}
mkdir "$XSESSION_DIR/shots"

xsession_spawn --log "$XSESSION_DIR/board.log" "${emulator[@]}" "$program"
deadline=$((SECONDS + XSESSION_TIMEOUT))
until where=$(found) || ((SECONDS >= deadline)); do sleep 0.2; done
check "the board shows exactly as the snapshot tool draws it" test -n "$where" ||
    { echo "--- the program's output:" >&2; cat "$XSESSION_DIR/board.log" >&2; }
read -r x y share <<<"$where"
check "a title bar above it (${share:-0}% of the band above it one colour)" test "${share:-0}" -ge 50

checks_done
