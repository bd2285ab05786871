#!/usr/bin/env bash
# One edition's board under Wine, read by a screen reader's calls from another process: the
# project's Active Accessibility client (AccessibilityClient.cpp) finds the board, prints the
# tree, runs each button's action, listens for the label's name changes and misbehaves, and what
# it prints must be the edition's expected text, line for line. The client closes the board,
# which must then end with status 0.
#
#   accessibility_e2e.sh a|b PROGRAM.exe CLIENT.exe
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
source "$(dirname "$0")/../checks.sh"
edition=$1
program=$2
client=$3
expected=$(dirname "$0")/accessibility-$edition.txt
source "$(dirname "$0")/wine_session.sh"

XSESSION_TIMEOUT=30 # Wine starts a program in seconds, not milliseconds
wine_session_start -screen 0 1920x1440x24 || exit 1

log=$XSESSION_DIR/program.log
wine_spawn --log "$log" "$program"
pid=$XSESSION_PID
# The client waits for the board's window to show, as a screen reader comes to a board open.
said=$(timeout 120 wine "$client" | tr -d '\r'; exit "${PIPESTATUS[0]}")
status=$?
echo "$said"
check "the client ran to its end" equals 0 "$status"
check "the client heard and read what edition $edition shows" \
    diff -u "$expected" <(echo "$said")
check "the board ends with status 0 once the client closed it" exited_with "$pid" 0

if ((failed > 0)); then
    echo "--- the program said:" >&2
    cat "$log" >&2
fi
checks_done
