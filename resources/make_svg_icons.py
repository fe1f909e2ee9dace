#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the launcher's icons as SVG: the scalable one and the small ones the PNGs come from.

The design follows the program's picture: two pale yellow rulers meet in the top-left corner,
with black ticks hanging from their inner edges. The scalable icon is drawn on a 64-unit grid, so
it is crisp at 64, 128 and 256 pixels, and carries blue figures at the long ticks. Sizes up to 48
pixels each get a drawing of their own on their pixel grid: whole-pixel ticks and outline, no
figures. The build renders the PNGs from these files with rsvg-convert. Run by hand after changing
the design: python3 resources/make_svg_icons.py
"""

import os

APP_ID = "org.example.zvruler"
PALE_YELLOW = "#ffff80"
BLACK = "#000000"
BLUE = "#0000ff"
SMALL_SIZES = (16, 22, 24, 32, 48)

# Figures 3 units wide and 5 high.
DIGITS = {
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
}


def rect(x, y, w, h, fill):
    return f'  <rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" fill="{fill}"/>'


def svg(size, view, body, title):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f"<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {view} {view}" shape-rendering="crispEdges">\n'
            f"  <title>{title}</title>\n" + "\n".join(body) + "\n</svg>\n")


def rulers(n, margin, thickness, ticks):
    """The L of two rulers on an n x n grid; ticks are (offset from the corner, length)."""
    far = n - margin
    inner = margin + thickness  # first cell beyond the rulers' inner edges
    body = [
        # Black outline, then the yellow faces one cell inside it.
        rect(margin, margin, far - margin, thickness, BLACK),
        rect(margin, margin, thickness, far - margin, BLACK),
        rect(margin + 1, margin + 1, far - margin - 2, thickness - 2, PALE_YELLOW),
        rect(margin + 1, margin + 1, thickness - 2, far - margin - 2, PALE_YELLOW),
    ]
    for offset, length in ticks:
        pos = inner - 1 + offset
        body.append(rect(pos, inner - 1 - length, 1, length, BLACK))
        body.append(rect(inner - 1 - length, pos, length, 1, BLACK))
    return body


def scalable():
    n, margin, thickness, step = 64, 2, 20, 3
    ticks = []
    for i, offset in enumerate(range(step, n - margin - (margin + thickness) - 1, step)):
        ticks.append((offset, 10 if i % 10 == 9 else 7 if i % 5 == 4 else 4))
    body = rulers(n, margin, thickness, ticks)
    inner = margin + thickness
    for i, (offset, length) in enumerate(ticks):
        if length != 10:
            continue
        digit = DIGITS[str((i + 1) // 10)]
        pos = inner - 1 + offset
        for row, line in enumerate(digit):
            for col, cell in enumerate(line):
                if cell == "#":
                    # Left of the tick on the top ruler, above it on the left one.
                    body.append(rect(pos - 4 + col, margin + 4 + row, 1, 1, BLUE))
                    body.append(rect(margin + 4 + col, pos - 6 + row, 1, 1, BLUE))
    return svg(256, n, body, "Zelv-Lineal")


def small(n):
    """Fewer, bolder ticks on the pixel grid of an n-pixel icon."""
    margin = 0 if n < 32 else 1
    thickness = round(n * 0.34)
    step = 2 if n < 22 else 3 if n < 48 else 4
    short = max(1, (thickness - 2) // 3)
    long = max(short + 1, (thickness - 2) * 2 // 3)
    ticks = [(offset, long if i % 2 else short)
             for i, offset in enumerate(range(step, n - margin - (margin + thickness) - 1, step))]
    return svg(n, n, rulers(n, margin, thickness, ticks), "Zelv-Lineal")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    files = {f"{APP_ID}.svg": scalable()}
    files.update({f"small/{APP_ID}-{n}.svg": small(n) for n in SMALL_SIZES})
    for name, text in files.items():
        out = os.path.normpath(os.path.join(root, name))
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
        print(out)


if __name__ == "__main__":
    main()
