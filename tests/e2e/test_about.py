# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

from harness import E2EError, Ruler, XServer, _run, wait_until

TITLE = "über Zelv-Ruler"
CLIENT = (305, 213)
PANEL_GREY = (221, 221, 221)
PALE_YELLOW = (255, 255, 128)


class AboutTest(unittest.TestCase):
    def start(self, **xserver):
        self.x = XServer(**xserver)
        self.addCleanup(self.x.close)
        ruler = Ruler(self.x)
        self.addCleanup(ruler.close)
        return ruler

    @staticmethod
    def about_windows(ruler):
        # xdotool matches the process OR the name, so the names are compared here.
        return [w for w in ruler.find_windows(".")
                if _run(["xdotool", "getwindowname", w], ruler.env, check=False).strip() == TITLE]

    def open_about(self, ruler):
        ruler.key("ctrl+u")
        wins = wait_until(lambda: self.about_windows(ruler), timeout=10, what="About box")
        self.assertEqual(len(wins), 1)
        ruler.wait_painted(ruler.geometry(wins[0]))
        return wins[0]

    def close_with_enter(self, ruler, wid):
        try:
            ruler.key("Return", wid=wid)
        except E2EError:
            pass  # the window may be gone before xdotool sends the release
        wait_until(lambda: not self.about_windows(ruler), timeout=5, what="About box closed")
        self.assertIsNone(ruler.proc.poll(), "the program ended with the About box")

    def check_centred(self, ruler, wid, desktop, ppi=96):
        x, y, w, h = ruler.geometry(wid)
        # The design's size at 96 pixels per inch, grown with the resolution, halves up.
        self.assertEqual((w, h), tuple((2 * c * ppi + 96) // 192 for c in CLIENT))
        self.assertEqual((x, y), ((desktop[0] - w) // 2, (desktop[1] - h) // 2))
        return x, y, w, h

    def test_ctrl_u_shows_centred_box_and_enter_closes_it(self):
        ruler = self.start(ppi=96)
        wid = self.open_about(ruler)
        x, y, w, h = self.check_centred(ruler, wid, (1920, 1080))

        shot = ruler.screenshot()
        # Panel at (8, 8), the picture 8 pixels into it: pale yellow ruler, grey shown through.
        self.assertEqual(shot.pixel(x + 16 + 50, y + 16 + 3), PALE_YELLOW)
        self.assertEqual(shot.pixel(x + 16 + 60, y + 16 + 25), PANEL_GREY)
        ruler.save_screenshot("about.png", crop=(x, y, w, h))

        self.close_with_enter(ruler, wid)

    def test_each_command_opens_a_new_box(self):
        ruler = self.start(ppi=120)
        first = self.open_about(ruler)
        self.close_with_enter(ruler, first)
        second = self.open_about(ruler)
        self.check_centred(ruler, second, (1920, 1080), ppi=120)
        self.close_with_enter(ruler, second)

    def test_centred_across_two_monitors(self):
        ruler = self.start(ppi=96, monitors=2)
        wid = self.open_about(ruler)
        x, y, w, h = self.check_centred(ruler, wid, (3840, 1080))
        self.assertLess(x, 1920)
        self.assertGreater(x + w, 1920)
        self.close_with_enter(ruler, wid)


if __name__ == "__main__":
    unittest.main()
