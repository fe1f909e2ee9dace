// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

// One request object of the desktop portal: it answers once, with its Response signal.
class PortalRequest : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent);

Q_SIGNALS:
    void Response(uint response, const QVariantMap &results);
};

// Pictures of one monitor from the desktop portal's Screenshot interface, without asking the
// user to choose anything. The portal may first ask the user for permission and answers only
// then: a request reports waiting() when it takes longer than a picture takes, and gives up
// only after the portal's own limit. Each request answers once, with taken() or failed().
//
// The portal saves each picture as a file among the user's pictures. Every file it names for a
// request of this client is removed: after the picture is read, when it cannot be read, and
// when it comes after the request was given up or abandoned, as long as this object lives.
class PortalScreenshot : public QObject
{
    Q_OBJECT

public:
    enum class Failure : quint8 {
        NoPortal,
        NoScreenshot,
        Cancelled,
        Refused,
        // Refused by the answer the desktop keeps for every program that is not sandboxed.
        RefusedForGood,
        NoAnswer,
        BadPicture
    };
    Q_ENUM(Failure)

    struct Timing
    {
        // A picture alone takes under half a second; longer, the desktop may be asking the user.
        int askingAfterMs = 1500;
        // xdg-desktop-portal waits 25 s for the user's answer, then drops the request without a
        // word; a picture allowed at the last moment still takes a second or two.
        int giveUpMs = 30000;
        // After a request is given up or abandoned, its answer is still awaited this long.
        int lingerMs = 120000;
    };

    explicit PortalScreenshot(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalScreenshot() override;

    void setTiming(const Timing &timing) { m_timing = timing; }

    // Asks for a picture of the desktop; taken() hands over the part that shows the monitor
    // (device pixels of the desktop), at the monitor's size. A request still running is
    // abandoned.
    void take(const QRect &desktop, const QRect &monitor);
    // The running request reports nothing more; its answer is still awaited, to remove its file.
    void abandon();
    bool waitingForAnswer() const { return m_current != nullptr; }
    // The request object the answer of the latest request is expected on; empty before take().
    QString requestPath() const { return m_requestPath; }

    // What the user reads for a failure.
    static QString message(Failure failure);
    // What a user types to allow screenshots again once they were refused for good.
    static QString allowAgainCommand();

Q_SIGNALS:
    // Still no answer: the desktop may be asking the user.
    void waiting();
    void taken(const QImage &picture);
    void failed(PortalScreenshot::Failure failure, const QString &message);

private:
    class Request;
    // What the desktop keeps as the user's answer for programs that are not sandboxed.
    enum class PermissionAnswer : quint8 { None, Yes, No };
    void lookUpAnswer(Request *request, const std::function<void(PermissionAnswer)> &then);

    void listen(Request *request, const QString &path);
    void answered(Request *request, uint response, const QVariantMap &results);
    void refused(Request *request);
    void report(Request *request, const std::function<void()> &emitter);
    void end(Request *request);

    QDBusConnection m_bus;
    Timing m_timing;
    Request *m_current = nullptr;
    QString m_requestPath;
};
