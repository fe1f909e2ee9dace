// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <span>
#include <vector>

// Where edge finding and the loupe get the screen's pixels: asked for a line or a small area at
// a time, never for the whole screen per move.
class PixelSource
{
public:
    virtual ~PixelSource() = default;
    // The pixels of an area of the desktop (device pixels) in an image of its size, format
    // ARGB32; pixels the source cannot see are transparent. A null image when reading failed.
    virtual QImage grab(const QRect &area) = 0;
    // Several areas at once: a source that waits for each answer asks for all of them first.
    virtual std::vector<QImage> grab(std::span<const QRect> areas);
};

// A picture that stands for the desktop, its top-left pixel at `origin`: tests' scenes, and a
// picture taken once.
class ImagePixelSource : public PixelSource
{
public:
    explicit ImagePixelSource(QImage picture, QPoint origin = QPoint(0, 0));
    using PixelSource::grab;
    QImage grab(const QRect &area) override;
    // How many pixels were asked for so far: what a screen source would have had to read.
    long long pixelsRead() const { return m_pixelsRead; }

private:
    QImage m_picture;
    QPoint m_origin;
    long long m_pixelsRead = 0;
};
