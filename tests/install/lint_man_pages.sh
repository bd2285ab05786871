#!/usr/bin/env bash
# Passes when mandoc has nothing to say about the manual pages, not even a style hint.
#
#   lint_man_pages.sh PAGE...
complaints=$(mandoc -T lint "$@" 2>&1)
status=$?
if ((status != 0)) || [[ -n $complaints ]]; then
    echo "$complaints"
    exit 1
fi
echo "${#@} pages, no complaint"
