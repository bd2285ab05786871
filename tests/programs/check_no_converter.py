"""Fails when a program contains any function or object the converter library defines (namespace
Converter): the programs read descriptions, they never parse or write the text form, exact
decimals or 80-bit floats."""

import subprocess
import sys


def defined_symbols(path):
    """Strong definitions only: inline functions and template instances are weak (W, V, u) in
    every object that uses them, so they say nothing about where code comes from."""
    out = subprocess.run(["nm", "--defined-only", "--extern-only", path], check=True,
                         capture_output=True, text=True).stdout
    fields = (line.split() for line in out.splitlines())
    return {f[2] for f in fields if len(f) == 3 and f[1] in "TDBR"}


def demangle(names):
    return subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                          text=True).stdout.splitlines()


def main():
    library, programs = sys.argv[1], sys.argv[2:]
    symbols = sorted(defined_symbols(library))
    converter = {name for name, shown in zip(symbols, demangle(symbols))
                 if shown.startswith("Converter::")}
    shown = demangle(sorted(converter))
    # Its exact decimals, and the writing of 80-bit floats that the reader does not need.
    for part in ("BigUnsigned", "DoubleToExtended"):
        if not any(part in name for name in shown):
            sys.exit(f"{library} defines no {part} symbols: the check would prove nothing")
    failed = False
    for program in programs:
        found = sorted(converter & defined_symbols(program))
        for name in demangle(found):
            print(f"{program}: {name}")
        if found:
            failed = True
        else:
            print(f"{program}: none of the {len(converter)} converter symbols")
    sys.exit(1 if failed else 0)


main()
