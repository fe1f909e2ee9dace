# SPDX-License-Identifier: GPL-3.0-or-later
""""Bildschirm einfrieren" on an X11 desktop under Xvfb: a window of known shapes beside the
ruler, frozen with Ctrl+B and then closed, so that whatever is still read off it can only come
from the frozen picture; the ruler above the picture, also under a window manager that puts a
focused full-screen window over windows kept on top; Escape leaves."""

import os
import re
import time
import unittest

from harness import Ruler, XServer, _run, show_scene, wait_until

SCENE = os.environ.get("ZV_SCENE", "")
BACKDROP = "f0f0f0"
SCENE_TOP = 350
# A blue rectangle from x = 200, 137 wide, and a red one 64 pixels to the right of it.
SCENE_ARGS = ["0", str(SCENE_TOP), "1920", "300", BACKDROP,
              "rect,200,0,137,100,3060c0", "rect,401,0,250,100,c03030"]
BLUE = (0x30, 0x60, 0xC0)
RULER = "[Lineal]\nNormalPos=100,323,1700,350\n[Messlinie]\nAktiv=True\n"
FROZEN = "^Bildschirm eingefroren$"


class FreezeTest(unittest.TestCase):
    def start(self, window_manager=False, settings=RULER):
        if not SCENE:
            self.skipTest("ZV_SCENE is not set")
        x = XServer(window_manager=window_manager)
        self.addCleanup(x.close)
        _run(["xsetroot", "-solid", "#" + BACKDROP], x.env)
        self.scene = show_scene(self, x, SCENE, SCENE_ARGS)
        ruler = Ruler(x, settings=settings)
        self.addCleanup(ruler.close)
        ruler.wait_pixel(250, SCENE_TOP + 50, BLUE)
        return ruler

    def freeze(self, ruler):
        ruler.key("ctrl+b")
        picture = wait_until(lambda: ruler.find_windows(FROZEN), what="frozen picture")[0]
        ruler.wait_geometry((0, 0, 1920, 1080), wid=picture)
        # The window that was shown goes: only the picture still shows it.
        self.scene.terminate()
        self.scene.wait()
        ruler.wait_pixel(250, SCENE_TOP + 50, BLUE)
        # Shown again after stay-on-top changed, Qt gives the ruler a new X window.
        ruler.wid = wait_until(lambda: ruler.find_windows("^Zelv-Lineal$"), what="ruler")[0]
        return picture

    def copied(self, ruler, x, y):
        """Moves the pointer, waits for the read-out to settle on it, copies the reading."""
        ruler.mouse("mousemove", "--sync", str(x), str(y))
        return ruler.copied_reading(SCENE, what=f"reading at ({x}, {y})")

    def ruler_under_pointer(self, ruler, x, y):
        """Whether the ruler is the window under (x, y), in a window manager's frame or not."""
        ruler.mouse("mousemove", "--sync", str(x), str(y))
        out = _run(["xdotool", "getmouselocation"], ruler.env)
        top = re.search(r"window:(\d+)", out).group(1)
        return ruler.holds(top)

    def test_measures_on_the_picture_and_escape_leaves(self):
        ruler = self.start()
        self.freeze(ruler)
        # The ruler is where it was, above the picture.
        ruler.wait_geometry((100, 323, 1600, 27))
        self.assertTrue(self.ruler_under_pointer(ruler, 900, 336))
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        # The read-out follows the pointer over the picture, beside the ruler.
        self.assertEqual(self.copied(ruler, 250, SCENE_TOP + 50), "150 pix")
        # Edge finding reads the picture: the gap between the rectangles is still there.
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 370, SCENE_TOP + 50), "64 pix")
        self.assertEqual(self.copied(ruler, 250, SCENE_TOP + 50), "137 pix")
        # Escape leaves it; the live screen has no rectangles any more.
        ruler.key("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        ruler.wait_pixel(250, SCENE_TOP + 50, (0xF0, 0xF0, 0xF0))
        self.assertNotEqual(self.copied(ruler, 370, SCENE_TOP + 50), "64 pix")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        with open(ruler.ini, encoding="utf-8") as f:
            self.assertNotIn("Einfrieren", f.read())

    def test_keys_on_the_picture_and_the_ruler_above_it_under_a_window_manager(self):
        # "Vordergrund" off, under openbox, which raises a focused full-screen window over
        # windows kept on top: clicked, the picture takes the focus, and the ruler stays above.
        ruler = self.start(window_manager=True)
        ruler.key("ctrl+v")
        wait_until(lambda: "_NET_WM_STATE_ABOVE" not in _run(
            ["xprop", "-id", ruler.wid, "_NET_WM_STATE"], ruler.env), what="ruler not on top")
        picture = self.freeze(ruler)
        ruler.wait_geometry((100, 323, 1600, 27))
        ruler.mouse("mousemove", "--sync", "900", "700", "click", "1")
        wait_until(lambda: _run(["xdotool", "getactivewindow"], ruler.env,
                                check=False).strip() == picture, what="the picture active")
        self.assertTrue(self.ruler_under_pointer(ruler, 900, 336))
        # The ruler's keys work over the picture: Ctrl+E, then Escape leaves.
        ruler.mouse("mousemove", "--sync", "370", str(SCENE_TOP + 50))
        ruler.focus(picture)
        # The click pinned what it measured; Delete, a key of the picture's own, takes it off.
        _run(["xdotool", "key", "Delete"], ruler.env)
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        _run(["xdotool", "key", "2", "ctrl+e"], ruler.env)
        self.assertEqual(self.copied(ruler, 370, SCENE_TOP + 50), "64 pix")
        ruler.key("Escape", wid=picture)
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        # "Vordergrund" is as it was.
        self.assertNotIn("_NET_WM_STATE_ABOVE",
                         _run(["xprop", "-id", ruler.wid, "_NET_WM_STATE"], ruler.env))
        # Qt gave the ruler a new X window on the way: the frame is still read from the one
        # shown, so showing it keeps the ruler on its pixels.
        ruler.key("ctrl+g")
        wait_until(lambda: ruler.frame_extents()[2] > 0 and ruler.outer_geometry()[3] == 54,
                   what=lambda: f"framed; is {ruler.outer_geometry()}")
        time.sleep(0.3)
        self.assertEqual(ruler.geometry()[:2], (100, 323))

    def test_keys_sent_to_the_ruler_leave_the_freeze_consistent(self):
        # As automation tools send them: to the ruler's window, under openbox, which has the
        # window focused; the press reaches the keyboard, the release only the window, so the
        # keyboard repeats Ctrl+B until it is let go.
        ruler = self.start(window_manager=True)
        _run(["xdotool", "key", "--window", ruler.wid, "ctrl+b"], ruler.env)
        try:
            picture = wait_until(lambda: ruler.find_windows(FROZEN), what="frozen picture")[0]
            time.sleep(1.5)
            self.assertEqual(ruler.find_windows(FROZEN), [picture])
        finally:
            _run(["xdotool", "keyup", "b", "ctrl"], ruler.env)
        ruler.wid = wait_until(lambda: ruler.find_windows("^Zelv-Lineal$"), what="ruler")[0]
        self.assertIn(f"window id # {int(picture):#x}",
                      _run(["xprop", "-id", ruler.wid, "WM_TRANSIENT_FOR"], ruler.env))
        ruler.key("Escape", wid=picture)
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        # No longer the dialog of a window that is gone.
        for wid in ruler.find_windows("^Zelv-Lineal$"):
            self.assertIn("not found", _run(["xprop", "-id", wid, "WM_TRANSIENT_FOR"],
                                            ruler.env, check=False))
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])


if __name__ == "__main__":
    unittest.main()
