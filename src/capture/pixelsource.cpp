// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/pixelsource.h"

#include <QPainter>

// Serves pixels by area: the list version calls the single grab for each area in order, and
// ImagePixelSource copies from a stored picture.
std::vector<QImage> PixelSource::grab(std::span<const QRect> areas)
{
    std::vector<QImage> images;
    for (const QRect &area : areas)
        images.push_back(grab(area));
    return images;
}

ImagePixelSource::ImagePixelSource(QImage picture, QPoint origin)
    : m_picture(std::move(picture).convertToFormat(QImage::Format_ARGB32)), m_origin(origin)
{}

QImage ImagePixelSource::grab(const QRect &area)
{
    m_pixelsRead += (long long)area.width() * area.height();
    QImage out(area.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // With origin (100, 50), an area at (110, 50) is read from picture pixel (10, 0).
    painter.drawImage(QPoint(0, 0), m_picture, area.translated(-m_origin));
    return out;
}
