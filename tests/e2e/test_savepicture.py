# SPDX-License-Identifier: GPL-3.0-or-later
""""Messbild speichern..." as a user meets it on a desktop scaled to 200 % (192 ppi) with two
monitors, under openbox, the ruler on the right-hand one: the dialog opens there at twice its
96-ppi size; a name typed without ".png" is asked about with it; a FIFO is refused by a message
box that opens there too, as does the message of a save that fails; a save says when it is
done. Keys come from XTEST, as a keyboard sends them."""

import os
import shutil
import tempfile
import unittest

from harness import Ruler, XServer, wait_until

WIDTH, HEIGHT = 1920, 1080
RULER = "[Lineal]\nNormalPos=2300,300,3144,354\n"
FROZEN = "^Bildschirm eingefroren$"
DIALOG = "^Messbild speichern$"
OLD = b"old picture, whole\n"


class SavePictureTest(unittest.TestCase):
    def setUp(self):
        self.x = XServer(width=WIDTH, height=HEIGHT, ppi=192, monitors=2, window_manager=True)
        self.addCleanup(self.x.close)
        self.dir = tempfile.mkdtemp(prefix="zvruler-e2e-save-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.ruler = Ruler(self.x, settings=RULER)
        self.addCleanup(self.ruler.close)

    def on_right_monitor(self, wid):
        x, y, w, h = self.ruler.outer_geometry(wid)
        self.assertGreaterEqual(x, WIDTH, (x, y, w, h))
        self.assertLessEqual(x + w, 2 * WIDTH, (x, y, w, h))
        self.assertLessEqual(y + h, HEIGHT, (x, y, w, h))
        return x, y, w, h

    def open_dialog(self):
        self.ruler.key("ctrl+shift+s")
        return self.ruler.wait_window(DIALOG)

    def answer(self, dialog, typed):
        """Types a name into the dialog's name field and confirms it, as a user does."""
        self.ruler.key("ctrl+a", wid=dialog)
        self.ruler.type(typed)
        self.ruler.key("Return", wid=dialog)

    def new_box(self, title, known):
        return wait_until(lambda: [w for w in self.ruler.find_windows(title) if w not in known],
                          what=f"a message box {title}")[0]

    def test_on_the_rulers_monitor_at_its_resolution(self):
        ruler = self.ruler
        ruler.key("ctrl+b")
        wait_until(lambda: ruler.find_windows(FROZEN), what="frozen picture")

        dialog = self.open_dialog()
        _, _, width, height = self.on_right_monitor(dialog)
        # Qt's dialog is 624 x 412 at 96 ppi.
        self.assertGreaterEqual((width, height), (2 * 624, 2 * 412))

        # A FIFO at the name with its suffix: refused at once, nothing blocks.
        fifo = os.path.join(self.dir, "pipe.png")
        os.mkfifo(fifo)
        self.answer(dialog, os.path.join(self.dir, "pipe"))
        box = self.new_box(DIALOG, [dialog])
        _, _, box_width, _ = self.on_right_monitor(box)
        # Its text wraps at twice the 427 pixels it wraps at at 96 ppi.
        self.assertGreater(box_width, 2 * 427)
        ruler.key("Return", wid=box)
        wait_until(lambda: box not in ruler.find_windows(DIALOG), what="the box to close")

        # victim.png is there and "victim" is typed: the question names victim.png; the answer
        # that Return gives is No, and the dialog stays for another name.
        victim = os.path.join(self.dir, "victim.png")
        with open(victim, "wb") as f:
            f.write(OLD)
        self.answer(dialog, os.path.join(self.dir, "victim"))
        question = self.new_box(DIALOG, [dialog])
        self.on_right_monitor(question)
        ruler.key("Return", wid=question)
        wait_until(lambda: question not in ruler.find_windows(DIALOG), what="the question")
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), OLD)

        # A folder that is not there: the save fails, and its message opens on the same monitor.
        self.answer(dialog, os.path.join(self.dir, "weg", "bild"))
        error = ruler.wait_window("^Zelv Lineal$")
        self.on_right_monitor(error)
        ruler.key("Return", wid=error)
        wait_until(lambda: not ruler.find_windows("^Zelv Lineal$"), what="the message to close")

        # A new name: saved, and the note beside the ruler says so.
        dialog = self.open_dialog()
        saved = os.path.join(self.dir, "neu.png")
        self.answer(dialog, os.path.join(self.dir, "neu"))
        note = ruler.wait_window("^Messbild gespeichert: neu.png$")
        self.on_right_monitor(note)
        with open(saved, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["neu.png", "pipe.png", "victim.png"])

        ruler.key("ctrl+b")
        wait_until(lambda: not ruler.find_windows(FROZEN), what="the picture to go")
        ruler.key("alt+F4")
        self.assertEqual(ruler.wait_exit(), 0, ruler.stderr()[-3000:])
        self.assertEqual(ruler.sanitizer_report(), "")


if __name__ == "__main__":
    unittest.main()
