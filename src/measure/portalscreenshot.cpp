// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/portalscreenshot.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

namespace {
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");

PortalScreenshot::Failure failureOf(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return PortalScreenshot::Failure::NoPortal;
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
        return PortalScreenshot::Failure::NoScreenshot;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return PortalScreenshot::Failure::NoAnswer;
    default:
        // A service that cannot be started is no portal either.
        if (error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")))
            return PortalScreenshot::Failure::NoPortal;
        return PortalScreenshot::Failure::Refused;
    }
}
} // namespace

PortalRequest::PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent)
    // Only the process that holds the portal's name may answer: the answer names a file that is
    // read and then removed. The name is followed as it changes hands, so a portal started by
    // this very call is heard.
    : QDBusAbstractInterface(PortalService, path, "org.freedesktop.portal.Request", bus, parent)
{}

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(Failure::NoAnswer); });
}

void PortalScreenshot::take(int timeoutMs)
{
    if (!m_bus.isConnected()) {
        // Reported from the event loop, as every other answer is.
        QTimer::singleShot(0, this, [this] { fail(Failure::NoPortal); });
        return;
    }
    // The request's object path is known before the call: listening first, no answer is lost,
    // however fast the portal is.
    const QString token = QStringLiteral("zvruler%1").arg(QRandomGenerator::global()->generate());
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    listen(QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, ScreenshotInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    call << QString() << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::called);
    m_deadline.start(timeoutMs);
}

void PortalScreenshot::listen(const QString &path)
{
    if (m_request)
        m_request->deleteLater();
    m_requestPath = path;
    m_request = new PortalRequest(path, m_bus, this);
    connect(m_request, &PortalRequest::Response, this, &PortalScreenshot::answered);
}

void PortalScreenshot::called(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (m_done)
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        fail(failureOf(reply.error()));
        return;
    }
    // A portal older than handle_token names its own request object; then listen there.
    const QString path = reply.value().path();
    if (path != m_requestPath)
        listen(path);
}

void PortalScreenshot::answered(uint response, const QVariantMap &results)
{
    if (m_done)
        return;
    if (response == 1) {
        fail(Failure::Cancelled);
        return;
    }
    if (response != 0) {
        fail(Failure::Refused);
        return;
    }
    const QString file = QUrl(results.value(QStringLiteral("uri")).toString()).toLocalFile();
    QImage picture;
    if (!file.isEmpty())
        picture.load(file);
    if (picture.isNull()) {
        fail(Failure::BadPicture);
        return;
    }
    // The portal saved the picture for this request alone: it is not left among the user's
    // files.
    QFile::remove(file);
    finish();
    Q_EMIT taken(picture);
}

void PortalScreenshot::fail(Failure failure)
{
    if (m_done)
        return;
    finish();
    Q_EMIT failed(failure, message(failure));
}

void PortalScreenshot::finish()
{
    m_done = true;
    m_deadline.stop();
    if (m_request)
        m_request->deleteLater();
}

QString PortalScreenshot::message(Failure failure)
{
    const QString cannot = QStringLiteral("Der Bildschirm lässt sich nicht einfrieren: ");
    switch (failure) {
    case Failure::NoPortal:
        return cannot + QStringLiteral("Es läuft kein Desktop-Portal (xdg-desktop-portal)");
    case Failure::NoScreenshot:
        return cannot + QStringLiteral("Das Desktop-Portal bietet keine Bildschirmfotos an");
    case Failure::Cancelled:
        return cannot + QStringLiteral("Das Bildschirmfoto wurde abgebrochen");
    case Failure::Refused:
        return cannot + QStringLiteral("Das Desktop-Portal hat das Bildschirmfoto verweigert");
    case Failure::NoAnswer:
        return cannot + QStringLiteral("Das Desktop-Portal hat nicht rechtzeitig geantwortet. "
                                       "Hat es um Erlaubnis gefragt, dann nach der Antwort "
                                       "Strg+B noch einmal drücken");
    case Failure::BadPicture:
        return cannot + QStringLiteral("Das Bild des Desktop-Portals lässt sich nicht lesen");
    }
    return cannot;
}
