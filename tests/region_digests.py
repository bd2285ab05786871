#!/usr/bin/env python3
"""Reads a binary PPM (P6) and prints a digest of each rectangle of it, on one line: a test can
tell which of several regions changed (a focus cue over one picture, a new text in a label).

    region_digests.py FILE.ppm "X Y WIDTH HEIGHT"...
"""
import hashlib
import sys

# The source tree stays as checked out.
sys.dont_write_bytecode = True
from ppm import read_ppm  # noqa: E402


def main():
    with open(sys.argv[1], "rb") as file:
        width, height, pixels = read_ppm(file.read(), "region_digests.py")
    digests = []
    for rectangle in sys.argv[2:]:
        x, y, w, h = (int(v) for v in rectangle.split())
        if x < 0 or y < 0 or x + w > width or y + h > height:
            sys.exit(f"region_digests.py: {rectangle} is not inside the {width}x{height} image")
        digest = hashlib.sha1()
        for row in range(y, y + h):
            digest.update(pixels[(row * width + x) * 3:(row * width + x + w) * 3])
        digests.append(digest.hexdigest()[:12])
    print(" ".join(digests))


if __name__ == "__main__":
    main()
