// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop portal of the tests' own: org.freedesktop.portal.Screenshot on the bus it is started
// for, answering as told:
//   zv_fake_portal [--answer N] [--early] [--delay MS] [--silent] [--no-screenshot]
//                  [--picture FILE] [--pictures DIR] [--fifo] [--stored WORD] [--record FILE]
// --answer N      the Response's code (0 with the picture's uri, 1 cancelled, 2 refused)
// --early         the Response goes out before the call's reply, as a fast portal may send it
// --delay MS      the Response goes out MS after the reply (20), as when the user is asked
// --silent        replies to the call and never answers
// --no-screenshot the portal runs but offers no Screenshot (no backend for it)
// --picture FILE  the picture handed over, copied to a file of its own for each request
// --pictures DIR  where those copies go, as the user's pictures folder (the temporary folder)
// --fifo          hands over a FIFO in that folder instead of a picture
// --stored WORD   also plays the permission store, holding WORD as the answer for screenshots
//                 of every program that is not sandboxed
// --record FILE   writes the caller's options there, one "key=value" a line, and then
//                 "answered=FILE" for each answer that names a file
// It ends when its bus goes away.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>

namespace {
struct Options
{
    uint answer = 0;
    bool early = false;
    bool silent = false;
    bool noScreenshot = false;
    bool fifo = false;
    int delayMs = 20;
    QString picture;
    QString pictures;
    QString stored;
    QString record;
};

class FakePortal : public QDBusVirtualObject
{
public:
    FakePortal(QDBusConnection bus, Options options)
        : m_bus(std::move(bus)), m_options(std::move(options))
    {}

    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (message.interface() == QLatin1String("org.freedesktop.impl.portal.PermissionStore"))
            return lookup(message);
        if (m_options.noScreenshot ||
            message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") ||
            message.member() != QLatin1String("Screenshot")) {
            m_bus.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("No such interface \"%1\"").arg(message.interface())));
            return true;
        }
        if (message.signature() != QLatin1String("sa{sv}")) {
            m_bus.send(message.createErrorReply(QDBusError::InvalidArgs, message.signature()));
            return true;
        }
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().at(1));
        record(message, options);
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        const QDBusMessage reply =
            message.createReply(QVariant::fromValue(QDBusObjectPath(handle)));
        if (m_options.silent) {
            m_bus.send(reply);
            return true;
        }
        if (m_options.early) {
            respond(handle);
            m_bus.send(reply);
        } else {
            m_bus.send(reply);
            QTimer::singleShot(m_options.delayMs, [this, handle] { respond(handle); });
        }
        return true;
    }

private:
    bool lookup(const QDBusMessage &message)
    {
        if (message.member() != QLatin1String("Lookup") ||
            message.arguments() !=
                QVariantList{QStringLiteral("screenshot"), QStringLiteral("screenshot")}) {
            m_bus.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("none")));
            return true;
        }
        const QMap<QString, QStringList> permissions{{QString(), {m_options.stored}}};
        m_bus.send(message.createReply(
            {QVariant::fromValue(permissions), QVariant::fromValue(QDBusVariant(QByteArray()))}));
        return true;
    }

    void record(const QDBusMessage &message, const QVariantMap &options)
    {
        writeRecord("parent_window=" + message.arguments().value(0).toString() + "\n");
        for (auto it = options.begin(); it != options.end(); ++it)
            writeRecord(it.key() + u'=' + it.value().toString() + u'\n');
    }

    void writeRecord(const QString &line)
    {
        if (m_options.record.isEmpty())
            return;
        QFile f(m_options.record);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(line.toUtf8());
    }

    void respond(const QString &handle)
    {
        QVariantMap results;
        if (m_options.answer == 0 && (!m_options.picture.isEmpty() || m_options.fifo)) {
            const QDir folder(m_options.pictures.isEmpty() ? QDir::tempPath() : m_options.pictures);
            const QString copy = folder.filePath(QStringLiteral("zv-fake-portal-%1-%2.png")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(++m_count));
            QFile::remove(copy);
            if (m_options.fifo)
                ::mkfifo(QFile::encodeName(copy).constData(), 0600);
            else
                QFile::copy(m_options.picture, copy);
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(copy).toString());
            writeRecord(QStringLiteral("answered=") + copy + u'\n');
        }
        // Sent to every listener: a caller that did not listen before it called misses it.
        QDBusMessage signal = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << m_options.answer << results;
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    Options m_options;
    int m_count = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
    Options options;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--answer"))
            options.answer = args.value(++i).toUInt();
        else if (a == QLatin1String("--early"))
            options.early = true;
        else if (a == QLatin1String("--delay"))
            options.delayMs = args.value(++i).toInt();
        else if (a == QLatin1String("--fifo"))
            options.fifo = true;
        else if (a == QLatin1String("--pictures"))
            options.pictures = args.value(++i);
        else if (a == QLatin1String("--stored"))
            options.stored = args.value(++i);
        else if (a == QLatin1String("--silent"))
            options.silent = true;
        else if (a == QLatin1String("--no-screenshot"))
            options.noScreenshot = true;
        else if (a == QLatin1String("--picture"))
            options.picture = args.value(++i);
        else if (a == QLatin1String("--record"))
            options.record = args.value(++i);
        else
            return 2;
    }
    // Started by the bus for a call, it answers on that bus; started by hand, on the session's.
    QDBusConnection bus = qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS")
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(QDBusConnection::ActivationBus,
                                                              QStringLiteral("starter"));
    if (!bus.isConnected())
        return 1;
    FakePortal portal(bus, options);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal))
        return 1;
    if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    if (!options.stored.isEmpty()) {
        if (!bus.registerVirtualObject(
                QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), &portal) ||
            !bus.registerService(QStringLiteral("org.freedesktop.impl.portal.PermissionStore")))
            return 1;
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    watch.start(200);
    return app.exec();
}
