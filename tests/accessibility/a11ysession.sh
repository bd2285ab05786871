# shellcheck shell=bash
# A private accessibility session for tests, sourced after xsession.sh, whose process helpers it
# uses: a session bus of its own (dbus-daemon --session) with at-spi2-core's bus launcher and
# registry on it, accessibility switched on through the launcher's option, HOME and
# XDG_RUNTIME_DIR in scratch folders under the session's.
#   a11y_start [0|1]   starts them, accessibility on (1, the default) or off; exports HOME,
#                      XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS; LAUNCHER_PID is the launcher's
#   a11y_stop          stops the launcher by its pid, then the bus

LAUNCHER_PID=""
A11Y_BUS_PID=""

a11y_start() {
    local enabled=${1:-1}
    local folder=$XSESSION_DIR/a11y
    mkdir -p "$folder/home" && mkdir -m 700 "$folder/run" || return 1
    export HOME=$folder/home XDG_RUNTIME_DIR=$folder/run
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    xsession_spawn --log "$folder/dbus.log" \
        dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
    A11Y_BUS_PID=$XSESSION_PID
    if ! xsession_wait_for dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListNames; then
        echo "a11ysession: the session bus did not start:" >&2
        cat "$folder/dbus.log" >&2
        return 1
    fi
    xsession_spawn --log "$folder/launcher.log" \
        /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y="$enabled"
    LAUNCHER_PID=$XSESSION_PID
    if ! xsession_wait_for dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress; then
        echo "a11ysession: the bus launcher did not start:" >&2
        cat "$folder/launcher.log" >&2
        return 1
    fi
    # The registry finds the accessibility bus through the launcher.
    xsession_spawn --log "$folder/registry.log" /usr/libexec/at-spi2-registryd
    local address
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d ' ')
    if ! xsession_wait_for dbus-send --bus="$address" --print-reply \
        --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible.GetChildren; then
        echo "a11ysession: the registry did not start:" >&2
        cat "$folder/registry.log" >&2
        return 1
    fi
}

a11y_stop() {
    [[ -n $LAUNCHER_PID ]] && xsession_end "$LAUNCHER_PID"
    [[ -n $A11Y_BUS_PID ]] && xsession_end "$A11Y_BUS_PID"
    LAUNCHER_PID=""
    A11Y_BUS_PID=""
}
