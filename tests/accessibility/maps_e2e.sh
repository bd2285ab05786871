#!/usr/bin/env bash
# What the board maps for assistive technology that is not there, read from /proc/PID/maps once
# its window is up: with no session bus, nothing of D-Bus; with a session bus on which
# accessibility is off, libdbus-1 and nothing of the accessibility toolkits.
#
#   maps_e2e.sh PROGRAM CAPTION

set -u
here=$(dirname "$0")
program=$1
caption=$2
source "$here/../checks.sh"
source "$here/../x11/xsession.sh"
source "$here/a11ysession.sh"
xsession_start || exit 1
trap 'a11y_stop; xsession_stop' EXIT

# The libraries the board has mapped once its first frame is up and its loop has gone round,
# started under `env ARG...`.
mapped_after_first_frame() {
    xsession_spawn env "$@" "$program"
    local board=$XSESSION_PID
    xsession_wait_for xwininfo -name "$caption" || { echo "FAILED: no window" >&2; return 1; }
    sleep 0.5
    awk '$6 ~ /[.]so/ {print $6}' "/proc/$board/maps" | sort -u | xargs -n1 basename
    xsession_end "$board"
}

mkdir "$XSESSION_DIR/no-bus"
no_bus=$(mapped_after_first_frame -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$XSESSION_DIR/no-bus")
echo "no session bus:"
echo "$no_bus" | sed 's/^/  /'
check "no D-Bus library without a session bus" test -z "$(grep libdbus <<<"$no_bus")"

a11y_start 0 || exit 1
disabled=$(mapped_after_first_frame)
echo "session bus, accessibility off:"
echo "$disabled" | sed 's/^/  /'
check "libdbus-1 with a session bus" grep -q libdbus-1 <<<"$disabled"
# What it added: libdbus-1 and what the loader brings with it, nothing else.
added=$(comm -13 <(sed 's/[.]so.*//' <<<"$no_bus") <(sed 's/[.]so.*//' <<<"$disabled"))
dbus_file=$(awk '$6 ~ /libdbus-1[.]so/ {print $6; exit}' <<<"$(ldconfig -p | awk '{print "x x x x x " $NF}')")
brought=$( (echo libdbus-1; ldd "$dbus_file" | awk '{print $1}') | sed 's/[.]so.*//; s|.*/||' | sort -u)
echo "added with the session bus: $(echo $added)"
check "only libdbus-1 and its own libraries added" test -z "$(comm -23 <(echo "$added") <(echo "$brought"))"
checks_done
