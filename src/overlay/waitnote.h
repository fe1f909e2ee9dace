// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QRect>

// A short note beside the ruler: while the desktop may be asking the user whether the program
// may take a picture of the screen (Text), or how a picture's save goes. It takes no input and no
// focus: the desktop's question, or whatever the user does meanwhile, keeps both.
class WaitNote : public QLabel
{
    Q_OBJECT

public:
    static const QString Text;

    explicit WaitNote(const QString &text = Text,
                      const QString &objectName = QStringLiteral("WarteHinweis"));
    // A new text, also for a screen reader and the window's title; the note takes its size.
    void setNote(const QString &text);
    // Shows the note beside the ruler's place (device pixels), on its monitor.
    void showBeside(const QRect &ruler, const QRect &monitor);

    // Below the ruler where the monitor has room, otherwise above it; within the monitor.
    static QPoint place(QSize note, const QRect &ruler, const QRect &monitor);
};
