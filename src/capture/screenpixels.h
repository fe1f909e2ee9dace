// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/pixelsource.h"

#include <functional>
#include <memory>
#include <optional>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <span>
#include <vector>

// What the pixel tools read now: the live screen, where this session can read it, or a frozen
// picture of one monitor while one is shown. Edge finding, the loupe and the measuring set follow
// changed() instead of each keeping a copy of the picture.
class ScreenPixels : public QObject
{
    Q_OBJECT

public:
    // Makes the live screen's source when it is first read; none where it cannot be read, and
    // then `unreadable` says why, in a sentence.
    using LiveSource = std::function<std::unique_ptr<PixelSource>()>;
    explicit ScreenPixels(LiveSource live = {}, QString unreadable = {}, QObject *parent = nullptr);
    ~ScreenPixels() override;

    // Whether anything can be read now: a picture, or the live screen.
    bool usable() const { return frozen() || bool(m_live); }
    QString unreadable() const { return m_unreadable; }
    bool frozen() const { return !m_picture.isNull(); }
    // The frozen picture and where its top-left pixel lies on the desktop; null while live.
    const QImage &picture() const { return m_picture; }
    QPoint origin() const { return m_origin; }

    // Areas of the desktop (device pixels), as PixelSource::grab reads them; null images where
    // nothing can be read.
    std::vector<QImage> grab(std::span<const QRect> areas);

    // The picture stands for the screen from now on, its top-left pixel at `origin`.
    void setPicture(const QImage &picture, QPoint origin);
    // The live screen again.
    void clearPicture();

Q_SIGNALS:
    // A picture came or went: what was read before may read differently now.
    void changed();

private:
    PixelSource *source();

    LiveSource m_live;
    QString m_unreadable;
    std::unique_ptr<PixelSource> m_liveSource;
    bool m_liveMade = false;
    QImage m_picture;
    QPoint m_origin;
    std::optional<ImagePixelSource> m_pictureSource;
};
