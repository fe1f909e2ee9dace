# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

from harness import Ruler, XServer


class DragTest(unittest.TestCase):
    def start(self, monitors=1):
        self.x = XServer(ppi=96, monitors=monitors)
        self.addCleanup(self.x.close)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)
        return self.ruler

    def drag(self, ruler, press, to, steps=10):
        ruler.mouse("mousemove", "--sync", str(press[0]), str(press[1]), "mousedown", "1")
        for i in range(1, steps + 1):
            px = press[0] + (to[0] - press[0]) * i // steps
            py = press[1] + (to[1] - press[1]) * i // steps
            ruler.mouse("mousemove", str(px), str(py))
        ruler.mouse("mouseup", "1")

    def place(self, ruler, x, y):
        """Moves the ruler to (x, y) by dragging it, as a person would."""
        gx, gy, _, _ = ruler.geometry()
        self.drag(ruler, (gx + 50, gy + 10), (x + 50, y + 10))
        ruler.wait_geometry((x, y, 422, 27))

    def test_drag_moves_window_with_pointer(self):
        ruler = self.start()
        self.place(ruler, 300, 400)
        self.drag(ruler, (350, 410), (380, 415))
        ruler.wait_geometry((330, 405, 422, 27))

    def test_drag_past_top_snaps_full_width(self):
        ruler = self.start()
        self.place(ruler, 300, 400)
        # Pressed 20 pixels down the ruler: the pointer stops at the screen's edge, top -20.
        self.drag(ruler, (350, 420), (350, 0))
        ruler.wait_geometry((0, 0, 1920, 27))
        ruler.save_screenshot("snap-top.png", crop=(0, 0, 1920, 27))

    def test_drag_past_left_snaps_full_height(self):
        ruler = self.start()
        self.place(ruler, 300, 400)
        self.drag(ruler, (320, 410), (0, 410))
        ruler.wait_geometry((0, 0, 27, 1080))

    def test_top_snap_spans_two_monitors(self):
        ruler = self.start(monitors=2)
        self.place(ruler, 300, 400)
        self.drag(ruler, (350, 420), (350, 0))
        ruler.wait_geometry((0, 0, 3840, 27))


if __name__ == "__main__":
    unittest.main()
