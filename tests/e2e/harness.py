# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real ruler executable under a private Xvfb with xdotool, as a person would.

Each Session starts its own X server on a free display, optionally a window manager, sets the
screen's resolution through Xft.dpi, copies the executable into a temporary directory of its own
(the settings file lives beside the executable) and starts it there.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

EXECUTABLE = os.environ.get("ZVRULER", "")
ARTEFACTS = os.environ.get("ZV_E2E_ARTEFACTS", os.path.join(tempfile.gettempdir(), "zvruler-e2e"))


class E2EError(AssertionError):
    pass


def _run(args, env, check=True, timeout=20):
    r = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
    if check and r.returncode != 0:
        raise E2EError(f"{' '.join(args)} failed ({r.returncode}): {r.stderr.strip()}")
    return r.stdout


def wait_until(predicate, timeout=10.0, interval=0.02, what="condition"):
    """Polls until predicate() is true; `what` may be a callable that describes the failure."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(interval)


class XServer:
    """A private Xvfb. `monitors` > 1 splits the screen into side-by-side monitors; their
    physical sizes in millimetres follow `ppi` unless `monitor_mm` lists one (w, h) each."""

    def __init__(self, width=1920, height=1080, ppi=96, monitors=1, window_manager=False,
                 monitor_mm=None):
        self.width, self.height = width * monitors, height
        self.env = None
        self._procs = []
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x24", "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self._procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            self.close()
            raise E2EError("Xvfb did not report a display")
        self.display = f":{number}"
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {ppi}\n", text=True,
                       env=self.env, check=True, timeout=20)
        if monitors > 1:
            mm_w, mm_h = round(width * 25.4 / ppi), round(height * 25.4 / ppi)
            for i in range(monitors):
                if monitor_mm:
                    mm_w, mm_h = monitor_mm[i]
                _run(["xrandr", "--setmonitor", f"M{i}",
                      f"{width}/{mm_w}x{height}/{mm_h}+{i * width}+0",
                      "screen" if i == 0 else "none"], self.env)
        if window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._procs.append(wm)
            wait_until(lambda: "window id" in _run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env, check=False),
                what="window manager")

    def close(self):
        for p in reversed(self._procs):
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
        self._procs = []


class Ruler:
    """The program, started in a fresh directory with an optional settings file."""

    def __init__(self, xserver, settings=None, directory=None, args=(), cwd="/",
                 command_prefix=()):
        """`command_prefix` runs the program through another one, such as setpriv."""
        if not EXECUTABLE:
            raise E2EError("ZVRULER is not set")
        self.x = xserver
        self.env = xserver.env
        self.dir = directory or tempfile.mkdtemp(prefix="zvruler-e2e-")
        self._own_dir = directory is None
        self.exe = os.path.join(self.dir, "zvruler")
        if not os.path.exists(self.exe):
            shutil.copy2(EXECUTABLE, self.exe)
        self.ini = os.path.join(self.dir, "zvruler.ini")
        if settings is not None:
            with open(self.ini, "w", encoding="utf-8", newline="") as f:
                f.write(settings)
        env = dict(self.env)
        env["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")
        self.stderr_path = os.path.join(self.dir, "stderr.txt")
        self._stderr = open(self.stderr_path, "w")
        self.proc = subprocess.Popen([*command_prefix, self.exe, *args], cwd=cwd, env=env,
                                     stdout=subprocess.DEVNULL, stderr=self._stderr)
        self.wid = self.wait_window("^Zelv-Lineal$")

    # --- windows -----------------------------------------------------------------------------
    def find_windows(self, name_regex):
        out = _run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                    "--name", name_regex], self.env, check=False)
        return [w for w in out.split() if w]

    def menu(self):
        """The program's open menu, or None: a visible window of its own with no title but the
        program's name, and entries enough to be the menu."""
        # xdotool matches the popup by its process, but not together with a name.
        out = _run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)], self.env,
                   check=False)
        for wid in out.split():
            if wid == self.wid or self.geometry(wid)[3] <= 100:
                continue
            if _run(["xdotool", "getwindowname", wid], self.env, check=False).strip() == "zvruler":
                return wid
        return None

    def wait_menu(self, timeout=10.0):
        """Waits until the menu is shown; its window id."""
        return wait_until(self.menu, timeout=timeout, what="the menu")

    def wait_window(self, name_regex, timeout=20.0):
        """Waits until a window of the program with that title is mapped and painted."""
        def found():
            if self.proc.poll() is not None:
                raise E2EError(f"program ended with {self.proc.returncode}: {self.stderr()}")
            wins = self.find_windows(name_regex)
            return wins[0] if wins else None
        wid = wait_until(found, timeout, what=f"window {name_regex}")
        self.wait_painted(self.geometry(wid), required=False)
        return wid

    def wait_painted(self, area, timeout=5.0, required=True):
        """Waits until an area (x, y, width, height) of the screen shows more than the black
        of the empty screen: a window is painted only after it is mapped."""
        x, y, w, h = area

        def painted():
            shot = self.screenshot()
            for py in range(max(y, 0), min(y + h, shot.height), max(1, h // 8)):
                for px in range(max(x, 0), min(x + w, shot.width), max(1, w // 16)):
                    if shot.pixel(px, py) != (0, 0, 0):
                        return True
            return False
        try:
            wait_until(painted, timeout, what=f"paint of {area}")
        except E2EError:
            if required:
                raise

    def geometry(self, wid=None):
        """Client area of a window in root coordinates: (x, y, width, height)."""
        out = _run(["xwininfo", "-id", str(wid or self.wid)], self.env)
        v = {k: int(re.search(rf"{k}:\s+(-?\d+)", out).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return (v["Absolute upper-left X"], v["Absolute upper-left Y"], v["Width"], v["Height"])

    def wait_geometry(self, expected, wid=None, timeout=5.0):
        last = []

        def check():
            last[:] = [self.geometry(wid)]
            return tuple(last[0]) == tuple(expected)
        try:
            wait_until(check, timeout, what="geometry")
        except E2EError:
            raise E2EError(f"geometry {last[0] if last else None}, expected {tuple(expected)}")

    def frame_extents(self, wid=None):
        """The window manager's frame around a window: (left, right, top, bottom)."""
        out = _run(["xprop", "-id", str(wid or self.wid), "_NET_FRAME_EXTENTS"], self.env,
                   check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def outer_geometry(self, wid=None):
        """The window with its frame: (x, y, width, height)."""
        x, y, w, h = self.geometry(wid)
        left, right, top, bottom = self.frame_extents(wid)
        return (x - left, y - top, w + left + right, h + top + bottom)

    # --- screen ------------------------------------------------------------------------------
    def screenshot(self):
        """The whole screen as (width, height, bytes RGB)."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, timeout=30, check=True).stdout
        return Screenshot(self.x.width, self.x.height, data)

    def wait_pixel(self, x, y, rgb, timeout=10.0):
        """Waits until the screen shows the colour at (x, y): the first paint comes after the
        window is mapped."""
        last = []

        def check():
            last[:] = [self.screenshot().pixel(x, y)]
            return last[0] == tuple(rgb)
        wait_until(check, timeout, what=lambda: f"colour {rgb} at ({x}, {y}), is {last[0]}")

    def save_screenshot(self, name, crop=None):
        os.makedirs(ARTEFACTS, exist_ok=True)
        path = os.path.join(ARTEFACTS, name)
        args = ["import", "-window", "root", "-depth", "8"]
        if crop:
            x, y, w, h = crop
            args += ["-crop", f"{w}x{h}+{x}+{y}"]
        subprocess.run(args + [path], env=self.env, check=True, timeout=30)
        return path

    # --- input -------------------------------------------------------------------------------
    def focus(self, wid=None):
        _run(["xdotool", "windowactivate", "--sync", str(wid or self.wid)], self.env, check=False)
        _run(["xdotool", "windowfocus", "--sync", str(wid or self.wid)], self.env)

    def key(self, *keys, wid=None):
        self.focus(wid)
        _run(["xdotool", "key", "--delay", "30", *keys], self.env)

    def press(self, *keys):
        """Keys as a keyboard sends them (XTEST), to whichever window has the focus now: no
        focus is set first."""
        _run(["xdotool", "key", "--delay", "30", *keys], self.env)

    def type(self, text):
        _run(["xdotool", "type", "--delay", "20", text], self.env)

    def mouse(self, *args):
        _run(["xdotool", *args], self.env)

    def click(self, x, y, button=1):
        _run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)], self.env)

    def copied_reading(self, clipboard_reader, env=None, what="reading"):
        """Copies the read-out's reading until two copies in a row agree, that is once the
        read-out has settled on the pointer, and returns it. clipboard_reader prints the
        clipboard when given --clipboard."""
        last = [None]

        def settled():
            self.key("ctrl+shift+c")
            now = _run([clipboard_reader, "--clipboard"], env or self.env)
            same = now == last[0]
            last[0] = now
            return same and now
        return wait_until(settled, timeout=10, interval=0.1, what=what)

    def holds(self, window):
        """Whether the X window named (as xdotool names the window under the pointer) is the
        ruler or a window manager's frame around it."""
        return window == self.wid or f"{int(self.wid):#x} " in _run(
            ["xwininfo", "-tree", "-id", window], self.env, check=False)

    # --- ending ------------------------------------------------------------------------------
    def stderr(self):
        self._stderr.flush()
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def wait_exit(self, timeout=20.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("program did not end")

    def sanitizer_report(self):
        text = self.stderr()
        m = re.search(r"(ERROR: (Address|Leak)Sanitizer.*|runtime error:.*)", text, re.S)
        return m.group(0)[:4000] if m else ""

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._stderr.close()
        if self._own_dir:
            shutil.rmtree(self.dir, ignore_errors=True)


def show_scene(test, x, program, args):
    """Starts the test scene's window (program, args) on x and waits until it is shown; the
    test's clean-up ends it."""
    scene = subprocess.Popen([program, *args], env=x.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    test.addCleanup(scene.wait)
    test.addCleanup(scene.terminate)
    wait_until(lambda: _run(["xdotool", "search", "--onlyvisible", "--name", "^Szene$"],
                            x.env, check=False).strip(), what="scene window")
    return scene


class Screenshot:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


PALE_YELLOW = (255, 255, 128)


def is_dark(rgb):
    return sum(rgb) < 200
