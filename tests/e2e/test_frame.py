# SPDX-License-Identifier: GPL-3.0-or-later
import time
import unittest

from harness import Ruler, XServer, wait_until


class FrameTest(unittest.TestCase):
    """The frame command: the window is 54 high with its frame and comes back exactly. Without
    a window manager the outer window moves 21 up and 4 left; a window manager reports its
    frame, and then the ruler stays on its pixels."""

    def check(self, window_manager):
        x = XServer(ppi=96, window_manager=window_manager)
        self.addCleanup(x.close)
        ruler = Ruler(x)
        self.addCleanup(ruler.close)
        # Away from the edges, so the frame fits on the screen.
        gx, gy, _, _ = ruler.geometry()
        ruler.mouse("mousemove", "--sync", str(gx + 50), str(gy + 10), "mousedown", "1",
                    "mousemove", "--sync", "350", "410", "mouseup", "1")
        wait_until(lambda: ruler.outer_geometry()[:2] == (300, 400), what="ruler at (300, 400)")
        ruler.key("ctrl+g")
        if window_manager:
            def framed():
                left, _, top, _ = ruler.frame_extents()
                return (left, top) != (0, 0) and ruler.outer_geometry() == (
                    300 - left, 400 - top, 422, 54)
            wait_until(framed, what=lambda: f"framed around (300, 400), 422 x 54; is "
                       f"{ruler.outer_geometry()} with {ruler.frame_extents()}")
            # Late answers must not move it afterwards.
            time.sleep(0.3)
            self.assertEqual(ruler.geometry()[:2], (300, 400))
            ruler.save_screenshot("framed.png", crop=(290, 370, 440, 70))
        else:
            wait_until(lambda: ruler.outer_geometry() == (296, 379, 422, 54),
                       what=lambda: f"framed at (296, 379), 422 x 54; is {ruler.outer_geometry()}")
        ruler.key("ctrl+g")
        wait_until(lambda: ruler.outer_geometry() == (300, 400, 422, 27),
                   what=lambda: f"frameless at (300, 400); is {ruler.outer_geometry()}")

    def test_frame_without_window_manager(self):
        self.check(False)

    def test_frame_with_window_manager(self):
        self.check(True)


if __name__ == "__main__":
    unittest.main()
