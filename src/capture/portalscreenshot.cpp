// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/portalscreenshot.h"

#include "capture/picturefile.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace {
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// Where xdg-desktop-portal keeps the user's answer for every program that is not sandboxed.
const QString StoreService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString StorePath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
constexpr int StoreTimeoutMs = 2000;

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

// The file an answer names, as the bytes of its path; empty where it names none.
QByteArray fileOf(const QVariantMap &results)
{
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isValid() || !uri.isLocalFile())
        return QByteArray();
    return QByteArray::fromPercentEncoding(uri.path(QUrl::FullyEncoded).toUtf8());
}
} // namespace

PortalRequest::PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent)
    // Only the process that holds the portal's name may answer: the answer names a file that is
    // read and then removed. The name is followed as it changes hands, so a portal started by
    // this very call is heard.
    : QDBusAbstractInterface(PortalService, path, "org.freedesktop.portal.Request", bus, parent)
{}

// One call of Screenshot and its answer. It lives until the answer came, or until the time to
// wait for a late one is over; while it is the client's current request, it reports.
class PortalScreenshot::Request : public QObject
{
public:
    using QObject::QObject;

    QRect desktop;
    QRect monitor;
    QPointer<PortalRequest> response;
    QTimer asking;
    QTimer giveUp;
    QTimer linger;
    bool answered = false;
    // The desktop keeps the answer "yes": it does not ask, however long the picture takes.
    bool allowed = false;
};

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{}

PortalScreenshot::~PortalScreenshot() = default;

void PortalScreenshot::take(const QRect &desktop, const QRect &monitor)
{
    abandon();
    auto *request = new Request(this);
    request->desktop = desktop;
    request->monitor = monitor;
    m_current = request;
    if (!m_bus.isConnected()) {
        // Reported from the event loop, as every other answer is.
        QTimer::singleShot(0, request, [this, request] {
            report(request,
                   [this] { Q_EMIT failed(Failure::NoPortal, message(Failure::NoPortal)); });
            end(request);
        });
        return;
    }
    request->asking.setSingleShot(true);
    connect(&request->asking, &QTimer::timeout, this, [this, request] {
        if (m_current == request && !request->allowed)
            Q_EMIT waiting();
    });
    request->asking.start(m_timing.askingAfterMs);
    request->giveUp.setSingleShot(true);
    // Never before its time, as a coarse timer may fire: the portal may still be about to answer.
    request->giveUp.setTimerType(Qt::PreciseTimer);
    connect(&request->giveUp, &QTimer::timeout, this, [this, request] {
        report(request, [this] { Q_EMIT failed(Failure::NoAnswer, message(Failure::NoAnswer)); });
        request->linger.start(m_timing.lingerMs);
    });
    request->giveUp.start(m_timing.giveUpMs);
    request->linger.setSingleShot(true);
    connect(&request->linger, &QTimer::timeout, this, [this, request] { end(request); });

    // The request's object path is known before the call: listening first, no answer is lost,
    // however fast the portal is.
    const QString token = QStringLiteral("zvruler%1").arg(QRandomGenerator::global()->generate());
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    listen(request, QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, ScreenshotInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    call << QString() << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timing.giveUpMs), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (reply.isError()) {
                    const Failure failure = failureOf(reply.error());
                    // A portal that did not reply in time may still answer: the request is given
                    // up and then heard on, as when the answer is late.
                    if (failure == Failure::NoAnswer)
                        return;
                    report(request, [this, failure] { Q_EMIT failed(failure, message(failure)); });
                    end(request);
                    return;
                }
                // A portal older than handle_token names its own request object; then listen
                // there.
                const QString path = reply.value().path();
                if (!request->answered && path != request->response->path())
                    listen(request, path);
                // The portal runs now, and with it the store of the desktop's answers.
                if (!request->answered)
                    lookUpAnswer(request, [request](PermissionAnswer answer) {
                        request->allowed = answer == PermissionAnswer::Yes;
                    });
            });
}

void PortalScreenshot::abandon()
{
    if (m_current)
        m_current->asking.stop();
    m_current = nullptr;
}

