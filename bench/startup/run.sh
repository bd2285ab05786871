#!/usr/bin/env bash
# The start-up table: the floor, the reference and any programs given, each started N times
# under a fresh Xvfb (black root, so a window that has not drawn yet shows black) and openbox.
# With --wayland, the Wayland floor and the programs given are then measured as Wayland clients
# of a headless sway too.
#
#   bench/startup/run.sh BUILD-DIR [--runs N] [--wayland] [COMMAND]...
#
# e.g. bench/startup/run.sh build/release --runs 20 build/release/app/a/fridgeboard-a
# BUILD-DIR must have been configured with -DFB_BENCH=ON.

set -u
if (($# < 1)); then
    echo "usage: run.sh BUILD-DIR [--runs N] [COMMAND]..." >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
runs=20
if [[ ${1:-} == --runs ]]; then
    runs=$2
    shift 2
fi
wayland=0
if [[ ${1:-} == --wayland ]]; then
    wayland=1
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/x11/xsession.sh"
xsession_start -br || exit 1

bin=$build/bench/startup
"$bin/startup-harness" --runs "$runs" \
    "$bin/startup-floor 518x553" "$bin/startup-reference" "$@" || status=$?
((wayland && $# > 0)) || exit "${status:-0}"

xsession_stop
source "$here/../../tests/wayland/swaysession.sh"
unset DISPLAY
sway_start || exit 1
python3 "$here/wayland_harness.py" --runs "$runs" "$bin/startup-wayland-floor 518x553" "$@" ||
    status=$?
exit "${status:-0}"
