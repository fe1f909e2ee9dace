# SPDX-License-Identifier: GPL-3.0-or-later
"""The ruler and the desktop's monitors, without a window manager: a monitor that goes while a
ruler stands on it, and the keys that move and lengthen the ruler at the desktop's edges."""

import shutil
import tempfile
import unittest

import harness
from harness import Ruler, XServer


def settings_at(left, top, width, height):
    return (f"[Lineal]\nNormalPos={left},{top},{left + width},{top + height}\n"
            "PixelsPerInch=96\n")


class MonitorsTest(unittest.TestCase):
    def start(self, x, settings=None, directory=None):
        ruler = Ruler(x, settings=settings, directory=directory)
        self.addCleanup(ruler.close)
        return ruler

    def test_ruler_on_a_monitor_that_goes_comes_back(self):
        x = XServer(ppi=96, monitors=2)
        self.addCleanup(x.close)
        gone = self.start(x, settings_at(2500, 500, 600, 27))
        gone.wait_geometry((2500, 500, 600, 27))
        straddling = self.start(x, settings_at(1800, 300, 422, 27))
        straddling.wait_geometry((1800, 300, 422, 27))

        harness._run(["xrandr", "--delmonitor", "M1"], x.env)
        # Onto the monitor left, at the nearest place there, as long as it was.
        gone.wait_geometry((1320, 500, 600, 27))
        # Partly on the monitor left: where it was.
        straddling.wait_geometry((1800, 300, 422, 27))
        for ruler in (gone, straddling):
            ruler.key("alt+F4")
            self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
            self.assertEqual(ruler.sanitizer_report(), "")

    def test_a_frozen_picture_goes_with_its_monitor(self):
        x = XServer(ppi=96, monitors=2)
        self.addCleanup(x.close)
        ruler = self.start(x, settings_at(2500, 500, 600, 27))
        ruler.wait_geometry((2500, 500, 600, 27))
        ruler.key("ctrl+b")
        frozen = "^Bildschirm eingefroren$"
        picture = harness.wait_until(lambda: ruler.find_windows(frozen), what="frozen picture")[0]
        ruler.wait_geometry((1920, 0, 1920, 1080), wid=picture)
        ruler.wid = harness.wait_until(lambda: ruler.find_windows("^Zelv-Lineal$"),
                                       what="ruler")[0]

        harness._run(["xrandr", "--delmonitor", "M1"], x.env)
        # The picture of a monitor that is gone goes too; the ruler comes onto the one left.
        harness.wait_until(lambda: not ruler.find_windows(frozen), what="the picture to go")
        ruler.wait_geometry((1320, 500, 600, 27))
        # Live again: Ctrl+B freezes the monitor the ruler stands on now.
        ruler.key("ctrl+b")
        picture = harness.wait_until(lambda: ruler.find_windows(frozen), what="frozen picture")[0]
        ruler.wait_geometry((0, 0, 1920, 1080), wid=picture)
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_keys_stop_at_the_desktops_edges(self):
        x = XServer(ppi=96)
        self.addCleanup(x.close)
        directory = tempfile.mkdtemp(prefix="zvruler-e2e-monitors-")
        self.addCleanup(shutil.rmtree, directory, True)
        ruler = self.start(x, settings_at(100, 100, 422, 27), directory)
        ruler.wait_geometry((100, 100, 422, 27))
        ruler.focus()
        # 3,500 presses once made the window 32,767 pixels long and saved a length the next
        # start refused; 200 are enough to pass the 1920 pixels of this desktop.
        ruler.mouse("key", "--repeat", "200", "--delay", "2", "shift+alt+Right")
        ruler.wait_geometry((100, 100, 1920, 27))
        ruler.mouse("key", "--repeat", "120", "--delay", "2", "shift+Down")
        ruler.wait_geometry((100, 1080 - 27, 1920, 27))
        ruler.mouse("key", "--repeat", "200", "--delay", "2", "shift+Right")
        # A square as large as the ruler is thick stays on the monitor.
        ruler.wait_geometry((1920 - 27, 1080 - 27, 1920, 27))
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        with open(ruler.ini, encoding="utf-8") as f:
            self.assertIn(f"NormalPos=1893,1053,{1893 + 1920},1080\n", f.read())
        ruler.close()

        # The next start takes the length back.
        again = self.start(x, directory=directory)
        again.wait_geometry((1893, 1053, 1920, 27))


if __name__ == "__main__":
    unittest.main()
