#!/usr/bin/env python3
"""Finds a board's exact pixels on a screen and tells what lies right above them.

    find_board.py SCREEN.rgb WIDTH HEIGHT BOARD.rgb BOARD-WIDTH BOARD-HEIGHT

Both images raw 8-bit RGB. Prints "X Y SHARE": where the board's top-left pixel is, and the
share (0..100) of the most common colour in the band of 16 rows above it, which is high for a
title bar and low for a textured desktop. Exits 1 when the board is nowhere."""
import collections
import sys


def main():
    screen = open(sys.argv[1], "rb").read()
    width, height = int(sys.argv[2]), int(sys.argv[3])
    board = open(sys.argv[4], "rb").read()
    board_width, board_height = int(sys.argv[5]), int(sys.argv[6])
    pitch, board_pitch = width * 3, board_width * 3

    def row(y, x, w):
        start = y * pitch + x * 3
        return screen[start:start + w * 3]

    first = board[:board_pitch]
    for y in range(height - board_height + 1):
        line = screen[y * pitch:(y + 1) * pitch]
        at = line.find(first)
        while at >= 0:
            if at % 3 == 0:
                x = at // 3
                if x + board_width <= width and all(
                        row(y + r, x, board_width) == board[r * board_pitch:(r + 1) * board_pitch]
                        for r in range(board_height)):
                    band = collections.Counter()
                    for r in range(max(0, y - 16), y):
                        pixels = row(r, x, board_width)
                        band.update(pixels[i:i + 3] for i in range(0, len(pixels), 3))
                    total = sum(band.values())
                    share = 100 * band.most_common(1)[0][1] // total if total else 0
                    print(x, y, share)
                    return 0
            at = line.find(first, at + 1)
    return 1


sys.exit(main())
