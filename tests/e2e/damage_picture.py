"""Copies a compiled board description with the JPEG file of one picture damaged: its start
marker overwritten, so the picture's header says it is no JPEG.

    damage_picture.py IN OUT NUMBER    NUMBER counts the pictures from 1 in stream order
"""
import sys

source, target, number = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = bytearray(open(source, "rb").read())
start = -1
for _ in range(number):
    start = data.find(b"\xff\xd8\xff", start + 1)
    if start < 0:
        sys.exit(f"{source} has fewer than {number} pictures")
data[start : start + 2] = b"\x00\x00"
with open(target, "wb") as out:
    out.write(data)
