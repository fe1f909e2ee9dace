// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class QWidget;

namespace zvaccess {
// What a screen reader says of a control: its name and what it does, in the program's German.
struct Text
{
    QWidget *widget;
    const char *name;        // UTF-8
    const char *description; // UTF-8
};

void setTexts(std::initializer_list<Text> texts);
} // namespace zvaccess
