#!/usr/bin/env bash
# A short fuzz run for CI: every input of the given corpora first (so a regression on a known
# input fails at once), then SECONDS of fuzzing from them. New inputs go to a scratch folder
# that is removed afterwards; files given (not folders) are copied into it as seeds.
#
#   smoke.sh FUZZER SECONDS [CORPUS-FOLDER | SEED-FILE]...
set -u
fuzzer=$1
seconds=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folders=()
for source in "$@"; do
    if [[ -d $source ]]; then
        folders+=("$source")
    elif [[ -f $source ]]; then
        cp "$source" "$scratch/"
    fi
done
LSAN_OPTIONS=suppressions=$(dirname "$0")/../tests/lsan.supp \
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$scratch/" -print_final_stats=1 "$scratch" "${folders[@]}" \
    >"$scratch/log" 2>&1
status=$?
# Progress lines aside, what libFuzzer says: the corpus read, the final figures, any report.
grep -v '^#[0-9]' "$scratch/log"
if ((status != 0)); then
    for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
        [[ -f $crash ]] && { echo "failing input (base64):"; base64 -w0 "$crash"; echo; }
    done
fi
exit "$status"
