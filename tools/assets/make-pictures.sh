#!/usr/bin/env bash
# Remakes the board's six pictures, P0.jpg..P5.jpg, from their SVG sources in assets/src/.
#
# Usage: tools/assets/make-pictures.sh [OUTPUT_DIR]     (default: assets/ of this repository)
#
# Each picture: SVG -> PNG at its exact size (rsvg-convert) -> PPM (ImageMagick) -> baseline
# JPEG with 4:2:0 sampling (cjpeg) -> the JFIF density set in dots per inch. P0, the
# background, also carries an Exif APP1 segment with the credit. Every step is
# deterministic, so the committed files are exactly what this script makes.
# Needs: librsvg2-bin, imagemagick, libjpeg-turbo-progs, python3.
set -euo pipefail

here=$(dirname "$0")
sources=$here/../../assets/src
output=${1:-$here/../../assets}
quality=88
# The value of P0's Exif APP1 length field: it counts the two length bytes and the payload,
# not the FF E1 marker, so the segment takes 332 bytes of the file.
exifLength=330

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cjpeg always writes a JFIF 1.01 APP0 right after SOI with density 1:1 and no unit, and has
# no option for it; the unit byte and both densities sit at offsets 13-17 of the file.
SetDensity() {
    local file=$1 dpi=$2
    local head
    head=$(od -An -tx1 -N13 "$file" | tr -d ' \n')
    if [[ $head != ffd8ffe000104a464946000101 ]]; then
        echo "make-pictures: $file does not start with a JFIF 1.01 APP0" >&2
        exit 1
    fi
    local high=$((dpi >> 8)) low=$((dpi & 255))
    # Unit 1 (dots per inch), then the X and Y densities, both big-endian.
    printf '%b' "$(printf '\\x01\\x%02x\\x%02x\\x%02x\\x%02x' $high $low $high $low)" >"$work/density"
    dd if="$work/density" of="$file" bs=1 seek=13 conv=notrunc status=none
}

# The Exif segment goes right after the 20 bytes of SOI and APP0, as Exif readers expect.
AddExif() {
    local file=$1 dpi=$2
    python3 "$here/exif-segment.py" "$exifLength" "$dpi" >"$work/exif"
    { head -c 20 "$file"; cat "$work/exif"; tail -c +21 "$file"; } >"$work/with-exif.jpg"
    mv "$work/with-exif.jpg" "$file"
}

MakePicture() {
    local name=$1 width=$2 height=$3 dpi=$4
    rsvg-convert -w "$width" -h "$height" "$sources/$name.svg" -o "$work/$name.png"
    convert "$work/$name.png" -background white -alpha remove -alpha off -depth 8 "ppm:$work/$name.ppm"
    cjpeg -quality "$quality" -sample 2x2,1x1,1x1 -optimize -outfile "$work/$name.jpg" "$work/$name.ppm"
    SetDensity "$work/$name.jpg" "$dpi"
    if [[ $name == P0 ]]; then
        AddExif "$work/$name.jpg" "$dpi"
    fi
    cp "$work/$name.jpg" "$output/$name.jpg"
}

mkdir -p "$output"
#           name width height dpi
MakePicture P0 1100 1493 120
MakePicture P1 272 260 150
MakePicture P2 259 283 150
MakePicture P3 142 295 150
MakePicture P4 236 245 150
MakePicture P5 190 190 150
