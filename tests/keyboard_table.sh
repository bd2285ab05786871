# shellcheck shell=bash
# The board from the keyboard, the same table on every window system: the order of the focus and
# its wrap both ways, Shift+Tab and the arrows, the first forward and the first backward key,
# Enter and Space each giving a picture's text (the one a click on it gives), a held Enter and a
# held Space, and the cue: there after the first key, gone while another window has the keyboard.
# What the window shows is read as digests of regions: the label's band, and each picture, whose
# digest differs from the one it had before any key exactly while the cue is drawn on it.
#
# Sourced by a script that calls edition_facts EDITION (tests/e2e/editions.sh), starts its session
# at 96 DPI, and defines these functions:
#   kb_start          starts the board and waits for its window
#   kb_stop           closes it
#   kb_capture FILE   writes the client area as a binary PPM
#   kb_key KEY        types KEY (xdotool's names: Tab, shift+Tab, Left, Return, space, ...)
#   kb_hold KEY MS    in the background: holds KEY down for MS milliseconds, long enough for the
#                     system to repeat it; sets KB_HOLD_PID, which the table waits for
#   kb_click PICTURE  clicks the picture's centre
#   kb_focus_away     another window takes the keyboard focus
#   kb_focus_back     the board's window has it again
# Then: keyboard_table DIR, which runs the table's three runs with DIR for its scratch files.

KB_DIGESTS=$(dirname "${BASH_SOURCE[0]}")/region_digests.py

# Each edition's caption, client size, label and pictures (edition_facts).
source "$(dirname "${BASH_SOURCE[0]}")/e2e/editions.sh"

# "LABEL D2 D3 D4 D5 D6" as the window shows it now.
kb_digests() {
    kb_capture "$KB_DIR/screen.ppm" &&
        python3 "$KB_DIGESTS" "$KB_DIR/screen.ppm" "0 ${label[1]} ${client[0]} $band" \
            "${picture[2]}" "${picture[3]}" "${picture[4]}" "${picture[5]}" "${picture[6]}"
}
# The pictures a cue is drawn on now, e.g. "3"; none: "".
kb_cued() {
    local now n cued=()
    read -r -a now <<<"$(kb_digests)" || return 1
    ((${#now[@]} == 6)) || return 1
    for n in 2 3 4 5 6; do
        [[ ${now[n - 1]} != "${kb_plain[n - 1]}" ]] && cued+=("$n")
    done
    echo "${cued[*]}"
}
kb_label() { local now; read -r -a now <<<"$(kb_digests)" && echo "${now[0]}"; }
# Polls until the label shows something other than BEFORE; prints it.
kb_label_changed_from() {
    local now deadline=$((SECONDS + XSESSION_TIMEOUT))
    while now=$(kb_label) && [[ $now == "$1" ]] && ((SECONDS < deadline)); do sleep 0.05; done
    echo "$now"
}
differs() { [[ $1 != "$2" ]] || { echo "  still $2" >&2; return 1; }; }
# Once the window has shown two equal frames a moment apart, what it shows before any key.
kb_settle_plain() {
    local before="" now deadline=$((SECONDS + XSESSION_TIMEOUT))
    while now=$(kb_digests) && [[ $now != "$before" ]] && ((SECONDS < deadline)); do
        before=$now
        sleep 0.3
    done
    read -r -a kb_plain <<<"$now"
}
kb_moves() { # KEY EXPECTED-PICTURE WHAT
    kb_key "$1"
    check "$3" eventually "$2" kb_cued
}

keyboard_table() {
    KB_DIR=$1
    local n key name seen shown hold during held
    declare -A text

    # The first run: forward from nothing focused, every picture's text from its key.
    kb_start || return 1
    kb_settle_plain
    shown=${kb_plain[0]}
    kb_moves Tab 2 "the first Tab focuses Image2; its cue shows only now"
    for n in 2 3 4 5 6; do
        ((n > 2)) && kb_moves Tab "$n" "Tab moves on to Image$n"
        key=Return name=Enter
        ((n % 2)) && key=space name=Space
        kb_key "$key"
        seen=$(kb_label_changed_from "$shown")
        check "$name on Image$n shows a new text" differs "$shown" "$seen"
        text[$n]=$seen
        shown=$seen
    done
    kb_moves Tab 2 "Tab wraps from Image6 to Image2"
    kb_moves shift+Tab 6 "Shift+Tab wraps from Image2 to Image6"
    kb_moves shift+Tab 5 "Shift+Tab moves back to Image5"
    kb_moves Left 4 "Left moves back"
    kb_moves Up 3 "Up moves back"
    kb_moves Right 4 "Right moves on"
    kb_moves Down 5 "Down moves on"
    kb_moves Down 6 "Down moves on to Image6"
    kb_moves Right 2 "Right wraps to Image2"
    kb_moves Left 6 "Left wraps to Image6"
    for n in 2 3 4 5 6; do
        kb_click "$n"
        check "a click on Image$n moves the cue there" eventually "$n" kb_cued
        check "a click on Image$n shows the text its key gave" eventually "${text[$n]}" kb_label
    done
    kb_moves Tab 2 "Tab after a click moves on from the clicked picture"
    kb_hold Return 1500
    check "a held Enter on Image2 shows its text" eventually "${text[2]}" kb_label
    wait "$KB_HOLD_PID"
    check "after the held Enter, Image2 keeps the focus" eventually 2 kb_cued
    # Read while the key is held and repeating, which the hold still running after it proves; on
    # a machine too loaded for that, again with a longer hold, from the same start.
    held=0
    for hold in 2500 5000 10000; do
        kb_click 2
        kb_moves Tab 3 "Tab moves on to Image3"
        kb_hold space "$hold"
        sleep 1.2
        during=$(kb_label)
        kill -0 "$KB_HOLD_PID" 2>/dev/null && held=1
        wait "$KB_HOLD_PID"
        ((held)) && break
    done
    check "the window was read while Space was held" equals 1 "$held"
    check "a held Space acts not while it is held, repeating" equals "${text[2]}" "$during"
    check "the held Space acts on its release" eventually "${text[3]}" kb_label
    kb_stop

    # The second run: backward from nothing focused, and the keyboard focus going and coming.
    kb_start || return 1
    kb_settle_plain
    kb_moves shift+Tab 6 "the first Shift+Tab focuses Image6"
    kb_focus_away
    check "with another window focused, the cue hides" eventually "" kb_cued
    kb_focus_back
    check "focused again, the cue shows again" eventually 6 kb_cued
    kb_moves Up 5 "Up moves back from Image6"
    kb_stop

    # The third run: a click before any key focuses its picture and shows no cue.
    kb_start || return 1
    kb_settle_plain
    kb_click 4
    kb_label_changed_from "${kb_plain[0]}" >/dev/null
    check "a click before any key draws no cue" equals "" "$(kb_cued)"
    kb_moves Tab 5 "the first Tab after it moves on from the clicked Image4"
    kb_stop
}
