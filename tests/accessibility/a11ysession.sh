# shellcheck shell=bash
# A private accessibility session for tests, sourced after xsession.sh, whose process helpers it
# uses: a session bus of its own (dbus-daemon --session) with at-spi2-core's bus launcher and
# registry on it, accessibility switched on through the launcher's option, HOME and
# XDG_RUNTIME_DIR in scratch folders under the session's.
#   a11y_start [0|1]   starts them, accessibility on (1, the default) or off; exports HOME,
#                      XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS; LAUNCHER_PID is the launcher's
#   a11y_switch 0|1    switches accessibility off or on as a screen reader does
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
    # The launcher's option alone does not always hold (it also follows the desktop's setting,
    # which a scratch HOME lacks): the property is set too, as a screen reader sets it.
    a11y_switch "$enabled"
    is_enabled() {
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled |
            grep -q "boolean $([[ $enabled == 1 ]] && echo true || echo false)"
    }
    if ! xsession_wait_for is_enabled; then
        echo "a11ysession: the launcher did not take --a11y=$enabled" >&2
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

# Switches accessibility on (1) or off (0) as a screen reader does, through the launcher's
# IsEnabled property.
a11y_switch() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        "variant:boolean:$([[ $1 == 1 ]] && echo true || echo false)" >/dev/null
}

a11y_stop() {
    [[ -n $LAUNCHER_PID ]] && xsession_end "$LAUNCHER_PID"
    [[ -n $A11Y_BUS_PID ]] && xsession_end "$A11Y_BUS_PID"
    LAUNCHER_PID=""
    A11Y_BUS_PID=""
}
