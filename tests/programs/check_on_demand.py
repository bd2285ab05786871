"""Fails when a program or tool names a shared library to the loader (a file name such as
libfoo.so.1 among its strings) that neither its NEEDED entries, which dpkg-shlibdeps turns into
dependencies, nor the package's list of libraries loaded on demand covers; and when the list
names a library no executable does any more.

    check_on_demand.py LIST EXECUTABLE...
"""

import re
import subprocess
import sys

# A library's file name at the end of a string, after a path or not.
LIBRARY_NAME = re.compile(rb"lib[\w+-]+\.so(?:\.\d+)*(?=\x00)")


def needed(path):
    out = subprocess.run(["readelf", "--dynamic", "--wide", path], check=True,
                         capture_output=True, text=True).stdout
    return set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out))


def listed(path):
    with open(path) as lines:
        return {line.split()[0] for line in lines
                if line.strip() and not line.startswith("#") and line.split()[0] != "-"}


def main():
    in_list = listed(sys.argv[1])
    named_anywhere = set()
    failed = False
    for program in sys.argv[2:]:
        with open(program, "rb") as file:
            named = {m.decode() for m in LIBRARY_NAME.findall(file.read())}
        named_anywhere |= named
        on_demand = sorted(named - needed(program))
        print(f"{program}: loads on demand {' '.join(on_demand)}")
        for library in on_demand:
            if library not in in_list:
                print(f"{program}: can load {library}, which the package's list does not name")
                failed = True
    for library in sorted(in_list - named_anywhere):
        print(f"the package's list names {library}, which no executable loads")
        failed = True
    sys.exit(1 if failed else 0)


main()
