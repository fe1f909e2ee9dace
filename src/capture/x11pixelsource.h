// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/pixelsource.h"

#include <memory>

struct xcb_connection_t;

// The screen's pixels through X: each grab reads just its area of the root window, so it sees
// what is shown, the program's own windows included.
class X11PixelSource : public PixelSource
{
public:
    // None without an X connection or where the root window's pixels are not 8-bit RGB.
    static std::unique_ptr<X11PixelSource> create();
    QImage grab(const QRect &area) override;
    std::vector<QImage> grab(std::span<const QRect> areas) override;

private:
    X11PixelSource(xcb_connection_t *connection, quint32 root, QRect rootRect);

    xcb_connection_t *m_connection;
    quint32 m_root;
    QRect m_rootRect;
};
