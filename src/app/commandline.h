// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct CommandLine
{
    // Set when the program is done: --help, --version or a mistake on the command line.
    std::optional<int> exitCode;
    // --settings FILE, made absolute; empty when the usual rules find the file.
    QString settingsFile;
};

// Reads the options before the application object exists, so --help and --version answer
// without a display. Prints the help, the version or a one-line error (exit code 2) itself; when
// the help or the version cannot be written (standard output closed, `stdoutOpen` false, or a
// full disk) the exit code is 1 and nothing more is said.
CommandLine parseCommandLine(int argc, char **argv, bool stdoutOpen = true);
