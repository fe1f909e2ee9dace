// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's start: application object, title, translations, main window, offset dialog,
// message loop. Returns the loop's exit code.
int runZvRuler(int argc, char **argv);
