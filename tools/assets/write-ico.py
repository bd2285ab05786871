#!/usr/bin/env python3
"""Writes a Windows .ico file from square RGBA PNGs (8-bit, non-interlaced, as rsvg-convert
writes them).

Usage: write-ico.py 4 OUT.ico IMAGE.png
       write-ico.py 32 OUT.ico IMAGE.png...

4: one image in 16 colours: the standard 16-colour palette, each pixel its nearest colour,
   with the AND mask marking the pixels under half opaque.
32: BGRA images with an AND mask from the alpha; a 256 px image is stored as the PNG itself,
   as Windows stores its own 256 px icons.
"""
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The standard 16 colours in their usual order, as (red, green, blue).
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def PngChunks(data):
    offset = len(PNG_SIGNATURE)
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset : offset + 4])
        kind = data[offset + 4 : offset + 8]
        yield kind, data[offset + 8 : offset + 8 + length]
        offset += 12 + length


def Paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def DecodePng(data):
    """Returns (size, rows) with rows top-down, each a bytes object of RGBA pixels."""
    if not data.startswith(PNG_SIGNATURE):
        raise SystemExit("write-ico: not a PNG file")
    chunks = list(PngChunks(data))
    width, height, depth, colourType, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colourType, interlace) != (8, 6, 0) or width != height:
        raise SystemExit("write-ico: needs a square 8-bit RGBA non-interlaced PNG")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filterType, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            upLeft = previous[x - 4] if x >= 4 else 0
            predictor = [0, left, up, (left + up) // 2, Paeth(left, up, upLeft)][filterType]
            line[x] = (line[x] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, rows


def Nearest(red, green, blue):
    return min(
        range(16),
        key=lambda i: (PALETTE16[i][0] - red) ** 2
        + (PALETTE16[i][1] - green) ** 2
        + (PALETTE16[i][2] - blue) ** 2,
    )


def PadTo4(row):
    return row + b"\x00" * (-len(row) % 4)


def AndMask(rows, size):
    """1 bit a pixel, set where the pixel is transparent; rows bottom-up, 4-byte aligned."""
    mask = b""
    for row in reversed(rows):
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if row[4 * x + 3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += PadTo4(bytes(bits))
    return mask


def BitmapHeader(size, bitCount, imageSize):
    # An icon's bitmap is twice as tall: the colour rows, then the AND mask rows.
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bitCount, 0, imageSize, 0, 0, 0, 0)


def Bitmap4(size, rows):
    pixels = b""
    for row in reversed(rows):
        indices = [
            Nearest(*row[4 * x : 4 * x + 3]) if row[4 * x + 3] >= 128 else 0 for x in range(size)
        ]
        packed = bytes(indices[x] << 4 | indices[x + 1] for x in range(0, size, 2))
        pixels += PadTo4(packed)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE16)
    body = pixels + AndMask(rows, size)
    return BitmapHeader(size, 4, len(body)) + palette + body


def Bitmap32(size, rows):
    pixels = b""
    for row in reversed(rows):
        for x in range(size):
            r, g, b, a = row[4 * x : 4 * x + 4]
            pixels += bytes((b, g, r, a))
    body = pixels + AndMask(rows, size)
    return BitmapHeader(size, 32, len(body)) + body


def Icon(images):
    """images: (size, colourCount, bitCount, bytes) for each entry, in directory order."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, colourCount, bitCount, image in images:
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, colourCount, 0, 1, bitCount, len(image),
                               offset + len(data))
        data += image
    return directory + entries + data


def Main(arguments):
    if len(arguments) < 3 or arguments[0] not in ("4", "32") or (arguments[0] == "4" and len(arguments) != 3):
        raise SystemExit(__doc__)
    depth, output, inputs = arguments[0], arguments[1], arguments[2:]
    images = []
    for path in inputs:
        with open(path, "rb") as file:
            png = file.read()
        size, rows = DecodePng(png)
        if depth == "4":
            images.append((size, 16, 4, Bitmap4(size, rows)))
        elif size == 256:
            images.append((size, 0, 32, png))
        else:
            images.append((size, 0, 32, Bitmap32(size, rows)))
    with open(output, "wb") as file:
        file.write(Icon(images))


if __name__ == "__main__":
    Main(sys.argv[1:])
