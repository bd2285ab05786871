#!/usr/bin/env python3
"""Reads a binary PPM (P6) on stdin and describes one rectangle of it: how many of its pixels
are within TOLERANCE of COLOUR on every channel, and a digest of all its pixels, so that a test
can tell both "the label colour is there" and "the region changed".

    region.py X Y WIDTH HEIGHT RRGGBB [TOLERANCE]   prints "COUNT DIGEST"
"""
import hashlib
import os
import sys

# The source tree stays as checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from ppm import read_ppm  # noqa: E402


def main():
    x, y, width, height = (int(v) for v in sys.argv[1:5])
    colour = bytes.fromhex(sys.argv[5])
    tolerance = int(sys.argv[6]) if len(sys.argv) > 6 else 8
    image_width, image_height, pixels = read_ppm(sys.stdin.buffer.read(), "region.py")
    right = min(x + width, image_width)
    bottom = min(y + height, image_height)
    digest = hashlib.sha1()
    count = 0
    for row in range(max(y, 0), bottom):
        line = pixels[(row * image_width + max(x, 0)) * 3:(row * image_width + right) * 3]
        digest.update(line)
        for at in range(0, len(line), 3):
            if all(abs(line[at + c] - colour[c]) <= tolerance for c in range(3)):
                count += 1
    print(count, digest.hexdigest()[:16])


if __name__ == "__main__":
    main()
