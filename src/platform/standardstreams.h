// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which of the standard streams were open when the program started. A closed one is opened on
// /dev/null, so that no file the program opens later (the settings file, a temporary one) takes
// its number and with it what is written to that stream.
struct StandardStreams
{
    bool input = true;
    bool output = true;
    bool error = true;

    // Call first, before anything opens a file.
    static StandardStreams keepOpen();
};
