#!/usr/bin/env bash
# Creates the Wine prefix the Windows tests share, once: a later call finds it ready and returns
# at once. Creation takes half a minute, so every test of a run, and both Windows builds, use the
# one prefix; a lock keeps two callers from creating it at the same time.
#
#   wine_prefix.sh PREFIX

set -u
prefix=$1
ready=$prefix/.fridgeboard-ready
[[ -f $ready ]] && exit 0

mkdir -p "$(dirname "$prefix")"
exec {lock}>"$prefix.lock"
flock -w 300 "$lock" || { echo "wine_prefix: $prefix.lock stayed taken" >&2; exit 1; }
[[ -f $ready ]] && exit 0

rm -rf -- "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY # no window: wineboot needs none
status=0
timeout 240 wineboot --init || status=$?
timeout 60 wineserver --wait || true
if ((status != 0)) || [[ ! -f $prefix/system.reg ]]; then
    echo "wine_prefix: wineboot failed with status $status" >&2
    timeout 10 wineserver --kill 2>/dev/null
    exit 1
fi
touch "$ready"
