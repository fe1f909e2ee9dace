// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/freezepicture.h"

#include "capture/x11pixelsource.h"

#include <cmath>

namespace zvfreeze {

// Finds a monitor's part of a desktop picture by scaling its edges from desktop to picture pixels,
// and separately grabs a monitor's pixels through X.
QRect monitorInPicture(QSize picture, const QRect &desktop, const QRect &monitor)
{
    if (picture.isEmpty() || desktop.isEmpty() || monitor.isEmpty())
        return QRect();
    if (picture == monitor.size() && picture != desktop.size())
        return QRect(QPoint(0, 0), picture);
    const double sx = double(picture.width()) / desktop.width();
    const double sy = double(picture.height()) / desktop.height();
    const auto at = [](int device, double scale) { return int(std::lround(device * scale)); };
    const QPoint topLeft(at(monitor.left() - desktop.left(), sx),
                         at(monitor.top() - desktop.top(), sy));
    // Edges are rounded, not sizes, so neighbours meet without gap or overlap: at scale 1.5 a
    // monitor 333 wide from 0 ends at lround(499.5) = 500, where the one starting at 333 begins.
    const QPoint end(at(monitor.left() + monitor.width() - desktop.left(), sx),
                     at(monitor.top() + monitor.height() - desktop.top(), sy));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()))
        .intersected(QRect(QPoint(0, 0), picture));
}

QImage grabThroughX(const QRect &monitor, QString *why)
{
    std::unique_ptr<X11PixelSource> x = X11PixelSource::create();
    QImage picture = x ? x->grab(monitor) : QImage();
    // No X source and a failed grab end alike; `why` may be null and is left untouched on success.
    if (picture.isNull() && why)
        *why = QStringLiteral("Der Bildschirm lässt sich nicht einfrieren: Seine Bildpunkte "
                              "können hier nicht gelesen werden");
    return picture;
}

} // namespace zvfreeze
