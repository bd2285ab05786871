"""Checks every #include of the program's own code against the floors in docs/architecture.md:
a room includes its own files and rooms on lower floors only; above the platform only app/ and
tools/ name a backend or system-services folder; only the platform includes a window system's,
font library's or image library's headers.

usage: check_includes.py SOURCE_DIR"""

import pathlib
import re
import sys

# Headers that belong to the platform alone.
SYSTEM_HEADERS = re.compile(
    r"^(windows\.h|wincodec\.h|objbase\.h|shlwapi\.h|uxtheme\.h|X11/.*|fontconfig/.*|"
    r"ft2build\.h|freetype/.*|hb\.h|hb-.*\.h|harfbuzz/.*|jpeglib\.h|jerror\.h|"
    r"wayland-.*\.h|libdecor\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def block(text, tag):
    match = re.search(r"```" + tag + r"\n(.*?)```", text, re.S)
    if not match:
        sys.exit(f"docs/architecture.md has no ```{tag} block")
    return match.group(1)


def read_rules(source):
    text = (source / "docs" / "architecture.md").read_text()
    floors = {}
    for line in block(text, "layers").splitlines():
        fields = line.split()
        if fields:
            for room in fields[1:]:
                floors[room] = int(fields[0])
    sealed = set(block(text, "sealed").split())
    return floors, sealed


def room_of(path, floors):
    """The longest room that is a prefix of the path; None outside the checked rooms."""
    best = None
    for room in floors:
        if (path == room or path.startswith(room + "/")) and (best is None or len(room) > len(best)):
            best = room
    return best


def problems(source, floors, sealed):
    for file in sorted(source.rglob("*")):
        relative = file.relative_to(source).as_posix()
        if file.suffix not in (".h", ".cpp") or relative.startswith("build"):
            continue
        room = room_of(relative, floors)
        if room is None:
            continue
        in_platform = room == "toolkit/platform" or room.startswith("toolkit/platform/")
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"{relative}:{number}: "
            if quote == "<":
                if SYSTEM_HEADERS.match(name) and not in_platform:
                    yield where + f"<{name}> is the platform's to include, not {room}'s"
                continue
            target = room_of(name, floors)
            if target is None or target == room:
                continue
            if floors[target] >= floors[room]:
                yield (where + f'"{name}": {room} (floor {floors[room]}) includes {target} '
                       f"(floor {floors[target]}), which is not below it")
            elif target in sealed and not in_platform and floors[room] < floors["app"]:
                yield where + f'"{name}": {room} reaches past the seam into {target}'


def main():
    source = pathlib.Path(sys.argv[1])
    floors, sealed = read_rules(source)
    found = list(problems(source, floors, sealed))
    for problem in found:
        print(problem)
    if found:
        sys.exit(f"{len(found)} includes run against docs/architecture.md")
    print("every include runs downward")


main()
