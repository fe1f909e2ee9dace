# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line: answers that need no display, and a settings file named on it."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Ruler, XServer


def project_version():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(zvruler VERSION (\S+)", f.read()).group(1)


def without_display():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        if not harness.EXECUTABLE:
            self.skipTest("ZVRULER is not set")
        self.dir = tempfile.mkdtemp(prefix="zvruler-e2e-cli-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_answers_without_a_display(self):
        # Without a display a window would end the program with Qt's own error, so exit code
        # and output show that none was opened.
        version = project_version()
        cases = [
            # name, arguments, exit code, stdout pattern, stderr pattern
            ("help", ["--help"], 0,
             r"(?s)(?=.*\s-v, --version\s)(?=.*\s--settings <Datei>\s)", r"^$"),
            ("help, short", ["-h"], 0, r"(?s)\s--settings <Datei>", r"^$"),
            ("version", ["--version"], 0, rf"^zvruler {re.escape(version)}\n$", r"^$"),
            ("unknown option", ["--lineal"], 2, r"^$", r"^zvruler: [^\n]*'lineal'[^\n]*\n$"),
            ("unknown short option", ["-q"], 2, r"^$", r"^zvruler: [^\n]*'q'[^\n]*\n$"),
            ("settings without a file", ["--settings"], 2, r"^$",
             r"^zvruler: [^\n]*--settings[^\n]*\n$"),
            # An empty name would make the working directory the settings file.
            ("settings with an empty name", ["--settings", ""], 2, r"^$",
             r"^zvruler: [^\n]*--settings[^\n]*leer[^\n]*\n$"),
            ("settings with an empty name after '='", ["--settings="], 2, r"^$",
             r"^zvruler: [^\n]*--settings[^\n]*leer[^\n]*\n$"),
            ("an argument", ["lineal.ini"], 2, r"^$", r"^zvruler: [^\n]*'lineal.ini'[^\n]*\n$"),
        ]
        for name, args, code, out, err in cases:
            with self.subTest(name):
                r = subprocess.run([harness.EXECUTABLE, *args], cwd=self.dir, env=without_display(),
                                   capture_output=True, text=True, timeout=30)
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertRegex(r.stdout, out)
                self.assertRegex(r.stderr, err)
        self.assertEqual(os.listdir(self.dir), [], "wrote a file")

    def test_answers_that_cannot_be_written_end_with_status_1(self):
        for option in ("--help", "--version"):
            for name, shell in (("a full disk", 'exec "$0" "$@" >/dev/full'),
                                ("standard output closed", 'exec "$0" "$@" >&-')):
                with self.subTest(option=option, output=name):
                    r = subprocess.run(["sh", "-c", shell, harness.EXECUTABLE, option],
                                       cwd=self.dir, env=without_display(), capture_output=True,
                                       text=True, timeout=30)
                    self.assertEqual(r.returncode, 1, r.stderr)
                    self.assertEqual(r.stderr, "")
        self.assertEqual(os.listdir(self.dir), [], "wrote a file")

    def test_no_library_is_loaded_from_the_current_folder(self):
        # The loader reads an empty RUNPATH entry, or a relative one, from the folder the program
        # is started in. A folder of its own is needed only for a Qt outside the system's.
        dynamic = subprocess.run(["readelf", "-dW", harness.EXECUTABLE], capture_output=True,
                                 text=True, check=True, timeout=30).stdout
        for path in re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", dynamic):
            for entry in path.split(":"):
                self.assertTrue(entry.startswith("/"), f"RUNPATH entry {entry!r} in {path!r}")
        # Broken copies of libraries it needs, where the user stands: the system's are loaded.
        for name in ("libxcb-randr.so.0", "libQt6Core.so.6", "libpng16.so.16"):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(b"not a library\n")
        r = subprocess.run([harness.EXECUTABLE, "--version"], cwd=self.dir, env=without_display(),
                           capture_output=True, text=True, timeout=30)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^zvruler ")

    def test_settings_file_named_on_the_command_line(self):
        x = XServer(ppi=96)
        self.addCleanup(x.close)
        chosen = os.path.join(self.dir, "chosen", "lineal.ini")
        os.mkdir(os.path.dirname(chosen))

        # A fresh path: the program runs with defaults and creates the file there at exit.
        ruler = Ruler(x, args=["--settings", chosen])
        self.addCleanup(ruler.close)
        self.assertEqual(ruler.geometry()[2:], (422, 27))
        ruler.key("ctrl+a")
        harness.wait_until(lambda: ruler.geometry()[2:] == (27, 422), what="vertical ruler")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")
        with open(chosen, encoding="utf-8") as f:
            self.assertIn("Vertikal.Checked=True", f.read())
        # Neither of the usual places was touched.
        self.assertFalse(os.path.exists(ruler.ini))
        self.assertFalse(os.path.exists(os.path.join(ruler.dir, "config")))

        # Named again, a relative path is taken from the working directory and read at start.
        again = Ruler(x, args=["--settings", "lineal.ini"], cwd=os.path.dirname(chosen))
        self.addCleanup(again.close)
        harness.wait_until(lambda: again.geometry()[2:] == (27, 422), what="vertical ruler")


if __name__ == "__main__":
    unittest.main()
