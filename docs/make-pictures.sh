#!/usr/bin/env bash
# Makes the pictures of docs/ into OUT-DIR, as the README shows them: each edition's board after a
# click on one picture, drawn by the snapshot tool, and edition A as a Wayland client of a
# headless sway at scale 2, in sway's frame (which needs sway and the virtual pointer of a build
# with tests). Fonts come from a configuration of its own that names only the fonts the project
# installs, so the pictures do not depend on the machine's.
#
#   docs/make-pictures.sh BUILD-DIR OUT-DIR [PICTURE]...
#       PICTURE: board-a, board-b or board-a-wayland-scale-2 (default: all three)
#   e.g. docs/make-pictures.sh build/debug docs

set -u
if (($# < 2)); then
    echo "usage: docs/make-pictures.sh BUILD-DIR OUT-DIR [PICTURE]..." >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 2
out=$(cd "$2" && pwd) || exit 2
shift 2
pictures=("$@")
((${#pictures[@]})) || pictures=(board-a board-b board-a-wayland-scale-2)
snapshot=$build/tools/snapshot/fridgeboard-snapshot

source "$here/../tests/x11/xsession.sh"
source "$here/../tests/wayland/swaysession.sh"
# A scratch folder that sway's user reaches too when this runs as root (see swaysession.sh).
XSESSION_DIR=$(mktemp -d -t docs-pictures.XXXXXX) || exit 1
chmod 755 "$XSESSION_DIR"
trap xsession_stop EXIT

# Only the DejaVu faces; every family not found falls back to DejaVu Sans, as Debian's own
# configuration does, and monospace (sway's title font) is DejaVu Sans Mono.
export FONTCONFIG_FILE=$XSESSION_DIR/fonts.conf
cat >"$FONTCONFIG_FILE" <<CONF
<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$XSESSION_DIR/font-cache</cachedir>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
CONF
chmod 644 "$FONTCONFIG_FILE"

# Edition A at scale 2 after a click on the hand with the red string, with sway's frame.
window() { # content|frame: "X Y WIDTH HEIGHT" in logical units
    swaymsg -t get_tree | python3 "$here/../tests/wayland/sway_window.py" fridgeboard-a "$1"
}
wayland_picture() { # FILE
    local x y w h reply pointer=$build/tests/wayland/wayland-virtual-pointer
    if [[ ! -x $pointer ]]; then
        echo "make-pictures: $pointer is missing: a build with tests has it" >&2
        return 1
    fi
    unset DISPLAY
    sway_start "output HEADLESS-1 scale 2" || return 1
    xsession_spawn --log "$XSESSION_DIR/board.log" "$build/app/fridgeboard-a"
    # Placed at the top-left corner by sway's rule, at its own size.
    placed() { [[ $(window frame) == "0 0 "* && $(window content) == *" 518 553" ]]; }
    if ! xsession_wait_for placed; then
        echo "make-pictures: no window of edition A in place:" >&2
        cat "$XSESSION_DIR/board.log" >&2
        return 1
    fi
    read -r x y w h < <(window frame)
    local grab=(grim -s 2 -g "$x,$y ${w}x$h") deadline=$((SECONDS + XSESSION_TIMEOUT))
    # The program draws at its own pace: a picture is the screen once it stays the same a moment.
    steady() { # FILE
        "${grab[@]}" "$1" || return 1
        until sleep 0.2 && "${grab[@]}" "$XSESSION_DIR/again.png" &&
            cmp -s "$1" "$XSESSION_DIR/again.png"; do
            ((SECONDS < deadline)) || return 1
            mv "$XSESSION_DIR/again.png" "$1"
        done
    }
    steady "$XSESSION_DIR/before.png" || return 1
    # At scale 2 the layout is 960x720 logical units.
    coproc POINTER { exec "$pointer" 960 720; }
    read -r x y w h < <(window content)
    # The centre of Image4; then away to the far corner, as sway draws the pointer into the screen.
    printf '%s\n' "move $((x + 344)) $((y + 404))" "down left" "up left" "move 959 719" sync \
        >&"${POINTER[1]}"
    read -r -t "$XSESSION_TIMEOUT" reply <&"${POINTER[0]}" && [[ $reply == ok ]] || return 1
    until steady "$1" && ! cmp -s "$1" "$XSESSION_DIR/before.png"; do
        ((SECONDS < deadline)) || { echo "make-pictures: the click showed no label" >&2; return 1; }
    done
}

for picture in "${pictures[@]}"; do
    case $picture in
    board-a) "$snapshot" --edition a --click 340,400 --out "$out/board-a.png" >/dev/null ;;
    board-b) "$snapshot" --edition b --click 190,300 --out "$out/board-b.png" >/dev/null ;;
    board-a-wayland-scale-2) wayland_picture "$out/board-a-wayland-scale-2.png" ;;
    *) echo "make-pictures: no picture $picture" >&2; exit 2 ;;
    esac || { echo "make-pictures: $picture failed" >&2; exit 1; }
done
