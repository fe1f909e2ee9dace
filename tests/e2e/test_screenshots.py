# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's pictures: the horizontal ruler, the vertical ruler, the open menu, and edge
finding with the loupe over a few shapes.

Each is saved among the test artefacts; with ZV_UPDATE_DOCS=1 also into docs/, to be committed.
A plain backdrop colour and a margin around the windows make them read like a desktop.
"""

import os
import subprocess
import unittest

from harness import PALE_YELLOW, Ruler, XServer, _run, is_dark, wait_until

DOCS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs"))
BACKDROP = (59, 110, 165)
MARGIN = 16
PLACE = (100, 100)


def union(*rects):
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[0] + r[2] for r in rects)
    bottom = max(r[1] + r[3] for r in rects)
    return left, top, right - left, bottom - top


class ScreenshotTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=96)
        self.addCleanup(self.x.close)
        _run(["xsetroot", "-solid", "#%02x%02x%02x" % BACKDROP], self.x.env)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)
        # Away from the screen's corner, so the margin shows backdrop on every side.
        self.ruler.mouse("windowmove", "--sync", self.ruler.wid, *map(str, PLACE))
        self.ruler.wait_geometry((*PLACE, 422, 27))

    def save(self, name, rect):
        x, y, w, h = rect
        crop = (x - MARGIN, y - MARGIN, w + 2 * MARGIN, h + 2 * MARGIN)
        path = self.ruler.save_screenshot(name, crop=crop)
        if os.environ.get("ZV_UPDATE_DOCS") == "1":
            os.makedirs(DOCS, exist_ok=True)
            # Without the time stamps, a picture that did not change leaves git quiet.
            _run(["convert", path, "-strip", os.path.join(DOCS, name)], self.ruler.env)
        return crop

    def check_ruler_and_margin(self, fill_point, crop):
        shot = self.ruler.screenshot()
        self.assertEqual(shot.pixel(*fill_point), PALE_YELLOW)
        self.assertEqual(shot.pixel(crop[0], crop[1]), BACKDROP)
        self.assertEqual(shot.pixel(crop[0] + crop[2] - 1, crop[1] + crop[3] - 1), BACKDROP)
        return shot

    def test_horizontal_ruler_in_centimetres(self):
        self.ruler.key("ctrl+z")
        rect = self.ruler.geometry()
        x, y, w, h = rect
        shot = self.check_ruler_and_margin((x + 7, y + 1), self.save("ruler-horizontal.png", rect))
        # Millimetre ticks: 96 / 25.4 pixels apart, so 10 mm is 38 pixels (rounded).
        self.assertTrue(is_dark(shot.pixel(x + 38, y + h - 1)))
        self.assertEqual(shot.pixel(x + 5, y + h - 1), PALE_YELLOW)

    def test_vertical_ruler_in_pixels(self):
        self.ruler.key("ctrl+a")
        wait_until(lambda: self.ruler.geometry()[3] > self.ruler.geometry()[2], timeout=5,
                   what="vertical ruler")
        rect = self.ruler.geometry()
        self.check_ruler_and_margin((rect[0] + 1, rect[1] + 7), self.save("ruler-vertical.png", rect))

    def test_menu_opened_with_the_right_button(self):
        x, y, w, h = self.ruler.geometry()
        self.ruler.click(x + 120, y + h // 2, button=3)
        menu = self.ruler.wait_menu()
        menu_rect = self.ruler.geometry(menu)
        self.assertEqual(menu_rect[:2], (x + 120, y + h // 2))
        self.assertGreater(menu_rect[3], 5 * h)  # a dozen entries, not an empty popup
        # Move the pointer off the menu, so no entry is highlighted in the picture.
        self.ruler.mouse("mousemove", "--sync", str(x + 60), str(y + h // 2))
        rect = union((x, y, w, h), menu_rect)
        self.check_ruler_and_margin((x + 7, y + 1), self.save("ruler-menu.png", rect))

    def test_edges_and_loupe(self):
        scene = os.environ.get("ZV_SCENE", "")
        if not scene:
            self.skipTest("ZV_SCENE is not set")
        x, y, w, h = self.ruler.geometry()
        # Two buttons and a card with a soft shadow just below the ruler's tick edge.
        shapes = subprocess.Popen(
            [scene, str(x), str(y + h), str(w), "190", "f0f0f0", "rect,40,22,137,34,3060c0",
             "rect,201,22,80,34,c03030", "shadow,310,14,90,60,ffffff,4,4,60"],
            env=self.ruler.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(shapes.wait)
        self.addCleanup(shapes.terminate)
        self.ruler.wait_pixel(x + 40 + 5, y + h + 30, (48, 96, 192))
        self.ruler.key("ctrl+e", "ctrl+l")
        # Near the blue button's right edge, so that the loupe shows it.
        pointer = (x + 40 + 137 - 4, y + h + 34)
        self.ruler.mouse("mousemove", "--sync", *map(str, pointer))
        loupe = wait_until(lambda: self.ruler.find_windows("^Lupe$"), what="loupe")[0]
        wait_until(lambda: self.ruler.geometry(loupe)[1] > pointer[1], what="loupe placed")
        # The gap's label and both edges' hairlines on the scale.
        wait_until(lambda: self.ruler.screenshot().pixel(x + 40, y + 1) == (204, 0, 204),
                   what="edge hairline")
        rect = union((x, y, w, h + 190), self.ruler.geometry(loupe))
        self.save("ruler-edges.png", rect)


if __name__ == "__main__":
    unittest.main()
