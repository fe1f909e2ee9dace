// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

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

} // namespace zvscreen
