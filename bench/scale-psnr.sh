#!/usr/bin/env bash
# The scaler's PSNR against ImageMagick's Lanczos-3 resize of the background picture, at the
# board's size and a maximised one.
#
#   bench/scale-psnr.sh BUILD-DIR

set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
for size in 518x553 1920x1080; do
    convert "$here/../assets/P0.jpg" -filter Lanczos -resize "$size!" "$scratch/lanczos.ppm"
    "$build/bench/scale_psnr" "$scratch/lanczos.ppm"
done
