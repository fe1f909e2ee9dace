// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zvruler.h"

// Hands the command line to runZvRuler and returns its result as the exit code.
int main(int argc, char **argv)
{
    return runZvRuler(argc, argv);
}
