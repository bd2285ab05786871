#!/usr/bin/env bash
# Edition A in hostile surroundings, a row per case: what other clients send it, a closed stderr
# with libraries that have something to say, fonts without its letters, and output scales that
# no monitor has. Where a row is about memory, it reads what the backend holds (its shared
# segments and buffers, mapped in the process), never the process's memory as a whole.
#
#   surroundings_e2e.sh x11|wayland|wayland-scale-45 PROGRAM SEND-EVENT
#
# wayland-scale-45 draws buffers of 2 GiB and is run alone.

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
rows=$1
program=$2
send_event=$3
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$here/../x11/xsession.sh"
source "$here/../wayland/swaysession.sh"

caption="Тут ви можете позначити автора"
client=518x553
pixel_bytes=$((518 * 553 * 4))
app_id=fridgeboard-a

# The largest mapping of the process whose name holds TEXT, in bytes (0: none).
largest_mapping() { # PID TEXT
    local range rest start end largest=0
    while read -r range rest; do
        [[ $rest == *$2* ]] || continue
        start=$((16#${range%-*})) end=$((16#${range#*-}))
        ((end - start > largest)) && largest=$((end - start))
    done <"/proc/$1/maps"
    echo "$largest"
}
at_most() { # WHAT LIMIT VALUE
    (($3 <= $2)) || { echo "  $1: $3 bytes, more than $2" >&2; return 1; }
}
still_running() { kill -0 "$1" 2>/dev/null || { echo "  the program has ended" >&2; return 1; }; }
one_line_like() { # PATTERN FILE
    local lines
    lines=$(grep -c . "$2")
    ((lines == 1)) && grep -qE -- "$1" "$2" || { echo "  $lines lines:" >&2; cat "$2" >&2; return 1; }
}

# Starts the board with its output in $log (fd 2 as OPEN says: "closed" closes it); sets $pid
# and, on X11, $window.
start_x11_board() { # LOG [closed] [ENV=VALUE]...
    log=$1
    shift
    local close=""
    [[ ${1:-} == closed ]] && { close="2>&-"; shift; }
    xsession_spawn --log "$log" env "$@" sh -c "exec \"\$@\" $close" sh "${emulator[@]}" "$program"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --all --onlyvisible --pid "$pid" \
        --name "^$caption\$" 2>/dev/null | head -n1)
    [[ -n $window ]] || { echo "  no window; the program's output:" >&2; cat "$log" >&2; return 1; }
}
closes_at_once() { # PID
    wmctrl -i -c "$window" && exited_with "$1" 0
}

x11_rows() {
    xsession_start || exit 1
    local folder=$XSESSION_DIR

    # A library's diagnostic on descriptor 2 must not reach the X connection: a locale that does
    # not exist and a font configuration that does not parse, with stderr closed.
    printf '<fontconfig><dir>/nowhere</dir' >"$folder/broken.conf"
    if check "closed stderr: the window comes" \
        start_x11_board "$folder/closed.log" closed LC_ALL=xx_YY.bogus FONTCONFIG_FILE="$folder/broken.conf"; then
        check "closed stderr: the close is answered" closes_at_once "$pid"
    fi

    # Anyone may send a ConfigureNotify; only the server's own sizes the frame.
    if check "synthetic ConfigureNotify: the window comes" start_x11_board "$folder/configure.log"; then
        "${emulator[@]}" "$send_event" "$window" configure 40000x40000
        sleep 0.5
        check "synthetic ConfigureNotify: the frame stays the screen's size at most" \
            at_most "largest shared segment" $((1280 * 1024 * 4 * 5 / 4 + 4096)) \
            "$(largest_mapping "$pid" SYSV)"
        check "synthetic ConfigureNotify: the window keeps its size" equals "$client" "$(client_size "$window")"
        check "synthetic ConfigureNotify: the close is answered" closes_at_once "$pid"
    fi

    # ICCCM's protocol messages are format 32; one in format 8 or 16 only looks like a close.
    if check "WM_DELETE_WINDOW in other formats: the window comes" start_x11_board "$folder/formats.log"; then
        "${emulator[@]}" "$send_event" "$window" delete 8
        "${emulator[@]}" "$send_event" "$window" delete 16
        sleep 0.5
        check "WM_DELETE_WINDOW in format 8 or 16 is ignored" still_running "$pid"
        "${emulator[@]}" "$send_event" "$window" delete 32
        check "WM_DELETE_WINDOW in format 32 closes" exited_with "$pid" 0
    fi

    # Installed fonts without Cyrillic, only a dingbat font: told once, in the program's form.
    local dingbats
    dingbats=$(fc-list -f '%{file}\n' D050000L 2>/dev/null | head -n1)
    if [[ -z $dingbats ]]; then
        echo "SKIPPED: a character no font has: the dingbat font D050000L (fonts-urw-base35) is not installed"
    else
        mkdir "$folder/fonts"
        ln -s "$dingbats" "$folder/fonts/"
        printf '<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
            "$folder/fonts" "$folder/font-cache" >"$folder/dingbats.conf"
        if check "a character no font has: the window comes" \
            start_x11_board "$folder/dingbats.log" FONTCONFIG_FILE="$folder/dingbats.conf"; then
            for at in "320 390" "180 100"; do
                read -r x y <<<"$at"
                xdotool mousemove --window "$window" "$x" "$y" click 1
                sleep 0.5
            done
            check "a character no font has: one line, naming it and the font" one_line_like \
                "^fridgeboard-a: Label1: no installed font can draw U\+0[0-9A-F]{3} '.' \(wanted \"MS Sans Serif\", matched \"D050000L\"\): text is missing$" \
                "$log"
            check "a character no font has: the close is answered" closes_at_once "$pid"
        fi
    fi
}

# Sets the only output's scale and waits until the program holds a buffer of at least BYTES.
scale_to() { # SCALE BYTES
    swaymsg output HEADLESS-1 scale "$1" >/dev/null
    local deadline=$((SECONDS + XSESSION_TIMEOUT))
    until (($(largest_mapping "$pid" fridgeboard-buffer) >= $2)); do
        kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) ||
            { echo "  no buffer of $2 bytes at scale $1:" >&2; cat "$log" >&2; return 1; }
        sleep 0.1
    done
}
start_wayland_board() {
    log=$XSESSION_DIR/board.log
    xsession_spawn --log "$log" "${emulator[@]}" "$program"
    pid=$XSESSION_PID
    eventually "$client" content_size
}
content_size() {
    local x y w h
    read -r x y w h < <(swaymsg -t get_tree | python3 "$here/../wayland/sway_window.py" "$app_id" content)
    echo "${w}x$h"
}

