#pragma once

#include <QRect>

namespace zvscreen {
// The primary screen's logical pixels per inch (vertical), rounded; read once at start-up and
// handed to whoever converts lengths. Needs a QGuiApplication.
int readPixelsPerInch();
// The bounding rectangle of all monitors, read at the moment it is asked for.
QRect virtualDesktop();
} // namespace zvscreen
