#!/usr/bin/env python3
"""Reads a Windows executable's headers and resource directory and checks what the edition
ships: the machine and PE kind, TFORM1 byte for byte against the host build's stream, the
manifest's values, edition A's version block (edition B has none) and MAINICON's images
against the icon file.

    check_resources.py a|b PROGRAM.exe TFORM1-STREAM ICON.ico
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 10, 14, 16, 24

EDITIONS = {
    # machine, optional-header magic, dpiAware, own assembly identity
    "a": (0x14C, 0x10B, "True/PM", None),
    "b": (0x8664, 0x20B, "False",
          {"version": "1.0.0.0", "type": "win32", "processorArchitecture": "*"}),
}

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10
}

failures = []


def check(name, ok, detail=""):
    if not ok:
        failures.append(f"{name}{': ' + detail if detail else ''}")


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            sys.exit("not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            sys.exit("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if self.magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        sys.exit(f"RVA {rva:#x} is in no section")

    def resources(self):
        """{(type, name): bytes} for the first language of each; ids as ints, names as str."""
        base = self.offset(self.resource_rva)
        found = {}

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                if key & 0x80000000:
                    at = base + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        for kind, types in entries(0):
            for name, names in entries(types & 0x7FFFFFFF):
                language = next(entries(names & 0x7FFFFFFF))[1]
                rva, size = struct.unpack_from("<II", self.data, base + language)
                start = self.offset(rva)
                found[(kind, name)] = self.data[start:start + size]
        return found


def check_manifest(edition, text):
    _, _, dpi_aware, identity = EDITIONS[edition]
    root = ElementTree.fromstring(text)

    def all_named(local):
        return [e for e in root.iter() if e.tag.split("}")[-1] == local]

    awareness = [e.text.strip() for e in all_named("dpiAware")]
    check("manifest dpiAware", awareness == [dpi_aware], str(awareness))
    # The newer element would override dpiAware from Windows 10 1607 on.
    newer = [e.text for e in all_named("dpiAwareness")]
    check("manifest has no dpiAwareness", newer == [], str(newer))
    controls = [e.attrib for e in all_named("assemblyIdentity")
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    check("manifest depends on common controls 6", controls == [{
        "type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
        "publicKeyToken": "6595b64144ccf1df", "processorArchitecture": "*", "language": "*"}],
        str(controls))
    levels = [e.attrib for e in all_named("requestedExecutionLevel")]
    check("manifest execution level", levels == [{"level": "asInvoker", "uiAccess": "false"}], str(levels))
    systems = {e.get("Id") for e in all_named("supportedOS")}
    check("manifest supported systems", systems == SUPPORTED_OS, str(systems))
    own = [e.attrib for e in root if e.tag.split("}")[-1] == "assemblyIdentity"]
    if identity is None:
        check("no assembly identity of its own", own == [], str(own))
    else:
        check("one assembly identity of its own", len(own) == 1 and own[0].get("name")
              and all(own[0].get(k) == v for k, v in identity.items()), str(own))


def version_strings(block):
    """The VS_VERSIONINFO tree as {key: (value bytes, children)}."""
    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = at + length
        key_end = block.index(b"\0\0", at + 6)
        while (key_end - at) % 2:
            key_end = block.index(b"\0\0", key_end + 1)
        key = block[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = block[value_at:value_at + value_size]
        children = {}
        child = (value_at + value_size + 3) & ~3
        while child < end:
            child_key, child_value, child_children, child_length = node(child)
            children[child_key] = (child_value, child_children)
            child = (child + child_length + 3) & ~3
        return key, value, children, length

    key, value, children, _ = node(0)
    return key, value, children


def check_version(resources):
    block = resources.get((RT_VERSION, 1))
    check("a version block", block is not None)
    if block is None:
        return
    key, fixed, children = version_strings(block)
    check("VS_VERSION_INFO", key == "VS_VERSION_INFO", key)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    check("fixed file info signature", signature == 0xFEEF04BD)
    check("FILEVERSION 1,0,0,0", (file_ms, file_ls) == (0x10000, 0))
    check("PRODUCTVERSION 1,0,0,0", (product_ms, product_ls) == (0x10000, 0))
    check("FILETYPE VFT_APP", file_type == 1, str(file_type))
    tables = children.get("StringFileInfo", (b"", {}))[1]
    check("string table 040904E4", list(tables) == ["040904E4"], str(list(tables)))
    strings = {k: v[0].decode("utf-16-le").rstrip("\0")
               for k, v in tables.get("040904E4", (b"", {}))[1].items()}
    for name, expected in [("FileDescription", "Fridgeboard"), ("ProductName", "Fridgeboard"),
                           ("FileVersion", "1.0.0.0"), ("ProductVersion", "1.0.0.0")]:
        check(f"version string {name}", strings.get(name) == expected, repr(strings.get(name)))
    translation = children.get("VarFileInfo", (b"", {}))[1].get("Translation", (b"",))[0]
    check("translation 0x0409, 1252", translation == struct.pack("<HH", 0x0409, 1252), translation.hex())


def check_icon(resources, icon_file):
    group = resources.get((RT_GROUP_ICON, "MAINICON"))
    check("MAINICON", group is not None)
    if group is None:
        return
    with open(icon_file, "rb") as f:
        ico = f.read()
    _, _, count = struct.unpack_from("<HHH", ico)
    shipped = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        shipped.append(((width or 256, height or 256, colours, bits), ico[offset:offset + size]))
    _, _, entries = struct.unpack_from("<HHH", group)
    linked = []
    for i in range(entries):
        width, height, colours, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        linked.append(((width or 256, height or 256, colours, bits), resources.get((RT_ICON, ident), b"")))
    check("MAINICON sizes and depths as in the icon file", [s for s, _ in linked] == [s for s, _ in shipped],
          f"{[s for s, _ in linked]} vs {[s for s, _ in shipped]}")
    check("MAINICON images are the icon file's", [d for _, d in linked] == [d for _, d in shipped])
    return [s for s, _ in linked]


def main():
    edition, program, stream, icon_file = sys.argv[1:5]
    machine, magic, _, _ = EDITIONS[edition]
    with open(program, "rb") as f:
        image = Image(f.read())
    check("machine", image.machine == machine, hex(image.machine))
    check("PE32 for edition A, PE32+ for B", image.magic == magic, hex(image.magic))
    check("GUI subsystem", image.subsystem == 2, str(image.subsystem))
    resources = image.resources()
    with open(stream, "rb") as f:
        expected = f.read()
    form = resources.get((RT_RCDATA, "TFORM1"))
    check("TFORM1 is the host build's stream, byte for byte", form == expected,
          "missing" if form is None else f"{len(form)} bytes vs {len(expected)}")
    manifest = resources.get((RT_MANIFEST, 1))
    check("manifest with id 1", manifest is not None)
    if manifest is not None:
        check_manifest(edition, manifest)
    if edition == "a":
        check_version(resources)
    else:
        check("no version block", (RT_VERSION, 1) not in resources)
    sizes = check_icon(resources, icon_file)
    expected_sizes = ([(32, 32, 16, 4)] if edition == "a" else
                      [(s, s, 0, 32) for s in (256, 128, 64, 48, 32, 16)])
    check("MAINICON as the edition ships it", sizes == expected_sizes, str(sizes))
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"resources of {edition}: {'all as expected' if not failures else f'{len(failures)} wrong'}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
