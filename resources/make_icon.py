#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the program's 64 x 64 picture, 16 colours, as a 4-bit Windows bitmap.

Two pale yellow rulers meet in the top-left corner, with black ticks and a blue "pix" on each;
the rest is light grey, which the program draws transparently (it is the bottom-left pixel's
colour). A bitmap rather than a PNG: Qt reads it without the PNG library, which the ruler then
never loads at start. Run by hand after changing the design: python3 resources/make_icon.py
"""

import os
import struct

SIZE = 64
RULER = 20  # thickness of both rulers
TICK_STEP = 4

GREY, PALE_YELLOW, BLACK, BLUE = range(4)
# The first four entries are the picture's own; the rest complete a 16-colour palette.
PALETTE = [
    (216, 216, 216), (255, 255, 128), (0, 0, 0), (0, 0, 255),
    (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
    (128, 0, 128), (0, 128, 128), (128, 128, 128), (192, 192, 192),
    (255, 0, 0), (0, 255, 0), (255, 0, 255), (255, 255, 255),
]

# Lower-case letters, 3 wide and 6 high (x-height 4, "p" with its descender), drawn twice as big.
GLYPHS = {
    "p": ["...", "###", "#.#", "#.#", "###", "#.."],
    "i": [".#.", "...", ".#.", ".#.", ".#.", "..."],
    "x": ["...", "#.#", "#.#", ".#.", "#.#", "#.#"],
}
SCALE = 2


def tick_length(i):
    if i % 16 == 0:
        return 6
    if i % 8 == 0:
        return 4
    return 2


def draw_glyph(pix, ch, left, top):
    for row, line in enumerate(GLYPHS[ch]):
        for col, cell in enumerate(line):
            if cell == "#":
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        pix[top + row * SCALE + dy][left + col * SCALE + dx] = BLUE


def picture():
    pix = [[GREY] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if y < RULER or x < RULER:
                pix[y][x] = PALE_YELLOW
    # Rounded-off outer corners on the left.
    pix[0][0] = GREY
    pix[SIZE - 1][0] = GREY

    # Inner edges of the rulers and their ticks, which hang from those edges.
    for i in range(RULER - 1, SIZE):
        pix[RULER - 1][i] = BLACK
        pix[i][RULER - 1] = BLACK
    for i in range(0, SIZE - RULER, TICK_STEP):
        for d in range(1, tick_length(i) + 1):
            pix[RULER - 1 - d][RULER + i] = BLACK
            pix[RULER + i][RULER - 1 - d] = BLACK

    glyph_w = 3 * SCALE
    glyph_h = 6 * SCALE
    for n, ch in enumerate("pix"):
        draw_glyph(pix, ch, RULER + 3 + n * (glyph_w + 2), 1)
        draw_glyph(pix, ch, 2, RULER + 3 + n * (glyph_h + 1))
    return pix


def bmp(pix):
    # Rows bottom-up, two pixels a byte; 64 pixels make 32 bytes, already a multiple of four.
    rows = bytearray()
    for row in reversed(pix):
        for x in range(0, SIZE, 2):
            rows.append((row[x] << 4) | row[x + 1])
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(rows), 2835, 2835,
                       len(PALETTE), len(PALETTE))
    head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return head + info + palette + bytes(rows)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zvruler.bmp")
    with open(out, "wb") as f:
        f.write(bmp(picture()))
    print(out)


if __name__ == "__main__":
    main()
