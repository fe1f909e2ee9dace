// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace zvscreen {
// The primary screen's logical pixels per inch (vertical), rounded; read once at start-up and
// handed to whoever converts lengths. Needs a QGuiApplication.
int readPixelsPerInch();
// The desktop's base resolution: the pixel sizes of the design are sizes at this resolution.
constexpr int DesignPixelsPerInch = 96;
// A length given in pixels at the design resolution, at the desktop's logical resolution:
// multiplied by ppi / 96 and rounded to the nearest integer, halves up. Unchanged at 96.
constexpr int scaledLength(int length96, int logicalPixelsPerInch)
{
    const long long n = 2LL * length96 * logicalPixelsPerInch;
    const long long d = 2LL * DesignPixelsPerInch;
    // floor((n + 96) / 192) for any sign: halves go up.
    const long long q = n + DesignPixelsPerInch;
    return int(q >= 0 ? q / d : -((-q + d - 1) / d));
}
// The bounding rectangle of all monitors, read at the moment it is asked for.
QRect virtualDesktop();
// The area free for windows on the monitor that holds the point, or on the primary monitor where
// none does.
QRect monitorAreaAt(QPoint point);
// The top-left corner of a window of that outer size in the middle of the area; where it does not
// fit, its top-left corner stays on the area.
QPoint centredIn(const QRect &area, QSize outer);
// Places a top-level window, before it is shown, in the middle of the monitor that holds the
// point: a dialog opens where the ruler stands, not where Qt's idea of its parent or the primary
// monitor would put it.
void centreOnMonitorAt(QWidget &window, QPoint point);
} // namespace zvscreen
