# SPDX-License-Identifier: GPL-3.0-or-later
import os
import shutil
import signal
import tempfile
import unittest

from harness import Ruler, XServer, wait_until


def ini_values(path):
    """The keys of every section, in file order: {section: [(key, value), ...]}."""
    sections, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], [])
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current.append((key.strip(), value.strip()))
    return sections


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class SettingsTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=96)
        self.addCleanup(self.x.close)
        self.dir = tempfile.mkdtemp(prefix="zvruler-e2e-settings-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self):
        ruler = Ruler(self.x, directory=self.dir)
        self.addCleanup(ruler.close)
        return ruler

    def test_vertical_centimetre_ruler_comes_back_with_place_and_length(self):
        ruler = self.start()
        self.assertFalse(os.path.exists(ruler.ini), "start-up wrote the settings file")
        ruler.key("ctrl+z")
        ruler.key("ctrl+a")
        wait_until(lambda: ruler.geometry()[2:] == (27, 422), what="vertical ruler")
        x, y, w, h = ruler.geometry()
        # "Beenden" is the menu's last entry: right-click the ruler; Up from no entry selects
        # the last one.
        ruler.click(x + 10, y + 100, button=3)
        ruler.wait_menu()
        ruler.mouse("key", "--delay", "100", "Up", "Return")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

        lineal = dict((k.lower(), v) for k, v in ini_values(ruler.ini)["Lineal"])
        self.assertEqual(lineal["zvxyrul1.units"], "unCM")
        self.assertEqual(lineal["vertikal.checked"], "True")
        self.assertEqual(lineal["normalpos"], f"{x},{y},{x + w},{y + h}")
        ruler.close()

        again = self.start()
        again.wait_geometry((x, y, 27, 422))
        self.assertEqual(ini_values(again.ini)["Lineal"][0], ("Vertikal.Checked", "True"))
        # The centimetre scale: a tick at every millimetre, so no run of 5 pale pixels along
        # the tick edge as the pixel scale would leave (ticks every 5 pixels at most 4 apart).
        shot = again.screenshot()
        edge = [shot.pixel(x + 26, y + i) for i in range(5, 400)]
        dark = [i for i, p in enumerate(edge) if sum(p) < 200]
        self.assertGreater(len(dark), 80, "no ticks at the right edge")
        gaps = {b - a for a, b in zip(dark, dark[1:])}
        self.assertTrue(gaps <= {3, 4}, f"tick spacing {sorted(gaps)}")

    def test_alt_f4_writes_settings_and_second_start_changes_nothing(self):
        ruler = self.start()
        ruler.key("ctrl+i")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        first = read_bytes(ruler.ini)
        self.assertIn(b"zvXYRul1.Units=unInches\n", first)
        ruler.close()

        again = self.start()
        again.key("alt+F4")
        self.assertEqual(again.wait_exit(), 0, again.stderr()[-3000:])
        self.assertEqual(read_bytes(again.ini), first)

    def test_sigterm_writes_settings_as_beenden_does(self):
        ruler = self.start()
        x, y, w, h = ruler.geometry()

        def tick_edge():
            shot = ruler.screenshot()
            return [shot.pixel(x + i, y + h - 1) for i in range(w)]
        pixel_scale = tick_edge()
        ruler.key("ctrl+z")
        # The key has been handled once the scale shows centimetres.
        wait_until(lambda: tick_edge() != pixel_scale, what="centimetre scale")
        ruler.proc.send_signal(signal.SIGTERM)
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        lineal = dict((k.lower(), v) for k, v in ini_values(ruler.ini)["Lineal"])
        self.assertEqual(lineal["zvxyrul1.units"], "unCM")

    def unwritable_settings(self):
        """A directory where the settings file should be: it can never be written."""
        directory = os.path.join(self.dir, "d")
        os.mkdir(directory)
        return directory

    def test_sigterm_with_settings_that_cannot_be_written_ends_with_status_1(self):
        settings = self.unwritable_settings()
        ruler = Ruler(self.x, directory=self.dir, args=["--settings", settings])
        self.addCleanup(ruler.close)
        ruler.proc.send_signal(signal.SIGTERM)
        # No message box waits for an answer: the error goes to stderr.
        self.assertEqual(ruler.wait_exit(), 1, ruler.stderr()[-3000:])
        # One line for the one failure.
        self.assertEqual(
            ruler.stderr().count(f"zvruler: nach {settings} kann nicht geschrieben werden.\n"), 1)
        self.assertEqual(ruler.sanitizer_report(), "")
        self.assertEqual(os.listdir(settings), [])

    def test_sigterm_while_the_close_message_box_is_open_ends_the_program(self):
        settings = self.unwritable_settings()
        ruler = Ruler(self.x, directory=self.dir, args=["--settings", settings])
        self.addCleanup(ruler.close)
        ruler.key("alt+F4")
        # The interactive close shows its message as always.
        ruler.wait_window("^Zelv Lineal$")
        ruler.proc.send_signal(signal.SIGTERM)
        self.assertEqual(ruler.wait_exit(), 1, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        self.assertEqual(os.listdir(settings), [])

    def test_alt_f4_with_settings_that_cannot_be_written_shows_one_message(self):
        settings = self.unwritable_settings()
        ruler = Ruler(self.x, directory=self.dir, args=["--settings", settings])
        self.addCleanup(ruler.close)
        ruler.key("alt+F4")
        box = ruler.wait_window("^Zelv Lineal$")
        ruler.focus(box)
        ruler.key("Return", wid=box)
        # The save when the window goes tries again and fails the same way: no second box. The
        # status tells that the settings were not saved.
        self.assertEqual(ruler.wait_exit(timeout=10.0), 1, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        self.assertEqual(os.listdir(settings), [])

    def test_return_in_the_font_dialog_confirms_it_and_keeps_the_font(self):
        ruler = self.start()
        ruler.key("ctrl+s")
        dialog = ruler.wait_window("^Schrift")
        ruler.key("Return", wid=dialog)
        wait_until(lambda: not ruler.find_windows("^Schrift"), what="font dialog closed")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        lineal = dict(ini_values(ruler.ini)["Lineal"])
        self.assertEqual(lineal["zvXYRul1.FontName"], "Arial")
        self.assertEqual(lineal["zvXYRul1.FontHeight"], "-11")
        self.assertEqual(lineal["zvXYRul1.FontStyle"], "[]")
        self.assertEqual(lineal["zvXYRul1.FontColor"], "16711680")

    def test_maximised_without_window_manager_stays_a_ruler(self):
        # Nothing maximises the window here: it stays a ruler at its place, keeps the stored
        # state, and still turns.
        settings = "[Lineal]\nShowCmd=3\nNormalPos=100,150,700,177\nPixelsPerInch=96\n"
        ruler = Ruler(self.x, settings=settings, directory=self.dir)
        self.addCleanup(ruler.close)
        ruler.wait_geometry((100, 150, 600, 27))
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        lineal = dict(ini_values(ruler.ini)["Lineal"])
        self.assertEqual((lineal["ShowCmd"], lineal["NormalPos"]), ("3", "100,150,700,177"))
        ruler.close()

        again = self.start()
        again.wait_geometry((100, 150, 600, 27))
        again.key("ctrl+a")
        again.wait_geometry((100, 150, 27, 600))
        again.key("alt+F4")
        self.assertEqual(again.wait_exit(), 0, again.stderr()[-3000:])
        self.assertEqual(dict(ini_values(again.ini)["Lineal"])["NormalPos"], "100,150,127,750")


if __name__ == "__main__":
    unittest.main()
