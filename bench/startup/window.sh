#!/usr/bin/env bash
# The window figures (resize to the screen, memory at each size, a flood of resizes, clicks) of
# the programs given, one after another in one session: Xvfb with a screen that holds 3840x2160,
# and openbox.
#
#   bench/startup/window.sh BUILD-DIR [COMMAND --click X,Y --click X,Y]...
#
# e.g. bench/startup/window.sh build/release \
#        "build/release/app/fridgeboard-a --click 324,100 --click 344,404"

set -u
if (($# < 1)); then
    echo "usage: window.sh BUILD-DIR [COMMAND]..." >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/x11/xsession.sh"
xsession_start -br -screen 0 4096x2304x24 || exit 1

bin=$build/bench/startup
status=0
for command in "$@"; do
    read -r -a words <<<"$command"
    program=${words[0]}
    args=()
    clicks=()
    for ((i = 1; i < ${#words[@]}; ++i)); do
        if [[ ${words[i]} == --click ]]; then
            clicks+=(--click "${words[i + 1]}")
            ((++i))
        else
            args+=("${words[i]}")
        fi
    done
    "$bin/window-bench" "${clicks[@]}" "$program" "${args[@]}" || status=1
done
exit $status
