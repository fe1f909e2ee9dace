// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QRect>

// A short note beside the ruler while the desktop may be asking the user whether the program
// may take a picture of the screen. It takes no input and no focus: the desktop's question keeps
// both.
class WaitNote : public QLabel
{
    Q_OBJECT

public:
    static const QString Text;

    WaitNote();
    // Shows the note beside the ruler's place (device pixels), on its monitor.
    void showBeside(const QRect &ruler, const QRect &monitor);

    // Below the ruler where the monitor has room, otherwise above it; within the monitor.
    static QPoint place(QSize note, const QRect &ruler, const QRect &monitor);
};
