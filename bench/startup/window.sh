#!/usr/bin/env bash
# The window figures (resize to the screen, memory at each size, a flood of resizes, clicks) of
# the programs given, one after another in one session: Xvfb with a screen that holds 3840x2160,
# and openbox. The floor comes first: a window that presents a whole frame of its new size at each
# resize and paints nothing (window-bench --floor-window). Each program's flood ends with a line
# that sets its last frame against the floor's, measured in the same session just before it:
# under a window manager most of a flood's time is the manager's. A second line takes the
# manager's pacing out: each window's last frame after its last resize reached it, against the
# floor's.
#
#   bench/startup/window.sh [--no-wm] [--no-flood] [--rounds N] BUILD-DIR \
#       [COMMAND --click X,Y --click X,Y]...
#
# --no-wm: Xvfb alone, so that resizes reach the program at once instead of through the window
# manager, which takes its time over each one (a flood of them keeps openbox busy for tens of
# seconds, whatever the program does). --no-flood: no flood. --rounds N: the floor and the
# programs N times in turns, and at the end each program's median, over the rounds, of its flood
# against the floor's just before it: the manager's time varies by seconds from flood to flood.
#
# e.g. bench/startup/window.sh build/bench \
#        "build/bench/app/fridgeboard-a --click 324,100 --click 344,404"

set -u
managed=1
rounds=1
bench_options=()
while [[ ${1:-} == --* ]]; do
    case $1 in
    --no-wm) managed=0 ;;
    --no-flood) bench_options+=(--no-flood) ;;
    --rounds) rounds=$2 && shift ;;
    *)
        echo "window.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if (($# < 1)); then
    echo "usage: window.sh [--no-wm] [--no-flood] [--rounds N] BUILD-DIR [COMMAND]..." >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/x11/xsession.sh"
if ((managed)); then
    xsession_start -br -screen 0 4096x2304x24 || exit 1
else
    trap xsession_stop EXIT
    XSESSION_DIR=$(mktemp -d -t xsession.XXXXXX) || exit 1
    exec {display_fd}>"$XSESSION_DIR/display"
    xsession_spawn --log "$XSESSION_DIR/xvfb.log" \
        Xvfb -displayfd "$display_fd" -nolisten tcp -br -screen 0 4096x2304x24
    exec {display_fd}>&-
    xsession_wait_for grep -q '^[0-9]' "$XSESSION_DIR/display" || exit 1
    export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
fi

bin=$build/bench/startup
floor="$bin/window-bench --floor-window"
status=0
floor_flood=""
floor_lag=0
# The floor runs again before each program when there is a flood: a window manager slows down
# over a session of floods, so each program is set against the floor's flood just before its own.
commands=("$floor")
for command in "$@"; do
    [[ " ${bench_options[*]} " == *" --no-flood "* ]] || ((${#commands[@]} == 1)) ||
        commands+=("$floor")
    commands+=("$command")
done
declare -A against lag_against
for ((round = 1; round <= rounds; ++round)); do
    ((rounds == 1)) || echo "round $round of $rounds"
    for command in "${commands[@]}"; do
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
        output=$("$bin/window-bench" "${bench_options[@]}" "${clicks[@]}" "$program" "${args[@]}") ||
            status=1
        echo "$output"
        flood=$(sed -n 's/^  flood: last frame *\([0-9]*\) ms.*/\1/p' <<<"$output")
        resized=$(sed -n 's/^  flood: last resize *\([0-9]*\) ms.*/\1/p' <<<"$output")
        if [[ $command == "$floor" ]]; then
            floor_flood=$flood
            floor_lag=$((flood - resized))
        elif [[ -n $flood && -n $floor_flood ]]; then
            echo "  flood: last frame      $((flood - floor_flood)) ms after the floor's just before ($floor_flood ms)"
            against[$command]+=" $((flood - floor_flood))"
            # What is left once the manager's pacing is taken out: how long after its last resize
            # reached it each window drew its last frame.
            lag=$((flood - resized))
            echo "  flood: last frame      $((lag - floor_lag)) ms later after its last resize than the floor's ($lag ms against $floor_lag ms)"
            lag_against[$command]+=" $((lag - floor_lag))"
        fi
    done
done
# The median of the differences given as words, and the words themselves.
median_of() {
    local -a sorted
    mapfile -t sorted < <(printf "%s\n" "$@" | sort -n)
    local count=${#sorted[@]}
    echo "$(((sorted[(count - 1) / 2] + sorted[count / 2]) / 2)) ms over $count rounds (each: $*)"
}
if ((rounds > 1)); then
    for command in "$@"; do
        [[ -n ${against[$command]:-} ]] || continue
        read -r -a differences <<<"${against[$command]}"
        echo "${command%% *}: flood's last frame against the floor's, median:" \
            "$(median_of "${differences[@]}")"
        read -r -a differences <<<"${lag_against[$command]}"
        echo "${command%% *}: flood's last frame after its last resize against the floor's, median:" \
            "$(median_of "${differences[@]}")"
    done
fi
exit $status
