# SPDX-License-Identifier: GPL-3.0-or-later
import os
import shutil
import tempfile
import unittest

from harness import PALE_YELLOW, E2EError, Ruler, XServer, is_dark, wait_until
from test_offset import wait_window_titled, windows_titled
from test_settings import ini_values

DIALOG_TITLE = "^Kalibrieren$"
# A centimetre tick (20 long on a ruler 27 thick, ticks at the bottom) reaches up to y = 8;
# millimetre and half-centimetre ticks stay below y = 12.
CM_ROW = 9
SETTINGS = ("[Lineal]\nzvXYRul1.Units=unCM\nNormalPos=100,100,522,127\nPixelsPerInch=96\n")


class CalibrationTest(unittest.TestCase):
    def start(self, directory, **xserver):
        if not hasattr(self, "x"):
            self.x = XServer(ppi=96, **xserver)
            self.addCleanup(self.x.close)
        ruler = Ruler(self.x, directory=directory)
        self.addCleanup(ruler.close)
        return ruler

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zvruler-e2e-calibration-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        with open(os.path.join(self.dir, "zvruler.ini"), "w", encoding="utf-8") as f:
            f.write(SETTINGS)

    def assert_cm_ticks(self, ruler, at, not_at):
        """Waits until the centimetre ticks stand at `at` and nowhere in `not_at`, pixels from
        the ruler's left edge."""
        rx, ry, _, _ = ruler.geometry()
        last = []

        def ticks_right():
            shot = ruler.screenshot()
            row = [shot.pixel(rx + x, ry + CM_ROW) for x in range(0, 400)]
            last[:] = [[x for x, p in enumerate(row) if is_dark(p)]]
            return all(is_dark(row[x]) for x in at) and all(row[x] == PALE_YELLOW
                                                             for x in not_at)
        try:
            wait_until(ticks_right, what="centimetre ticks")
        except E2EError:
            raise E2EError(f"centimetre ticks at {last[0] if last else None}, expected {at}")

    def calibrate(self, ruler, *keys, monitor_left=0):
        """Ctrl+K, the keys in the dialog, Return. The dialog must stand on the monitor that
        starts at `monitor_left`."""
        ruler.key("ctrl+k")
        dialog = wait_window_titled(ruler, DIALOG_TITLE)
        dx, _, dw, _ = ruler.geometry(dialog)
        self.assertGreaterEqual(dx, monitor_left)
        self.assertLessEqual(dx + dw, monitor_left + 1920)
        ruler.key(*keys, "Return", wid=dialog)
        wait_until(lambda: not windows_titled(ruler, DIALOG_TITLE), what="dialog closed")

    def drag_to(self, ruler, x, y):
        gx, gy, _, _ = ruler.geometry()
        ruler.mouse("mousemove", "--sync", str(gx + 50), str(gy + 10), "mousedown", "1")
        for i in range(1, 11):
            ruler.mouse("mousemove", str(gx + 50 + (x - gx) * i // 10),
                        str(gy + 10 + (y - gy) * i // 10))
        ruler.mouse("mouseup", "1")
        ruler.wait_geometry((x, y, 422, 27))

    def quit(self, ruler):
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        ruler.close()
        return ini_values(os.path.join(self.dir, "zvruler.ini"))

    def test_ctrl_k_with_a_bank_card_puts_the_centimetres_where_it_says(self):
        ruler = self.start(self.dir)
        ruler.wait_geometry((100, 100, 422, 27))
        self.assert_cm_ticks(ruler, at=[0, 38, 76, 113], not_at=[50, 100, 150])
        # The card's bar from 324 to 428 pixels: 85.60 mm on 428 pixels is 127 pixels per inch,
        # 5 pixels a millimetre.
        self.calibrate(ruler, *["shift+Right"] * 10, *["Right"] * 4)
        self.assert_cm_ticks(ruler, at=[0, 50, 100, 150, 200, 250], not_at=[38, 76, 113])

        sections = self.quit(ruler)
        lineal = dict((k.lower(), v) for k, v in sections["Lineal"])
        self.assertEqual(lineal["pixelsperinch"], "96")
        calibration = dict(sections["Kalibrierung"])
        self.assertEqual(calibration["Anzahl"], "1")
        self.assertEqual(calibration["Monitor1.Pixel"], "1920x1080")
        self.assertEqual(calibration["Monitor1.PixelsPerInch"], "127")

    def test_two_monitors_of_different_size_each_keep_their_calibration(self):
        # The left monitor 96 pixels per inch on the glass, the right one 192.
        xserver = dict(monitors=2, monitor_mm=[(508, 286), (254, 143)])
        ruler = self.start(self.dir, **xserver)
        ruler.wait_geometry((100, 100, 422, 27))
        # Left: the card at 214 pixels, 63.5 pixels per inch, a centimetre every 25 pixels.
        self.calibrate(ruler, *["shift+Left"] * 11)
        self.assert_cm_ticks(ruler, at=[0, 25, 50, 75, 100], not_at=[38, 76])

        # Dragged to the right monitor, the ruler measures with its resolution: the desktop's.
        self.drag_to(ruler, 2000, 300)
        self.assert_cm_ticks(ruler, at=[0, 38, 76, 113], not_at=[25, 50, 75])
        # There the size the monitor reports: 254 x 143 mm, 191.96 pixels per inch. Tab leads
        # from the bar past the diagonal to the monitor's size.
        self.calibrate(ruler, "Tab", "Tab", "space", monitor_left=1920)
        self.assert_cm_ticks(ruler, at=[0, 76, 151, 227, 302], not_at=[38, 113])

        # Back on the left monitor, its own calibration again.
        self.drag_to(ruler, 100, 100)
        self.assert_cm_ticks(ruler, at=[0, 25, 50, 75, 100], not_at=[38, 76])

        sections = self.quit(ruler)
        calibration = dict(sections["Kalibrierung"])
        self.assertEqual(calibration["Anzahl"], "2")
        by_name = {calibration[f"Monitor{i}.Name"]: calibration[f"Monitor{i}.PixelsPerInch"]
                   for i in (1, 2)}
        self.assertEqual(by_name, {"M0": "63.5", "M1": "191.96"})

        # A restart keeps both.
        again = self.start(self.dir)
        again.wait_geometry((100, 100, 422, 27))
        self.assert_cm_ticks(again, at=[0, 25, 50, 75, 100], not_at=[38, 76])
        self.drag_to(again, 2000, 300)
        self.assert_cm_ticks(again, at=[0, 76, 151, 227, 302], not_at=[38, 113])

    def test_only_a_size_the_monitor_reports_is_offered(self):
        # Through RandR the left monitor reports 508 x 286 mm, the right one 0 mm, for which
        # Qt's screen makes up a size of its own.
        ruler = self.start(self.dir, monitors=2, monitor_mm=[(508, 286), (0, 0)])
        ruler.wait_geometry((100, 100, 422, 27))
        # Left: the reported size, 95.98 pixels per inch.
        self.calibrate(ruler, "Tab", "Tab", "space")
        # Right: the size is not offered, so the same keys reach "Zurücksetzen": no calibration.
        self.drag_to(ruler, 2000, 300)
        self.calibrate(ruler, "Tab", "Tab", "space", monitor_left=1920)
        self.assert_cm_ticks(ruler, at=[0, 38, 76, 113], not_at=[50, 100])

        calibration = dict(self.quit(ruler)["Kalibrierung"])
        self.assertEqual(calibration["Anzahl"], "1")
        self.assertEqual(calibration["Monitor1.Name"], "M0")
        self.assertEqual(calibration["Monitor1.PixelsPerInch"], "95.98")

    def test_at_192_ppi_the_framed_dialog_stays_on_its_monitor(self):
        # Under a window manager, on the right monitor, with the longest ruler in centimetres
        # that the dialog offers there.
        self.x = XServer(ppi=192, monitors=2, window_manager=True)
        self.addCleanup(self.x.close)
        ruler = self.start(self.dir)
        self.drag_to_monitor(ruler, 2000, 300)
        ruler.key("ctrl+k")
        dialog = wait_window_titled(ruler, DIALOG_TITLE)
        # From the bar back to the list of references, the ruler in centimetres, its length
        # up as far as it goes.
        ruler.key("shift+Tab", "Down", "Tab", "Prior", "Prior", "Prior", wid=dialog)
        right = (1920, 0, 1920, 1080)

        def inside():
            x, y, w, h = ruler.outer_geometry(dialog)
            return (x >= right[0] and y >= right[1] and x + w <= right[0] + right[2]
                    and y + h <= right[1] + right[3] and ruler.frame_extents(dialog)[2] > 0)
        wait_until(inside, what=lambda: f"dialog inside the monitor: {ruler.outer_geometry(dialog)}")
        ruler.key("Escape", wid=dialog)
        wait_until(lambda: not windows_titled(ruler, DIALOG_TITLE), what="dialog closed")

    def drag_to_monitor(self, ruler, x, y):
        """Drags the ruler by its scale until its corner stands near (x, y)."""
        gx, gy, _, _ = ruler.geometry()
        ruler.mouse("mousemove", "--sync", str(gx + 50), str(gy + 10), "mousedown", "1")
        for i in range(1, 11):
            ruler.mouse("mousemove", str(gx + 50 + (x - gx) * i // 10),
                        str(gy + 10 + (y - gy) * i // 10))
        ruler.mouse("mouseup", "1")
        wait_until(lambda: ruler.geometry()[0] >= 1920, what="ruler on the right monitor")


if __name__ == "__main__":
    unittest.main()
