#!/usr/bin/env bash
# The command line of both programs and both tools, as GNU programs answer it: --help and
# --version on stdout with status 0, an argument they do not take named on stderr with the way
# to --help and status 2, and a write that fails reported with status 1. The programs run with no
# display at all: answering must not connect to one.
#
#   command_line.sh VERSION PROGRAM-A PROGRAM-B FORM-TOOL SNAPSHOT-TOOL

set -u
source "$(dirname "$0")/../checks.sh"
version=$1
shift
scratch=$(mktemp -d -t command-line.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT

# Runs PROGRAM ARG... with no display; leaves "STATUS", out and err in the scratch folder.
run() {
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET "${emulator[@]}" "$@" \
        >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
}
answers() { # EXPECTED-STATUS EXPECTED-STDOUT-START PROGRAM ARG...
    local expected_status=$1 start=$2
    shift 2
    run "$@"
    equals "$expected_status" "$status" && [[ ! -s $scratch/err ]] &&
        [[ $(<"$scratch/out") == "$start"* ]] || {
        echo "  stdout: $(head -c 200 "$scratch/out")" "stderr: $(<"$scratch/err")" >&2
        return 1
    }
}
refuses() { # PROBLEM PROGRAM ARG...
    local problem=$1 name
    shift
    name=$(basename "$1")
    run "$@"
    equals 2 "$status" && [[ ! -s $scratch/out ]] &&
        equals "$name: $problem"$'\n'"Try '$name --help' for more information." "$(<"$scratch/err")"
}
fails_to_write() { # PROGRAM ARG...
    local name
    name=$(basename "$1")
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "${emulator[@]}" "$@" \
        >/dev/full 2>"$scratch/err" </dev/null
    status=$?
    equals 1 "$status" && equals "$name: write error: No space left on device" "$(<"$scratch/err")"
}

for program in "$@"; do
    name=$(basename "$program")
    check "$name --help" answers 0 "Usage: $name " "$program" --help
    check "$name --version" answers 0 "$name $version" "$program" --version
    check "$name --version is one line" equals "$name $version" "$(<"$scratch/out")"
    for option in --help --version; do
        check "$name $option >/dev/full" fails_to_write "$program" "$option"
    done
done

program_a=$1 program_b=$2 form=$3 snapshot=$4

# The program names itself from its executable's path, whatever that path's length.
deep=$scratch$(printf '/folder%.0s' {1..50})
mkdir -p "$deep" && cp "$program_a" "$deep/"
check "program under a path of ${#deep} characters names itself" \
    answers 0 "Usage: $(basename "$program_a") " "$deep/$(basename "$program_a")" --help

# Per program or tool, arguments it does not take and what its refusal names: "NAME|ARGS|PROBLEM".
while IFS='|' read -r which arguments problem; do
    read -r -a words <<<"$arguments"
    check "$(basename "$which") $arguments" refuses "$problem" "$which" "${words[@]}"
done <<EOF_CASES
$program_a|--bogus|unrecognized option '--bogus'
$program_a|-h|unrecognized option '-h'
$program_b|board.txt|extra operand 'board.txt'
$program_b|--version=2|unrecognized option '--version=2'
$form|convert a b|unknown command 'convert'
$form|compile in out|missing --dialect a|b
$form|compile --dialect c in out|invalid dialect 'c' (a or b)
$form|compile --dialect a in|missing OUT
$form|compile --dialect a in out more|extra operand 'more'
$form|decompile --form-file --dialect a in out|option '--form-file' is not for decompile
$form|decompile --dialect a in out --reference|option '--reference' requires an argument
$form|compile --dialect a --quiet in out|unrecognized option '--quiet'
$snapshot|--edition c|invalid value 'c' for --edition
$snapshot|--size 0x10|invalid size '0x10' (WxH, up to 32767 a side)
$snapshot|--dpi|option '--dpi' requires an argument
$snapshot|board.png|extra operand 'board.png'
EOF_CASES

checks_done
