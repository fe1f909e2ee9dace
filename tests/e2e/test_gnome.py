# SPDX-License-Identifier: GPL-3.0-or-later
"""The frozen picture against the desktop's own components, as a GNOME user meets it:
gnome-shell with XWayland and two monitors of different sizes, xdg-desktop-portal with its GNOME
backend, native Wayland windows of known shapes on both monitors, and the pointer and keys of
the compositor (its remote-desktop interface), which also answer GNOME's permission question.
One desktop for all cases; each sets the desktop's kept answer it starts from."""

import shutil
import subprocess
import time
import unittest

from harness import E2EError, _run, wait_until
from wayland import (FROZEN, POINTER, SCENE, GnomeShell, Pointer, WaylandRuler, WaylandSteps,
                     can_enter_private_namespace)

# A native window over each monitor: on the left one a block 137 pixels wide at x = 200, on the
# right one a block 91 pixels wide at x = 1920 + 300.
# Below the first, a toolkit's card 200 x 120 at (800, 700) with a short shadow.
SCENES = (["0", "0", "1920", "1080", "f0f0f0", "rect,200,400,137,100,3060c0",
           "shadow,800,700,200,120,ffffff,1,1,50"],
          ["1920", "0", "1280", "1024", "f0f0f0", "rect,300,500,91,60,c03060"])
LEFT = "[Lineal]\nNormalPos=100,300,1700,327\n[Messlinie]\nAktiv=True\n"
RIGHT = "[Lineal]\nNormalPos=2000,300,3000,327\n[Messlinie]\nAktiv=True\n"
NOTE = "^Warte auf die Erlaubnis des Desktops"
BOX = "^Zelv Lineal$"
TAB, RETURN, ESCAPE = "ff09", "ff0d", "ff1b"
CONTROL, SHIFT = "ffe3", "ffe1"
HEADER = "Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"
# Someone who reads GNOME's question before answering it: longer than a quick click.
USER_READS = 12.0
ALLOW_AGAIN = ("gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
               "--object-path /org/freedesktop/impl/portal/PermissionStore "
               "--method org.freedesktop.impl.portal.PermissionStore.SetPermission "
               "screenshot true screenshot '' \"['yes']\"")


@unittest.skipUnless(shutil.which("gnome-shell") and shutil.which("Xwayland")
                     and shutil.which("/usr/libexec/xdg-desktop-portal-gnome") and SCENE
                     and POINTER and can_enter_private_namespace(),
                     "needs gnome-shell, XWayland, xdg-desktop-portal-gnome, root and the test "
                     "programs")
