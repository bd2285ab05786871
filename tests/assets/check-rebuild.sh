#!/usr/bin/env bash
# Runs an asset script into an empty directory and compares what it makes with the
# committed files byte for byte, so the committed files cannot drift from their sources.
#
# Usage: check-rebuild.sh SCRIPT COMMITTED_DIR WORK_DIR FILE...
set -euo pipefail

script=$1 committed=$2 work=$3
shift 3

rm -rf "$work"
mkdir -p "$work"
bash "$script" "$work"

status=0
for file in "$@"; do
    if ! cmp "$committed/$file" "$work/$file"; then
        echo "$file: the committed file is not what $(basename "$script") makes; rerun it" >&2
        status=1
    fi
done
exit $status
