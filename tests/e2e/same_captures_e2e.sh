#!/usr/bin/env bash
# Each edition's window from a cross build and from the build machine's own build, one after the
# other under the same Xvfb and openbox: opened, each picture clicked in turn, and the window
# captured after each step. The captures must be equal; where two differ, the script names how
# many pixels and by how much at most. The build machine's programs run only the plain scaler
# kernels, the ones other processors run too (the preset plain).
#
#   same_captures_e2e.sh SCREEN-PROBE CROSS-A CROSS-B HOST-A HOST-B

set -u
source "$(dirname "$0")/../checks.sh"
probe=$1
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-30}
source "$(dirname "$0")/../x11/xsession.sh"
source "$(dirname "$0")/editions.sh"
for program in "${@:2}"; do
    [[ -x $program ]] || { echo "SKIPPED: no $program (cmake --build --preset plain)"; exit 77; }
done

xsession_start || exit 1
shots=$XSESSION_DIR/shots
mkdir -p "$shots"

# Opens PROGRAM (with its emulator, or none), captures it as NAME-0.png, then after a click on
# each picture as NAME-IMAGE.png, and closes it.
capture_board() { # NAME [EMULATOR] PROGRAM
    local name=$1 log=$XSESSION_DIR/$1.log window pid image x y w h
    shift
    xsession_spawn --log "$log" "$@"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
        head -n1)
    if [[ -z $window ]]; then
        echo "FAILED: no window from $*; its output:" >&2
        cat "$log" >&2
        return 1
    fi
    check "$name has mapped no Wayland client library on X11" \
        maps_none "$pid" 'libwayland|libdecor'
    "${emulator[@]}" "$probe" settle "$window" "$XSESSION_TIMEOUT" &&
        import -silent -window "$window" "$shots/$name-0.png" || return 1
    for image in $(printf '%s\n' "${!picture[@]}" | sort -n); do
        read -r x y w h <<<"${picture[$image]}"
        xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
        "${emulator[@]}" "$probe" settle "$window" "$XSESSION_TIMEOUT" &&
            import -silent -window "$window" "$shots/$name-$image.png" || return 1
    done
    wmctrl -i -c "$window"
    exited_with "$pid" 0
}

# Equal pixels, said on stdout for the record; else how many differ and the largest difference
# of a channel, out of 255.
same_capture() { # A B
    local differing peak
    differing=$(compare -metric AE "$1" "$2" null: 2>&1)
    if [[ $differing == 0 ]]; then
        echo "equal: $(basename "$1") and $(basename "$2"), $(identify -format %wx%h "$1")"
        return 0
    fi
    peak=$(compare -metric PAE "$1" "$2" null: 2>&1 | awk '{printf "%.0f", $1 / 257}')
    echo "  $differing pixels differ, by at most $peak of 255" >&2
    return 1
}

cross=("$2" "$3") host=("$4" "$5")
for index in 0 1; do
    edition=$([[ $index == 0 ]] && echo a || echo b)
    edition_facts "$edition"
    check "edition $edition opens and closes on the cross build" \
        capture_board "$edition-cross" "${emulator[@]}" "${cross[index]}" || continue
    check "edition $edition opens and closes on the build machine" \
        capture_board "$edition-host" "${host[index]}" || continue
    for shot in "$shots/$edition-cross-"*.png; do
        step=${shot##*-}
        step=${step%.png}
        what=$([[ $step == 0 ]] && echo "opened" || echo "after a click on Image$step")
        check "edition $edition $what: the same capture" same_capture "$shot" \
            "$shots/$edition-host-$step.png"
    done
done
checks_done
