// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/screenpixels.h"

// Serves pixel reads from a frozen picture while one is set, and otherwise from a live source made
// on the first read that needs it. Setting or clearing the picture swaps the source first and
// emits changed() last, so a listener that reads at once already gets the new state.
ScreenPixels::ScreenPixels(LiveSource live, QString unreadable, QObject *parent)
    : QObject(parent), m_live(std::move(live)), m_unreadable(std::move(unreadable))
{}

ScreenPixels::~ScreenPixels() = default;

PixelSource *ScreenPixels::source()
{
    if (m_pictureSource)
        return &*m_pictureSource;
    // Made once for the run: a picture coming and going does not open the display again.
    if (!m_liveMade && m_live) {
        // Set before the call, so a live source that came out null is not tried again on each
        // read.
        m_liveMade = true;
        m_liveSource = m_live();
    }
    return m_liveSource.get();
}

std::vector<QImage> ScreenPixels::grab(std::span<const QRect> areas)
{
    if (PixelSource *s = source())
        return s->grab(areas);
    return std::vector<QImage>(areas.size());
}

void ScreenPixels::setPicture(const QImage &picture, QPoint origin)
{
    m_picture = picture.convertToFormat(QImage::Format_ARGB32);
    m_origin = origin;
    m_pictureSource.emplace(m_picture, origin);
    Q_EMIT changed();
}

void ScreenPixels::clearPicture()
{
    if (!frozen())
        return;
    m_pictureSource.reset();
    m_picture = QImage();
    m_origin = QPoint();
    Q_EMIT changed();
}
