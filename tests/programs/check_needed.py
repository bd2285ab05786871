"""Fails when a program names, among the shared libraries the loader maps before main, one it
loads only when it needs it (the Wayland client libraries, libxkbcommon, HarfBuzz), or one whose
archive it links."""

import re
import subprocess
import sys

LOADED_WHEN_NEEDED = ("libwayland-", "libdecor-", "libxkbcommon", "libharfbuzz")
LINKED_IN = ("libX", "libxcb", "libfontconfig", "libfreetype", "libexpat", "libpng", "libz",
             "libbrotli", "libjpeg")


def needed(path):
    out = subprocess.run(["readelf", "--dynamic", "--wide", path], check=True,
                         capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def main():
    failed = False
    for program in sys.argv[1:]:
        libraries = needed(program)
        if not libraries:
            sys.exit(f"{program}: readelf found no NEEDED entries: the check would prove nothing")
        wrong = [name for name in libraries if name.startswith(LOADED_WHEN_NEEDED + LINKED_IN)]
        print(f"{program}: {' '.join(libraries)}")
        for name in wrong:
            print(f"{program}: must not need {name} at start")
        failed |= bool(wrong)
    sys.exit(1 if failed else 0)


main()
