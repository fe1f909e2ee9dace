// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zvscreen {

int readPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    const int ppi = int(std::lround(screen->logicalDotsPerInchY()));
    return ppi > 0 ? ppi : 96;
}

QRect virtualDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QRect monitorAreaAt(QPoint point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint centredIn(const QRect &area, QSize outer)
{
    const int x = area.left() + (area.width() - outer.width()) / 2;
    const int y = area.top() + (area.height() - outer.height()) / 2;
    return QPoint(std::max(area.left(), x), std::max(area.top(), y));
}

void centreOnMonitorAt(QWidget &window, QPoint point)
{
    const QRect area = monitorAreaAt(point);
    if (area.isEmpty())
        return;
    if (!window.windowHandle())
        (void)window.winId(); // makes the native window, which holds the frame's margins
    // The frame is known only where the window manager framed a window before; elsewhere the
    // client stands a few pixels lower than the middle.
    const QMargins frame =
        window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    window.move(centredIn(area, window.size().grownBy(frame)));
}

} // namespace zvscreen
