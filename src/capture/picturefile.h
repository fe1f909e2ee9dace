// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace zvfreeze {

// The monitor's part of a picture file of the whole desktop (as zvfreeze::monitorInPicture
// finds it), at the monitor's size in ARGB32; null where the path is no regular file, the file
// cannot be read, or it does not cover the monitor. Of a PNG file only that part is held,
// however large the whole desktop is; other formats are decoded whole, within the memory the
// part would need.
QImage readMonitorPicture(const QByteArray &path, const QRect &desktop, const QRect &monitor);

} // namespace zvfreeze
