#!/usr/bin/env python3
"""Writes to stdout the Exif APP1 segment that credits the board's background picture.

Usage: exif-segment.py LENGTH DPI

LENGTH is the value of the segment's 2-byte length field: as everywhere in JPEG it counts
the length field itself and the payload after it, but not the FF E1 marker, so the bytes
written are LENGTH + 2. The Exif block is padded up to that size with zero bytes after its
last value, where no IFD entry points, so readers pass over them.
"""
import struct
import sys

ARTIST = "Fridgeboard developers"
COPYRIGHT = "Copyright Fridgeboard developers"
DESCRIPTION = "Fridgeboard background: a refrigerator"

ASCII, SHORT, RATIONAL = 2, 3, 5
TIFF_HEADER = b"MM\x00\x2a" + struct.pack(">I", 8)  # big-endian, IFD0 right after
EXIF_HEADER = b"Exif\x00\x00"


def Ascii(text):
    return (ASCII, len(text) + 1, text.encode("ascii") + b"\x00")


def Rational(numerator, denominator):
    return (RATIONAL, 1, struct.pack(">II", numerator, denominator))


def Short(value):
    return (SHORT, 1, struct.pack(">H", value))


def Tiff(tags):
    """IFD0 with the given {tag: (type, count, bytes)}, values over 4 bytes stored after it."""
    ifdSize = 2 + 12 * len(tags) + 4
    dataOffset = len(TIFF_HEADER) + ifdSize
    entries, data = b"", b""
    for tag in sorted(tags):
        kind, count, value = tags[tag]
        if len(value) <= 4:
            field = value.ljust(4, b"\x00")
        else:
            field = struct.pack(">I", dataOffset + len(data))
            data += value + b"\x00" * (len(value) % 2)  # values start on even offsets
        entries += struct.pack(">HHI", tag, kind, count) + field
    ifd = struct.pack(">H", len(tags)) + entries + struct.pack(">I", 0)
    return TIFF_HEADER + ifd + data


def CreditTags(dpi):
    tags = {
        0x010E: Ascii(DESCRIPTION),
        0x011A: Rational(dpi, 1),  # XResolution, agreeing with the JFIF density
        0x011B: Rational(dpi, 1),  # YResolution
        0x0128: Short(2),  # ResolutionUnit: inches
        0x0213: Short(1),  # YCbCrPositioning: centred, as JPEG's 4:2:0 is
        0x013B: Ascii(ARTIST),
        0x8298: Ascii(COPYRIGHT),
    }
    return tags


def Segment(length, dpi):
    payloadSize = length - 2
    payload = EXIF_HEADER + Tiff(CreditTags(dpi))
    if len(payload) > payloadSize:
        raise SystemExit(f"exif-segment: a length of {length} cannot hold the credit")
    payload = payload.ljust(payloadSize, b"\x00")
    return b"\xff\xe1" + struct.pack(">H", length) + payload


def Main(arguments):
    if len(arguments) != 2:
        raise SystemExit("usage: exif-segment.py LENGTH DPI")
    sys.stdout.buffer.write(Segment(int(arguments[0]), int(arguments[1])))


if __name__ == "__main__":
    Main(sys.argv[1:])
