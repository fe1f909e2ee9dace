// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class QDBusPendingCallWatcher;

// One request object of the desktop portal: it answers once, with its Response signal.
class PortalRequest : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent);

Q_SIGNALS:
    void Response(uint response, const QVariantMap &results);
};

// A picture of the whole desktop from the desktop portal's Screenshot interface, without asking
// the user to choose anything. It answers once: taken() or failed().
class PortalScreenshot : public QObject
{
    Q_OBJECT

public:
    enum class Failure : quint8 {
        NoPortal,
        NoScreenshot,
        Cancelled,
        Refused,
        NoAnswer,
        BadPicture
    };
    Q_ENUM(Failure)

    // Long enough for a permission question answered at once, short enough not to leave the
    // user without a ruler for long.
    static constexpr int DefaultTimeout = 10000;

    explicit PortalScreenshot(QDBusConnection bus, QObject *parent = nullptr);

    void take(int timeoutMs = DefaultTimeout);
    // The request object the answer is expected on; empty before take().
    QString requestPath() const { return m_requestPath; }
    // What the user reads for a failure.
    static QString message(Failure failure);

Q_SIGNALS:
    void taken(const QImage &picture);
    void failed(PortalScreenshot::Failure failure, const QString &message);

private:
    void listen(const QString &path);
    void called(QDBusPendingCallWatcher *call);
    void answered(uint response, const QVariantMap &results);
    void fail(Failure failure);
    void finish();

    QDBusConnection m_bus;
    QString m_requestPath;
    QPointer<PortalRequest> m_request;
    QTimer m_deadline;
    bool m_done = false;
};
