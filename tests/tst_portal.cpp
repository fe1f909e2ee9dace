// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/portalscreenshot.h"
#include "testsupport.h"

#include <optional>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

// The desktop portal's Screenshot as the program asks for it, against a portal of the tests' own
// that a private bus starts when it is first called.
class TestPortal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void asksWithATokenAndNoDialog();
    void answersOnlyFromThePortal();

private:
    // Starts a bus whose portal is the fake with these arguments; none: a bus without a portal.
    QDBusConnection startBus(const std::optional<QStringList> &portalArgs);
    static QImage picture();

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_daemon;
    QString m_connection;
    QString m_address;
};

QImage TestPortal::picture()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(qRgb(240, 240, 240));
    for (int y = 10; y < 30; ++y) {
        for (int x = 7; x < 40; ++x)
            image.setPixel(x, y, qRgb(48, 96, 192));
    }
    return image;
}

void TestPortal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPortal::cleanup()
{
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    m_connection.clear();
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
    m_dir.reset();
}

QDBusConnection TestPortal::startBus(const std::optional<QStringList> &portalArgs)
{
    const QString services = m_dir->filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    if (portalArgs) {
        QFile service(services + QStringLiteral("/org.freedesktop.portal.Desktop.service"));
        if (service.open(QIODevice::WriteOnly)) {
            service.write(
                "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" ZV_FAKE_PORTAL);
            for (const QString &a : *portalArgs)
                service.write(" " + a.toUtf8());
            service.write("\n");
        }
    }
    QFile config(m_dir->filePath(QStringLiteral("bus.conf")));
    if (config.open(QIODevice::WriteOnly)) {
        config.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                "busconfig.dtd\">\n<busconfig><type>session</type>"
                "<listen>unix:dir=%1</listen><servicedir>%2</servicedir>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_dir->path(), services)
                .toUtf8());
        config.close();
    }
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return QDBusConnection(QString());
    QByteArray address;
    while (!address.contains('\n') && m_daemon.waitForReadyRead(5000))
        address += m_daemon.readAllStandardOutput();
    m_connection = QStringLiteral("tst_portal-%1").arg(QTest::currentDataTag());
    m_address = QString::fromUtf8(address.trimmed());
    return QDBusConnection::connectToBus(m_address, m_connection);
}

void TestPortal::answers_data()
{
    QTest::addColumn<std::optional<QStringList>>("portal");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<std::optional<PortalScreenshot::Failure>>("failure");

    using F = PortalScreenshot::Failure;
    using Fail = std::optional<F>;
    const auto args = [](std::initializer_list<const char *> list) {
        QStringList l;
        for (const char *a : list)
            l.append(QString::fromLatin1(a));
        return std::optional<QStringList>(l);
    };
    QTest::newRow("the picture, round trip") << args({"--answer", "0"}) << 5000 << Fail();
    // The answer overtakes the reply: only a caller that listened before calling sees it.
    QTest::newRow("the picture, answered before the call returns")
        << args({"--answer", "0", "--early"}) << 5000 << Fail();
    QTest::newRow("cancelled by the user") << args({"--answer", "1"}) << 5000 << Fail(F::Cancelled);
    QTest::newRow("refused") << args({"--answer", "2"}) << 5000 << Fail(F::Refused);
    QTest::newRow("refused, answered before the call returns")
        << args({"--answer", "2", "--early"}) << 5000 << Fail(F::Refused);
    QTest::newRow("no answer in time") << args({"--silent"}) << 700 << Fail(F::NoAnswer);
    QTest::newRow("a portal without Screenshot")
        << args({"--no-screenshot"}) << 5000 << Fail(F::NoScreenshot);
    QTest::newRow("no portal at all") << std::optional<QStringList>() << 5000 << Fail(F::NoPortal);
}

