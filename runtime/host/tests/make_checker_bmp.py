"""Writes the 2 x 1 bitmap the picture checks load as the resource "CHECKER": blue, then white."""
import struct
import sys

row = bytes([255, 0, 0, 255, 255, 255]) + bytes(2)  # B, G, R per pixel; rows padded to 4 bytes
info = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, len(row), 2835, 2835, 0, 0)
head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(row), 0, 0, 14 + len(info))
with open(sys.argv[1], "wb") as out:
    out.write(head + info + row)
