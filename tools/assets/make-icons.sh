#!/usr/bin/env bash
# Remakes the program's icons from resources/icon.svg:
#   fridgeboard-a.ico   one 32x32 image in 16 colours (4 bits a pixel, with an AND mask);
#   fridgeboard-b.ico   256, 128, 64, 48, 32 and 16 px, 32 bits a pixel (the 256 one as PNG);
#   icons/hicolor/NxN/apps/fridgeboard.png   the same sizes for the Linux icon theme.
#
# Usage: tools/assets/make-icons.sh [OUTPUT_DIR]     (default: resources/ of this repository)
#
# rsvg-convert and the .ico writer are deterministic, so the committed files are exactly
# what this script makes. Needs: librsvg2-bin, python3.
set -euo pipefail

here=$(dirname "$0")
source=$here/../../resources/icon.svg
output=${1:-$here/../../resources}
sizes=(256 128 64 48 32 16)

pngs=()
for size in "${sizes[@]}"; do
    png=$output/icons/hicolor/${size}x${size}/apps/fridgeboard.png
    mkdir -p "$(dirname "$png")"
    rsvg-convert -w "$size" -h "$size" "$source" -o "$png"
    pngs+=("$png")
done

python3 "$here/write-ico.py" 4 "$output/fridgeboard-a.ico" "$output/icons/hicolor/32x32/apps/fridgeboard.png"
python3 "$here/write-ico.py" 32 "$output/fridgeboard-b.ico" "${pngs[@]}"
