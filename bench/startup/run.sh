#!/usr/bin/env bash
# The start-up table: the floor, the reference for each edition's board and any programs given,
# each started N times under a fresh Xvfb (black root, so a window that has not drawn yet shows
# black) and openbox. With --no-wm there is no window manager, as on a bare server. With --cpus
# LIST the programs (and the harness, whose children they are) run on those processors only, as
# taskset takes them.
# With --wayland, the Wayland floor and the programs given are then measured as Wayland clients
# of a headless sway too.
#
#   bench/startup/run.sh BUILD-DIR [--runs N] [--no-wm] [--cpus LIST] [--wayland] [COMMAND]...
#
# e.g. bench/startup/run.sh build/bench --runs 20 --no-wm --cpus 0-3 build/bench/app/fridgeboard-a
# BUILD-DIR must have been configured with -DFB_BENCH=ON.

set -u
usage="usage: run.sh BUILD-DIR [--runs N] [--no-wm] [--cpus LIST] [--wayland] [COMMAND]..."
if (($# < 1)); then
    echo "$usage" >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
runs=20
wayland=0
harness_options=()
pin=()
while [[ ${1:-} == --* ]]; do
    case $1 in
    --runs) runs=$2 && shift ;;
    --no-wm) export XSESSION_NO_WM=1 && harness_options+=(--no-wm) ;;
    --cpus) pin=(taskset -c "$2") && shift ;;
    --wayland) wayland=1 ;;
    *) echo "$usage" >&2 && exit 2 ;;
    esac
    shift
done
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/x11/xsession.sh"
xsession_start -br || exit 1

bin=$build/bench/startup
"${pin[@]}" "$bin/startup-harness" --runs "$runs" "${harness_options[@]}" \
    "$bin/startup-floor 518x553" "$bin/startup-reference a" \
    "$bin/startup-reference b" "$@" || status=$?
((wayland && $# > 0)) || exit "${status:-0}"

xsession_stop
source "$here/../../tests/wayland/swaysession.sh"
unset DISPLAY
# The floor floats where the programs do, as sway shows floating windows otherwise.
sway_start 'for_window [app_id="^startup-wayland-floor$"] floating enable, move position 0 0' ||
    exit 1
"${pin[@]}" python3 "$here/wayland_harness.py" --runs "$runs" \
    --watch "$bin/startup-screen-watch" \
    "$bin/startup-wayland-floor 518x553" "$@" || status=$?
exit "${status:-0}"
