// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// A top-level window's frame, as the window manager has put it around the client area. Places
// and sizes the user sees are the outer ones; Qt sizes the client.
namespace zvwindow {

// Outer (frame) geometry less the client area, per side; all 0 without a frame.
QMargins frameMargins(const QWidget &window);
// The client size that makes the given outer size; never below 1 pixel.
QSize clientSize(QSize outer, QMargins margins);
// A client rectangle grown by the margins.
inline QRect outerRect(const QRect &client, QMargins margins)
{
    return client.marginsAdded(margins);
}

} // namespace zvwindow
