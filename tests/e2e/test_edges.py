# SPDX-License-Identifier: GPL-3.0-or-later
"""Edge finding and the loupe on the real program: a scene of known shapes, the ruler laid
against it, the pointer over each shape, and the copied readings compared with the widths the
scene was drawn with, at 96 and 192 pixels per inch, uncalibrated and calibrated."""

import os
import unittest

from harness import ARTEFACTS, Ruler, XServer, _run, show_scene, wait_until

SCENE = os.environ.get("ZV_SCENE", "")
BACKDROP = "f0f0f0"
SCENE_TOP = 350
# (pointer's x, width in pixels, what is there); the scene's shapes start at SCENE_TOP.
SHAPES = [
    (250, 137, "blue rectangle"),
    (370, 64, "gap between two rectangles"),
    (500, 250, "red rectangle"),
    (900, 200, "white card over a soft drop shadow"),
    (1300, 300, "band with a gradient across it"),
]
SCENE_ARGS = [
    "0", str(SCENE_TOP), "1920", "300", BACKDROP,
    "rect,200,0,137,100,3060c0",
    "rect,401,0,250,100,c03030",
    "shadow,800,0,200,100,ffffff,6,4,60",
    "rect,1199,0,1,100,202020", "gradient,1200,0,300,100,404040,c0c0c0",
    "rect,1500,0,1,100,202020",
]
HIDDEN = (127, 127, 127)


def calibration(ppi):
    return ("[Kalibrierung]\nAnzahl=1\nMonitor1.Name=screen\nMonitor1.Hersteller=\n"
            "Monitor1.Modell=\nMonitor1.Seriennummer=\nMonitor1.Pixel=1920x1080\n"
            f"Monitor1.PixelsPerInch={ppi}\n")


def centimetres(pixels, ppi):
    # Two decimals, halves to even, a decimal comma: as the read-out writes them.
    return f"{round(pixels * 2.54 / ppi * 100) / 100:.2f}".replace(".", ",") + " cm"


class EdgesTest(unittest.TestCase):
    def start(self, ppi, settings):
        if not SCENE:
            self.skipTest("ZV_SCENE is not set")
        x = XServer(ppi=ppi)
        self.addCleanup(x.close)
        _run(["xsetroot", "-solid", "#" + BACKDROP], x.env)
        show_scene(self, x, SCENE, SCENE_ARGS)
        ruler = Ruler(x, settings=settings)
        self.addCleanup(ruler.close)
        return ruler

    def copied(self, ruler, x, y):
        """Moves the pointer, waits for the read-out to settle on it, copies the reading."""
        ruler.mouse("mousemove", "--sync", str(x), str(y))
        return ruler.copied_reading(SCENE, what=f"reading at ({x}, {y})")

    def measure_shapes(self, ppi, calibrated_ppi):
        thickness = 27 * ppi // 96
        top = SCENE_TOP - thickness
        ruler = self.start(ppi, f"[Lineal]\nNormalPos=100,{top},1700,{SCENE_TOP}\n" +
                           calibration(calibrated_ppi))
        ruler.wait_geometry((100, top, 1600, thickness))
        # Measuring a shape's width: Ctrl+E once, then point at it.
        ruler.key("ctrl+e")
        for x, width, what in SHAPES:
            with self.subTest(what, ppi=ppi, pointer="beside the ruler"):
                self.assertEqual(self.copied(ruler, x, SCENE_TOP + 50), f"{width} pix")
            with self.subTest(what, ppi=ppi, pointer="on the ruler, against its tick edge"):
                self.assertEqual(self.copied(ruler, x, top + thickness // 2), f"{width} pix")
        ruler.key("ctrl+z")
        for x, width, what in SHAPES:
            with self.subTest(what, ppi=ppi, calibrated=calibrated_ppi):
                self.assertEqual(self.copied(ruler, x, SCENE_TOP + 50),
                                 centimetres(width, calibrated_ppi))
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        with open(ruler.ini, encoding="utf-8") as f:
            # Switched on, at the default tolerance: only what changed is written.
            self.assertIn("[Kanten]\nAktiv=True\n", f.read().replace("\r", ""))

    def test_widths_at_96_ppi_calibrated_to_127(self):
        self.measure_shapes(96, 127)

    def test_widths_at_192_ppi_calibrated_to_254(self):
        self.measure_shapes(192, 254)

    def test_the_ruler_is_no_content(self):
        # The ruler coloured like the backdrop, the pointer right of it in its rows, just above
        # its tick edge: taken for content the line would run on to the ticks at its far end.
        ruler = self.start(96, "[Lineal]\nNormalPos=100,323,1700,350\nzvXYRul1.Color=15790320\n")
        ruler.wait_geometry((100, 323, 1600, 27))
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 1800, 348), "220 pix")
        # With the loupe beside the pointer, nothing changes.
        ruler.key("ctrl+l")
        self.assertEqual(self.copied(ruler, 1800, 348), "220 pix")
        self.assertEqual(self.copied(ruler, 250, SCENE_TOP + 50), "137 pix")

    def test_loupe_magnifies_the_pixels_around_the_pointer(self):
        ruler = self.start(96, "[Lineal]\nNormalPos=100,323,1700,350\n")
        ruler.wait_geometry((100, 323, 1600, 27))
        ruler.key("ctrl+e", "ctrl+l")
        loupe = wait_until(lambda: ruler.find_windows("^Lupe$"), what="loupe")[0]
        # The pointer on the blue rectangle's right column, two rows below the ruler: the
        # loupe's square holds the ruler's last rows too.
        px, py = 336, SCENE_TOP + 2
        ruler.mouse("mousemove", "--sync", str(px), str(py))
        factor, reach, gap = 8, 9, 16
        # Below and right of the pointer, clear of its square and of the scan line.
        side = (2 * reach + 1) * factor + 2
        strip = 18  # the reading under the pixels
        lx, ly = px + gap, py + reach + 1 + gap
        ruler.wait_geometry((lx, ly, side, side + strip), wid=loupe)
        wait_until(lambda: self.loupe_matches(ruler, (lx, ly), (px, py), factor, reach) == [],
                   what=lambda: "loupe's cells: "
                   + str(self.loupe_matches(ruler, (lx, ly), (px, py), factor, reach)[:5]))
        ruler.save_screenshot("loupe.png", crop=(px - 60, py - 60, lx + side - px + 80,
                                                 ly + side - py + 80))

    def loupe_matches(self, ruler, corner, pointer, factor, reach):
        """Cells whose middle differs from the screen's pixel they stand for."""
        shot = ruler.screenshot()
        wrong = []
        _, ry, _, rh = ruler.geometry()
        for j in range(2 * reach + 1):
            for i in range(2 * reach + 1):
                sx, sy = pointer[0] - reach + i, pointer[1] - reach + j
                cell = shot.pixel(corner[0] + 1 + i * factor + factor // 2,
                                  corner[1] + 1 + j * factor + factor // 2)
                expected = HIDDEN if ry <= sy < ry + rh else shot.pixel(sx, sy)
                if cell != expected:
                    wrong.append(((sx, sy), cell, expected))
        return wrong


if __name__ == "__main__":
    unittest.main()
