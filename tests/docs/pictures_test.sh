#!/usr/bin/env bash
# The pictures in docs/ are, pixel for pixel, what docs/make-pictures.sh makes of this build.
#
#   pictures_test.sh SOURCE-DIR BUILD-DIR PICTURE...

set -u
source "$(dirname "$0")/../checks.sh"
root=$1
build=$2
shift 2
made=$(mktemp -d -t docs-pictures-test.XXXXXX) || exit 1
trap 'rm -rf -- "$made"' EXIT
"$root/docs/make-pictures.sh" "$build" "$made" "$@" || exit 1

same_pixels() { # COMMITTED MADE
    local count
    equals "$(identify -format %wx%h "$1")" "$(identify -format %wx%h "$2")" || return 1
    count=$(compare -metric AE "$1" "$2" null: 2>&1)
    [[ $count == 0 ]] && return 0
    echo "  $count pixels differ; docs/make-pictures.sh makes the picture anew" >&2
    return 1
}
for picture; do
    check "docs/$picture.png is what its command makes" \
        same_pixels "$root/docs/$picture.png" "$made/$picture.png"
done
checks_done
