#!/usr/bin/env bash
# One edition of the board as a native Wayland client under a headless sway: its title, app id
# and size as sway reports them, its pixels as grim reads them against the snapshot tool's, clicks
# through a virtual pointer, the output's scale changed while it runs, closing, and losing the
# compositor.
#
#   board_e2e.sh a|b PROGRAM SNAPSHOT-TOOL VIRTUAL-POINTER

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
edition=$1
program=$2
snapshot=$3
vpointer=$4
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/swaysession.sh"

declare -A picture
case $edition in
a)
    caption="Тут ви можете позначити автора"
    client=(518 553)
    picture=([2]="296 72 57 57" [3]="128 208 65 65" [4]="312 352 65 105" [5]="152 72 65 57"
        [6]="144 328 73 81")
    ;;
b)
    caption="Ваше прізіище, ім'я та клас"
    client=(425 428)
    picture=([2]="125 63 42 47" [3]="246 48 46 62" [4]="125 169 69 59" [5]="216 162 48 63"
        [6]="160 263 62 66")
    ;;
*) echo "usage: board_e2e.sh a|b PROGRAM SNAPSHOT-TOOL VIRTUAL-POINTER" >&2; exit 2 ;;
esac
app_id=fridgeboard-$edition

# Wayland only: B takes X11 whenever there is an X display.
unset DISPLAY
sway_start || exit 1
shots=$XSESSION_DIR/shots
mkdir "$shots"

window_field() { swaymsg -t get_tree | python3 "$here/sway_window.py" "$app_id" "$1"; }
content_size() { local x y w h; read -r x y w h < <(window_field content); echo "${w}x$h"; }

# The window's content as the screen shows it, at SCALE pixels per logical unit.
screenshot() { # FILE SCALE
    local x y w h
    read -r x y w h < <(window_field content) || return 1
    grim -s "$2" -g "$x,$y ${w}x$h" "$1"
}
# Whether the screen shows what the snapshot tool draws for DPI after a click on PICTURE (none:
# no click); polled, as the program draws at its own pace.
snapshot_of() { # DPI [PICTURE]
    local file=$shots/snapshot-$1-${2:-none}.png args=()
    if [[ -n ${2:-} ]]; then
        read -r -a at <<<"$(centre_of "$2")"
        args=(--click "$((at[0] * $1 / 96)),$((at[1] * $1 / 96))")
    fi
    [[ -f $file ]] || "${emulator[@]}" "$snapshot" --edition "$edition" --dpi "$1" "${args[@]}" \
        --out "$file" >/dev/null
    echo "$file"
}
differing_pixels() { # A B
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1
}
screen_matches() { # FILE SCALE
    local deadline=$((SECONDS + XSESSION_TIMEOUT)) count
    # sway draws the pointer into the screen, so it goes to the far corner of the layout.
    [[ -v POINTER ]] && pointer move 1919 1439
    while :; do
        screenshot "$shots/screen.png" "$2" && count=$(differing_pixels "$shots/screen.png" "$1")
        [[ ${count:-} == 0 ]] && return 0
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
    cp "$shots/screen.png" "$shots/mismatch-$(basename "$1")"
    echo "  ${count:-all} pixels differ from $(basename "$1")" >&2
    return 1
}
# Nothing should change: once the compositor has passed on every event, the program is given a
# moment, then the screen must still be as before.
screen_stays() { # FILE SCALE
    pointer sync
    sleep 0.3
    screen_matches "$@"
}

centre_of() { # PICTURE: its centre in client coordinates at 96 DPI
    local x y w h
    read -r x y w h <<<"${picture[$1]}"
    echo "$((x + w / 2)) $((y + h / 2))"
}
# Talks to the virtual pointer: one command a line; "sync" waits for its answer.
pointer() {
    echo "$*" >&"${POINTER[1]}"
    if [[ $1 == sync ]]; then
        local reply
        read -r -t "$XSESSION_TIMEOUT" reply <&"${POINTER[0]}" && [[ $reply == ok ]]
    fi
}
move_to() { # PICTURE or "X Y" in client coordinates (logical)
    local x y w h at
    read -r x y w h < <(window_field content)
    if [[ -v picture[$1] ]]; then read -r -a at <<<"$(centre_of "$1")"; else read -r -a at <<<"$1"; fi
    pointer move $((x + at[0])) $((y + at[1]))
}
click() { # PICTURE [BUTTON]
    move_to "$1"
    pointer down "${2:-left}"
    pointer up "${2:-left}"
    pointer sync
}

# Starts the program and waits for its window, found by its app id (the program's name, which
# names its desktop entry) at its client size; sets $pid.
start_board() {
    log=$XSESSION_DIR/board.log
    xsession_spawn --log "$log" "${emulator[@]}" "$program"
    pid=$XSESSION_PID
    if ! eventually "${client[0]}x${client[1]}" content_size; then
        echo "FAILED: no window of app id $app_id; the program's output:" >&2
        cat "$log" >&2
        return 1
    fi
}

