"""Makes the Debian package from the tree `cmake --install` put in WORK/debian/fridgeboard (prefix
/usr): strips the executables and adds what Debian asks of a package (compressed manual pages,
the copyright and changelog in Debian's formats, the lintian overrides, the control file and
checksums), then builds it as an ordinary user, every file owned by root.

    make_deb.py SOURCE-DIR VERSION ARCHITECTURE STRIP WORK OUTPUT.deb

ARCHITECTURE is Debian's name of the processor the executables are for, STRIP the strip that
reads them.
"""

import gzip
import hashlib
import os
import re
import subprocess
import sys
import textwrap
from datetime import datetime, timezone
from email.utils import format_datetime
from pathlib import Path

PACKAGE = "fridgeboard"
MAINTAINER = "The Fridgeboard developers <fridgeboard@example.org>"
HERE = Path(__file__).resolve().parent


# Text in UTF-8 whatever the locale of whoever builds.
def read(path):
    return path.read_text(encoding="utf-8")


def write(path, text):
    path.write_text(text, encoding="utf-8")


def write_gzip(path, data):
    # No name and no time stamp in the header (gzip -n): the same input makes the same bytes.
    with open(path, "wb") as raw, gzip.GzipFile(fileobj=raw, mode="wb", compresslevel=9,
                                                filename="", mtime=0) as packed:
        packed.write(data)


def strip_executables(strip, root):
    # As Debian's own packaging strips them: no symbols, and no compiler's notes either.
    subprocess.run([strip, "--remove-section=.comment", "--remove-section=.note"] +
                   sorted(str(p) for p in (root / "usr/bin").iterdir()), check=True)


def compress_manual_pages(root):
    folder = root / "usr/share/man/man1"
    for page in sorted(folder.iterdir()):
        if page.is_symlink():
            target = os.readlink(page)
            page.unlink()
            (folder / (page.name + ".gz")).symlink_to(target + ".gz")
        elif page.suffix == ".1":
            write_gzip(folder / (page.name + ".gz"), page.read_bytes())
            page.unlink()


def copyright_file(license_text):
    """LICENSE in the machine-readable format: its copyright line, the note on what it covers,
    and the licence's own text."""
    paragraphs = license_text.strip().split("\n\n")
    holder = re.match(r"Copyright \(c\) (.+)", paragraphs[1]).group(1)
    start = next(i for i, p in enumerate(paragraphs) if p.startswith("Permission is hereby"))
    indent = lambda lines: "\n".join(" " + line if line else " ." for line in lines)
    note = indent(" ".join(paragraphs[2:start]).split("\n"))
    body = indent("\n\n".join(paragraphs[start:]).split("\n"))
    return (
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: Fridgeboard\n\n"
        f"Files: *\nCopyright: {holder}\nLicense: Expat\nComment:\n{note}\n\n"
        f"License: Expat\n{body}\n")


def debian_changelog(markdown):
    """CHANGELOG.md's releases ("## VERSION - DATE" and a list) as Debian changelog entries."""
    entries = []
    for version, date, items in re.findall(
            r"^## (\S+) - (\d{4}-\d{2}-\d{2})\n(.*?)(?=^## |\Z)", markdown, re.M | re.S):
        changes = [" ".join(item.split()).replace("`", "")
                   for item in re.split(r"^- ", items, flags=re.M)[1:]]
        lines = [textwrap.fill(change, 78, initial_indent="  * ", subsequent_indent="    ")
                 for change in changes]
        when = format_datetime(datetime.fromisoformat(date).replace(tzinfo=timezone.utc))
        entries.append(f"{PACKAGE} ({version}) unstable; urgency=medium\n\n" +
                       "\n".join(lines) + f"\n\n -- {MAINTAINER}  {when}\n")
    if not entries:
        sys.exit("CHANGELOG.md holds no release")
    return "\n".join(entries)


def on_demand_packages():
    """{field: [package, ...]} from the list of libraries loaded on demand."""
    fields = {}
    for line in read(HERE / "on-demand-libraries").splitlines():
        if line.strip() and not line.startswith("#"):
            _, package, field = line.split()[:3]
            if package != "-":
                fields.setdefault(field, []).append(package)
    return fields


def shared_library_depends(architecture, work, root):
    """What dpkg-shlibdeps finds the executables need, in the libraries of their architecture;
    it reads the package's name from a debian/control, which a scratch one gives."""
    write(work / "debian/control",
          f"Source: {PACKAGE}\n\nPackage: {PACKAGE}\nArchitecture: any\n")
    programs = sorted(str(p.relative_to(work)) for p in (root / "usr/bin").iterdir())
    out = subprocess.run(["dpkg-shlibdeps", "-O"] + ["-e" + p for p in programs], cwd=work,
                         env=dict(os.environ, DEB_HOST_ARCH=architecture), check=True,
                         capture_output=True, text=True).stdout
    return re.search(r"^shlibs:Depends=(.*)$", out, re.M).group(1).split(", ")


def set_modes(root):
    # What the umask of whoever builds gave them does not matter: Debian's modes.
    for folder, subfolders, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            path = Path(folder, name)
            if not path.is_symlink():
                os.chmod(path, 0o755 if path.parent.name == "bin" else 0o644)


def write_control(root, version, architecture, depends, fields):
    control = read(HERE / "control.in")
    size = sum(p.lstat().st_size for p in root.rglob("*") if not p.is_dir())
    for name, value in {
            "VERSION": version, "ARCHITECTURE": architecture, "MAINTAINER": MAINTAINER,
            "INSTALLED_SIZE": str((size + 1023) // 1024),
            "DEPENDS": ", ".join(depends + fields.get("Depends", [])),
            "RECOMMENDS": ", ".join(fields.get("Recommends", []))}.items():
        control = control.replace(f"@{name}@", value)
    (root / "DEBIAN").mkdir()
    write(root / "DEBIAN/control", control)
    sums = [f"{hashlib.md5(p.read_bytes()).hexdigest()}  {p.relative_to(root)}"
            for p in sorted(root.rglob("*"))
            if p.is_file() and not p.is_symlink() and "DEBIAN" not in p.parts]
    write(root / "DEBIAN/md5sums", "\n".join(sums) + "\n")
    os.chmod(root / "DEBIAN/control", 0o644)
    os.chmod(root / "DEBIAN/md5sums", 0o644)


def main():
    source, version, architecture, strip = Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    work, output = Path(sys.argv[5]), sys.argv[6]
    root = work / "debian" / PACKAGE
    strip_executables(strip, root)
    compress_manual_pages(root)
    doc = root / "usr/share/doc" / PACKAGE
    doc.mkdir(parents=True)
    write(doc / "copyright", copyright_file(read(source / "LICENSE")))
    write_gzip(doc / "changelog.gz",
               debian_changelog(read(source / "CHANGELOG.md")).encode())
    overrides = root / "usr/share/lintian/overrides"
    overrides.mkdir(parents=True)
    write(overrides / PACKAGE, read(HERE / "lintian-overrides"))
    set_modes(root)
    write_control(root, version, architecture, shared_library_depends(architecture, work, root),
                  on_demand_packages())
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", str(root), output],
                   check=True, stdout=subprocess.DEVNULL)


main()
