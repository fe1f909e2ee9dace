# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

from harness import Ruler, XServer, wait_until

RED = (255, 0, 0)


class ReadoutTest(unittest.TestCase):
    """The pointer read-out, the keys that move and size the ruler and the resize zone, on the
    real program, with and without a window manager."""

    def start(self, window_manager):
        x = XServer(ppi=96, window_manager=window_manager)
        self.addCleanup(x.close)
        ruler = Ruler(x)
        self.addCleanup(ruler.close)
        self.place(ruler, 300, 400)
        return ruler

    def drag(self, ruler, press, to, steps=8):
        ruler.mouse("mousemove", "--sync", str(press[0]), str(press[1]), "mousedown", "1")
        for i in range(1, steps + 1):
            ruler.mouse("mousemove", str(press[0] + (to[0] - press[0]) * i // steps),
                        str(press[1] + (to[1] - press[1]) * i // steps))
        ruler.mouse("mouseup", "1")

    def place(self, ruler, x, y):
        gx, gy, w, h = ruler.geometry()
        self.drag(ruler, (gx + 50, gy + 10), (x + 50, y + 10))
        ruler.wait_geometry((x, y, w, h))

    def red_columns(self, ruler):
        gx, gy, w, h = ruler.geometry()
        shot = ruler.screenshot()
        return [x for x in range(gx, gx + w)
                if all(shot.pixel(x, y) == RED for y in range(gy, gy + h))]

    def check(self, window_manager):
        ruler = self.start(window_manager)

        # Ctrl+M, then the pointer well below the ruler: the hairline stands in its column.
        ruler.key("ctrl+m")
        ruler.mouse("mousemove", "--sync", "437", "700")
        wait_until(lambda: self.red_columns(ruler) == [437],
                   what=lambda: f"hairline at x 437, red columns {self.red_columns(ruler)}")
        ruler.mouse("mousemove", "--sync", "512", "200")
        wait_until(lambda: self.red_columns(ruler) == [512],
                   what=lambda: f"hairline at x 512, red columns {self.red_columns(ruler)}")
        ruler.save_screenshot("readout.png", crop=(300, 400, 422, 27))

        # Arrows by 1, with Shift by 10, exactly.
        ruler.key("Right")
        ruler.wait_geometry((301, 400, 422, 27))
        ruler.key("shift+Down")
        ruler.wait_geometry((301, 410, 422, 27))
        ruler.key("shift+Left", "Up")
        ruler.wait_geometry((291, 409, 422, 27))

        # Alt+Right lengthens by 1, Shift+Alt+Right by 10; Alt+Down across does nothing.
        ruler.key("alt+Right")
        ruler.wait_geometry((291, 409, 423, 27))
        # openbox's default keys send the active window to another desktop with Shift+Alt+arrows:
        # there the window manager takes them before any window sees them, and Ctrl+Shift+arrows
        # do the same for the ruler.
        ruler.key("alt+Down", "ctrl+shift+Right" if window_manager else "shift+alt+Right")
        ruler.wait_geometry((291, 409, 433, 27))

        # A drag from the far end lengthens; one from the middle moves.
        self.drag(ruler, (291 + 433 - 2, 409 + 10), (291 + 433 - 2 + 67, 409 + 30))
        ruler.wait_geometry((291, 409, 500, 27))
        self.drag(ruler, (291 + 200, 409 + 10), (291 + 200 - 91, 409 + 10 + 41))
        ruler.wait_geometry((200, 450, 500, 27))

    def test_without_window_manager(self):
        self.check(False)

    def test_with_window_manager(self):
        self.check(True)


if __name__ == "__main__":
    unittest.main()
