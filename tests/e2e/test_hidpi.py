# SPDX-License-Identifier: GPL-3.0-or-later
"""The ruler on a desktop at 144 pixels per inch (Xft.dpi): sizes grown by 1.5, positions exact,
numbers whole. The screenshots stay among the test artefacts."""

import unittest

from harness import Ruler, XServer, _run, wait_until

PPI = 144
THICK = 41          # 27 at 96 pixels per inch
LENGTH = 633        # 422
SNAP_THRESHOLD = 15  # 10


def is_ink(rgb):
    """The numbers are blue; ticks are black and the fill is pale yellow."""
    r, g, b = rgb
    return b > r + 60 and b > g + 60


class HiDpiTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=PPI)
        self.addCleanup(self.x.close)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)

    def drag(self, press, to, steps=8):
        self.ruler.mouse("mousemove", "--sync", str(press[0]), str(press[1]), "mousedown", "1")
        for i in range(1, steps + 1):
            self.ruler.mouse("mousemove", str(press[0] + (to[0] - press[0]) * i // steps),
                             str(press[1] + (to[1] - press[1]) * i // steps))
        self.ruler.mouse("mouseup", "1")

    def ink_columns(self, shot, rows, columns):
        return {x for y in rows for x in columns if is_ink(shot.pixel(x, y))}

    def test_start_size_snaps_and_whole_numbers(self):
        ruler = self.ruler
        x, y, w, h = ruler.geometry()
        self.assertEqual((w, h), (LENGTH, THICK))
        ruler.save_screenshot("hidpi-144-start.png", crop=(x, y, w, h))

        # Bring it to (300, 400) by its own drag; positions stay in device pixels.
        self.drag((x + 50, y + 10), (350, 410))
        ruler.wait_geometry((300, 400, LENGTH, THICK))

        # Past the top by 12: beyond the 96-ppi threshold of 10, within the scaled 15.
        self.drag((350, 412), (350, 0))
        ruler.wait_geometry((300, -12, LENGTH, THICK))
        self.drag((350, 5), (350, 417))
        ruler.wait_geometry((300, 400, LENGTH, THICK))
        # Past it by 20: snaps to the full width.
        self.drag((350, 420), (350, 0))
        ruler.wait_geometry((0, 0, 1920, THICK))
        ruler.wait_pixel(5, THICK - 1, (0, 0, 0))
        shot = ruler.screenshot()
        ruler.save_screenshot("hidpi-144-snap-top.png", crop=(0, 0, 1920, THICK))
        rows = range(0, THICK)
        self.assertEqual(self.ink_columns(shot, rows, [1919]), set(), "ink at the far end")
        # "1900" stands whole before the end: its ink spans more than three digits' width.
        last = self.ink_columns(shot, rows, range(1850, 1920))
        self.assertGreater(max(last) - min(last), 30, "the last number is not whole")

        # Past the left edge: full height, vertical, numbers moved in from the far edge.
        self.drag((200, 20), (0, 20))
        ruler.wait_geometry((0, 0, THICK, 1080))
        ruler.wait_pixel(THICK - 1, 5, (0, 0, 0))
        shot = ruler.screenshot()
        ruler.save_screenshot("hidpi-144-snap-left.png", crop=(0, 0, THICK, 1080))
        self.assertEqual(self.ink_columns(shot, range(0, 1080), [THICK - 1]), set(),
                         "ink touches the far edge")
        for hundred in range(1, 11):
            tick = 100 * hundred
            ink = self.ink_columns(shot, range(tick - 20, tick), range(0, THICK))
            digits = len(str(tick))
            self.assertGreater(max(ink) - min(ink), 7 * digits, f"{tick} is not whole")

    def test_dialogs_in_proportion(self):
        ruler = self.ruler
        ruler.key("ctrl+o")
        wid = ruler.wait_window("^Offset / Tranparenz$")
        gx, gy, gw, gh = ruler.geometry(wid)
        self.assertEqual((gw, gh), (248, 129))  # 165 x 86
        ruler.save_screenshot("hidpi-144-offset.png", crop=(gx, gy, gw, gh))
        ruler.key("Escape", wid=wid)

        ruler.key("ctrl+u")
        about = wait_until(lambda: ruler.find_windows("^über Zelv-Ruler$"), timeout=10,
                           what="About box")[0]
        ruler.wait_painted(ruler.geometry(about))
        ax, ay, aw, ah = ruler.geometry(about)
        self.assertEqual((aw, ah), (458, 320))  # 305 x 213
        ruler.save_screenshot("hidpi-144-about.png", crop=(ax, ay, aw, ah))


if __name__ == "__main__":
    unittest.main()
