#!/usr/bin/env python3
"""Turns a Windows .ico file into the images an X11 window manager takes as _NET_WM_ICON:
for each image a 32-bit little-endian width and height, then width x height 32-bit
little-endian 0xAARRGGBB pixels with straight alpha, rows top to bottom.

Usage: ico-to-window-icons.py IN.ico OUT.bin

Reads 4- and 32-bit BMP images with their AND masks, and PNG images.
"""
import importlib.util
import os
import struct
import sys

found = importlib.util.spec_from_file_location(
    "write_ico", os.path.join(os.path.dirname(__file__), "write-ico.py"))
write_ico = importlib.util.module_from_spec(found)
found.loader.exec_module(write_ico)


def BmpImage(data):
    """Returns (width, height, rows of (r, g, b, a)) for a BMP icon image."""
    (headerSize, width, doubleHeight, _, bits) = struct.unpack("<IiiHH", data[:16])
    height = doubleHeight // 2
    (coloursUsed,) = struct.unpack("<I", data[32:36])
    offset = headerSize
    palette = []
    if bits <= 8:
        count = coloursUsed or (1 << bits)
        for i in range(count):
            blue, green, red, _ = data[offset + 4 * i : offset + 4 * i + 4]
            palette.append((red, green, blue))
        offset += 4 * count
    stride = ((width * bits + 31) // 32) * 4
    maskStride = ((width + 31) // 32) * 4
    maskOffset = offset + stride * height
    rows = []
    for y in range(height):
        source = height - 1 - y  # bottom-up
        line = data[offset + source * stride : offset + (source + 1) * stride]
        mask = data[maskOffset + source * maskStride : maskOffset + (source + 1) * maskStride]
        row = []
        for x in range(width):
            transparent = mask[x // 8] & (0x80 >> (x % 8))
            if bits == 32:
                blue, green, red, alpha = line[4 * x : 4 * x + 4]
            elif bits == 4:
                index = (line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0x0F
                (red, green, blue), alpha = palette[index], 0 if transparent else 255
            else:
                raise SystemExit(f"ico-to-window-icons: {bits}-bit images are not supported")
            row.append((red, green, blue, alpha))
        rows.append(row)
    return width, height, rows


def PngImage(data):
    size, rows = write_ico.DecodePng(data)
    return size, size, [[tuple(r[4 * x : 4 * x + 4]) for x in range(size)] for r in rows]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    ico = open(sys.argv[1], "rb").read()
    reserved, kind, count = struct.unpack("<HHH", ico[:6])
    if reserved != 0 or kind != 1:
        raise SystemExit(f"ico-to-window-icons: {sys.argv[1]} is no icon file")
    out = bytearray()
    for i in range(count):
        size, offset = struct.unpack("<II", ico[6 + 16 * i + 8 : 6 + 16 * i + 16])
        image = ico[offset : offset + size]
        isPng = image.startswith(write_ico.PNG_SIGNATURE)
        width, height, rows = PngImage(image) if isPng else BmpImage(image)
        out += struct.pack("<II", width, height)
        for row in rows:
            for red, green, blue, alpha in row:
                out += struct.pack("<I", (alpha << 24) | (red << 16) | (green << 8) | blue)
    open(sys.argv[2], "wb").write(out)


main()
