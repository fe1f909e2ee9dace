# SPDX-License-Identifier: GPL-3.0-or-later
import unittest

from harness import PALE_YELLOW, Ruler, XServer, is_dark, wait_until


def expected_ticks(step, count):
    """Tick columns as the ruler accumulates them; positions too near a half are left out,
    since the ruler's extended precision may round them either way."""
    xs, position = [], 0.0
    for _ in range(count):
        if abs(position - int(position) - 0.5) > 1e-6:
            xs.append(round(position))
        position += step
    return xs


class CommandsTest(unittest.TestCase):
    def start(self, ppi=96):
        self.x = XServer(ppi=ppi)
        self.addCleanup(self.x.close)
        self.ruler = Ruler(self.x)
        self.addCleanup(self.ruler.close)
        return self.ruler

    def assert_ticks(self, ruler, positions, gaps):
        x, y, w, h = ruler.geometry()

        def wrong():
            shot = ruler.screenshot()
            bottom = y + h - 1
            return ([t for t in positions if not is_dark(shot.pixel(x + t, bottom))] +
                    [g for g in gaps if shot.pixel(x + g, bottom) != PALE_YELLOW])
        # The repaint follows the key press; give it a moment.
        try:
            wait_until(lambda: not wrong(), timeout=3)
        except AssertionError:
            self.fail(f"ticks wrong at {wrong()}")

    def test_right_click_opens_menu_with_18_entries(self):
        ruler = self.start()
        x, y, _, _ = ruler.geometry()
        ruler.click(x + 50, y + 10, button=3)
        mx, my, mw, mh = ruler.geometry(ruler.wait_menu())
        self.assertEqual((mx, my), (x + 50, y + 10))
        ruler.wait_painted((mx, my, mw, mh))
        shot = ruler.screenshot()
        ruler.save_screenshot("menu.png", crop=(0, 0, mx + mw + 10, my + mh + 10))
        background = shot.pixel(mx + mw // 2, my + 3)
        texts = separators = 0
        in_text = in_separator = False
        for row in range(my + 2, my + mh - 2):
            line = [shot.pixel(c, row) for c in range(mx + 8, mx + mw - 8)]
            dark = sum(1 for p in line if sum(p) < 300)
            ruled = sum(1 for p in line if p != background and sum(p) >= 300) > 0.8 * len(line)
            if dark and not in_text:
                texts += 1
            if ruled and not in_separator:
                separators += 1
            in_text, in_separator = bool(dark), ruled
        # The twelve commands and "Beenden", and the group beyond them: a separator,
        # "Messlinie", "Kanten finden", "Lupe", "Bildschirm einfrieren", "Messwert kopieren" (grey
        # while the read-out is off, so not dark text) and "Kalibrieren...".
        self.assertEqual((texts, separators), (17, 4))

    def check_units(self, ppi, cases):
        ruler = self.start(ppi)
        for key, step, gaps in cases:
            ruler.key(key)
            self.assert_ticks(ruler, expected_ticks(step, 40), gaps)

    def test_units_switch_at_96_ppi(self):
        self.check_units(96, [("ctrl+z", 96 / 25.4, [1, 2, 5]),
                              ("ctrl+i", 6.0, [1, 3, 5]),
                              ("ctrl+c", 96 / 28.8, [1, 2, 5]),
                              ("ctrl+x", 5.0, [1, 4, 6])])

    def test_units_switch_at_120_ppi(self):
        self.check_units(120, [("ctrl+i", 7.5, [1, 7, 9]),
                               ("ctrl+z", 120 / 25.4, [1, 3, 6]),
                               ("ctrl+c", 120 / 28.8, [1, 3, 6])])

    def test_vertical_turns_window(self):
        ruler = self.start()
        x, y, _, _ = ruler.geometry()
        ruler.key("ctrl+a")
        ruler.wait_geometry((x, y, 27, 422))
        ruler.save_screenshot("vertical.png", crop=(x, y, 27, 422))
        ruler.key("ctrl+a")
        ruler.wait_geometry((x, y, 422, 27))

    def test_beenden_ends_the_program(self):
        ruler = self.start()
        x, y, _, _ = ruler.geometry()
        ruler.click(x + 50, y + 10, button=3)
        mx, my, mw, mh = ruler.geometry(ruler.wait_menu())
        ruler.click(mx + 60, my + mh - 12)
        self.assertEqual(ruler.wait_exit(), 0)
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_alt_f4_ends_the_program(self):
        ruler = self.start()
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0)
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_closing_ends_the_program_while_offset_dialog_is_open(self):
        ruler = self.start()
        ruler.key("ctrl+o")
        ruler.wait_window("^Offset / Tranparenz$")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0)
        self.assertEqual(ruler.sanitizer_report(), "")


if __name__ == "__main__":
    unittest.main()
