#!/usr/bin/env bash
# The converter's output, a row per case: never over its input however spelt, nothing touched
# but the output (no fixed temporary name to delete, consume or write through), the output's
# mode kept and a new one's from the umask, and pipes written as they are.
#
#   converter_e2e.sh FORM-TOOL

set -u
here=$(dirname "$0")
source "$here/../checks.sh"
form=$1
converter() { "${emulator[@]}" "$form" "$@"; }
scratch=$(mktemp -d -t converter-files.XXXXXX) || exit 1
trap 'rm -rf -- "$scratch"' EXIT
cd "$scratch" || exit 1

printf "object Form1: TForm1\n  Caption = 'x'\nend\n" >in.txt
cp in.txt in.txt.orig
converter compile --dialect a in.txt expected.bin || exit 1

run() { "$@" >stdout 2>stderr; status=$?; }
unchanged() { cmp -s "$1" "$2" || { echo "  $1 changed" >&2; return 1; }; }
one_line() { # EXPECTED-STDERR
    equals 1 "$status" && equals "$1" "$(<stderr)"
}
converts() { # WHAT OUTPUT: status 0, nothing said, OUTPUT the expected bytes
    equals 0 "$status" && equals "" "$(<stderr)" && cmp -s "$2" expected.bin ||
        { echo "  $1: status $status: $(<stderr)" >&2; return 1; }
}

# Case: the output is the input, spelt in any way; the input stays as it was.
ln -s in.txt link.txt
ln in.txt hard.txt
for out in in.txt ./in.txt "$scratch/in.txt" link.txt hard.txt; do
    run converter compile --dialect a in.txt "$out"
    check "compile in.txt $out: refused" one_line "$out: is the same file as the input in.txt"
    check "compile in.txt $out: the input kept" unchanged in.txt in.txt.orig
    cp in.txt.orig in.txt
done
cp expected.bin y.bin
run converter decompile --dialect a y.bin y.bin
check "decompile y.bin y.bin: refused" one_line "y.bin: is the same file as the input y.bin"
check "decompile y.bin y.bin: the input kept" unchanged y.bin expected.bin

# Case: a file named as the old temporary file, OUT.tmp, is nobody's but its owner's.
printf 'not ours' >out.bin.tmp
cp out.bin.tmp kept.orig
run converter compile --dialect a in.txt out.bin
check "an existing OUT.tmp: converted" converts "OUT.tmp" out.bin
check "an existing OUT.tmp: left as it was" unchanged out.bin.tmp kept.orig
cp in.txt x.tmp
run converter compile --dialect a x.tmp x
check "an input X.tmp compiled to X: converted" converts "X.tmp to X" x
check "an input X.tmp compiled to X: the input kept" unchanged x.tmp in.txt.orig
printf 'victim' >victim
ln -s victim linked.bin.tmp
run converter compile --dialect a in.txt linked.bin
check "a link named OUT.tmp: converted" converts "link OUT.tmp" linked.bin
check "a link named OUT.tmp: nothing written through it" equals "victim" "$(<victim)"
check "a link named OUT.tmp: still the link" test -L linked.bin.tmp
check "no temporary file left" equals "" "$(find . -name '.*' ! -name . -print)"

# Case: the output's mode is kept; a new file takes the umask's, not a temporary file's 0600.
printf 'old' >mode.bin
chmod 640 mode.bin
run converter compile --dialect a in.txt mode.bin
check "an existing output keeps its mode" equals "640 converted" "$(stat -c %a mode.bin) $(cmp -s mode.bin expected.bin && echo converted)"
for mask in 022 077 002; do
    (umask "$mask" && converter compile --dialect a in.txt "new-$mask.bin")
    check "a new output under umask $mask" equals "$(printf '%o' $((0666 & ~8#$mask)))" "$(stat -c %a "new-$mask.bin")"
done

# Not a regular file: written as it is, never replaced.
check "an output through a pipe" equals "$(od -An -tx1 expected.bin)" \
    "$(converter compile --dialect a in.txt /dev/stdout | od -An -tx1)"
mkfifo fifo
timeout 10 sh -c 'od -An -tx1 <fifo' >fifo.read &
reader=$!
timeout 10 "${emulator[@]}" "$form" compile --dialect a in.txt fifo
wait "$reader"
check "an output into a named pipe" equals "$(od -An -tx1 expected.bin)" "$(<fifo.read)"
check "the named pipe stays one" test -p fifo

checks_done
