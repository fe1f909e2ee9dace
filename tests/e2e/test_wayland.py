# SPDX-License-Identifier: GPL-3.0-or-later
"""The ruler on a Wayland desktop: a headless mutter with XWayland, a native Wayland window of
known shapes filling the monitor, the pointer moved by the compositor's remote-desktop interface
(xdotool moves only XWayland's own pointer, which never goes over a native window), and the
desktop portal's Screenshot played by the tests' own portal, which hands over the picture the
native window shows: mutter alone has no screenshot service, that is the desktop shell's."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import E2EError, _run, wait_until
from wayland import FROZEN, POINTER, SCENE, Pointer, WaylandRuler, WaylandSteps

PORTAL = os.environ.get("ZV_FAKE_PORTAL", "")
WIDTH, HEIGHT = 1920, 1080
# The native window: the whole monitor, a blue rectangle 137 pixels wide at x = 200.
SCENE_ARGS = ["0", "0", str(WIDTH), str(HEIGHT), "f0f0f0", "rect,200,400,137,100,3060c0"]
RULER = "[Lineal]\nNormalPos=100,300,1700,327\n[Messlinie]\nAktiv=True\n"


class Mutter:
    """A headless mutter with XWayland on a session bus of its own. Stands for XServer in the
    harness: env, width, height, close()."""

    def __init__(self):
        self.width, self.height = WIDTH, HEIGHT
        self._procs = []
        self.dir = tempfile.mkdtemp(prefix="zvruler-mutter-")
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                     "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = runtime
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._procs.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.log = os.path.join(self.dir, "mutter.log")
        with open(self.log, "w") as log:
            self._procs.append(subprocess.Popen(
                ["mutter", "--wayland", "--headless", "--virtual-monitor",
                 f"{WIDTH}x{HEIGHT}"], env=env, stdout=log, stderr=subprocess.STDOUT))

        def displays():
            with open(self.log, errors="replace") as f:
                text = f.read()
            x = re.search(r"Using public X11 display (:\d+)", text)
            wl = re.search(r"Using Wayland display name '([^']+)'", text)
            auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
            return (x.group(1), wl.group(1), auth[0]) if x and wl and auth else None
        display, wayland, xauth = wait_until(displays, timeout=30, what="mutter's displays")
        env.update(DISPLAY=display, WAYLAND_DISPLAY=wayland, XAUTHORITY=xauth,
                   XDG_SESSION_TYPE="wayland")
        self.env = env
        wait_until(lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True)
                   .returncode == 0, timeout=20, what="XWayland")

    def start(self, args, **kwargs):
        p = subprocess.Popen(args, env=kwargs.pop("env", self.env), **kwargs)
        self._procs.append(p)
        return p

    def close(self):
        for p in reversed(self._procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            for pipe in (p.stdin, p.stdout):
                if pipe:
                    pipe.close()
        self._procs = []
        shutil.rmtree(self.dir, ignore_errors=True)


@unittest.skipUnless(shutil.which("mutter") and shutil.which("Xwayland") and SCENE and PORTAL
                     and POINTER, "needs mutter, XWayland and the test programs")
class WaylandTest(WaylandSteps, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mutter = Mutter()
        try:
            cls.picture = os.path.join(cls.mutter.dir, "screen.png")
            _run([SCENE, "--write", cls.picture, *SCENE_ARGS],
                 dict(cls.mutter.env, QT_QPA_PLATFORM="offscreen"))
            scene = cls.mutter.start(
                [SCENE, "--fullscreen", *SCENE_ARGS],
                env=dict(cls.mutter.env, QT_QPA_PLATFORM="wayland"), stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL, text=True)
            if scene.stdout.readline().strip() != "shown":
                raise E2EError("the native window did not show (is qt6-wayland there?)")
            cls.pointer = Pointer(cls.mutter)
        except Exception:
            cls.mutter.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.mutter.close()

    def start_ruler(self):
        ruler = WaylandRuler(self.mutter, settings=RULER)
        self.addCleanup(ruler.close)
        ruler.wait_geometry((100, 300, 1600, 27))
        return ruler

    def start_portal(self):
        portal = self.mutter.start([PORTAL, "--answer", "0", "--picture", self.picture])
        self.addCleanup(portal.terminate)
        wait_until(lambda: "org.freedesktop.portal.Desktop" in _run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"], self.mutter.env),
            what="portal")

    def test_live_read_out_stops_where_x_last_saw_the_pointer(self):
        ruler = self.start_ruler()
        self.assertEqual(self.copied(ruler, 400, 310), "300 pix")
        # Over the native window X does not see the pointer: the reading stays, as the
        # read-out's status tip says, and edge finding is not offered.
        self.assertEqual(self.copied(ruler, 700, 600), "300 pix")
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 250, 450), "300 pix")
        self.assertEqual(ruler.find_windows(FROZEN), [])

    def test_frozen_picture_reads_over_the_native_window(self):
        self.start_portal()
        ruler = self.start_ruler()
        self.pointer.move(700, 600)
        frozen = self.freeze(ruler)
        ruler.wait_geometry((0, 0, WIDTH, HEIGHT), wid=frozen)
        # The ruler stays where it was, above the picture: the compositor's pointer over it
        # is over the ruler.
        ruler.wait_geometry((100, 300, 1600, 27))
        self.pointer.move(900, 310)
        wait_until(lambda: self.x_sees_pointer_over_ruler(ruler),
                   what="the ruler above the picture")
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        # Over what the native window showed, the read-out follows the pointer...
        self.assertEqual(self.copied(ruler, 250, 450), "150 pix")
        self.assertEqual(self.copied(ruler, 700, 600), "600 pix")
        # ...and edge finding measures the rectangle on the picture: Ctrl+B, point, Ctrl+E.
        ruler.key("ctrl+e")
        self.assertEqual(self.copied(ruler, 250, 450), "137 pix")
        # Escape without a marker: live again. Over the native window X sees nothing any more.
        ruler.key("Escape")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        reading = self.copied(ruler, 250, 450)
        self.assertEqual(self.copied(ruler, 700, 600), reading)
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_ruler_not_kept_on_top_stays_above_the_picture(self):
        # "Vordergrund" off: the compositor alone would put the picture over the ruler; as a
        # dialog of the picture, the ruler stays above it and usable.
        self.start_portal()
        ruler = self.start_ruler()
        ruler.key("ctrl+v")
        wait_until(lambda: "_NET_WM_STATE_ABOVE" not in _run(
            ["xprop", "-id", ruler.wid, "_NET_WM_STATE"], ruler.env), what="ruler not on top")
        self.freeze(ruler)
        self.pointer.move(900, 310)
        wait_until(lambda: self.x_sees_pointer_over_ruler(ruler),
                   what="the ruler above the picture")
        # A box chosen and none drawn: nothing beside the pointer, so the copy is the read-out's.
        ruler.key("2")
        self.assertEqual(self.copied(ruler, 900, 600), "800 pix")

    def test_without_a_portal_one_message_and_nothing_frozen(self):
        ruler = self.start_ruler()
        ruler.key("ctrl+b")
        box = wait_until(lambda: ruler.find_windows("^Zelv Lineal$"), timeout=20,
                         what="message box")[0]
        time.sleep(0.5)
        self.assertEqual(ruler.find_windows(FROZEN), [])
        self.assertEqual(len(ruler.find_windows("^Zelv Lineal$")), 1)
        ruler.key("Return", wid=box)
        wait_until(lambda: not ruler.find_windows("^Zelv Lineal$"), what="message box to go")
        # The ruler is back where it was.
        ruler.wait_geometry((100, 300, 1600, 27))


if __name__ == "__main__":
    unittest.main()