void PortalScreenshot::listen(Request *request, const QString &path)
{
    if (request->response)
        request->response->deleteLater();
    if (request == m_current)
        m_requestPath = path;
    request->response = new PortalRequest(path, m_bus, request);
    connect(request->response, &PortalRequest::Response, this,
            [this, request](uint response, const QVariantMap &results) {
                answered(request, response, results);
            });
}

void PortalScreenshot::answered(Request *request, uint response, const QVariantMap &results)
{
    if (request->answered)
        return;
    request->answered = true;
    request->giveUp.stop();
    const QByteArray file = fileOf(results);
    QImage picture;
    if (response == 0 && !file.isEmpty() && request == m_current)
        picture = zvfreeze::readMonitorPicture(file, request->desktop, request->monitor);
    // The portal saved the picture for this request alone: whatever became of it, it is not
    // left among the user's files.
    if (!file.isEmpty())
        ::unlink(file.constData());
    switch (response) {
    case 0:
        report(request, [this, &picture] {
            if (picture.isNull())
                Q_EMIT failed(Failure::BadPicture, message(Failure::BadPicture));
            else
                Q_EMIT taken(picture);
        });
        break;
    case 1:
        report(request, [this] { Q_EMIT failed(Failure::Cancelled, message(Failure::Cancelled)); });
        break;
    default:
        refused(request);
        return;
    }
    end(request);
}

void PortalScreenshot::lookUpAnswer(Request *request,
                                    const std::function<void(PermissionAnswer)> &then)
{
    QDBusMessage lookup = QDBusMessage::createMethodCall(StoreService, StorePath, StoreService,
                                                         QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(lookup, StoreTimeoutMs), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [then](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                QMap<QString, QStringList> permissions;
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    reply.arguments().constFirst().value<QDBusArgument>() >> permissions;
                // The programs that are not sandboxed have the empty application id.
                const QStringList kept = permissions.value(QString());
                then(kept == QStringList{QStringLiteral("yes")}  ? PermissionAnswer::Yes
                     : kept == QStringList{QStringLiteral("no")} ? PermissionAnswer::No
                                                                 : PermissionAnswer::None);
            });
}

void PortalScreenshot::refused(Request *request)
{
    if (request != m_current) {
        end(request);
        return;
    }
    // Refused at once each time, once the user said no: the desktop's kept answer says so.
    lookUpAnswer(request, [this, request](PermissionAnswer answer) {
        const Failure failure =
            answer == PermissionAnswer::No ? Failure::RefusedForGood : Failure::Refused;
        report(request, [this, failure] { Q_EMIT failed(failure, message(failure)); });
        end(request);
    });
}

void PortalScreenshot::report(Request *request, const std::function<void()> &emitter)
{
    if (request != m_current)
        return;
    // Cleared first: a receiver may take the next picture at once.
    m_current = nullptr;
    request->asking.stop();
    emitter();
}

void PortalScreenshot::end(Request *request)
{
    if (m_current == request)
        m_current = nullptr;
    request->giveUp.stop();
    request->linger.stop();
    request->deleteLater();
}

QString PortalScreenshot::allowAgainCommand()
{
    return QStringLiteral("gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
                          "--object-path /org/freedesktop/impl/portal/PermissionStore "
                          "--method org.freedesktop.impl.portal.PermissionStore.SetPermission "
                          "screenshot true screenshot '' \"['yes']\"");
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
    case Failure::RefusedForGood:
        return cannot +
               QStringLiteral("Der Desktop hat Bildschirmfotos verweigert. Er hat einmal "
                              "gefragt und verweigert sie seitdem allen Programmen ohne Sandbox. "
                              "Wieder erlauben lässt es sich mit diesem Befehl im Terminal:\n\n") +
               allowAgainCommand() + QStringLiteral("\n\nDanach Strg+B noch einmal drücken");
    case Failure::NoAnswer:
        return cannot + QStringLiteral("Das Desktop-Portal hat nicht rechtzeitig geantwortet. "
                                       "Hat der Desktop um Erlaubnis gefragt, zählt eine so "
                                       "späte Antwort nicht mehr: Strg+B noch einmal drücken "
                                       "und die Frage gleich beantworten");
    case Failure::BadPicture:
        return cannot + QStringLiteral("Das Bild des Desktop-Portals lässt sich nicht lesen");
    }
    return cannot;
}
