// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/portalscreenshot.h"
#include "support/pngwriter.h"
#include "testsupport.h"

#include <optional>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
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
    void reportsWaitingWhileTheDesktopMayAsk_data();
    void reportsWaitingWhileTheDesktopMayAsk();
    void lateAnswersLeaveNoFile_data();
    void lateAnswersLeaveNoFile();
    void asksWithATokenAndNoDialog();
    void answersOnlyFromThePortal();

private:
    // Starts a bus whose portal is the fake with these arguments; none: a bus without a portal.
    QDBusConnection startBus(const std::optional<QStringList> &portalArgs);
    // The fake's arguments for answering with a picture, saved in the tests' pictures folder.
    QStringList pictureArgs(const QString &picture, const QStringList &more = {}) const;
    QString pictures() const { return m_dir->filePath(QStringLiteral("Pictures")); }
    QStringList leftInPictures() const;
    // The files the fake named in its answers so far.
    QStringList answered() const;
    QString record() const { return m_dir->filePath(QStringLiteral("record.txt")); }
    static QImage picture();

    // New for each test. It holds the bus's configuration and socket, the portal's service file,
    // the pictures and the fake's record.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One process object serves all tests in turn, so cleanup() has to end the daemon before the
    // next startBus().
    QProcess m_daemon;
    // The name Qt keeps the connection under, needed to disconnect it; empty until startBus() has
    // got an address from the daemon.
    QString m_connection;
    // Kept so that a test can join the same bus with a second connection.
    QString m_address;
};

