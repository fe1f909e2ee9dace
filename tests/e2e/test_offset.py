# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

import subprocess

from harness import PALE_YELLOW, E2EError, Ruler, XServer, is_dark, wait_until

DIALOG_TITLE = "^Offset / Tranparenz$"
BOX_TITLE = "^Zelv Lineal$"
# Button centres in the dialog's client area.
PIXEL_BUTTON = (120 + 18, 4 + 8)
MM_BUTTON = (72 + 24, 4 + 8)


def windows_titled(ruler, title_regex):
    """The program's visible windows whose title matches, and only those (xdotool's default
    joins --pid and --name with "or")."""
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                          str(ruler.proc.pid), "--name", title_regex],
                         env=ruler.env, capture_output=True, text=True, timeout=20).stdout
    return out.split()


def wait_window_titled(ruler, title_regex):
    return wait_until(lambda: (windows_titled(ruler, title_regex) or [None])[0],
                      what=f"window {title_regex}")


class OffsetDialogTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=96)
        self.addCleanup(self.x.close)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)
        # The pixel scale, so that a shift by 100 pixels can be read off the ticks.
        self.ruler.key("ctrl+x")

    def open_dialog(self):
        self.ruler.key("ctrl+o")
        return wait_window_titled(self.ruler, DIALOG_TITLE)

    def enter(self, dialog, text):
        self.ruler.focus(dialog)
        # Ctrl+A is the ruler's orientation command also from the field: select by keys.
        self.ruler.key("End", "shift+Home", wid=dialog)
        self.ruler.type(text)

    def click_in(self, dialog, point):
        dx, dy, _, _ = self.ruler.geometry(dialog)
        self.ruler.click(dx + point[0], dy + point[1])

    def test_dialog_opens_30_pixels_right_of_and_below_the_ruler(self):
        rx, ry, _, _ = self.ruler.geometry()
        dialog = self.open_dialog()
        self.ruler.wait_geometry((rx + 30, ry + 30, 165, 86), wid=dialog)

    def test_ruler_shortcut_works_while_the_field_has_the_focus(self):
        dialog = self.open_dialog()
        self.ruler.key("ctrl+a", wid=dialog)
        wait_until(lambda: self.ruler.geometry()[2:] == (27, 422),
                   what=lambda: f"vertical ruler, is {self.ruler.geometry()}")

    def test_pixel_button_shifts_the_scale_and_hides_the_dialog(self):
        rx, ry, _, h = self.ruler.geometry()
        bottom = ry + h - 1
        before = self.ruler.screenshot()
        self.assertTrue(is_dark(before.pixel(rx + 5, bottom)), "tick at 5 before the shift")

        dialog = self.open_dialog()
        self.enter(dialog, "100")
        self.click_in(dialog, PIXEL_BUTTON)
        wait_until(lambda: not windows_titled(self.ruler, DIALOG_TITLE), what="dialog hidden")

        def shifted():
            shot = self.ruler.screenshot()
            return shot if shot.pixel(rx + 5, bottom) == PALE_YELLOW else None
        shot = wait_until(shifted, what="repaint with the offset")
        # The origin's long tick now stands at 100; nothing before it.
        for x in (0, 5, 50, 95):
            self.assertEqual(shot.pixel(rx + x, bottom), PALE_YELLOW, f"no tick at {x}")
        for x in (100, 105, 150, 200, 300):
            self.assertTrue(is_dark(shot.pixel(rx + x, bottom)), f"tick at {x}")
        self.assertTrue(is_dark(shot.pixel(rx + 100, ry + 8)), "origin tick is long")
        self.assertEqual(shot.pixel(rx + 150, ry + 8), PALE_YELLOW, "index 10 is shorter")
        self.ruler.save_screenshot("offset-100-pixel.png", crop=(rx, ry, 422, h))

    def test_entry_that_is_no_integer_shows_the_message_box(self):
        dialog = self.open_dialog()
        self.enter(dialog, "abc")
        self.click_in(dialog, MM_BUTTON)
        box = wait_window_titled(self.ruler, BOX_TITLE)
        self.ruler.save_screenshot("offset-error.png")
        self.ruler.focus(box)
        try:
            self.ruler.key("Return", wid=box)
        except E2EError:
            pass  # the box may be gone before the key release arrives
        wait_until(lambda: not windows_titled(self.ruler, BOX_TITLE), what="message box closed")
        # The dialog stays open and the program goes on.
        self.assertTrue(windows_titled(self.ruler, DIALOG_TITLE))
        self.assertIsNone(self.ruler.proc.poll())


if __name__ == "__main__":
    unittest.main()
