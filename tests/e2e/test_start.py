# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

from harness import PALE_YELLOW, Ruler, XServer, is_dark


class StartTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=96)
        self.addCleanup(self.x.close)

    def test_fresh_start_shows_one_pixel_ruler(self):
        ruler = Ruler(self.x)
        self.addCleanup(ruler.close)
        self.assertEqual(len(ruler.find_windows("^Zelv-Lineal$")), 1)
        x, y, w, h = ruler.geometry()
        self.assertEqual((w, h), (422, 27))
        ruler.wait_pixel(x + 3, y + h - 1, PALE_YELLOW)
        shot = ruler.screenshot()
        # Ticks every 5 pixels rise from the bottom edge; between them the pale yellow fill.
        for tick in range(0, 420, 5):
            self.assertTrue(is_dark(shot.pixel(x + tick, y + h - 1)), f"tick at {tick}")
        self.assertEqual(shot.pixel(x + 7, y + 1), PALE_YELLOW)
        ruler.save_screenshot("start.png", crop=(x, y, w, h))


if __name__ == "__main__":
    unittest.main()
