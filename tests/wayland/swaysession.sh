# shellcheck shell=bash
# A private Wayland session for tests: sway on its headless backend, in a runtime folder of its
# own. sway refuses root, so under root it runs as an unprivileged user (SWAY_USER, default
# nobody) whose runtime folder this process still reaches; otherwise as the current user.
# Sourced, after xsession.sh, whose process helpers it uses:
#   sway_start [CONFIG-LINE]...   starts sway with a 1920x1440 output HEADLESS-1 and the boards
#                                 floating at the top-left corner; exports XDG_RUNTIME_DIR,
#                                 WAYLAND_DISPLAY and SWAYSOCK for the clients; SWAY_PID is its pid
# It is stopped with the session (xsession_stop), beside an X session if one was started first.

if [[ $(id -u) == 0 ]]; then
    SWAY_USER=${SWAY_USER:-nobody}
    SWAY_GROUP=${SWAY_GROUP:-nogroup}
fi
SWAY_PID=""

sway_start() {
    if [[ -z $XSESSION_DIR ]]; then
        XSESSION_DIR=$(mktemp -d -t swaysession.XXXXXX) || return 1
        set +m
        trap xsession_stop EXIT
        trap 'exit 130' INT TERM HUP
    fi
    local folder=$XSESSION_DIR/sway
    local runtime=$folder/runtime config=$folder/config
    mkdir -p "$folder" && mkdir -m 700 "$runtime" || return 1
    local as=()
    if [[ -n ${SWAY_USER:-} ]]; then
        chown "$SWAY_USER:$SWAY_GROUP" "$runtime" || return 1
        as=(--reuid="$SWAY_USER" --regid="$SWAY_GROUP" --clear-groups)
    fi
    {
        echo "xwayland disable"
        echo "output HEADLESS-1 resolution 1920x1440 position 0 0 scale 1"
        echo "for_window [app_id=\"^fridgeboard-\"] floating enable, move position 0 0"
        printf '%s\n' "$@"
    } >"$config"
    # sway's user reads its configuration and reaches its runtime folder, nothing else of ours.
    chmod 644 "$config"
    chmod 711 "$XSESSION_DIR" "$folder"
    # A clean environment: nothing of the caller's display or desktop reaches the compositor, but
    # a private font configuration does (its title font).
    xsession_spawn --log "$folder/sway.log" \
        setpriv "${as[@]}" --pdeathsig KILL -- \
        env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LC_ALL=C.UTF-8 \
        ${FONTCONFIG_FILE:+FONTCONFIG_FILE="$FONTCONFIG_FILE"} \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$config"
    SWAY_PID=$XSESSION_PID
    export XDG_RUNTIME_DIR=$runtime
    local socket
    if ! xsession_wait_for sh -c "ls '$runtime' | grep -qx 'wayland-[0-9]*'" ||
        ! xsession_wait_for sh -c "ls '$runtime' | grep -q '^sway-ipc\\.'"; then
        echo "swaysession: sway did not start:" >&2
        cat "$folder/sway.log" >&2
        return 1
    fi
    socket=$(ls "$runtime" | grep -x 'wayland-[0-9]*' | head -n1)
    export WAYLAND_DISPLAY=$socket
    SWAYSOCK=$runtime/$(ls "$runtime" | grep '^sway-ipc\.' | head -n1)
    export SWAYSOCK
    if ! xsession_wait_for swaymsg -t get_outputs; then
        echo "swaysession: sway does not answer:" >&2
        cat "$folder/sway.log" >&2
        return 1
    fi
}
