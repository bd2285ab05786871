#!/usr/bin/env bash
# A Wine session for one test: the shared prefix to itself (tests of a run, and of both Windows
# builds, take turns through a lock), a private X session (tests/x11/xsession.sh) and a wine
# server of its own that is killed, with every Windows process of it, however the test ends.
#
# As a command:
#   wine_session.sh [--dpi N] PROGRAM.exe [ARG]...
#       runs the program under Wine and exits with its status.
# Sourced:
#   source wine_session.sh
#   wine_session_start [--dpi N] [XVFB-ARG]...
#                                     takes the prefix, starts X (as xsession_start) and sets the
#                                     desktop's DPI (LogPixels, 96 unless given) for the programs
#                                     started after
#   wine_spawn [--log FILE] PROGRAM.exe [ARG]...   as xsession_spawn, through wine
# Environment: FB_WINE_PREFIX, the prefix (made by wine_prefix.sh); WINE_SESSION_TIMEOUT,
# seconds to wait for the prefix lock (default 600).

source "$(dirname "${BASH_SOURCE[0]}")/../x11/xsession.sh"

WINE_SESSION_TIMEOUT=${WINE_SESSION_TIMEOUT:-600}

wine_session_stop() {
    # The server first: it takes its processes along, before their display goes away.
    [[ -n ${WINEPREFIX:-} ]] && timeout 20 wineserver --kill 2>/dev/null
    [[ -n ${WINEPREFIX:-} ]] && timeout 20 wineserver --wait 2>/dev/null
    xsession_stop
}

wine_session_start() {
    local dpi=96
    if [[ ${1:-} == --dpi ]]; then
        dpi=$2
        shift 2
    fi
    if [[ -z ${FB_WINE_PREFIX:-} || ! -f $FB_WINE_PREFIX/.fridgeboard-ready ]]; then
        echo "wine_session: no prepared prefix at '${FB_WINE_PREFIX:-}' (run wine_prefix.sh)" >&2
        return 1
    fi
    exec {WINE_SESSION_LOCK}>"$FB_WINE_PREFIX.lock"
    if ! flock -w "$WINE_SESSION_TIMEOUT" "$WINE_SESSION_LOCK"; then
        echo "wine_session: the prefix stayed taken for $WINE_SESSION_TIMEOUT s" >&2
        return 1
    fi
    export WINEPREFIX=$FB_WINE_PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # A server left by a test that was killed would serve the old display.
    timeout 20 wineserver --kill 2>/dev/null
    timeout 20 wineserver --wait 2>/dev/null
    xsession_start "$@" || return 1
    trap wine_session_stop EXIT
    # Read by each Windows process as it starts.
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 || { echo "wine_session: cannot set LogPixels" >&2; return 1; }
}

wine_spawn() {
    local log=()
    if [[ $1 == --log ]]; then
        log=(--log "$2")
        shift 2
    fi
    xsession_spawn "${log[@]}" wine "$@"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    args=()
    if [[ ${1:-} == --dpi ]]; then
        args=(--dpi "$2")
        shift 2
    fi
    wine_session_start "${args[@]}" || exit 1
    # In the foreground, so its output reaches ctest; wine returns the program's status.
    timeout 300 wine "$@"
    exit $?
fi
