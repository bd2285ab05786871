"""Reads binary PPM (P6) images, the form the tests' screen captures take, comments and any
whitespace between the header's fields allowed."""
import sys


def read_ppm(data, reader):
    """(width, height, pixels) of an 8-bit P6 image; `reader` names the program that fails."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit(f"{reader}: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[at + 1:]