namespace {
// The picture of the tests' desktop: one monitor of 64 x 48 with a blue block at (7, 10).
const QRect Desktop(0, 0, 64, 48);
// Off-centre, and different in x and y, so a shifted or transposed picture fails the pixel checks.
// QRect's right and bottom are inclusive: the last blue pixel is (39, 29).
const QRect Block(7, 10, 33, 20);
const QRgb Blue = qRgb(48, 96, 192);
const QRgb White = qRgb(240, 240, 240);
// An 8K monitor right of a 1920 x 1080 one: more pixels than Qt reads into one image unasked.
const QRect LargeDesktop(0, 0, 9600, 4320);
// The whole desktop takes 9600 x 4320 x 4 = 165,888,000 bytes, above the 128 MB that Qt 6's image
// reader allows by default. Starting at x = 1920, the monitor also shows whether the right part is
// cut out.
const QRect LargeMonitor(1920, 0, 7680, 4320);

// The defaults suit tests that do not look at the waiting note; each test sets its own time for
// giving up.
PortalScreenshot::Timing quick(int giveUpMs, int askingAfterMs = 1000, int lingerMs = 5000)
{
    PortalScreenshot::Timing t;
    t.askingAfterMs = askingAfterMs;
    t.giveUpMs = giveUpMs;
    t.lingerMs = lingerMs;
    return t;
}

// Whatever the portal sent so far has reached the client once this returns: the bus keeps each
// sender's messages in order, and the portal's answer to a ping comes after them. With no request
// left waiting, nothing more can come.
bool handleWhatThePortalSent(QDBusConnection &bus)
{
    // The call blocks until the reply or an error comes. Without a portal on the bus it is an
    // error, and the function returns false.
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    // Signals that came in during the blocking call may still be queued for their receivers; these
    // two lines deliver them before the caller counts.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList strings(std::initializer_list<const char *> list)
{
    QStringList l;
    for (const char *a : list)
        l.append(QString::fromLatin1(a));
    return l;
}
} // namespace

QImage TestPortal::picture()
{
    QImage image(Desktop.size(), QImage::Format_ARGB32);
    image.fill(White);
    // Runs up to and including bottom() and right(), as QRect's last row and column belong to the
    // block.
    for (int y = Block.top(); y <= Block.bottom(); ++y) {
        for (int x = Block.left(); x <= Block.right(); ++x)
            image.setPixel(x, y, Blue);
    }
    return image;
}

// The test's own arguments go last, after the three pairs every picture test needs.
QStringList TestPortal::pictureArgs(const QString &picture, const QStringList &more) const
{
    return QStringList{QStringLiteral("--picture"),  picture,
                       QStringLiteral("--pictures"), pictures(),
                       QStringLiteral("--record"),   record()} +
           more;
}

QStringList TestPortal::leftInPictures() const
{
    // QDir::System is needed to list a FIFO, which is neither a regular file nor a folder; without
    // it a FIFO left behind would go unnoticed.
    return QDir(pictures()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

QStringList TestPortal::answered() const
{
    QFile f(record());
    // The fake may not have written anything yet. An empty list lets callers poll until the
    // answers appear.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // "answered=" is nine characters long, so mid(9) leaves just the file's path. Other lines
        // of the record are skipped.
        if (line.startsWith(QLatin1String("answered=")))
            files.append(line.mid(9));
    }
    return files;
}

void TestPortal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Pictures")));
}

void TestPortal::cleanup()
{
    // Qt keeps connections by name for the whole process. Without disconnecting, a later test
    // using the same name would get the old connection to a bus that has ended.
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
    m_connection.clear();
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
    m_daemon.terminate();
    // A QProcess cannot be started again while it is still running, and the daemon's socket lies
    // in the folder removed next.
    m_daemon.waitForFinished(5000);
    m_dir.reset();
}

// Writes a service file and a bus configuration, starts a daemon on them and connects to the
// address it prints. Failures are not reported here; callers check isConnected() on the result.
QDBusConnection TestPortal::startBus(const std::optional<QStringList> &portalArgs)
{
    const QString services = m_dir->filePath(QStringLiteral("services"));
    // Made even without a portal, because the configuration names this folder in either case.
    QDir().mkpath(services);
    if (portalArgs) {
        // D-Bus activation: the daemon runs the Exec line when a message is first sent to this
        // name. The file is closed at the end of the block, before the daemon starts.
        QFile service(services + QStringLiteral("/org.freedesktop.portal.Desktop.service"));
        if (service.open(QIODevice::WriteOnly)) {
            service.write(
                "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" ZV_FAKE_PORTAL);
            // The arguments are joined with spaces and not quoted, so none of them may contain a
            // space itself.
            for (const QString &a : *portalArgs)
                service.write(" " + a.toUtf8());
            service.write("\n");
        }
    }
    QFile config(m_dir->filePath(QStringLiteral("bus.conf")));
    if (config.open(QIODevice::WriteOnly)) {
        // The only service folder is the test's own, so the desktop's installed portal is not
        // started in place of the fake. The policy lets any client own any name and send to any
        // other.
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
        // Closing writes out the buffered text; the daemon reads the file as soon as it starts.
        config.close();
    }
    // --nofork keeps the daemon as this process's direct child, so that cleanup() can terminate
    // it. --print-address=1 writes the address to standard output, where it is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return QDBusConnection(QString());
    QByteArray address;
    // The address can arrive in pieces, so reading goes on until the line's end. It stops early if
    // the daemon ends or is silent for five seconds.
    while (!address.contains('\n') && m_daemon.waitForReadyRead(5000))
        address += m_daemon.readAllStandardOutput();
    // The row's tag keeps the names of a test's data rows apart.
    m_connection = QStringLiteral("tst_portal-%1").arg(QTest::currentDataTag());
    m_address = QString::fromUtf8(address.trimmed());
    return QDBusConnection::connectToBus(m_address, m_connection);
}

void TestPortal::answers_data()
{
    QTest::addColumn<std::optional<QStringList>>("portal");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("giveUpMs");
    // No value means that the picture is expected; otherwise this is the failure that must be
    // reported.
    QTest::addColumn<std::optional<PortalScreenshot::Failure>>("failure");

    using F = PortalScreenshot::Failure;
    using Fail = std::optional<F>;
    const auto args = [](std::initializer_list<const char *> list) {
        return std::optional<QStringList>(strings(list));
    };
    const QString scene = QStringLiteral("scene");
    QTest::newRow("the picture, round trip") << args({"--answer", "0"}) << scene << 10000 << Fail();
    // The answer overtakes the reply: only a caller that listened before calling sees it.
    QTest::newRow("the picture, answered before the call returns")
        << args({"--answer", "0", "--early"}) << scene << 10000 << Fail();
    QTest::newRow("the picture of a desktop above Qt's image limit")
        << args({"--answer", "0"}) << QStringLiteral("large") << 10000 << Fail();
    QTest::newRow("a picture that cannot be read")
        << args({"--answer", "0"}) << QStringLiteral("garbage") << 5000 << Fail(F::BadPicture);
    // Opening a FIFO to read it blocked the program for ever.
    QTest::newRow("a FIFO for a picture")
        << args({"--answer", "0", "--fifo"}) << scene << 10000 << Fail(F::BadPicture);
    QTest::newRow("cancelled by the user")
        << args({"--answer", "1"}) << scene << 10000 << Fail(F::Cancelled);
    QTest::newRow("refused") << args({"--answer", "2"}) << scene << 10000 << Fail(F::Refused);
    QTest::newRow("refused, answered before the call returns")
        << args({"--answer", "2", "--early"}) << scene << 10000 << Fail(F::Refused);
    QTest::newRow("refused by the answer the desktop keeps")
        << args({"--answer", "2", "--stored", "no"}) << scene << 10000 << Fail(F::RefusedForGood);
    QTest::newRow("refused, where the kept answer allows")
        << args({"--answer", "2", "--stored", "yes"}) << scene << 10000 << Fail(F::Refused);
    // This row has to wait out its whole limit, hence the short 700 ms. The other rows' limits are
    // only there for when something goes wrong.
    QTest::newRow("no answer in time") << args({"--silent"}) << scene << 700 << Fail(F::NoAnswer);
    QTest::newRow("a portal without Screenshot")
        << args({"--no-screenshot"}) << scene << 10000 << Fail(F::NoScreenshot);
    QTest::newRow("no portal at all")
        << std::optional<QStringList>() << scene << 10000 << Fail(F::NoPortal);
}

void TestPortal::answers()
{
    QFETCH(std::optional<QStringList>, portal);
    QFETCH(QString, picture);
    QFETCH(int, giveUpMs);
    QFETCH(std::optional<PortalScreenshot::Failure>, failure);

    const bool large = picture == QLatin1String("large");
    const QRect desktop = large ? LargeDesktop : Desktop;
    const QRect monitor = large ? LargeMonitor : Desktop;
    const QString pictureFile = m_dir->filePath(QStringLiteral("screen.png"));
    if (large) {
        // Written row by row, so the large desktop never has to exist as one image here. The block
        // is placed relative to the monitor: desktop columns 1927 to 1959 must come back as 7 to
        // 39.
        QVERIFY(zvtest::writePng(pictureFile, desktop.size(), [monitor](int y, QRgb *row) {
            std::fill(row, row + LargeDesktop.width(), White);
            if (y >= Block.top() && y <= Block.bottom())
                std::fill(row + monitor.left() + Block.left(),
                          row + monitor.left() + Block.right() + 1, Blue);
        }));
    } else if (picture == QLatin1String("garbage")) {
        QFile f(pictureFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A genuine PNG signature with nonsense after it: the file looks like a picture from its
        // first bytes and fails only when it is decoded.
        QVERIFY(f.write("\x89PNG\r\n\x1a\n and then no picture") > 0);
    } else {
        // Qualified because the fetched column named picture hides the member function.
        QVERIFY(TestPortal::picture().save(pictureFile));
    }
    if (portal)
        *portal = pictureArgs(pictureFile, *portal);
    QDBusConnection bus = startBus(portal);
    QVERIFY(bus.isConnected());

    PortalScreenshot screenshot(bus);
    screenshot.setTiming(quick(giveUpMs));
    // Both spies are in place before take(), so even a failure reported at once is counted.
    QSignalSpy taken(&screenshot, &PortalScreenshot::taken);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    QElapsedTimer clock;
    clock.start();
    screenshot.take(desktop, monitor);
    // Waits for either signal. Its limit is above the longest giveUpMs of 10000, so the client's
    // own timeout comes first.
    QTRY_VERIFY_WITH_TIMEOUT(taken.size() + failed.size() > 0, 20000);
    // One answer, and no second one later.
    QVERIFY(!screenshot.waitingForAnswer());
    // The result is ignored because the row without a portal gets an error for the ping.
    handleWhatThePortalSent(bus);
    QCOMPARE(taken.size() + failed.size(), 1);
    // Whatever became of the picture, the portal's file for it is not left behind.
    QCOMPARE(leftInPictures(), QStringList());
    // The answers with a picture did name a file.
    const bool namesAFile = portal && portal->value(portal->indexOf(QStringLiteral("--answer")) +
                                                    1) == QLatin1String("0");
    // Without "--answer" indexOf() gives -1, and value(-1 + 1) is the first argument, "--picture",
    // which is not "0". So silent and missing portals count as naming no file, while unreadable
    // pictures and FIFOs count as naming one.
    QCOMPARE(answered().size(), namesAFile ? 1 : 0);
    if (!failure) {
        const QImage got = taken.at(0).at(0).value<QImage>();
        QCOMPARE(got.size(), monitor.size());
        QCOMPARE(got.format(), QImage::Format_ARGB32);
        // The first and last blue pixels and their outside neighbours pin the cut to the pixel:
        // (39, 29) is blue, (40, 29) and (39, 30) are white.
        QCOMPARE(got.pixel(Block.topLeft()), Blue);
        QCOMPARE(got.pixel(Block.bottomRight()), Blue);
        QCOMPARE(got.pixel(Block.topLeft() - QPoint(1, 0)), White);
        QCOMPARE(got.pixel(Block.bottomRight() + QPoint(1, 0)), White);
        QCOMPARE(got.pixel(Block.bottomRight() + QPoint(0, 1)), White);
        return;
    }
    QCOMPARE(failed.at(0).at(0).value<PortalScreenshot::Failure>(), *failure);
    const QString message = failed.at(0).at(1).toString();
    QCOMPARE(message, PortalScreenshot::message(*failure));
    QVERIFY(message.startsWith(QStringLiteral("Der Bildschirm lässt sich nicht einfrieren: ")));
    // Shows that the client did wait for its limit and did not report the missing answer early.
    if (*failure == PortalScreenshot::Failure::NoAnswer)
        QVERIFY2(clock.elapsed() >= giveUpMs, qPrintable(QString::number(clock.elapsed())));
    // Only where the desktop keeps a refusal does the way back apply.
    QCOMPARE(message.contains(PortalScreenshot::allowAgainCommand()),
             *failure == PortalScreenshot::Failure::RefusedForGood);
}

void TestPortal::reportsWaitingWhileTheDesktopMayAsk_data()
{
    QTest::addColumn<QStringList>("portal");
    // Compared with the fake's --delay: 900 ms against 300 has to bring the note first, 20 ms
    // against 5000 must not.
    QTest::addColumn<int>("askingAfterMs");
    QTest::addColumn<QStringList>("events");

    // Long enough for the bus to start the portal on a busy machine.
    QTest::newRow("answered before the note's time")
        << strings({"--answer", "0", "--delay", "20"}) << 5000 << strings({"taken"});
    QTest::newRow("allowed after the desktop asked")
        << strings({"--answer", "0", "--delay", "900"}) << 300 << strings({"waiting", "taken"});
    QTest::newRow("refused after the desktop asked")
        << strings({"--answer", "2", "--delay", "900"}) << 300 << strings({"waiting", "Refused"});
    // Where the desktop keeps "yes", it does not ask: a slow picture shows no note, and the
    // program need not take it once more without the note.
    QTest::newRow("allowed for good, slow to come: no waiting")
        << strings({"--answer", "0", "--delay", "3000", "--stored", "yes"}) << 1500
        << strings({"taken"});
}

void TestPortal::reportsWaitingWhileTheDesktopMayAsk()
{
    QFETCH(QStringList, portal);
    QFETCH(int, askingAfterMs);
    QFETCH(QStringList, events);
    const QString pictureFile = m_dir->filePath(QStringLiteral("screen.png"));
    QVERIFY(picture().save(pictureFile));
    QDBusConnection bus = startBus(pictureArgs(pictureFile, portal));
    QVERIFY(bus.isConnected());

    PortalScreenshot screenshot(bus);
    screenshot.setTiming(quick(10000, askingAfterMs));
    // One list for all three signals, so that their order is checked as well as their number.
    QStringList got;
    connect(&screenshot, &PortalScreenshot::waiting, this,
            [&got] { got.append(QStringLiteral("waiting")); });
    connect(&screenshot, &PortalScreenshot::taken, this,
            [&got] { got.append(QStringLiteral("taken")); });
    connect(&screenshot, &PortalScreenshot::failed, this, [&got](PortalScreenshot::Failure f) {
        // The enum's key, such as "Refused", is what the rows' event lists contain for a failure.
        got.append(QString::fromLatin1(
            QMetaEnum::fromType<PortalScreenshot::Failure>().valueToKey(int(f))));
    });
    screenshot.take(Desktop, Desktop);
    // Waits only for the number of events. They are compared after the ping below, so that one
    // event too many is noticed as well.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), events.size(), 10000);
    QVERIFY(!screenshot.waitingForAnswer());
    QVERIFY(handleWhatThePortalSent(bus));
    QCOMPARE(got, events);
    QCOMPARE(leftInPictures(), QStringList());
}

void TestPortal::lateAnswersLeaveNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("events");

    // GNOME's portal takes the picture as soon as the user allows it, however long the program
    // has waited.
    QTest::newRow("after the client gave up") << QStringLiteral("give up") << strings({"NoAnswer"});
    QTest::newRow("after the caller abandoned it") << QStringLiteral("abandon") << QStringList();
    QTest::newRow("after a newer request") << QStringLiteral("take again") << strings({"taken"});
}

// The fake answers one second after it is asked, when the request has been given up, abandoned or
// replaced. The file it names must still be removed, and no event beyond the expected ones may
// come.
void TestPortal::lateAnswersLeaveNoFile()
{
    QFETCH(QString, how);
    QFETCH(QStringList, events);
    const QString pictureFile = m_dir->filePath(QStringLiteral("screen.png"));
    QVERIFY(picture().save(pictureFile));
    QDBusConnection bus =
        startBus(pictureArgs(pictureFile, strings({"--answer", "0", "--delay", "1000"})));
    QVERIFY(bus.isConnected());

    PortalScreenshot screenshot(bus);
    // 300 ms ends before the fake's delay of 1000 ms; 5000 ms leaves enough time for the answers
    // in the other two rows.
    screenshot.setTiming(quick(how == QLatin1String("give up") ? 300 : 5000));
    QStringList got;
    connect(&screenshot, &PortalScreenshot::taken, this,
            [&got] { got.append(QStringLiteral("taken")); });
    connect(&screenshot, &PortalScreenshot::failed, this, [&got](PortalScreenshot::Failure f) {
        got.append(QString::fromLatin1(
            QMetaEnum::fromType<PortalScreenshot::Failure>().valueToKey(int(f))));
    });
    screenshot.take(Desktop, Desktop);
    if (how == QLatin1String("abandon"))
        screenshot.abandon();
    const int requests = how == QLatin1String("take again") ? 2 : 1;
    if (requests == 2) {
        // Lets the event loop run between the two requests. The portal is to answer both, but only
        // the second may lead to "taken".
        QTest::qWait(100);
        screenshot.take(Desktop, Desktop);
    }
    // The fake's record is watched rather than the client's signals, since an abandoned request
    // gives no signal to wait for.
    QTRY_COMPARE_WITH_TIMEOUT(answered().size(), requests, 10000);
    // Each answer named a file of its own, made before the answer went out.
    for (const QString &file : answered())
        QTRY_VERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QVERIFY(handleWhatThePortalSent(bus));
    QCOMPARE(got, events);
    QCOMPARE(leftInPictures(), QStringList());
}

void TestPortal::asksWithATokenAndNoDialog()
{
    const QString record = m_dir->filePath(QStringLiteral("options.txt"));
    // Answer 1 cancels without a picture, so neither a picture nor a pictures folder is passed,
    // and the record holds nothing but the request's options.
    QDBusConnection bus = startBus(QStringList{QStringLiteral("--answer"), QStringLiteral("1"),
                                               QStringLiteral("--record"), record});
    QVERIFY(bus.isConnected());
    PortalScreenshot screenshot(bus);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    screenshot.take(Desktop, Desktop);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The token is the last part of the request's path, so the recorded options can be checked
    // against the path the client listens on.
    const QString token = screenshot.requestPath().section(u'/', -1);
    QVERIFY(!token.isEmpty());
    // The whole list is compared, so an additional option or a different order fails too.
    QCOMPARE(lines,
             QStringList({QStringLiteral("parent_window="), QStringLiteral("handle_token=") + token,
                          QStringLiteral("interactive=false")}));
    // The request object the answer comes on is named after this connection and the token.
    QString sender = bus.baseService().mid(1);
    // The portal's rule for request paths: a unique name such as ":1.42" loses its colon and its
    // dots become underscores, giving "1_42".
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
    // A readable picture, so that nothing but the sender speaks against the forged answer. Were it
    // accepted, taken would be emitted.
    QVERIFY(picture().save(usersFile));

    PortalScreenshot screenshot(bus);
    QSignalSpy taken(&screenshot, &PortalScreenshot::taken);
    QSignalSpy failed(&screenshot, &PortalScreenshot::failed);
    screenshot.setTiming(quick(1500));
    screenshot.take(Desktop, Desktop);
    // A connection of its own has a different unique name on the bus, which sets its signals apart
    // from the portal's.
    QDBusConnection forger = QDBusConnection::connectToBus(m_address, QStringLiteral("forger"));
    QVERIFY(forger.isConnected());
    // Path, interface and member are those of the genuine answer; only the sender differs.
    QDBusMessage forged = QDBusMessage::createSignal(
        screenshot.requestPath(), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    // The response code must be unsigned to match the signal's signature; 0 is the code for
    // success.
    forged << 0u << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(usersFile).toString()}};
    // Again once the portal has been started and has replied: before and after it owns its name.
    QVERIFY(forger.send(forged));
    // Short enough that the second forged answer also arrives well before the client gives up at
    // 1500 ms.
    QTest::qWait(300);
    QVERIFY(forger.send(forged));

    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(taken.size(), 0);
    QCOMPARE(failed.at(0).at(0).value<PortalScreenshot::Failure>(),
             PortalScreenshot::Failure::NoAnswer);
    // The client removes the file an accepted answer names, so the file still being there shows
    // that the forged ones were not acted on.
    QVERIFY(QFile::exists(usersFile));
}

ZV_TEST_MAIN(TestPortal)
#include "tst_portal.moc"
