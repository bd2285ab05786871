#!/usr/bin/env bash
# The Windows archive as a user gets it: unpacked with unzip into a scratch folder, it holds one
# folder of the archive's name with the stripped executable, LICENSE and README.txt, and the
# board opens from there, even when given an argument, and works as board_e2e.sh checks it.
#
#   archive_e2e.sh a|b ARCHIVE.zip OBJDUMP
#
# Environment: FB_WINE_PREFIX (see wine_session.sh).

set -u
source "$(dirname "$0")/../checks.sh"
edition=$1
archive=$2
objdump=$3
scratch=$(mktemp -d -t archive.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT

folder=$(basename "$archive" .zip)
program=$scratch/$folder/fridgeboard-$edition.exe
check "the archive unpacks" unzip -q "$archive" -d "$scratch"
# Every entry of the unpacked archive, a folder with a trailing slash.
entries() {
    find "$scratch" -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | sort | xargs
}
check "the archive holds the program, LICENSE and README.txt in one folder" equals \
    "$folder/ $folder/LICENSE $folder/README.txt $folder/fridgeboard-$edition.exe" "$(entries)"
no_debug_sections() { ! "$objdump" --section-headers "$1" | grep -E '\.debug_' >&2; }
check "the program is stripped" no_debug_sections "$program"
check "README.txt names the program" \
    grep -q "fridgeboard-$edition.exe" "$scratch/$folder/README.txt"

# The board from the unpacked folder, started with an argument that the Linux programs would
# answer instead of opening the window: on Windows the programs ignore their command line.
bash "$(dirname "$0")/board_e2e.sh" "$edition" "$program" -- --version
check "the board from the archive works" equals 0 "$?"
checks_done
