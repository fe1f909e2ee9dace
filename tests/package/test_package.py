# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Debian package from a release tree of its own and checks what a user would install.

The test build carries AddressSanitizer, and a package made from it would depend on libasan, so
the package comes from a separate release configuration (kept between runs, so only the first
run compiles everything); cpack writes into a temporary directory.
"""

import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

SOURCE = os.environ.get("ZV_SOURCE_DIR", "")
BUILD = os.environ.get("ZV_PACKAGE_BUILD", "")
VERSION = os.environ.get("ZV_PROJECT_VERSION", "")
APP_ID = os.environ.get("ZV_APP_ID", "")

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
EXPECTED_FILES = {
    "usr/bin/zvruler",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/man/man1/zvruler.1.gz",
    "usr/share/man/de/man1/zvruler.1.gz",
    "usr/share/doc/zvruler/copyright",
    "usr/share/doc/zvruler/changelog.gz",
    "usr/share/zvruler/installed",
    "usr/share/lintian/overrides/zvruler",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    *(f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES),
}


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, text=True, timeout=kw.pop("timeout", 600), **kw)
    if r.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed ({r.returncode}):\n{r.stdout}\n{r.stderr}")
    return r.stdout


def png_header(path):
    """Width, height and whether the pixels carry alpha (RGBA, grey+alpha or a tRNS chunk)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    width, height, _depth, colour_type = struct.unpack(">IIBB", data[16:26])
    alpha = colour_type in (4, 6) or b"tRNS" in data[: data.find(b"IDAT")]
    return width, height, alpha


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (SOURCE and BUILD and VERSION and APP_ID):
            raise unittest.SkipTest("run by CTest, which sets ZV_SOURCE_DIR and friends")
        run(["cmake", "-S", SOURCE, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
             "-DZV_SANITIZE=OFF", "-DZV_BUILD_TESTS=OFF", "-DZV_BUILD_BENCH=OFF"])
        run(["cmake", "--build", BUILD], timeout=1200)
        cls.tmp = tempfile.mkdtemp(prefix="zvruler-package-")
        run(["cpack", "-G", "DEB", "-B", cls.tmp, "--config",
             os.path.join(BUILD, "CPackConfig.cmake")])
        debs = glob.glob(os.path.join(cls.tmp, "*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"expected one package, found {debs}")
        cls.deb = debs[0]
        cls.root = os.path.join(cls.tmp, "root")
        run(["dpkg-deb", "-x", cls.deb, cls.root])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).strip()

    def test_file_name_and_control_fields(self):
        arch = run(["dpkg", "--print-architecture"]).strip()
        self.assertEqual(os.path.basename(self.deb), f"zvruler_{VERSION}_{arch}.deb")
        self.assertEqual(self.field("Package"), "zvruler")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), arch)
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        description = self.field("Description").splitlines()
        self.assertRegex(description[0], "ruler")
        self.assertGreater(len(description), 1, "no long description")
        self.assertGreater(int(self.field("Installed-Size")), 0)

    def test_dependencies_come_from_the_libraries(self):
        depends = [d.strip() for d in self.field("Depends").split(",")]
        names = {re.match(r"[a-z0-9.+-]+", d).group(0) for d in depends}
        for lib in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "libstdc++6"):
            self.assertIn(lib, names, f"Depends: {depends}")
        # Computed ones carry the minimum version the binary needs.
        self.assertTrue(all(re.search(r"\(>= [^)]+\)$", d) for d in depends
                            if d.startswith(("libc6", "libqt6core6"))), depends)
        for sanitizer in ("libasan", "libubsan"):
            self.assertFalse(any(n.startswith(sanitizer) for n in names), depends)

    def test_file_list(self):
        listing = run(["dpkg-deb", "-c", self.deb]).splitlines()
        files = {}
        for line in listing:
            mode, _owner, _size, _date, _time, path = line.split(None, 5)
            self.assertRegex(_owner, r"^root/root$", line)
            if mode.startswith("-"):
                files[path.removeprefix("./")] = mode
        self.assertEqual(set(files), EXPECTED_FILES)
        self.assertEqual(files["usr/bin/zvruler"], "-rwxr-xr-x")
        for path in EXPECTED_FILES - {"usr/bin/zvruler"}:
            self.assertEqual(files[path], "-rw-r--r--", path)

    def test_binary_is_stripped_release_build(self):
        exe = os.path.join(self.root, "usr/bin/zvruler")
        description = run(["file", "-b", exe])
        self.assertIn("ELF", description)
        self.assertIn(", stripped", description)
        needed = run(["readelf", "-d", exe])
        self.assertNotIn("libasan", needed)

    def test_desktop_entry_matches_what_is_installed(self):
        share = os.path.join(self.root, "usr/share")
        desktop = os.path.join(share, "applications", f"{APP_ID}.desktop")
        run(["desktop-file-validate", desktop])
        entry = desktop_entry(desktop)
        self.assertTrue(os.path.exists(os.path.join(self.root, "usr/bin", entry["Exec"])))
        # One main category, so menus list the launcher once.
        self.assertEqual(entry["Categories"], "Utility;")
        for key in ("Name[de]", "Comment[de]", "Comment", "Name"):
            self.assertTrue(entry.get(key), key)

    def test_icons_at_every_size(self):
        share = os.path.join(self.root, "usr/share")
        entry = desktop_entry(os.path.join(share, "applications", f"{APP_ID}.desktop"))
        # Named by the application's id, as the icon theme and software centres look them up.
        self.assertEqual(entry["Icon"], APP_ID)
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = os.path.join(share, f"icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
                width, height, alpha = png_header(icon)
                self.assertEqual((width, height), (size, size), icon)
                self.assertTrue(alpha, f"{icon} has no alpha channel")
        svg = ElementTree.parse(os.path.join(share, f"icons/hicolor/scalable/apps/{APP_ID}.svg"))
        root = svg.getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        _x, _y, width, height = (float(v) for v in root.get("viewBox").split())
        self.assertEqual(width, height, "the scalable icon is not square")

    def test_small_icons_are_crisp(self):
        # Whole-pixel drawings: every pixel either fully transparent or fully opaque, and the
        # ruler's yellow and the ticks' black both present.
        if not shutil.which("convert"):
            self.skipTest("ImageMagick's convert is missing")
        for size in (16, 22, 24, 32, 48):
            with self.subTest(size=size):
                icon = os.path.join(self.root, f"usr/share/icons/hicolor/{size}x{size}/apps/"
                                    f"{APP_ID}.png")
                colours = set(run(["convert", icon, "-depth", "8", "txt:-"]).split("\n")[1:])
                colours = {re.search(r"#[0-9A-F]{8}", line).group(0) for line in colours if line}
                self.assertLessEqual(colours, {"#00000000", "#FFFF80FF", "#000000FF"}, colours)
                self.assertIn("#FFFF80FF", colours)
                self.assertIn("#000000FF", colours)

    def test_metainfo_validates_with_the_installed_tree(self):
        metainfo = os.path.join(self.root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        # The tree check also finds the desktop entry the metainfo names.
        out = run(["appstreamcli", "validate-tree", "--no-net", self.root])
        self.assertNotRegex(out, r"(?m)^\s*[EW]: ")
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>", text)
        newest = re.search(r"<release version=\"([^\"]+)\"", text).group(1)
        self.assertEqual(newest, VERSION, "the newest release in the metainfo is not the project's")
        self.assertIn('xml:lang="de"', text)

    def test_manual_pages(self):
        # English is what man shows by default, German what it shows for a German locale.
        man = os.path.join(self.root, "usr/share/man")
        cases = {
            "en": ([], "SYNOPSIS", ("Ctrl+Z", "Ctrl+T", "Alt+F4", "Double click")),
            "de": (["-L", "de"], "ÜBERSICHT", ("Strg+Z", "Strg+T", "Alt+F4", "Doppelklick")),
        }
        for lang, (args, heading, needed) in cases.items():
            with self.subTest(lang=lang):
                env = dict(os.environ, MANPATH=man, LANG="C.UTF-8", MANWIDTH="80",
                           MANROFFSEQ="", MAN_KEEP_FORMATTING="")
                env.pop("LC_ALL", None)
                env.pop("LANGUAGE", None)
                where = run(["man", "-w", *args, "zvruler"], env=env).strip()
                sub = "man1" if lang == "en" else f"{lang}/man1"
                self.assertEqual(where, os.path.join(man, sub, "zvruler.1.gz"))
                r = subprocess.run(["man", "--warnings", "-E", "UTF-8", *args, "zvruler"],
                                   capture_output=True, text=True, env=env, timeout=60)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stderr, "", "groff warnings")
                self.assertIn(heading, r.stdout)
                self.assertIn(f"zvruler {VERSION}", r.stdout.splitlines()[-1])
                for text in (*needed, "--settings", "--version", "zvruler.ini",
                             "XDG_CONFIG_HOME", "share/zvruler/installed",
                             "https://www.gnu.org/licenses/gpl-3.0.html"):
                    self.assertIn(text, r.stdout)

    def test_copyright_and_changelog(self):
        doc = os.path.join(self.root, "usr/share/doc/zvruler")
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        # Machine-readable: the format's header, and every licence named has its text.
        self.assertTrue(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        named = set(re.findall(r"(?m)^License: (\S+)$", copyright_text))
        self.assertIn("GPL-3+", named)
        for licence in named:
            self.assertRegex(copyright_text, rf"(?m)^License: {re.escape(licence)}\n .+")
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8") as f:
            first = f.readline()
        self.assertRegex(first, rf"^zvruler \({re.escape(VERSION)}\) \S+; urgency=\w+$")

    def test_marker_of_an_installed_copy(self):
        # Beside bin/ as share/zvruler/installed: the program keeps its settings per user.
        with open(os.path.join(self.root, "usr/share/zvruler/installed"), encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(text.count("\n"), 1, "one line")
        self.assertIn("XDG_CONFIG_HOME/zvruler/", text)

    def test_lintian_is_clean(self):
        # Errors and warnings fail; so do infos, which are mended or overridden with a reason.
        r = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning",
                            self.deb], capture_output=True, text=True, timeout=600)
        tags = [line for line in r.stdout.splitlines() if re.match(r"^[EWI]: ", line)]
        self.assertEqual(tags, [], r.stdout + r.stderr)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_binary_is_hardened(self):
        exe = os.path.join(self.root, "usr/bin/zvruler")
        header = run(["readelf", "-hW", exe])
        self.assertRegex(header, r"Type:\s+DYN", "not a position-independent executable")
        dynamic = run(["readelf", "-dW", exe])
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags: .*\bPIE\b")
        self.assertRegex(dynamic, r"\(FLAGS\)\s+.*\bBIND_NOW\b")
        segments = run(["readelf", "-lW", exe])
        self.assertIn("GNU_RELRO", segments)
        symbols = run(["readelf", "--dyn-syms", "-W", exe])
        self.assertIn("__stack_chk_fail", symbols, "no stack protector")
        self.assertRegex(symbols, r"\b__\w+_chk@", "no fortified functions")
        # Every library it needs is the system's: no RUNPATH, which could name the current folder.
        self.assertNotRegex(dynamic, r"\((RUNPATH|RPATH)\)")

    def test_installed_program_starts(self):
        # The harness copies the executable to a directory of its own and starts it under Xvfb.
        harness.EXECUTABLE = os.path.join(self.root, "usr/bin/zvruler")
        x = harness.XServer(ppi=96)
        self.addCleanup(x.close)
        ruler = harness.Ruler(x)
        self.addCleanup(ruler.close)
        left, top, width, height = ruler.geometry()
        self.assertEqual((width, height), (422, 27))
        shot = ruler.screenshot()
        self.assertEqual(shot.pixel(left + 3, top + height - 1), harness.PALE_YELLOW)
        self.assertTrue(harness.is_dark(shot.pixel(left + 5, top + height - 1)))
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
