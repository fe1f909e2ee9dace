# SPDX-License-Identifier: GPL-3.0-or-later
"""A new user's first steps with the measuring set, under openbox: the ruler started and active,
Ctrl+B, then at once the key the line of keys names, with keys as a keyboard sends them (XTEST)
and no click or focus that a user would not make. The scene is a toolkit's card with a short
shadow: 200 x 120 pixels, white on a light grey ground."""

import os
import unittest

from harness import Ruler, XServer, _run, show_scene, wait_until

SCENE = os.environ.get("ZV_SCENE", "")
FROZEN = "^Bildschirm eingefroren$"
HEADER = "Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"
# The card at (800, 540) on the screen: the scene's window at (0, 500), the card 40 below its top.
CARD = (800, 540, 200, 120)
SCENE_ARGS = ["0", "500", "1920", "300", "ebebeb", "shadow,800,40,200,120,ffffff,1,1,50"]
RULER = "[Lineal]\nNormalPos=100,323,1700,350\n"


class FirstStepsTest(unittest.TestCase):
    def start(self, settings=RULER, window_manager=True):
        if not SCENE:
            self.skipTest("ZV_SCENE is not set")
        x = XServer(window_manager=window_manager)
        self.addCleanup(x.close)
        _run(["xsetroot", "-solid", "#ebebeb"], x.env)
        show_scene(self, x, SCENE, SCENE_ARGS)
        ruler = Ruler(x, settings=settings)
        self.addCleanup(ruler.close)
        if window_manager:
            # Started from a launcher: the window manager makes it the active window.
            wait_until(lambda: _run(["xdotool", "getactivewindow"], x.env,
                                    check=False).strip() == ruler.wid, what="the ruler active")
        else:
            # Without one, no window gets the keyboard by itself: it is given the ruler once.
            ruler.focus()
        ruler.wait_pixel(CARD[0] + 100, CARD[1] + 60, (255, 255, 255))
        return ruler

    def freeze(self, ruler):
        ruler.press("ctrl+b")
        picture = wait_until(lambda: ruler.find_windows(FROZEN), what="frozen picture")[0]
        ruler.wait_geometry((0, 0, 1920, 1080), wid=picture)
        return picture

    def copied(self, ruler, expected):
        def done():
            ruler.press("ctrl+shift+c")
            text = _run([SCENE, "--clipboard"], ruler.env)
            return text if text == expected else None
        try:
            return wait_until(done, timeout=10, interval=0.2, what="the copy")
        except AssertionError:
            self.assertEqual(_run([SCENE, "--clipboard"], ruler.env), expected)

    def drag(self, ruler, start, end, release=True):
        steps = ["mousemove", "--sync", *map(str, start), "mousedown", "1",
                 "mousemove", "--sync", *map(str, ((start[0] + end[0]) // 2,
                                                   (start[1] + end[1]) // 2)),
                 "mousemove", "--sync", *map(str, end)]
        ruler.mouse(*steps, *(["mouseup", "1"] if release else []))

    def test_box_around_a_shadowed_card_right_after_ctrl_b(self):
        self.box_right_after_ctrl_b(window_manager=True)

    def test_box_right_after_ctrl_b_without_a_window_manager(self):
        self.box_right_after_ctrl_b(window_manager=False)

    def box_right_after_ctrl_b(self, window_manager):
        ruler = self.start(window_manager=window_manager)
        self.freeze(ruler)
        # The line of keys says 2 for a box: pressed at once, the ruler still active.
        ruler.press("2")
        x, y, w, h = CARD
        self.drag(ruler, (x - 25, y - 25), (x + w + 25, y + h + 25))
        self.copied(ruler, HEADER + "1\tRahmen\t200\t120\t\t\tpix\n")

    def test_pointing_at_a_card_copies_its_size_with_the_read_out_off(self):
        ruler = self.start()
        self.freeze(ruler)
        x, y, w, h = CARD
        ruler.mouse("mousemove", "--sync", str(x + 50), str(y + 60))
        self.copied(ruler, "200 × 120 pix")
        # One pixel left of the card: the ground's width up to it; the arrow key moves the point
        # onto the card, to the pixel.
        ruler.mouse("mousemove", "--sync", str(x - 1), str(y + 60))
        self.copied(ruler, f"{x} × 1080 pix")
        ruler.press("Right")
        self.copied(ruler, "200 × 120 pix")

    def test_escape_during_a_drag_keeps_the_pins_and_the_picture(self):
        ruler = self.start()
        picture = self.freeze(ruler)
        x, y, w, h = CARD
        # Two quick clicks on the card: two pins.
        ruler.mouse("mousemove", "--sync", str(x + 50), str(y + 60), "click", "--repeat", "2",
                    "--delay", "80", "1")
        ruler.press("2")
        self.drag(ruler, (x - 25, y - 25), (x + w + 25, y + h + 25))
        pins = (HEADER + "1\tAbstände\t200\t120\t\t\tpix\n2\tAbstände\t200\t120\t\t\tpix\n"
                "3\tRahmen\t200\t120\t\t\tpix\n")
        self.copied(ruler, pins)
        # A third box, and Escape before the button is let go: that box goes, nothing else.
        self.drag(ruler, (100, 100), (400, 300), release=False)
        ruler.press("Escape")
        ruler.mouse("mouseup", "1")
        self.assertEqual(ruler.find_windows(FROZEN), [picture])
        self.copied(ruler, pins)
        # Escape again ends the picture.
        ruler.press("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")

    def test_first_ctrl_b_leaves_the_ruler_where_the_window_manager_put_it(self):
        ruler = self.start(settings=None)
        placed = ruler.outer_geometry()
        self.freeze(ruler)
        self.assertEqual(ruler.outer_geometry(), placed)
        ruler.press("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        self.assertEqual(ruler.outer_geometry(), placed)
        ruler.press("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        with open(ruler.ini, encoding="utf-8") as f:
            text = f.read()
        left, top, width, height = placed
        self.assertIn(f"NormalPos={left},{top},{left + width},{top + height}\n", text)


if __name__ == "__main__":
    unittest.main()
