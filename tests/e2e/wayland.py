# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Wayland end-to-end tests share: the ruler on XWayland, the compositor's own pointer
and keyboard, the steps of a frozen picture, and the real GNOME stack (gnome-shell in headless
mode with XWayland, xdg-desktop-portal and its GNOME backend) in a namespace of its own."""

import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from harness import E2EError, Ruler, _run, wait_until

SCENE = os.environ.get("ZV_SCENE", "")
POINTER = os.environ.get("ZV_POINTER", "")
FROZEN = "^Bildschirm eingefroren$"


class WaylandRuler(Ruler):
    # XWayland cannot read the screen (the root window's pixels are not there to read): a
    # window counts as shown once it is mapped.
    def wait_painted(self, area, timeout=5.0, required=True):
        pass


class Pointer:
    """The compositor's own pointer and keyboard, through its remote-desktop interface."""

    def __init__(self, compositor):
        self.proc = compositor.start([POINTER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)
        line = self.proc.stdout.readline().strip()
        if line != "ready":
            raise E2EError(f"remote desktop: {line}")

    def command(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().strip()
        if answer != "ok":
            raise E2EError(f"remote desktop: {text}: {answer}")

    def move(self, x, y):
        self.command(f"move {x} {y}")

    def key(self, *keysyms):
        """Keys as X keysyms in hex (ff09 Tab, ff0d Return, ff1b Escape), pressed together."""
        self.command("key " + " ".join(keysyms))

    def drag(self, start, end):
        """The left button pressed at one point of the desktop and let go at another."""
        self.move(*start)
        self.command("down")
        self.move(*end)
        self.command("up")


class WaylandSteps:
    """Steps of a test class that has a compositor's `pointer`."""

    def copied(self, ruler, x, y):
        """Moves the compositor's pointer, waits for the read-out to settle, copies it."""
        self.pointer.move(x, y)
        return ruler.copied_reading(SCENE, dict(ruler.env, QT_QPA_PLATFORM="xcb"),
                                    what=f"reading at ({x}, {y})")

    def x_sees_pointer_over_ruler(self, ruler):
        """Whether X has the pointer over the ruler (in a frame of the compositor's or not)."""
        out = _run(["xdotool", "getmouselocation"], ruler.env)
        top = re.search(r"window:(\d+)", out).group(1)
        return ruler.holds(top)

    def freeze(self, ruler, timeout=10.0):
        ruler.key("ctrl+b")
        return self.frozen(ruler, timeout)

    def frozen(self, ruler, timeout=10.0):
        frozen = wait_until(lambda: ruler.find_windows(FROZEN), timeout=timeout,
                            what="frozen picture")[0]
        # Shown again after stay-on-top changed, Qt gives the ruler a new X window.
        ruler.wid = wait_until(lambda: ruler.find_windows("^Zelv-Lineal$"), what="ruler")[0]
        return frozen


_CLONE_NEWNS = 0x00020000
_CLONE_NEWNET = 0x40000000
_MS_BIND = 0x1000
_MS_REC = 0x4000
_MS_PRIVATE = 1 << 18
_PR_SET_CHILD_SUBREAPER = 36
_in_namespace = False


def enter_private_namespace():
    """Puts this process, and whatever it starts from now on, into a mount and a network
    namespace of their own. gnome-shell takes the first free X display (among the other tests'
    servers too), needs a system bus at the system bus's own path, and must not see the host's
    logind seats: here /tmp, /run/dbus and /run/systemd are empty file systems of this process.
    Services the session bus starts outlive it; they become children of this process, so that
    GnomeShell.close() ends them."""
    global _in_namespace
    if _in_namespace:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    libc.mount.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulong,
                           ctypes.c_void_p]

    def check(ok, what):
        if not ok:
            err = ctypes.get_errno()
            raise OSError(err, f"{what}: {os.strerror(err)}")
    check(libc.unshare(_CLONE_NEWNS | _CLONE_NEWNET) == 0, "unshare")
    _in_namespace = True
    # Before anything is mounted: nothing mounted here may reach the host's file systems.
    check(libc.mount(b"none", b"/", None, _MS_REC | _MS_PRIVATE, None) == 0, "private mounts")
    # A checkout or build under /tmp (a CI's clean clone, say) stays where it is: its folders
    # are held open now and put back into the empty /tmp.
    kept = {}
    for path in _paths_in_use():
        parts = os.path.realpath(path).split(os.sep)
        if len(parts) > 2 and parts[1] == "tmp" and parts[2] and parts[2] not in kept:
            if os.path.isdir(os.path.join("/tmp", parts[2])):
                kept[parts[2]] = os.open(os.path.join("/tmp", parts[2]), os.O_PATH)
    for folder, mode in (("/tmp", b"mode=1777"), ("/run/dbus", b"mode=755"),
                         ("/run/systemd", b"mode=755")):
        if os.path.isdir(folder):
            check(libc.mount(b"tmpfs", folder.encode(), b"tmpfs", 0, mode) == 0, folder)
    for name, fd in kept.items():
        os.mkdir(os.path.join("/tmp", name))
        check(libc.mount(f"/proc/self/fd/{fd}".encode(), os.path.join("/tmp", name).encode(),
                         None, _MS_BIND | _MS_REC, None) == 0, f"/tmp/{name}")
        os.close(fd)
    os.mkdir("/tmp/.X11-unix")
    os.chmod("/tmp/.X11-unix", 0o1777)
    libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _paths_in_use():
    """The test's own folder, the working directory and every path the environment names."""
    yield os.path.dirname(os.path.abspath(__file__))
    yield os.getcwd()
    for value in os.environ.values():
        for part in value.replace(";", ":").split(":"):
            if part.startswith("/"):
                yield part


def can_enter_private_namespace():
    return os.geteuid() == 0 and shutil.which("unshare") is not None


BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>{type}</type><listen>{listen}</listen>{services}
<policy context="default"><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/><allow user="*"/></policy></busconfig>
"""
# What the session bus may start: the portal, its GNOME backend, the store of the user's
# answers, and the settings service. Nothing else: the accessibility bus, started for the shell
# on a usual session, now and then failed to come up here and held the shell's start for good.
SESSION_SERVICES = ("org.freedesktop.portal.Desktop", "org.freedesktop.impl.portal.desktop.gnome",
                    "org.freedesktop.impl.portal.PermissionStore", "ca.desrt.dconf")

PERMISSION_STORE = ["gdbus", "call", "--session", "--dest",
                    "org.freedesktop.impl.portal.PermissionStore", "--object-path",
                    "/org/freedesktop/impl/portal/PermissionStore", "--method"]


class GnomeShell:
    """gnome-shell in headless mode with XWayland and two virtual monitors, on a private session
    and system bus; the session bus starts xdg-desktop-portal and its GNOME backend when the
    ruler first asks for a picture. Stands for XServer in the harness: env, width, height."""

    MONITORS = ((0, 0, 1920, 1080), (1920, 0, 1280, 1024))

    def __init__(self):
        enter_private_namespace()
        self._procs = []
        self.width = max(x + w for x, _, w, _ in self.MONITORS)
        self.height = max(y + h for _, y, _, h in self.MONITORS)
        self.dir = tempfile.mkdtemp(prefix="zvruler-gnome-")
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        self.home = os.path.join(self.dir, "home")
        # The portal saves its pictures in the user's pictures folder.
        self.pictures_folder = os.path.join(self.home, "Pictures")
        os.makedirs(self.pictures_folder)
        os.makedirs(os.path.join(self.home, ".config"))
        with open(os.path.join(self.home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/Pictures"\n')
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                            "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland")
        self._bus("system", "unix:path=/run/dbus/system_bus_socket", "", env)
        services = os.path.join(self.dir, "services")
        os.mkdir(services)
        for name in SESSION_SERVICES:
            os.symlink(f"/usr/share/dbus-1/services/{name}.service",
                       os.path.join(services, f"{name}.service"))
        env["DBUS_SESSION_BUS_ADDRESS"] = self._bus(
            "session", f"unix:dir={self.dir}", f"<servicedir>{services}</servicedir>", env)
        # No overview from a pointer in the top-left corner, where the pointer is sent home;
        # no animations to wait for.
        for key in ("enable-hot-corners", "enable-animations"):
            _run(["gsettings", "set", "org.gnome.desktop.interface", key, "false"], env)
        self.log = os.path.join(self.dir, "gnome-shell.log")
        monitors = []
        for _, _, w, h in self.MONITORS:
            monitors += ["--virtual-monitor", f"{w}x{h}"]
        with open(self.log, "w") as log:
            self.shell = self.start(["gnome-shell", "--wayland", "--headless",
                                     "--wayland-display=zvruler-wayland", *monitors],
                                    env=env, stdout=log, stderr=subprocess.STDOUT)

        def started():
            if self.shell.poll() is not None:
                raise E2EError(f"gnome-shell ended: {self.log_tail()}")
            with open(self.log, errors="replace") as f:
                text = f.read()
            x = re.search(r"Using public X11 display (:\d+)", text)
            auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
            return (x.group(1), auth[0]) if x and auth and "GNOME Shell started" in text \
                else None
        display, xauth = wait_until(started, timeout=60, interval=0.05,
                                    what=lambda: f"GNOME Shell: {self.log_tail()}")
        env.update(DISPLAY=display, XAUTHORITY=xauth, WAYLAND_DISPLAY="zvruler-wayland")
        # What the services the bus starts from now on need to find the compositor; with
        # XDG_CURRENT_DESKTOP the portal chooses its GNOME backend.
        _run(["dbus-update-activation-environment", "WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY",
              "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"], env)
        self.env = env
        wait_until(lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True)
                   .returncode == 0, timeout=20, what="XWayland")

    def _bus(self, kind, listen, services, env):
        config = os.path.join(self.dir, f"{kind}-bus.conf")
        with open(config, "w") as f:
            f.write(BUS.format(type=kind, listen=listen, services=services))
        bus = self.start(["dbus-daemon", f"--config-file={config}", "--nofork",
                          "--print-address=1"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise E2EError(f"the {kind} bus gave no address")
        return address

    def start(self, args, **kwargs):
        p = subprocess.Popen(args, env=kwargs.pop("env", getattr(self, "env", None)), **kwargs)
        self._procs.append(p)
        return p

    def log_tail(self):
        with open(self.log, errors="replace") as f:
            return f.read()[-3000:]

    # --- the desktop's answer for screenshots, kept for every program that is not sandboxed ---
    def allow_screenshots(self):
        _run([*PERMISSION_STORE, "org.freedesktop.impl.portal.PermissionStore.SetPermission",
              "screenshot", "true", "screenshot", "", "['yes']"], self.env)

    def forget_screenshot_answer(self):
        """As on first use: the desktop asks."""
        _run([*PERMISSION_STORE, "org.freedesktop.impl.portal.PermissionStore.Delete",
              "screenshot", "screenshot"], self.env, check=False)

    def screenshot_answer(self):
        return _run([*PERMISSION_STORE, "org.freedesktop.impl.portal.PermissionStore.Lookup",
                     "screenshot", "screenshot"], self.env, check=False).strip()

    def pictures(self):
        return sorted(os.listdir(self.pictures_folder))

    # --- ending ------------------------------------------------------------------------------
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
        self._end_orphans()
        shutil.rmtree(self.dir, ignore_errors=True)

    @staticmethod
    def _children():
        me = str(os.getpid())
        kids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    # pid (comm) state ppid ...: comm may hold spaces and parentheses.
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if fields[1] == me:
                kids.append(int(entry))
        return kids

    def _end_orphans(self):
        """Ends what the buses started and left to this process, and reaps it."""
        deadline = time.monotonic() + 5
        while True:
            while True:
                try:
                    pid, _ = os.waitpid(-1, os.WNOHANG)
                except ChildProcessError:
                    return
                if pid == 0:
                    break
            kids = self._children()
            if not kids:
                return
            sig = signal.SIGTERM if time.monotonic() < deadline else signal.SIGKILL
            for pid in kids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            time.sleep(0.1)
