// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// The picture a frozen monitor shows: one monitor's pixels, one image pixel per device pixel.
namespace zvfreeze {

// Where a monitor (device pixels of the desktop) lies in a picture of the whole desktop. A
// desktop scaled for its monitors gives a picture larger or smaller than the desktop's device
// pixels; a picture exactly the monitor's size is of that monitor alone.
QRect monitorInPicture(QSize picture, const QRect &desktop, const QRect &monitor);

// One monitor's pixels through X; null, with the reason in `why`, where X cannot read them.
QImage grabThroughX(const QRect &monitor, QString *why);

} // namespace zvfreeze
