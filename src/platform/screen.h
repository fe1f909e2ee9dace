// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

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
} // namespace zvscreen
