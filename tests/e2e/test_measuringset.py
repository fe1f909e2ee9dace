# SPDX-License-Identifier: GPL-3.0-or-later
"""The measuring set on the frozen picture under Xvfb: a window of known shapes frozen with
Ctrl+B and closed, so that every value can only come from the picture. Width and height at the
pointer, a box fitted to a card through its shadow and a segment snapped to a rectangle's
corners are pinned with the mouse and the keys 1, 2, 3; Ctrl+Shift+C copies them as a table, in
pixels and in centimetres at a calibrated resolution; "Messbild speichern..." saves the picture
with the pins and without the ruler. With ZV_UPDATE_DOCS=1 the README's picture of a set of pins
goes into docs/."""

import math
import os
import subprocess
import tempfile
import unittest

from harness import PALE_YELLOW, Ruler, XServer, _run, is_dark, show_scene, wait_until

SCENE = os.environ.get("ZV_SCENE", "")
DOCS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs"))
BACKDROP = (0xF0, 0xF0, 0xF0)
TOP = 500
# A blue rectangle 137 x 100 at x = 200; a white card 200 x 100 at x = 800 over a soft shadow.
SCENE_ARGS = ["0", str(TOP), "1920", "300", "f0f0f0",
              "rect,200,0,137,100,3060c0", "shadow,800,0,200,100,ffffff,6,4,60"]
BLUE = (0x30, 0x60, 0xC0)
RULER = "[Lineal]\nNormalPos=100,323,1700,350\n"
FROZEN = "^Bildschirm eingefroren$"
PIN_COLOUR = (230, 0, 126)
HEADER = "Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"


def calibration(ppi):
    return ("[Kalibrierung]\nAnzahl=1\nMonitor1.Name=screen\nMonitor1.Hersteller=\n"
            "Monitor1.Modell=\nMonitor1.Seriennummer=\nMonitor1.Pixel=1920x1080\n"
            f"Monitor1.PixelsPerInch={ppi}\n")


def centimetres(pixels, ppi):
    # Two decimals, halves to even, a decimal comma: as the read-out writes them.
    return f"{round(pixels * 2.54 / ppi * 100) / 100:.2f}".replace(".", ",").replace("-0,00", "0,00")


def table(rows):
    return HEADER + "".join("\t".join(str(c) for c in row) + "\n" for row in rows)


