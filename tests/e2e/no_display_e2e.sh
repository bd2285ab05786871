#!/usr/bin/env bash
# Either program started where there is no display: one line on stderr that names the displays
# tried in the order the program prefers them, nothing on stdout, a status that is not 0, no
# hang, and no file of the font system opened (that start is for a program that can draw).
#
#   no_display_e2e.sh PROGRAM...

set -u
source "$(dirname "$0")/../checks.sh"
timeout_seconds=${XSESSION_TIMEOUT:-15}
scratch=$(mktemp -d -t no-display.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT

passed=0
failed=0
for program in "$@"; do
    name=$(basename "$program")
    x11="cannot open X display (unset)"
    wayland="cannot connect to Wayland display 'fb-no-compositor'"
    case $name in
    fridgeboard-a) both="$wayland; $x11" ;; # Wayland first, for its monitors' scales
    *) both="$x11; $wayland" ;;             # X11 first, to stand at its designed place
    esac
    # How the displays are named, and the line expected for it.
    for environment in "-u WAYLAND_DISPLAY DISPLAY=:99999|$name: cannot open X display ':99999'" \
        "-u DISPLAY -u WAYLAND_DISPLAY|$name: $x11" \
        "-u DISPLAY WAYLAND_DISPLAY=fb-no-compositor|$name: $both"; do
        setting=${environment%%|*}
        expected=${environment#*|}
        read -r -a setting_words <<<"$setting"
        timeout "$timeout_seconds" env -u WAYLAND_SOCKET "${setting_words[@]}" \
            strace -f -qq -e trace=openat -e signal=none -o "$scratch/opened" \
            "${emulator[@]}" "$program" >"$scratch/out" 2>"$scratch/err" </dev/null
        status=$?
        fonts=$(grep -ciE 'fontconfig|fonts\.conf|\.cache-[0-9]' "$scratch/opened")
        if ((status != 0 && status != 124)) && [[ ! -s $scratch/out ]] && ((fonts == 0)) &&
            (($(wc -l <"$scratch/err") == 1)) && [[ $(<"$scratch/err") == "$expected" ]]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            echo "FAILED: $name with env $setting: status $status, $fonts font system files" \
                "opened; expected on stderr only:" >&2
            echo "  $expected" >&2
            echo "--- stderr:" >&2
            cat "$scratch/err" >&2
            echo "--- stdout:" >&2
            cat "$scratch/out" >&2
        fi
    done
done

echo "$passed passed, $failed failed"
((failed == 0 && passed > 0))