wayland_rows() {
    unset DISPLAY
    sway_start || exit 1
    check "the window comes" start_wayland_board || return
    # A buffer keeps at most a quarter more than it needs, and half as much again before it
    # gives memory back.
    local kept=$((pixel_bytes * 5 / 4 * 3 / 2 + 4096))
    if check "scale 10: a buffer ten times the size" scale_to 10 $((pixel_bytes * 100)); then
        swaymsg output HEADLESS-1 scale 1 >/dev/null
        check "scale 10 then 1: the window keeps its size" eventually "$client" content_size
        sleep 0.5
        check "scale 10 then 1: each buffer back to the size at scale 1" \
            at_most "largest buffer" "$kept" "$(largest_mapping "$pid" fridgeboard-buffer)"
    fi
}

# Past 2 GiB, a buffer wl_shm cannot address: the largest whole scale that fits, 43 here, and
# the compositor enlarges the rest.
wayland_scale_45_rows() {
    unset DISPLAY
    XSESSION_TIMEOUT=120
    sway_start || exit 1
    check "the window comes" start_wayland_board || return
    if check "scale 45: a buffer at scale 43" scale_to 45 $((pixel_bytes * 43 * 43)); then
        sleep 0.5
        # A pool of 2^31 - 1 bytes is mapped in whole pages.
        check "scale 45: no buffer past what wl_shm addresses" \
            at_most "largest buffer" $((2 ** 31)) "$(largest_mapping "$pid" fridgeboard-buffer)"
        check "scale 45: the program runs on" still_running "$pid"
        check "scale 45: nothing to say" equals "" "$(cat "$log")"
    fi
    # At 64 a buffer passes 4 GiB: its size wrapped round in the request.
    swaymsg output HEADLESS-1 scale 64 >/dev/null
    sleep 1
    check "scale 64: no buffer past what wl_shm addresses" \
        at_most "largest buffer" $((2 ** 31)) "$(largest_mapping "$pid" fridgeboard-buffer)"
    check "scale 64: the program runs on, with nothing to say" equals "" "$(cat "$log")"
    # Answered only once the frame is drawn: the one thread paints it first.
    swaymsg "[app_id=\"^$app_id\$\"] kill" >/dev/null
    check "scale 64: the close is answered" exited_with "$pid" 0
}

case $rows in
x11) x11_rows ;;
wayland) wayland_rows ;;
wayland-scale-45) wayland_scale_45_rows ;;
*) echo "usage: surroundings_e2e.sh x11|wayland|wayland-scale-45 PROGRAM SEND-EVENT" >&2; exit 2 ;;
esac
checks_done
