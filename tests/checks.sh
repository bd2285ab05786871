# shellcheck shell=bash
# Checks for the end-to-end test scripts, sourced by each:
#   check NAME COMMAND...     runs COMMAND; counts a pass, or a failure with its name (and
#                             CHECK_CONTEXT, e.g. "at 192 DPI", when set)
#   equals EXPECTED ACTUAL    compares, saying what differed
#   eventually EXPECTED CMD.. polls CMD until it prints EXPECTED, for window managers and
#                             servers answer at their own pace (XSESSION_TIMEOUT seconds)
#   client_size WINDOW        "WIDTHxHEIGHT" of a window's client area
#   exited_with PID STATUS    waits for a child to end and compares its exit status
#   maps_none PID PATTERN     the process has mapped no file whose path matches PATTERN (ERE)
#   checks_done               prints "N passed, N failed"; its status is the script's
#   "${emulator[@]}" PROGRAM  starts a program this build made: as it is, or in a cross build
#                             through the emulator named in FB_EMULATOR (e.g. qemu-aarch64)
passed=0
failed=0
CHECK_CONTEXT=${CHECK_CONTEXT:-}
read -r -a emulator <<<"${FB_EMULATOR:-}"

check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name${CHECK_CONTEXT:+ ($CHECK_CONTEXT)}" >&2
        return 1
    fi
}

equals() {
    [[ $1 == "$2" ]] || { echo "  expected '$1', got '$2'" >&2; return 1; }
}

# Polls until the command prints `expected`, whatever its status on the way: `grep -c` fails
# while it still counts 0, which is no reason to stop waiting.
eventually() {
    local expected=$1 actual deadline=$((SECONDS + ${XSESSION_TIMEOUT:-10}))
    shift
    while actual=$("$@" 2>/dev/null); [[ $actual != "$expected" ]] && ((SECONDS < deadline)); do
        sleep 0.05
    done
    equals "$expected" "$actual"
}

client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

exited_with() {
    local deadline=$((SECONDS + ${XSESSION_TIMEOUT:-10}))
    while kill -0 "$1" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "  $1 still running" >&2; return 1; }
        sleep 0.05
    done
    wait "$1"
    equals "$2" "$?"
}

maps_none() {
    local mapped
    mapped=$(awk '{print $6}' "/proc/$1/maps" | grep -E -- "$2" | sort -u)
    [[ -z $mapped ]] || { echo "  mapped: "$mapped >&2; return 1; }
}

checks_done() {
    echo "$passed passed, $failed failed"
    ((failed == 0 && passed > 0))
}
