#!/usr/bin/env bash
# One edition of the board under Xvfb and openbox, from the keyboard: the keyboard table
# (tests/keyboard_table.sh) with keys typed through XTest, and another X window taking the
# keyboard focus. A run on X11 maps neither the Wayland libraries nor libxkbcommon.
#
#   keyboard_e2e.sh a|b PROGRAM OTHER-WINDOW-PROGRAM

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
edition=$1
program=$2
OTHER_WINDOW_PROGRAM=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/../keyboard_table.sh"
source "$here/../x11/keyboard_hooks.sh"

edition_facts "$edition" || { echo "usage: keyboard_e2e.sh a|b PROGRAM OTHER-WINDOW-PROGRAM" >&2; exit 2; }

xsession_start || exit 1

kb_start() { kb_start_by xsession_spawn; }
kb_stop() {
    check "a run on X11 maps no Wayland library nor libxkbcommon" \
        bash -c "! grep -E 'libwayland|libdecor|libxkbcommon' /proc/$pid/maps"
    kb_close
}

keyboard_table "$XSESSION_DIR"
checks_done
