// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/waitnote.h"

#include <algorithm>

namespace {
// Apart from the ruler, as a tool tip stands apart from the pointer.
constexpr int GapPx = 4;
} // namespace

const QString WaitNote::Text = QStringLiteral("Warte auf die Erlaubnis des Desktops …");

// Without a parent the note is a window of its own that can lie outside the ruler, and no parent
// deletes it.
WaitNote::WaitNote(const QString &text, const QString &objectName)
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(6);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setNote(text);
}

void WaitNote::setNote(const QString &text)
{
    setWindowTitle(text);
    setText(text);
    setAccessibleName(text);
    adjustSize();
}

void WaitNote::showBeside(const QRect &ruler, const QRect &monitor)
{
    // place works from the size, so it must be settled first.
    adjustSize();
    move(place(size(), ruler, monitor));
    show();
}

QPoint WaitNote::place(QSize note, const QRect &ruler, const QRect &monitor)
{
    // With the ruler's last row at 99, rows 100 to 103 stay free and the note starts at 104.
    int y = ruler.bottom() + 1 + GapPx;
    if (y + note.height() > monitor.bottom() + 1)
        y = ruler.top() - GapPx - note.height();
    // std::clamp needs its upper bound no lower than its lower one; a note wider than the monitor
    // starts at the left edge.
    const int x = std::clamp(ruler.left(), monitor.left(),
                             std::max(monitor.left(), monitor.right() + 1 - note.width()));
    // Without room below or above, the note may cover the ruler.
    y = std::clamp(y, monitor.top(), std::max(monitor.top(), monitor.bottom() + 1 - note.height()));
    return QPoint(x, y);
}
