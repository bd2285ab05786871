#!/usr/bin/env bash
# The snapshot tool's files and command line, a row per case: a complete picture or none (the
# old one kept) on a full disk, DPI and sizes out of range refused as usage errors before any
# drawing, and a caption line that cannot be written reported.
#
#   snapshot_e2e.sh SNAPSHOT-TOOL

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
source "$here/full_disk.sh"
tool=$1
name=$(basename "$tool")
snapshot() { "${emulator[@]}" "$tool" "$@"; }
scratch=$(mktemp -d -t snapshot-files.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT
cd "$scratch" || exit 1

# Small enough for the full disk below; the board's own picture is not.
snapshot --size 16x16 --out old.png >/dev/null || exit 1

# Case: the disk fills while the PNG is written: one line, status 1, the old picture as it was.
# The picture stays in the namespace's tmpfs: what comes out is what the shell there says.
full_disk_png() {
    PREPARE="cp '$scratch/old.png' board.png" on_full_disk "a full disk under the PNG" \
        "$scratch/disk" "${emulator[*]} '$tool' --out board.png >/dev/null 2>'$scratch/err'; echo \$?; cmp -s board.png '$scratch/old.png' && echo kept; ls -A"
}
if result=$(full_disk_png); then
    check "a full disk under the PNG: one line" equals \
        "board.png: cannot write: No space left on device" "$(<err)"
    check "a full disk under the PNG: status 1, the old picture kept, nothing left beside it" \
        equals $'1\nkept\nboard.png\nfiller' "$result"
else
    [[ -n $result ]] && echo "$result"
fi

# Case: DPI and sizes out of range are usage errors, and no picture is made.
while IFS='|' read -r option value problem; do
    snapshot "$option" "$value" --out range.png >out 2>err
    status=$?
    check "$option $value: refused" equals "2 $name: $problem|Try '$name --help' for more information." \
        "$status $(paste -sd'|' err)"
    check "$option $value: no picture" test ! -e range.png
done <<'EOF_CASES'
--dpi|1e9|invalid DPI '1e9' (1 to 960)
--dpi|1000000000|invalid DPI '1000000000' (1 to 960)
--dpi|961|invalid DPI '961' (1 to 960)
--dpi|0|invalid DPI '0' (1 to 960)
--dpi|96.5|invalid DPI '96.5' (1 to 960)
--size|32768x100|invalid size '32768x100' (WxH, up to 32767 a side)
--size|100x0|invalid size '100x0' (WxH, up to 32767 a side)
--size|4294967396x100|invalid size '4294967396x100' (WxH, up to 32767 a side)
EOF_CASES
snapshot --dpi 960 --size 1x1 >/dev/null
check "--dpi 960 --size 1x1: taken" equals 0 "$?"

# Case: the caption line cannot be written, stdout closed or on a full disk: one line, status 1.
snapshot >&- 2>err
check "stdout closed: status 1 and one line" equals "1 $name: write error: Bad file descriptor" "$? $(<err)"
full_disk_stdout() {
    on_full_disk "stdout on a full disk" "$scratch/disk2" \
        "${emulator[*]} '$tool' >caption 2>'$scratch/err'; echo \$?"
}
if result=$(full_disk_stdout); then
    check "stdout on a full disk: status 1 and one line" equals \
        "1 $name: write error: No space left on device" "$result $(<err)"
else
    [[ -n $result ]] && echo "$result"
fi

checks_done
