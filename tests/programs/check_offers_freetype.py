"""Fails when HarfBuzz, which the programs load later, would call a FreeType function the
programs do not offer: it would bind to the FreeType it brings along and handle the programs'
faces with another copy of the library."""

import subprocess
import sys


def dynamic_symbols(path, *options):
    out = subprocess.run(["nm", "--dynamic", *options, path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}


def main():
    harfbuzz, programs = sys.argv[1], sys.argv[2:]
    wanted = {name for name in dynamic_symbols(harfbuzz, "--undefined-only")
              if name.startswith("FT_")}
    if not wanted:
        sys.exit(f"{harfbuzz} calls no FreeType function: the check would prove nothing")
    failed = False
    for program in programs:
        missing = sorted(wanted - dynamic_symbols(program, "--defined-only"))
        for name in missing:
            print(f"{program}: does not offer {name}")
        if not missing:
            print(f"{program}: offers all {len(wanted)} FreeType functions HarfBuzz calls")
        failed |= bool(missing)
    sys.exit(1 if failed else 0)


main()
