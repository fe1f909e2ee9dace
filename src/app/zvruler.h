// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QuitSignals;
class TFormLineal;
class ZvApplication;

// The program's start: application object, title, translations, main window, offset dialog,
// message loop. Returns the program's exit status.
int runZvRuler(int argc, char **argv);

// Shows the window and runs the message loop until the window is closed or one of the signals
// asks the program to end. A signal leaves every dialog and message box, closes the window as
// its close command does and writes the settings' errors to stderr, since no one may be there
// to answer a message box. Returns 1 whenever the settings were not saved (a file that cannot be
// written, or one over the size limit, which is never written); otherwise the loop's exit code
// after a close, 0 after a signal.
int runWindow(ZvApplication &app, TFormLineal &form, QuitSignals &quitSignals);
