// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QString>

namespace zvrandr {
// The size in millimetres that the monitor of this name reports to the X server: the RandR
// monitor of that name, otherwise the output of that name. Empty where it reports 0 mm, where
// RandR knows no such name and off X11. Qt's own physical size cannot tell: where the monitor
// reports nothing it fills in a size of its own. Asks the X server, so not for every move.
QSizeF reportedSize(const QString &name);
} // namespace zvrandr
