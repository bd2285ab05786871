# shellcheck shell=bash
# A full disk for the tools' tests: a small tmpfs in a private mount namespace, which an ordinary
# user gets through a user namespace (unshare -Urm). Sourced after checks.sh:
#   on_full_disk NAME FOLDER SCRIPT   runs SCRIPT (sh) with a 16 KiB tmpfs on FOLDER, already
#                                     full save what SCRIPT puts there first through $PREPARE;
#                                     prints SCRIPT's output. Returns 1 when a namespace cannot
#                                     be had, after a line saying the row NAME is skipped and why.
on_full_disk() {
    local name=$1 folder=$2 script=$3 refusal
    if ! refusal=$(unshare -Urm true 2>&1); then
        echo "SKIPPED: $name: no private mount namespace (unshare -Urm: $refusal)"
        return 1
    fi
    mkdir -p "$folder"
    unshare -Urm sh -c "mount -t tmpfs -o size=16k tmpfs '$folder' && cd '$folder' &&
        { ${PREPARE:-:}; } && { head -c 1M /dev/zero >filler 2>/dev/null; :; } && $script"
}
