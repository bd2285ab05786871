#!/usr/bin/env bash
# Either program started where there is no X display: one line on stderr that names the
# display, nothing on stdout, a status that is not 0, and no hang.
#
#   no_display_e2e.sh PROGRAM...

set -u
timeout_seconds=${XSESSION_TIMEOUT:-15}
scratch=$(mktemp -d -t no-display.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT

passed=0
failed=0
for program in "$@"; do
    name=$(basename "$program")
    # How DISPLAY is set, and the line expected for it.
    for environment in "DISPLAY=:99999|$name: cannot open X display ':99999'" \
        "-u DISPLAY|$name: cannot open X display (unset)"; do
        setting=${environment%%|*}
        expected=${environment#*|}
        read -r -a setting_words <<<"$setting"
        timeout "$timeout_seconds" env "${setting_words[@]}" "$program" \
            >"$scratch/out" 2>"$scratch/err" </dev/null
        status=$?
        if ((status != 0 && status != 124)) && [[ ! -s $scratch/out ]] &&
            (($(wc -l <"$scratch/err") == 1)) && [[ $(<"$scratch/err") == "$expected" ]]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            echo "FAILED: $name with env $setting: status $status; expected on stderr only:" >&2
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