void TestPortal::answers()
{
    QFETCH(std::optional<QStringList>, portal);
    QFETCH(int, timeout);
    QFETCH(std::optional<PortalScreenshot::Failure>, failure);

    const QString pictureFile = m_dir->filePath(QStringLiteral("screen.png"));
    QVERIFY(picture().save(pictureFile));
    if (portal)
        *portal << QStringLiteral("--picture") << pictureFile;
    QDBusConnection bus = startBus(portal);
    QVERIFY(bus.isConnected());

    PortalScreenshot screenshot(bus);
    QSignalSpy taken(&screenshot, &PortalScreenshot::taken);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    QElapsedTimer clock;
    clock.start();
    screenshot.take(timeout);
    QTRY_VERIFY_WITH_TIMEOUT(taken.size() + failed.size() > 0, 10000);
    // One answer, and no second one later.
    QTest::qWait(100);
    QCOMPARE(taken.size() + failed.size(), 1);
    if (!failure) {
        const QImage got = taken.at(0).at(0).value<QImage>();
        QCOMPARE(got.convertToFormat(QImage::Format_ARGB32), picture());
        // The portal's file for this request is not left behind.
        const QStringList left =
            QDir::temp().entryList({QStringLiteral("zv-fake-portal-*.png")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        return;
    }
    QCOMPARE(failed.at(0).at(0).value<PortalScreenshot::Failure>(), *failure);
    const QString message = failed.at(0).at(1).toString();
    QCOMPARE(message, PortalScreenshot::message(*failure));
    QVERIFY(message.startsWith(QStringLiteral("Der Bildschirm lässt sich nicht einfrieren: ")));
    if (*failure == PortalScreenshot::Failure::NoAnswer)
        QVERIFY2(clock.elapsed() >= timeout, qPrintable(QString::number(clock.elapsed())));
}

void TestPortal::asksWithATokenAndNoDialog()
{
    const QString record = m_dir->filePath(QStringLiteral("options.txt"));
    QDBusConnection bus = startBus(QStringList{QStringLiteral("--answer"), QStringLiteral("1"),
                                               QStringLiteral("--record"), record});
    QVERIFY(bus.isConnected());
    PortalScreenshot screenshot(bus);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    screenshot.take(5000);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString token = screenshot.requestPath().section(u'/', -1);
    QVERIFY(!token.isEmpty());
    QCOMPARE(lines,
             QStringList({QStringLiteral("parent_window="), QStringLiteral("handle_token=") + token,
                          QStringLiteral("interactive=false")}));
    // The request object the answer comes on is named after this connection and the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    QCOMPARE(screenshot.requestPath(),
             QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
}

void TestPortal::answersOnlyFromThePortal()
{
    // Another program on the bus answers the request first, naming a file of the user's: the
    // answer names a file that is read and removed, so only the portal's own counts.
    QDBusConnection bus = startBus(QStringList{QStringLiteral("--silent")});
    QVERIFY(bus.isConnected());
    const QString usersFile = m_dir->filePath(QStringLiteral("holiday.png"));
    QVERIFY(picture().save(usersFile));

    PortalScreenshot screenshot(bus);
    QSignalSpy taken(&screenshot, &PortalScreenshot::taken);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    screenshot.take(1500);
    QDBusConnection forger = QDBusConnection::connectToBus(m_address, QStringLiteral("forger"));
    QVERIFY(forger.isConnected());
    QDBusMessage forged = QDBusMessage::createSignal(
        screenshot.requestPath(), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    forged << 0u << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(usersFile).toString()}};
    // Again once the portal has been started and has replied: before and after it owns its name.
    QVERIFY(forger.send(forged));
    QTest::qWait(300);
    QVERIFY(forger.send(forged));

    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(taken.size(), 0);
    QCOMPARE(failed.at(0).at(0).value<PortalScreenshot::Failure>(),
             PortalScreenshot::Failure::NoAnswer);
    QVERIFY(QFile::exists(usersFile));
}

ZV_TEST_MAIN(TestPortal)
#include "tst_portal.moc"
