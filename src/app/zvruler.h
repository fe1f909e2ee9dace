#pragma once

// The program's start: application object, title, translations, main window, offset dialog,
// message loop. Returns the loop's exit code.
int runZvRuler(int argc, char **argv);
