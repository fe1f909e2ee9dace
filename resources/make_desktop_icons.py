#!/usr/bin/env python3
"""Writes the desktop icons for the hicolor theme from the program's picture (make_icon.py).

Each size is the 64 x 64 design scaled by a whole factor with nearest neighbour, so the ticks stay
sharp; the light grey background becomes transparent, as the program itself draws it. Run by hand
after changing the design: python3 resources/make_desktop_icons.py
"""

import os
import struct
import zlib

import make_icon

FACTORS = (1, 2, 4)  # 64, 128 and 256 pixels


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pix, factor):
    size = len(pix) * factor
    raw = bytearray()
    for row in pix:
        line = bytearray([0])  # filter: none
        for x in range(0, size, 2):
            line.append((row[x // factor] << 4) | row[(x + 1) // factor])
        raw += bytes(line) * factor
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)  # 4-bit palette
    plte = b"".join(bytes(c) for c in make_icon.PALETTE)
    trns = bytes([0])  # palette entry 0, the background, fully transparent; the rest opaque
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte)
            + chunk(b"tRNS", trns) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    pix = make_icon.picture()
    assert make_icon.GREY == 0
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    for factor in FACTORS:
        size = make_icon.SIZE * factor
        folder = os.path.join(root, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        out = os.path.normpath(os.path.join(folder, "zvruler.png"))
        with open(out, "wb") as f:
            f.write(png(pix, factor))
        print(out)


if __name__ == "__main__":
    main()
