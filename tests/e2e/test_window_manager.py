# SPDX-License-Identifier: GPL-3.0-or-later
import time
import unittest

from harness import Ruler, XServer, _run, wait_until
from test_settings import ini_values


def drag(ruler, press, to, steps, delay):
    """Left button down at `press`, moves in `steps` to `to` with `delay` seconds between them."""
    ruler.mouse("mousemove", "--sync", str(press[0]), str(press[1]), "mousedown", "1")
    for i in range(1, steps + 1):
        ruler.mouse("mousemove", str(press[0] + (to[0] - press[0]) * i // steps),
                    str(press[1] + (to[1] - press[1]) * i // steps))
        if delay:
            time.sleep(delay)
    ruler.mouse("mouseup", "1")


class SnapUnderWindowManagerTest(unittest.TestCase):
    """Every move is answered late under openbox; the snap must end right all the same."""

    TRIES = 3

    def check_snaps(self, ppi):
        x = XServer(ppi=ppi, window_manager=True)
        self.addCleanup(x.close)
        thick = round(27 * ppi / 96)
        for side in ("top", "left"):
            for delay in (0, 0.03):
                for attempt in range(self.TRIES):
                    with self.subTest(ppi=ppi, side=side, delay=delay, attempt=attempt):
                        ruler = Ruler(x)
                        try:
                            gx, gy, w, h = ruler.geometry()
                            # A plain drag first: the pressed point stays under the pointer.
                            drag(ruler, (gx + 60, gy + h // 2), (400, 300 + h // 2), 8, delay)
                            ruler.wait_geometry((340, 300, w, h))
                            if side == "top":
                                # Pressed near the far edge: the pointer stops at the screen's.
                                drag(ruler, (400, 300 + h - 3), (400, 0), 10, delay)
                                expected = (0, 0, x.width, thick)
                            else:
                                drag(ruler, (340 + 2 * thick, 300 + h // 2), (0, 300 + h // 2),
                                     10, delay)
                                expected = (0, 0, thick, x.height)
                            ruler.wait_geometry(expected)
                            # Late answers must not move it afterwards either.
                            time.sleep(0.3)
                            self.assertEqual(ruler.geometry(), expected)
                        finally:
                            ruler.close()

    def test_snaps_at_96_ppi(self):
        self.check_snaps(96)

    def test_snaps_at_192_ppi(self):
        self.check_snaps(192)


class WindowManagerTest(unittest.TestCase):
    """Under openbox, which answers every geometry request some time later."""

    def setUp(self):
        self.x = XServer(ppi=96, window_manager=True)
        self.addCleanup(self.x.close)

    def start(self, settings=None):
        ruler = Ruler(self.x, settings=settings)
        self.addCleanup(ruler.close)
        return ruler

    def test_quick_orientation_changes_keep_the_length(self):
        ruler = self.start()
        presses = 0
        # Ten or eleven presses at once, as fast as the keyboard repeats: the window manager's
        # answers to earlier sizes arrive after later ones were asked for.
        for burst in range(16):
            count = 10 + burst % 2
            presses += count
            ruler.focus()
            _run(["xdotool", "key", "--delay", "0"] + ["ctrl+a"] * count, ruler.env)
            expected = (27, 422) if presses % 2 else (422, 27)
            ruler.wait_geometry(ruler.geometry()[:2] + expected)
            # Late answers must not change it afterwards either.
            time.sleep(0.3)
            self.assertEqual(ruler.geometry()[2:], expected, f"after burst {burst}")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_first_start_leaves_the_place_to_the_window_manager(self):
        ruler = self.start()
        # The ruler asks for no place of its own...
        hints = _run(["xprop", "-id", ruler.wid, "WM_NORMAL_HINTS"], ruler.env)
        self.assertNotIn("specified location", hints)
        # ...and openbox puts a first window in the middle of the screen, not under a panel.
        ruler.wait_geometry(((self.x.width - 422) // 2, (self.x.height - 27) // 2, 422, 27))

    def test_stored_place_in_the_corner_is_asked_for(self):
        # Where the window stands before it is shown: the place is asked for all the same.
        ruler = self.start("[Lineal]\nNormalPos=0,0,600,27\nPixelsPerInch=96\n")
        ruler.wait_geometry((0, 0, 600, 27))
        hints = _run(["xprop", "-id", ruler.wid, "WM_NORMAL_HINTS"], ruler.env)
        self.assertIn("specified location: 0, 0", hints)

    def test_maximised_state_comes_back_and_keeps_the_normal_place(self):
        ruler = self.start("[Lineal]\nShowCmd=3\nNormalPos=100,150,700,177\nPixelsPerInch=96\n")
        wait_until(lambda: ruler.geometry() == (0, 0, self.x.width, self.x.height),
                   what=lambda: f"maximised window, is {ruler.geometry()}")
        state = _run(["xprop", "-id", ruler.wid, "_NET_WM_STATE"], ruler.env)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        lineal = dict(ini_values(ruler.ini)["Lineal"])
        self.assertEqual(lineal["ShowCmd"], "3")
        self.assertEqual(lineal["NormalPos"], "100,150,700,177")


class LengthAtTheEdgeTest(unittest.TestCase):
    """openbox moves a window that grows past the screen's edge back onto it; the ruler's zero
    end stays where it was all the same, as it does without a window manager."""

    def setUp(self):
        self.x = XServer(ppi=96, window_manager=True)
        self.addCleanup(self.x.close)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)

    def settled(self, expected):
        self.ruler.wait_geometry(expected)
        # Late answers must not move it afterwards either.
        time.sleep(0.3)
        self.assertEqual(self.ruler.geometry(), expected)

    def place(self, x, y):
        gx, gy, w, h = self.ruler.geometry()
        drag(self.ruler, (gx + 10, gy + 10), (x + 10, y + 10), 8, 0)
        self.settled((x, y, w, h))

    def test_keys_lengthen_past_the_right_and_bottom_edge(self):
        ruler = self.ruler
        self.place(1400, 300)
        # Ten steps of 10 to the right: the far end stands 2 px past the edge.
        ruler.focus()
        _run(["xdotool", "key", "--delay", "20"] + ["shift+Right"] * 10, ruler.env)
        self.settled((1500, 300, 422, 27))
        ruler.key("alt+Right")
        self.settled((1500, 300, 423, 27))
        _run(["xdotool", "key", "--delay", "20"] + ["shift+Right"] * 30, ruler.env)
        self.settled((1800, 300, 423, 27))
        ruler.key("ctrl+shift+Right")
        self.settled((1800, 300, 433, 27))
        # Upright, at the bottom edge.
        ruler.key("ctrl+a")
        self.settled((1800, 300, 27, 433))
        _run(["xdotool", "key", "--delay", "20"] + ["shift+Down"] * 70, ruler.env)
        self.settled((1800, 1000, 27, 433))
        ruler.key("alt+Down")
        self.settled((1800, 1000, 27, 434))

    def test_grip_lengthens_to_the_right_edge(self):
        ruler = self.ruler
        self.place(1400, 300)
        length = 422
        for attempt in range(3):
            # Pressed 2 px inside the far end and let go at the screen's edge: the far end runs
            # 1 px past it.
            press = 1400 + length - 2
            drag(ruler, (press, 310), (self.x.width - 1, 310), 6, 0.02)
            length += self.x.width - 1 - press
            self.settled((1400, 300, length, 27))
            # Shorter again for the next try.
            ruler.key("ctrl+shift+Left", "ctrl+shift+Left")
            length -= 20
            self.settled((1400, 300, length, 27))

if __name__ == "__main__":
    unittest.main()
