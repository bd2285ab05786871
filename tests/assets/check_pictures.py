#!/usr/bin/env python3
"""Checks the board's pictures: the JPEG structure the program's readers rely on, read
from the markers, and cross-checked with exiftool, ImageMagick's identify and djpeg.

Usage: check_pictures.py ASSETS_DIR
"""
import json
import struct
import subprocess
import sys
from pathlib import Path

# name: (width, height, dots per inch, Exif APP1 length field or None)
PICTURES = {
    "P0": (1100, 1493, 120, 330),
    "P1": (272, 260, 150, None),
    "P2": (259, 283, 150, None),
    "P3": (142, 295, 150, None),
    "P4": (236, 245, 150, None),
    "P5": (190, 190, 150, None),
}
SOF_MARKERS = set(range(0xC0, 0xD0)) - {0xC4, 0xC8, 0xCC}  # DHT, JPG and DAC are no frames


def Segments(data):
    """(marker, length field, payload) for each segment from SOI up to and including SOS."""
    if data[:2] != b"\xff\xd8":
        raise ValueError("no SOI at the start")
    segments, offset = [], 2
    while True:
        if data[offset] != 0xFF:
            raise ValueError(f"no marker at offset {offset}")
        marker = data[offset + 1]
        (length,) = struct.unpack(">H", data[offset + 2 : offset + 4])
        segments.append((marker, length, data[offset + 4 : offset + 2 + length]))
        offset += 2 + length
        if marker == 0xDA:
            return segments


def CheckMarkers(data, width, height, dpi, exifLength):
    problems = []
    segments = Segments(data)
    marker, length, jfif = segments[0]
    if marker != 0xE0 or not jfif.startswith(b"JFIF\x00"):
        problems.append("the first segment is not a JFIF APP0")
    else:
        version, unit, xDensity, yDensity, thumbWidth, thumbHeight = struct.unpack(
            ">HBHHBB", jfif[5:14])
        if version != 0x0101:
            problems.append(f"JFIF version {version >> 8}.{version & 0xFF:02d}, not 1.01")
        if (unit, xDensity, yDensity) != (1, dpi, dpi):
            problems.append(f"density unit {unit} {xDensity}x{yDensity}, not {dpi} dpi")
        if (thumbWidth, thumbHeight) != (0, 0):
            problems.append("a JFIF thumbnail")
    exifSegments = [(length, body) for m, length, body in segments if m == 0xE1]
    if exifLength is None:
        if exifSegments:
            problems.append("an APP1 segment where none belongs")
    elif segments[1][0] != 0xE1:
        problems.append("the Exif APP1 segment does not follow APP0")
    elif not segments[1][2].startswith(b"Exif\x00\x00"):
        problems.append("the APP1 segment does not start with the Exif header")
    elif segments[1][1] != exifLength:
        problems.append(f"Exif APP1 length field {segments[1][1]}, not {exifLength}")
    frames = [(m, body) for m, _, body in segments if m in SOF_MARKERS]
    if [m for m, _ in frames] != [0xC0]:
        problems.append(f"frame markers {[hex(m) for m, _ in frames]}, not one baseline SOF0")
    else:
        body = frames[0][1]
        precision, frameHeight, frameWidth, count = struct.unpack(">BHHB", body[:6])
        sampling = [body[6 + 3 * i + 1] for i in range(count)]
        if (precision, frameWidth, frameHeight) != (8, width, height):
            problems.append(f"{precision}-bit {frameWidth}x{frameHeight}, not 8-bit {width}x{height}")
        if sampling != [0x22, 0x11, 0x11]:
            problems.append(f"sampling {[f'{s >> 4}x{s & 15}' for s in sampling]}, not 2x2,1x1,1x1")
    if segments[-1][2][0] != 3:
        problems.append("the scan does not hold all three components")
    if not data.endswith(b"\xff\xd9"):
        problems.append("no EOI at the end")
    return problems


def Run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def CrossCheck(path, width, height, dpi, exifLength):
    """What Debian's tools read from the file, against the table."""
    problems = []
    tags = json.loads(Run("exiftool", "-j", "-G1", "-JFIF:all", "-File:all", "-IFD0:Artist",
                          str(path)))[0]
    expected = {
        "File:ImageWidth": width,
        "File:ImageHeight": height,
        "File:EncodingProcess": "Baseline DCT, Huffman coding",
        "File:BitsPerSample": 8,
        "File:ColorComponents": 3,
        "File:YCbCrSubSampling": "YCbCr4:2:0 (2 2)",
        "JFIF:JFIFVersion": 1.01,
        "JFIF:ResolutionUnit": "inches",
        "JFIF:XResolution": dpi,
        "JFIF:YResolution": dpi,
    }
    if exifLength is not None:
        expected["IFD0:Artist"] = "Fridgeboard developers"
    for key, value in expected.items():
        if tags.get(key) != value:
            problems.append(f"exiftool {key}: {tags.get(key)!r}, not {value!r}")
    # exiftool -v and identify both give the APP1 payload, two bytes short of the length field.
    verbose = Run("exiftool", "-v", str(path)).decode()
    app1 = [line for line in verbose.splitlines() if line.startswith("JPEG APP1 ")]
    wanted = [] if exifLength is None else [f"JPEG APP1 ({exifLength - 2} bytes):"]
    if app1 != wanted:
        problems.append(f"exiftool -v: {app1}, not {wanted}")
    identify = Run("identify", "-format", "%w %h %[jpeg:sampling-factor] %x %y %U %z",
                   str(path)).decode()
    wantedIdentify = f"{width} {height} 2x2,1x1,1x1 {dpi} {dpi} PixelsPerInch 8"
    if identify != wantedIdentify:
        problems.append(f"identify: {identify!r}, not {wantedIdentify!r}")
    # djpeg -strict fails on any warning, so this also proves the whole file decodes cleanly.
    header = Run("djpeg", "-strict", "-pnm", str(path)).split(b"\n", 3)[:3]
    if header != [b"P6", f"{width} {height}".encode(), b"255"]:
        problems.append(f"djpeg decodes to {header}")
    return problems


def Main(arguments):
    if len(arguments) != 1:
        raise SystemExit("usage: check_pictures.py ASSETS_DIR")
    failures = 0
    for name, (width, height, dpi, exifLength) in PICTURES.items():
        path = Path(arguments[0]) / f"{name}.jpg"
        try:
            problems = CheckMarkers(path.read_bytes(), width, height, dpi, exifLength)
        except (OSError, ValueError, IndexError, struct.error) as error:
            problems = [f"unreadable: {error}"]
        if not problems:
            problems = CrossCheck(path, width, height, dpi, exifLength)
        for problem in problems:
            print(f"{path}: {problem}")
        failures += len(problems)
        print(f"{name}: {'ok' if not problems else 'FAILED'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv[1:]))
