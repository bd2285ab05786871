#!/usr/bin/env bash
# Where both an X display and a Wayland compositor answer, each edition takes the window system
# it prefers: A Wayland (each monitor's scale), B X11 (its designed position). Xvfb with openbox
# and a headless sway, side by side.
#
#   choice_e2e.sh PROGRAM-A PROGRAM-B

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/swaysession.sh"
xsession_start || exit 1
sway_start || exit 1

on_x11() { # CAPTION
    timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null
}
on_wayland() { # APP-ID
    [[ -n $(swaymsg -t get_tree | python3 "$here/sway_window.py" "$1" content) ]]
}
shown_on() { # WHERE APP-ID CAPTION
    local deadline=$((SECONDS + XSESSION_TIMEOUT))
    if [[ $1 == X11 ]]; then on_x11 "$3" && ! on_wayland "$2"; return; fi
    until on_wayland "$2" || ((SECONDS >= deadline)); do sleep 0.05; done
    on_wayland "$2" && ! xdotool search --name "^$3\$" >/dev/null
}

for case in "a|Wayland|Тут ви можете позначити автора" "b|X11|Ваше прізіище, ім'я та клас"; do
    IFS='|' read -r edition where caption <<<"$case"
    program=$1
    [[ $edition == b ]] && program=$2
    xsession_spawn --log "$XSESSION_DIR/$edition.log" "${emulator[@]}" "$program"
    check "with both displays, edition $edition takes $where" \
        shown_on "$where" "fridgeboard-$edition" "$caption" || cat "$XSESSION_DIR/$edition.log" >&2
    xsession_end "$XSESSION_PID"
done

checks_done