class GnomeTest(WaylandSteps, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shell = GnomeShell()
        try:
            cls.pointer = Pointer(cls.shell)
            # The shell starts in its overview.
            cls.pointer.key(ESCAPE)
            for args in SCENES:
                scene = cls.shell.start(
                    [SCENE, "--fullscreen", *args],
                    env=dict(cls.shell.env, QT_QPA_PLATFORM="wayland"), stdout=subprocess.PIPE,
                    stderr=subprocess.DEVNULL, text=True)
                if scene.stdout.readline().strip() != "shown":
                    raise E2EError("a native window did not show (is qt6-wayland there?)")
        except BaseException:
            cls.shell.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.shell.close()

    def start_ruler(self, settings, place):
        # GNOME's question, if a failed case left it open, would hold every later input.
        self.addCleanup(self.pointer.key, ESCAPE)
        ruler = WaylandRuler(self.shell, settings=settings)
        self.addCleanup(ruler.close)
        ruler.wait_geometry(place)
        return ruler

    def end(self, ruler):
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def assert_no_pictures_left(self, pause=0.5):
        # A file the portal saved and nobody removes stays; one being removed is gone at once.
        time.sleep(pause)
        self.assertEqual(self.shell.pictures(), [])

    def test_allowed_reads_on_the_picture(self):
        self.shell.allow_screenshots()
        ruler = self.start_ruler(LEFT, (100, 300, 1600, 27))
        self.pointer.move(700, 600)
        frozen = self.freeze(ruler)
        ruler.wait_geometry((0, 0, 1920, 1080), wid=frozen)
        self.assertEqual(ruler.find_windows(NOTE), [])
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        self.assertEqual(self.copied(ruler, 250, 450), "150 pix")
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 250, 450), "137 pix")
        self.assert_no_pictures_left()
        ruler.key("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        self.end(ruler)

    def test_box_around_a_card_right_after_ctrl_b(self):
        # A new user's first box, with the compositor's own keyboard and pointer: Ctrl+B, at
        # once 2 as the line of keys says, a box drawn loosely around the card, the copy.
        self.shell.allow_screenshots()
        ruler = self.start_ruler("[Lineal]\nNormalPos=100,300,1700,327\n", (100, 300, 1600, 27))
        self.pointer.move(700, 600)
        self.pointer.key(CONTROL, "62")
        self.frozen(ruler)
        self.pointer.key("32")
        self.pointer.drag((775, 675), (1025, 845))

        def copied():
            self.pointer.key(CONTROL, SHIFT, "63")
            text = _run([SCENE, "--clipboard"], dict(ruler.env, QT_QPA_PLATFORM="xcb"))
            return text if text.count("\n") == 2 else None
        self.assertEqual(wait_until(copied, timeout=10, interval=0.3, what="the pins' table"),
                         HEADER + "1\tRahmen\t200\t120\t\t\tpix\n")
        self.pointer.key(ESCAPE)
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        self.end(ruler)

    def test_second_monitor_of_another_size(self):
        self.shell.allow_screenshots()
        ruler = self.start_ruler(RIGHT, (2000, 300, 1000, 27))
        self.pointer.move(2500, 700)
        frozen = self.freeze(ruler)
        ruler.wait_geometry((1920, 0, 1280, 1024), wid=frozen)
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        self.assertEqual(self.copied(ruler, 2250, 530), "250 pix")
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 2250, 530), "91 pix")
        self.assert_no_pictures_left()
        self.end(ruler)

    def watch_while_the_user_reads(self, ruler, until):
        """What of the ruler's is on the screen while GNOME asks: titles seen, at any time."""
        seen = set()
        while time.monotonic() < until:
            for name, pattern in (("note", NOTE), ("box", BOX), ("frozen", FROZEN)):
                if ruler.find_windows(pattern):
                    seen.add(name)
            time.sleep(0.3)
        return seen

    def test_first_use_allowed_after_a_while(self):
        self.shell.forget_screenshot_answer()
        ruler = self.start_ruler(LEFT, (100, 300, 1600, 27))
        self.pointer.move(700, 600)
        ruler.key("ctrl+b")
        seen = self.watch_while_the_user_reads(ruler, time.monotonic() + USER_READS)
        # "Allow" is next to "Deny", which has the key focus.
        self.pointer.key(TAB)
        self.pointer.key(RETURN)
        try:
            self.frozen(ruler, timeout=15)
        except E2EError as e:
            raise E2EError(f"{e}; left in the pictures folder: {self.shell.pictures()}, "
                           f"seen while GNOME asked: {sorted(seen)}")
        self.assert_no_pictures_left()
        # While GNOME asked, the ruler waited with its note and no message box.
        self.assertEqual(seen, {"note"})
        self.assertEqual(ruler.find_windows(NOTE), [])
        self.assertIn("yes", self.shell.screenshot_answer())
        # The answer is kept: the next picture comes at once.
        ruler.key("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        self.pointer.move(700, 600)
        start = time.monotonic()
        self.freeze(ruler, timeout=5)
        self.assertLess(time.monotonic() - start, 5)
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        self.assertEqual(self.copied(ruler, 250, 450), "150 pix")
        self.assert_no_pictures_left()
        self.end(ruler)

    def box_text(self, ruler, box):
        """The message box's text, selected and copied as a user would: a click into it, then
        Ctrl+A and Ctrl+C (an X click: the box is an X window)."""
        x, y, w, h = ruler.geometry(box)
        ruler.click(x + w // 2, y + h // 3)
        ruler.key("ctrl+a", "ctrl+c", wid=box)
        return wait_until(lambda: _run([SCENE, "--clipboard"],
                                       dict(ruler.env, QT_QPA_PLATFORM="xcb")).strip(),
                          what="the message copied")

    def test_first_use_denied(self):
        self.shell.forget_screenshot_answer()
        ruler = self.start_ruler(LEFT, (100, 300, 1600, 27))
        ruler.key("ctrl+b")
        wait_until(lambda: ruler.find_windows(NOTE), timeout=10, what="the ruler's note")
        # "Deny" has the key focus.
        self.pointer.key(RETURN)
        box = wait_until(lambda: ruler.find_windows(BOX), timeout=10, what="message box")[0]
        time.sleep(0.5)
        self.assertEqual(len(ruler.find_windows(BOX)), 1)
        self.assertEqual(ruler.find_windows(FROZEN), [])
        self.assertEqual(ruler.find_windows(NOTE), [])
        self.assert_no_pictures_left(pause=0)
        text = self.box_text(ruler, box)
        self.assertIn("verweigert", text)
        self.assertIn(ALLOW_AGAIN, text)
        ruler.key("Return", wid=box)
        wait_until(lambda: not ruler.find_windows(BOX), what="message box to go")
        ruler.wait_geometry((100, 300, 1600, 27))
        self.end(ruler)


if __name__ == "__main__":
    unittest.main()
