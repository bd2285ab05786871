#!/usr/bin/env bash
# One edition's Windows executable under Wine, Xvfb and openbox, from the keyboard: the keyboard
# table (tests/keyboard_table.sh) with keys typed through XTest, which Wine turns into the
# window's key messages, and another X window taking the keyboard focus.
#
#   keyboard_e2e.sh a|b PROGRAM.exe OTHER-WINDOW-PROGRAM
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
edition=$1
program=$2
OTHER_WINDOW_PROGRAM=$3
source "$here/wine_session.sh"
source "$here/../keyboard_table.sh"
source "$here/../x11/keyboard_hooks.sh"

edition_facts "$edition" || { echo "usage: keyboard_e2e.sh a|b PROGRAM.exe OTHER-WINDOW-PROGRAM" >&2; exit 2; }

XSESSION_TIMEOUT=30 # Wine starts a program in seconds, not milliseconds
wine_session_start || exit 1

kb_start() { kb_start_by wine_spawn; }
kb_stop() { kb_close; }

keyboard_table "$XSESSION_DIR"
checks_done
