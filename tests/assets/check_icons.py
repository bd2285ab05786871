#!/usr/bin/env python3
"""Checks the program's icons: the .ico directories and image headers read byte by byte,
the pixels cross-checked with ImageMagick against the icon theme's PNGs.

Usage: check_icons.py RESOURCES_DIR
"""
import struct
import subprocess
import sys
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
THEME_SIZES = (16, 32, 48, 64, 128, 256)
# file: the images in directory order, as (size, bits per pixel, stored as PNG)
ICONS = {
    "fridgeboard-a.ico": [(32, 4, False)],
    "fridgeboard-b.ico": [(256, 32, True), (128, 32, False), (64, 32, False), (48, 32, False),
                          (32, 32, False), (16, 32, False)],
}
PALETTE16 = {
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
}


def PngHeader(data):
    """(width, height, bits per pixel) from an 8-bit RGBA PNG's IHDR, else None."""
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        return None
    width, height, depth, colourType = struct.unpack(">IIBB", data[16:26])
    return (width, height, 32) if (depth, colourType) == (8, 6) else (width, height, None)


def RowBytes(width, bitCount):
    return (width * bitCount + 31) // 32 * 4


def CheckBitmap(image, size, bitCount):
    problems = []
    (headerSize, width, height, planes, bits, compression) = struct.unpack("<IiiHHI", image[:20])
    if (headerSize, width, height, planes, bits, compression) != (40, size, 2 * size, 1, bitCount, 0):
        problems.append(f"BITMAPINFOHEADER size {headerSize}, {width}x{height}, planes {planes}, "
                        f"{bits} bpp, compression {compression}")
    palette = 4 * 16 if bitCount == 4 else 0
    expectedSize = 40 + palette + (RowBytes(size, bitCount) + RowBytes(size, 1)) * size
    if len(image) != expectedSize:
        problems.append(f"{len(image)} bytes, not {expectedSize} for colours and AND mask")
    elif bitCount == 32 and not MaskMatchesAlpha(image[40:], size):
        problems.append("the AND mask is not set where the alpha is under half")
    return problems


def MaskMatchesAlpha(bitmap, size):
    # Readers that ignore the alpha (older Windows among them) cut the icon out by the mask.
    mask = bitmap[4 * size * size :]
    stride = RowBytes(size, 1)
    for y in range(size):
        for x in range(size):
            transparent = bitmap[4 * (y * size + x) + 3] < 128
            if transparent != bool(mask[y * stride + x // 8] & (0x80 >> (x % 8))):
                return False
    return True


def CheckIcon(data, images):
    problems = []
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if (reserved, kind, count) != (0, 1, len(images)):
        problems.append(f"directory: reserved {reserved}, type {kind}, {count} images, "
                        f"not 0, 1, {len(images)}")
        return problems
    end = 6 + 16 * count
    for index, (size, bitCount, asPng) in enumerate(images):
        entry = struct.unpack("<BBBBHHII", data[6 + 16 * index : 22 + 16 * index])
        width, height, colours, reserved, planes, bits, length, offset = entry
        where = f"image {index} ({size} px)"
        side = size % 256
        wantedColours = 16 if bitCount == 4 else 0
        if (width, height, colours, reserved, planes, bits) != (side, side, wantedColours, 0, 1, bitCount):
            problems.append(f"{where}: entry {entry[:6]}, not {(side, side, wantedColours, 0, 1, bitCount)}")
        if offset != end or offset + length > len(data):
            problems.append(f"{where}: bytes {offset}..{offset + length} do not follow on at {end}")
            continue
        end = offset + length
        image = data[offset:end]
        png = PngHeader(image)
        if asPng != (png is not None):
            problems.append(f"{where}: stored as {'PNG' if png else 'BMP'}")
        elif png and png != (size, size, bitCount):
            problems.append(f"{where}: PNG {png}, not {(size, size, bitCount)}")
        elif not png:
            problems += [f"{where}: {problem}" for problem in CheckBitmap(image, size, bitCount)]
    if end != len(data):
        problems.append(f"{len(data) - end} bytes after the last image")
    return problems


def Rgba(source):
    return subprocess.run(["convert", source, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout


def ThemePng(resources, size):
    return resources / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "fridgeboard.png"


def CrossCheckPixels(resources, name, images):
    """What ImageMagick decodes from each icon image, against the theme PNG of that size."""
    problems = []
    for index, (size, bitCount, _) in enumerate(images):
        icon = Rgba(f"ico:{resources / name}[{index}]")
        theme = Rgba(str(ThemePng(resources, size)))
        if len(icon) != len(theme):
            problems.append(f"image {index}: ImageMagick decodes {len(icon)} bytes, not {len(theme)}")
        elif bitCount == 32 and icon != theme:
            problems.append(f"image {index}: pixels differ from the {size} px theme PNG")
        elif bitCount == 4:
            pixels = range(0, len(icon), 4)
            if any((icon[i + 3] == 255) != (theme[i + 3] >= 128) for i in pixels):
                problems.append(f"image {index}: the AND mask is not where the picture is opaque")
            if any(icon[i + 3] == 255 and tuple(icon[i : i + 3]) not in PALETTE16 for i in pixels):
                problems.append(f"image {index}: colours outside the 16 standard ones")
    return problems


def Main(arguments):
    if len(arguments) != 1:
        raise SystemExit("usage: check_icons.py RESOURCES_DIR")
    resources = Path(arguments[0])
    failures = 0
    for size in THEME_SIZES:
        path = ThemePng(resources, size)
        header = PngHeader(path.read_bytes()) if path.exists() else None
        if header != (size, size, 32):
            print(f"{path}: {header}, not a {size} px RGBA PNG")
            failures += 1
    for name, images in ICONS.items():
        problems = CheckIcon((resources / name).read_bytes(), images)
        if not problems:
            problems = CrossCheckPixels(resources, name, images)
        for problem in problems:
            print(f"{name}: {problem}")
        failures += len(problems)
        print(f"{name}: {'ok' if not problems else 'FAILED'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv[1:]))
