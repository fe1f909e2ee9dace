// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/screenaccess.h"

#include "measure/freezepicture.h"
#include "measure/portalscreenshot.h"
#include "measure/x11pixelsource.h"
#include "platform/screen.h"
#include "platform/session.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace {
// Chooses how this session reaches the screen's pixels and hands the choice back as functions to
// call later. A Wayland session takes its pictures from the desktop portal, any other through X,
// with live reading only on the xcb platform. Both ways of taking a picture report through `done`:
// the X one calls it before returning, the portal one when a signal arrives.
ScreenAccess::PictureTaker pictureThroughX()
{
    return [](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done) {
        QString why;
        const QImage picture = zvfreeze::grabThroughX(monitor, &why);
        done(picture, why);
    };
}

// Only the desktop portal sees other programs' windows on a Wayland desktop.
ScreenAccess::PictureTaker pictureFromPortal()
{
    return [](const QRect &monitor, QObject *context, const ScreenAccess::PictureDone &done) {
        auto *portal = new PortalScreenshot(QDBusConnection::sessionBus(), context);
        // `context` is the receiver: if it is destroyed first, the connections go with it and
        // `done` is not called. The captures are copies, since the signal may come after this
        // function has returned.
        QObject::connect(
            portal, &PortalScreenshot::taken, context,
            [portal, monitor, done](const QImage &desktopPicture) {
                // Deleted later, not at once, because the object is still emitting this signal.
                portal->deleteLater();
                const QImage picture =
                    zvfreeze::monitorPicture(desktopPicture, zvscreen::virtualDesktop(), monitor);
                // A null picture for the monitor counts as a failure even though the portal
                // delivered one, so it goes out with a message; a good one has an empty text.
                done(picture, picture.isNull()
                                  ? PortalScreenshot::message(PortalScreenshot::Failure::BadPicture)
                                  : QString());
            });
        QObject::connect(portal, &PortalScreenshot::failed, context,
                         [portal, done](PortalScreenshot::Failure, const QString &message) {
                             portal->deleteLater();
                             done(QImage(), message);
                         });
        // Started only after both signals are connected, so that no answer is lost.
        portal->take();
    };
}
} // namespace

ScreenAccess ScreenAccess::forThisSession()
{
    ScreenAccess access;
    if (zvsession::waylandSession()) {
        // XWayland sees only the windows of X programs: every other pixel reads black.
        access.livePixelsUnreadable =
            QStringLiteral("Unter Wayland kann das Lineal die Bildpunkte anderer Programme nur auf "
                           "dem eingefrorenen Bildschirm lesen (Bildschirm einfrieren, Strg+B)");
        access.pointerOnlyOnPicture = true;
        access.takePicture = pictureFromPortal();
        return access;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        access.livePixels = [] { return std::unique_ptr<PixelSource>(X11PixelSource::create()); };
    else
        access.livePixelsUnreadable =
            QStringLiteral("Die Bildpunkte des Bildschirms können hier nicht gelesen werden");
    access.takePicture = pictureThroughX();
    return access;
}
