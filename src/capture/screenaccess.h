// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/pixelsource.h"

#include <functional>
#include <memory>
#include <QImage>
#include <QRect>
#include <QString>

class QObject;

// What this session lets the program see of the screen, decided once at start-up and handed to
// whoever needs it: nothing else asks which kind of session this is.
struct ScreenAccess
{
    // The live screen's pixels, made when first read; none where they cannot be read, and then
    // why, in a sentence the entries that need them show as their tip.
    std::function<std::unique_ptr<PixelSource>()> livePixels;
    QString livePixelsUnreadable;
    // Over other programs' windows the pointer is seen only on the frozen picture (a Wayland
    // desktop: X sees only X windows).
    bool pointerOnlyOnPicture = false;

    // Takes the picture of one monitor (device pixels of the desktop) and hands it, or why there
    // is none, to `done`: at once or later, and not at all once `context` is gone. Where the
    // answer is slow because the desktop may be asking the user, `waiting` is told before it.
    using PictureDone = std::function<void(const QImage &picture, const QString &error)>;
    using PictureWaiting = std::function<void()>;
    using PictureTaker = std::function<void(const QRect &monitor, QObject *context,
                                            PictureDone done, PictureWaiting waiting)>;
    PictureTaker takePicture;

    // The screen as this session shows it: through X, or on a Wayland desktop the live screen not
    // at all and its pictures from the desktop portal.
    static ScreenAccess forThisSession();
};
