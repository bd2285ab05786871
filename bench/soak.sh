#!/usr/bin/env bash
# The soak: each edition under Xvfb and openbox takes 100,000 clicks through XTest, over its
# five pictures and the background in turn, then 10,000 resizes sent with XResizeWindow; the
# driver reports resident memory at start, after the first round of texts, as it goes, at the
# end and at its peak, the CPU time used, and whether a click still changes the label.
#
#   bench/soak.sh BUILD-DIR [--clicks N] [--resizes N] [--batch N] [a] [b]
#
# --batch N sends N clicks before each wait for the program (default 100); more floods it.
#
# BUILD-DIR must have been configured with -DFB_BENCH=ON (the bench preset is).

set -u
if (($# < 1)); then
    echo "usage: soak.sh BUILD-DIR [--clicks N] [--resizes N] [--batch N] [a] [b]" >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
clicks=100000
resizes=10000
batch=100
editions=()
while (($# > 0)); do
    case $1 in
    --clicks) clicks=$2; shift 2 ;;
    --resizes) resizes=$2; shift 2 ;;
    --batch) batch=$2; shift 2 ;;
    a | b) editions+=("$1"); shift ;;
    *) echo "soak.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
((${#editions[@]} > 0)) || editions=(a b)

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/x11/xsession.sh"
xsession_start || exit 1

# The centres of Image2 to Image6, then a point of the background; the label's corner.
points_a=(324,100 160,240 344,404 184,100 180,368 50,500)
points_b=(146,86 269,79 159,198 240,193 191,296 20,400)
label_a=0,0,500,60
label_b=0,0,400,60

status=0
for edition in "${editions[@]}"; do
    echo "== fridgeboard-$edition: $clicks clicks, $resizes resizes"
    xsession_spawn "$build/app/fridgeboard-$edition"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --pid "$pid" | head -1)
    if [[ -z $window ]]; then
        echo "fridgeboard-$edition showed no window" >&2
        status=1
        continue
    fi
    points="points_$edition[@]"
    label="label_$edition"
    "$build/bench/soak/soak-driver" --pid "$pid" --window "$window" --clicks "$clicks" \
        --resizes "$resizes" --batch "$batch" --label "${!label}" "${!points}" || status=1
    xsession_end "$pid"
done
exit $status