def png_pixels(path):
    """A PNG's size and its pixels as RGB bytes, read by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True, timeout=30).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=30).stdout
    width, height = int(size[0]), int(size[1])
    return width, height, lambda x, y: tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3])


class MeasuringSetTest(unittest.TestCase):
    def start(self, settings):
        if not SCENE:
            self.skipTest("ZV_SCENE is not set")
        x = XServer()
        self.addCleanup(x.close)
        _run(["xsetroot", "-solid", "#f0f0f0"], x.env)
        scene = show_scene(self, x, SCENE, SCENE_ARGS)
        ruler = Ruler(x, settings=settings)
        self.addCleanup(ruler.close)
        ruler.wait_pixel(250, TOP + 50, BLUE)
        ruler.key("ctrl+b")
        picture = wait_until(lambda: ruler.find_windows(FROZEN), what="frozen picture")[0]
        ruler.wait_geometry((0, 0, 1920, 1080), wid=picture)
        # The scene goes: only the picture still shows it.
        scene.terminate()
        scene.wait()
        ruler.wait_pixel(250, TOP + 50, BLUE)
        ruler.wid = wait_until(lambda: ruler.find_windows("^Zelv-Lineal$"), what="ruler")[0]
        return ruler, picture

    def drag(self, ruler, start, end):
        ruler.mouse("mousemove", "--sync", *map(str, start), "mousedown", "1",
                    "mousemove", "--sync", *map(str, ((start[0] + end[0]) // 2,
                                                      (start[1] + end[1]) // 2)),
                    "mousemove", "--sync", *map(str, end), "mouseup", "1")

    def pin_three(self, ruler, picture):
        # 1 Abstände: a click on the blue rectangle pins its width and height.
        ruler.click(250, TOP + 50)
        # 2 Rahmen: a box drawn loosely around the card and its shadow fits the card.
        ruler.key("2", wid=picture)
        self.drag(ruler, (770, TOP - 20), (1035, TOP + 128))
        # 3 Strecke: from near the rectangle's top-left corner to near its bottom-right one.
        ruler.key("3", wid=picture)
        self.drag(ruler, (198, TOP - 2), (339, TOP + 102))

    def copied(self, ruler, expected_lines):
        """Ctrl+Shift+C until the clipboard holds the table with that many lines."""
        def done():
            ruler.key("ctrl+shift+c")
            text = _run([SCENE, "--clipboard"], ruler.env)
            return text if text.count("\n") == expected_lines else None
        return wait_until(done, timeout=10, interval=0.2, what="the pins' table")

    def test_pin_three_copy_and_save(self):
        ppi = 120
        ruler, picture = self.start(RULER + calibration(ppi))
        self.pin_three(ruler, picture)
        length = math.hypot(137, 100)
        self.assertEqual(self.copied(ruler, 4), table([
            (1, "Abstände", 137, 100, "", "", "pix"),
            (2, "Rahmen", 200, 100, "", "", "pix"),
            (3, "Strecke", 137, -100, round(length), "-36,13", "pix"),
        ]))
        self.keep_picture(ruler)
        # In centimetres at the calibrated resolution: the same pins, written anew.
        ruler.key("ctrl+z")
        cm = lambda px: centimetres(px, ppi)
        self.assertEqual(self.copied(ruler, 4), table([
            (1, "Abstände", cm(137), cm(100), "", "", "cm"),
            (2, "Rahmen", cm(200), cm(100), "", "", "cm"),
            (3, "Strecke", cm(137), cm(-100), cm(length), "-36,13", "cm"),
        ]))
        # Delete takes the last pin.
        ruler.key("Delete", wid=picture)
        self.assertEqual(self.copied(ruler, 3).count("Strecke"), 0)

        # The pointer at the bottom right: the line that names the keys at the top left.
        ruler.mouse("mousemove", "--sync", "1500", "900")
        wait_until(lambda: is_dark(ruler.screenshot().pixel(9, 9)), what="the keys' line")
        screen = ruler.screenshot()
        # The ruler stands over the picture on the screen.
        self.assertEqual(screen.pixel(900, 324), PALE_YELLOW)

        # Saved through the file dialog: the picture with the pins, not the ruler.
        saved = os.path.join(tempfile.mkdtemp(prefix="zv-messbild-"), "messbild.png")
        ruler.key("ctrl+shift+s")
        dialog = wait_until(lambda: ruler.find_windows("^Messbild speichern$"),
                            what="the file dialog")[0]
        ruler.key("ctrl+a", wid=dialog)
        ruler.type(saved)
        ruler.key("Return", wid=dialog)
        wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0,
                   what="the saved picture")
        width, height, pixel = png_pixels(saved)
        self.assertEqual((width, height), (1920, 1080))
        # The fitted box's outline just outside the card, the card untouched.
        self.assertEqual(pixel(799, TOP + 50), PIN_COLOUR)
        self.assertEqual(pixel(1000, TOP + 50), PIN_COLOUR)
        self.assertEqual(pixel(900, TOP + 50), (255, 255, 255))
        # Neither the ruler nor the line that names the keys.
        self.assertEqual(pixel(900, 324), BACKDROP)
        self.assertEqual(pixel(9, 9), BACKDROP)
        ruler.key("Escape", wid=picture)
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def keep_picture(self, ruler):
        """The README's picture: the three pins on the two shapes, the pointer off them."""
        ruler.mouse("mousemove", "--sync", "1500", "900")
        crop = (170, TOP - 40, 1100, 190)
        path = ruler.save_screenshot("measuring-set.png", crop=crop)
        if os.environ.get("ZV_UPDATE_DOCS") == "1":
            os.makedirs(DOCS, exist_ok=True)
            _run(["convert", path, "-strip", os.path.join(DOCS, "measuring-set.png")], ruler.env)


if __name__ == "__main__":
    unittest.main()
