# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the settings file is kept and how it is written, with the real program: a directory the
user may not write, an installed copy against a portable one, a folder whose name is not UTF-8."""

import os
import shutil
import subprocess
import tempfile
import unittest

from harness import Ruler, XServer

# Root writes wherever it likes; without these two capabilities it meets file modes as any user.
DROP_ROOT_POWERS = ("setpriv", "--bounding-set=-dac_override,-dac_read_search")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class SettingsFileTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(ppi=96)
        self.addCleanup(self.x.close)
        self.root = tempfile.mkdtemp(prefix="zvruler-e2e-file-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def start(self, directory, **kwargs):
        os.makedirs(directory, exist_ok=True)
        ruler = Ruler(self.x, directory=directory, **kwargs)
        self.addCleanup(ruler.close)
        return ruler

    def quit_with_inches(self, ruler):
        ruler.key("ctrl+i")
        ruler.key("alt+F4")
        # A message box would keep the program from ending.
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")

    def test_writable_file_in_read_only_directory_is_written_in_place(self):
        if os.geteuid() == 0 and shutil.which("setpriv") is None:
            self.skipTest("setpriv is missing")
        directory = os.path.join(self.root, "portable")
        os.makedirs(directory)
        ini = os.path.join(directory, "zvruler.ini")
        with open(ini, "w") as f:
            f.write("; von Hand\n[Lineal]\nzvXYRul1.Units=unCM\n")
        ruler = self.start(directory, command_prefix=DROP_ROOT_POWERS)
        inode = os.stat(ini).st_ino
        before = sorted(os.listdir(directory))
        os.chmod(directory, 0o555)
        self.addCleanup(os.chmod, directory, 0o755)
        try:
            self.quit_with_inches(ruler)
        finally:
            os.chmod(directory, 0o755)
        text = read_bytes(ini)
        self.assertTrue(text.startswith(b"; von Hand\n[Lineal]\nzvXYRul1.Units=unInches\n"), text)
        self.assertIn(b"\nNormalPos=", text)
        self.assertEqual(os.stat(ini).st_ino, inode, "the file was replaced, not written in place")
        self.assertEqual(sorted(os.listdir(directory)), before)

    def test_installed_copy_keeps_settings_in_config_home_portable_copy_beside_itself(self):
        # The layout an installation into a prefix leaves: prefix/bin/zvruler and the marker.
        prefix = os.path.join(self.root, "prefix")
        os.makedirs(os.path.join(prefix, "share", "zvruler"))
        with open(os.path.join(prefix, "share", "zvruler", "installed"), "w") as f:
            f.write("zvruler\n")
        installed = self.start(os.path.join(prefix, "bin"))
        self.quit_with_inches(installed)
        config_ini = os.path.join(installed.dir, "config", "zvruler", "zvruler.ini")
        self.assertIn(b"zvXYRul1.Units=unInches", read_bytes(config_ini))
        self.assertFalse(os.path.exists(installed.ini), "an installed copy wrote beside itself")

        # The same program copied elsewhere, without the marker, stays portable.
        portable = self.start(os.path.join(self.root, "elsewhere", "bin"))
        self.quit_with_inches(portable)
        self.assertIn(b"zvXYRul1.Units=unInches", read_bytes(portable.ini))
        self.assertFalse(os.path.exists(os.path.join(portable.dir, "config")))

        # A file beside an installed copy wins over the configuration directory.
        os.remove(config_ini)
        with open(installed.ini, "w") as f:
            f.write("[Lineal]\nzvXYRul1.Units=unCM\n")
        again = self.start(os.path.join(prefix, "bin"))
        again.key("ctrl+x")
        again.key("alt+F4")
        self.assertEqual(again.wait_exit(), 0, again.stderr()[-3000:])
        self.assertIn(b"zvXYRul1.Units=unPixel", read_bytes(installed.ini))
        self.assertFalse(os.path.exists(config_ini))

    def test_folder_whose_name_is_not_utf8(self):
        # Latin-1 "für" and a byte that never occurs in UTF-8, kept as bytes by surrogateescape.
        directory = os.path.join(self.root, os.fsdecode(b"f\xfcr \xff"))
        os.makedirs(directory)
        ini = os.path.join(directory, "zvruler.ini")
        with open(ini, "w") as f:
            f.write("[Lineal]\nzvXYRul1.Units=unCM\n")
        ruler = self.start(directory)
        self.quit_with_inches(ruler)
        self.assertIn(b"zvXYRul1.Units=unInches", read_bytes(ini))
        self.assertFalse(os.path.exists(os.path.join(directory, "config")),
                         "the file beside the program was missed")


if __name__ == "__main__":
    unittest.main()
