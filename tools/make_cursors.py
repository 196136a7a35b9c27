#!/usr/bin/env python3
# make_cursors: draws the game's icon "A" and its cursors "ARROW" and "HAND" and writes them as
# Windows .ico/.cur files (32x32, 32-bit with an AND mask) into game/resources/.
#   usage: /usr/bin/python3 tools/make_cursors.py [output folder]   (Debian python3-pil)
import os
import struct
import sys

from PIL import Image, ImageDraw

SIZE = 32


def dib_entry(image):
    """The image as an icon/cursor DIB: header (double height), BGRA rows bottom-up, AND mask."""
    image = image.convert("RGBA")
    w, h = image.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    px = image.load()
    colour = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            colour += bytes((b, g, r, a))
    row_bytes = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(colour) + bytes(mask)


def write_group(path, image, kind, hotspot=(0, 0)):
    """kind 1: icon, 2: cursor (the two header words are then the hotspot)."""
    data = dib_entry(image)
    w, h = image.size
    planes, bits = (1, 32) if kind == 1 else hotspot
    head = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, planes, bits, len(data), 6 + 16)
    with open(path, "wb") as f:
        f.write(head + entry + data)


def icon_a():
    im = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((1, 1, 30, 30), radius=6, fill=(20, 90, 50, 255), outline=(240, 220, 120, 255))
    # A card pair: two overlapping cards.
    d.rectangle((7, 6, 19, 24), fill=(250, 250, 245, 255), outline=(90, 40, 30, 255))
    d.rectangle((13, 9, 25, 27), fill=(200, 40, 40, 255), outline=(250, 250, 245, 255))
    return im


def arrow():
    im = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    points = [(0, 0), (0, 21), (5, 16), (9, 25), (12, 24), (8, 15), (15, 15)]
    d.polygon(points, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    return im


def hand():
    im = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    skin, line = (255, 255, 255, 255), (0, 0, 0, 255)
    d.rounded_rectangle((5, 0, 10, 16), radius=2, fill=skin, outline=line)      # pointing finger
    d.rounded_rectangle((4, 11, 22, 26), radius=4, fill=skin, outline=line)     # palm and fingers
    for x in (10, 14, 18):
        d.line((x, 12, x, 17), fill=line)
    d.rounded_rectangle((0, 13, 6, 21), radius=2, fill=skin, outline=line)      # thumb
    return im


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "game", "resources")
    os.makedirs(out, exist_ok=True)
    write_group(os.path.join(out, "zelmora.ico"), icon_a(), 1)
    write_group(os.path.join(out, "arrow.cur"), arrow(), 2, hotspot=(0, 0))
    write_group(os.path.join(out, "hand.cur"), hand(), 2, hotspot=(7, 0))


if __name__ == "__main__":
    main()