# The first run logs its requests (WAYLAND_DEBUG), to see what each frame says it changed.
export WAYLAND_DEBUG=1
start_board || exit 1
unset WAYLAND_DEBUG
check "title" equals "$caption" "$(window_field title)"
check "client size" equals "${client[0]}x${client[1]}" "$(content_size)"
check "the board as the snapshot tool draws it" screen_matches "$(snapshot_of 96)" 1

coproc POINTER { exec "${emulator[@]}" "$vpointer" 1920 1440; }
order=$(printf '%s\n' "${!picture[@]}" | sort -n)
[[ $edition == b ]] && order=$(head -n2 <<<"$order")
for image in $order; do
    click "$image"
    check "a click on Image$image shows its reminder" screen_matches "$(snapshot_of 96 "$image")" 1
    last=$image
done
shown=$(snapshot_of 96 "$last")

# Only the first frame presents the whole window; each click's frame only what changed.
damage_after_first() {
    local surface
    surface=$(grep -o 'get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@[0-9]*)' "$log" |
        grep -o 'wl_surface@[0-9]*' | head -n1)
    grep -F -- "-> $surface.damage_buffer(" "$log" | sed 's/.*damage_buffer(//; s/)$//' | tail -n +2
}
presents_only_damage() {
    local whole="0, 0, ${client[0]}, ${client[1]}" frames
    frames=$(damage_after_first)
    (($(grep -c . <<<"$frames") >= $(wc -l <<<"$order"))) ||
        { echo "  fewer damaged frames than clicks: $frames" >&2; return 1; }
    ! grep -qxF -- "$whole" <<<"$frames" || { echo "  a later frame damaged it all" >&2; return 1; }
}
check "each click presents only the damage" presents_only_damage

# Nothing else is a click: a press taken off the window before its release, a press released
# on another picture, the right and middle buttons.
move_to "$last"
pointer down left
move_to "$((client[0] + 40)) 40"
pointer up left
check "a press dragged off the window before its release changes nothing" screen_stays "$shown" 1
first=$(head -n1 <<<"$order")
move_to "$first"
pointer down left
move_to "$last"
pointer up left
check "a press released on another picture changes nothing" screen_stays "$shown" 1
for button in right middle; do
    click "$first" "$button"
    check "the $button button on a picture changes nothing" screen_stays "$shown" 1
done

# The output's scale while it runs: A redraws at the new DPI, B stays as it is and sway enlarges
# it. The logical size stays.
swaymsg output HEADLESS-1 scale 2 >/dev/null
check "client size at scale 2" eventually "${client[0]}x${client[1]}" content_size
if [[ $edition == a ]]; then
    check "at scale 2, the board drawn at 192 DPI" screen_matches "$(snapshot_of 192 "$last")" 2
else
    convert "$shown" -filter point -resize 200% "$shots/enlarged.png"
    check "at scale 2, the board drawn at 96 DPI, its pixels doubled by sway" \
        screen_matches "$shots/enlarged.png" 2
fi
swaymsg output HEADLESS-1 scale 1 >/dev/null
check "back at scale 1, the board drawn at 96 DPI" screen_matches "$shown" 1

# Resized by the compositor: the background picture stretches to the new size, the rest stays.
swaymsg "[app_id=\"^$app_id\$\"] resize set width 800 px height 600 px, move position 0 0" >/dev/null
resized() { [[ $(content_size) != "${client[0]}x${client[1]}" ]]; }
xsession_wait_for resized
size=$(content_size)
read -r -a at <<<"$(centre_of "$last")"
"${emulator[@]}" "$snapshot" --edition "$edition" --size "$size" --click "${at[0]},${at[1]}" \
    --out "$shots/resized.png" >/dev/null
check "resized to $size, the board drawn at that size" screen_matches "$shots/resized.png" 1

swaymsg "[app_id=\"^$app_id\$\"] kill" >/dev/null
check "closed by the compositor, it ends with status 0" exited_with "$pid" 0

# Two monitors of scales 1 and 2. A starts at the larger scale while it is on none, takes that of
# the one it appears on, and follows the window to the other; B stays as it is.
swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution 1920x1440 position 1920 0 scale 2 >/dev/null
start_board || exit 1
CHECK_CONTEXT="beside a monitor of scale 2"
check "on the monitor of scale 1, the board drawn at 96 DPI" screen_matches "$(snapshot_of 96)" 1
swaymsg "[app_id=\"^$app_id\$\"] move container to output HEADLESS-2" >/dev/null
if [[ $edition == a ]]; then
    check "moved to the monitor of scale 2, the board drawn at 192 DPI" \
        screen_matches "$(snapshot_of 192)" 2
else
    convert "$(snapshot_of 96)" -filter point -resize 200% "$shots/enlarged.png"
    check "moved to the monitor of scale 2, still drawn at 96 DPI" \
        screen_matches "$shots/enlarged.png" 2
fi
CHECK_CONTEXT=""

# The compositor gone: one line, a status that is not 0, at once.
xsession_end "$SWAY_PID"
check "without its compositor it ends with status 1" exited_with "$pid" 1
check "and says so in one line" equals \
    "$app_id: lost the connection to Wayland display '$WAYLAND_DISPLAY'" "$(cat "$log")"

checks_done
