#!/usr/bin/env bash
# A private X session for tests: Xvfb on a display number the server picks itself (so parallel
# tests never collide) and openbox as its window manager. Everything started through it runs in
# a process group of its own and is killed when the script ends, however it ends; a KILL of the
# script itself still takes them down, as each one dies with its parent.
#
# As a command:
#   xsession.sh [--xvfb-args "ARGS"] COMMAND [ARG]...
#       runs COMMAND with DISPLAY set and exits with its status.
# Sourced:
#   source xsession.sh
#   xsession_start [XVFB-ARG]...       starts Xvfb (1280x1024x24 unless -screen is given) and
#                                      openbox, exports DISPLAY, installs the EXIT trap
#   xsession_spawn [--log FILE] CMD... starts CMD in its own process group; its pid is left in
#                                      XSESSION_PID. It is stopped with the session.
#   xsession_end PID                   stops the process group of PID, started as above
#   xsession_stop                      stops everything; the EXIT trap calls it. A caller with an
#                                      EXIT trap of its own calls it from there.
#   XSESSION_DIR                       a scratch folder removed with the session.
#   XSESSION_TIMEOUT                   seconds for every wait here (default 10).
#   XSESSION_NO_WM=1                   (set before xsession_start) the bare server, no openbox.

XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-10}
# A Wayland desktop around the tests must not draw programs that prefer Wayland away from X.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
# The session speaks UTF-8 whatever the caller's locale: its servers, window managers and tools
# (xprop prints a caption's text only in a UTF-8 locale, and escapes it elsewhere).
export LC_ALL=C.UTF-8
XSESSION_PIDS=()
XSESSION_DIR=""
XSESSION_PID=""

xsession_spawn() {
    local log=""
    if [[ $1 == --log ]]; then
        log=$2
        shift 2
    fi
    # setsid: a group of its own to kill; pdeathsig: dies with this shell even if it is killed.
    if [[ -n $log ]]; then
        setsid setpriv --pdeathsig KILL -- "$@" >"$log" 2>&1 </dev/null &
    else
        setsid setpriv --pdeathsig KILL -- "$@" </dev/null &
    fi
    XSESSION_PID=$!
    XSESSION_PIDS+=("$XSESSION_PID")
}

# Stops the process group of PID, one that xsession_spawn started.
xsession_end() {
    local pid=$1 deadline=$((SECONDS + 3)) i
    if kill -TERM -- "-$pid" 2>/dev/null; then
        while kill -0 -- "-$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
        kill -KILL -- "-$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    for i in "${!XSESSION_PIDS[@]}"; do
        [[ ${XSESSION_PIDS[i]} == "$pid" ]] && unset 'XSESSION_PIDS[i]'
    done
    XSESSION_PIDS=("${XSESSION_PIDS[@]}")
}

xsession_stop() {
    # The last started first: programs before their window manager, that before the server.
    while ((${#XSESSION_PIDS[@]} > 0)); do
        xsession_end "${XSESSION_PIDS[-1]}"
    done
    [[ -n $XSESSION_DIR ]] && rm -rf -- "$XSESSION_DIR"
    XSESSION_DIR=""
}

# Polls COMMAND until it succeeds or XSESSION_TIMEOUT passes.
xsession_wait_for() {
    local deadline=$((SECONDS + XSESSION_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# One attempt at a server and its window manager, both ready for clients when it succeeds.
xsession_try_start() {
    XSESSION_DIR=$(mktemp -d -t xsession.XXXXXX) || return 1
    local screen=(-screen 0 1280x1024x24)
    [[ " $* " == *" -screen "* ]] && screen=()
    # -displayfd: the server takes a free number and writes it once it accepts connections.
    exec {XSESSION_DISPLAY_FD}>"$XSESSION_DIR/display"
    xsession_spawn --log "$XSESSION_DIR/xvfb.log" \
        Xvfb -displayfd "$XSESSION_DISPLAY_FD" -nolisten tcp "${screen[@]}" "$@"
    exec {XSESSION_DISPLAY_FD}>&-
    if ! xsession_wait_for grep -q '^[0-9]' "$XSESSION_DIR/display"; then
        echo "xsession: Xvfb did not start:" >&2
        cat "$XSESSION_DIR/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
    [[ ${XSESSION_NO_WM:-} == 1 ]] && return 0

    mkdir -p "$XSESSION_DIR/config" "$XSESSION_DIR/cache"
    # Its own config and cache folders, so that only the system's default rc.xml applies.
    XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_CACHE_HOME="$XSESSION_DIR/cache" \
        xsession_spawn --log "$XSESSION_DIR/openbox.log" openbox --sm-disable
    # On a busy machine openbox has, rarely, failed to open a display that was just announced;
    # once it has exited, the next attempt starts at once instead of after the whole timeout.
    local openbox=$XSESSION_PID
    if ! xsession_wait_for sh -c "! kill -0 $openbox || xprop -root _NET_SUPPORTING_WM_CHECK |
            grep -q 'window id'" || ! kill -0 "$openbox" 2>/dev/null
    then
        echo "xsession: openbox did not start on $DISPLAY:" >&2
        cat "$XSESSION_DIR/openbox.log" "$XSESSION_DIR/xvfb.log" >&2
        return 1
    fi
    # openbox announces itself before it handles map requests, and one that comes too early is
    # sometimes never answered: the window stays unmapped. Ready means a probe window was shown.
    local probe deadline=$((SECONDS + XSESSION_TIMEOUT))
    while ((SECONDS < deadline)); do
        xsession_spawn --log /dev/null xev -geometry 1x1+0+0 -name xsession-probe
        probe=$XSESSION_PID
        if timeout 1 xdotool search --sync --onlyvisible --name '^xsession-probe$' >/dev/null
        then
            xsession_end "$probe"
            return 0
        fi
        xsession_end "$probe"
    done
    echo "xsession: openbox on $DISPLAY never showed a window:" >&2
    cat "$XSESSION_DIR/openbox.log" >&2
    return 1
}

xsession_start() {
    set +m # without job control a background job keeps our group, so setsid needs no fork
    trap xsession_stop EXIT
    trap 'exit 130' INT TERM HUP
    local attempt
    # A machine busy with many sessions at once has, rarely, failed a start; a second one works.
    for attempt in 1 2 3; do
        xsession_try_start "$@" && return 0
        xsession_stop
        echo "xsession: attempt $attempt failed" >&2
    done
    return 1
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    xvfb_args=()
    if [[ $1 == --xvfb-args ]]; then
        read -r -a xvfb_args <<<"$2"
        shift 2
    fi
    if (($# == 0)); then
        echo "usage: xsession.sh [--xvfb-args \"ARGS\"] COMMAND [ARG]..." >&2
        exit 2
    fi
    xsession_start "${xvfb_args[@]}" || exit 1
    xsession_spawn "$@"
    wait "$XSESSION_PID"
    exit $?
fi
