// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/screenaccess.h"

#include "capture/freezepicture.h"
#include "capture/portalscreenshot.h"
#include "capture/x11pixelsource.h"
#include "platform/screen.h"
#include "platform/session.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>

namespace {
ScreenAccess::PictureTaker pictureThroughX()
{
    return [](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done,
              const ScreenAccess::PictureWaiting &) {
        QString why;
        const QImage picture = zvfreeze::grabThroughX(monitor, &why);
        done(picture, why);
    };
}

// Only the desktop portal sees other programs' windows on a Wayland desktop.
ScreenAccess::PictureTaker pictureFromPortal()
{
    struct Client
    {
        // One for the program's run, made when first used: it still hears a request it stopped
        // waiting for, to remove that answer's file.
        QPointer<PortalScreenshot> portal;
        // Whom the answers of the latest request go to.
        QPointer<QObject> receiver;
    };
    auto client = std::make_shared<Client>();
    return [client](const QRect &monitor, QObject *context, const ScreenAccess::PictureDone &done,
                    const ScreenAccess::PictureWaiting &waiting) {
        if (!client->portal)
            client->portal =
                new PortalScreenshot(QDBusConnection::sessionBus(), QCoreApplication::instance());
        PortalScreenshot *portal = client->portal;
        delete client->receiver;
        auto *receiver = new QObject(context);
        client->receiver = receiver;
        QObject::connect(portal, &PortalScreenshot::waiting, receiver, [waiting] {
            if (waiting)
                waiting();
        });
        QObject::connect(portal, &PortalScreenshot::taken, receiver,
                         [receiver, done](const QImage &picture) {
                             receiver->deleteLater();
                             done(picture, QString());
                         });
        QObject::connect(portal, &PortalScreenshot::failed, receiver,
                         [receiver, done](PortalScreenshot::Failure, const QString &message) {
                             receiver->deleteLater();
                             done(QImage(), message);
                         });
        portal->take(zvscreen::virtualDesktop(), monitor);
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
