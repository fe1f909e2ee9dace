// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "app/zvruler.h"
#include "fasttempdir.h"
#include "platform/quitsignals.h"
#include "settings/inifilestore.h"
#include "testsupport.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

// A request to end the program by a signal always ends it: the settings are saved as the close
// command saves them, an error goes to stderr, and the exit status tells whether they were
// saved. Each case runs this executable again as a child with a ruler window, as the program
// runs it, and signals it.
class TestSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
    void secondSignalDuringTheEnd_data();
    void secondSignalDuringTheEnd();
    void exitStatusAroundTheSizeLimit_data();
    void exitStatusAroundTheSizeLimit();

private:
    struct Outcome
    {
        QProcess::ExitStatus exitStatus;
        int exitCode;
        QByteArray stderrText;
    };
    // Starts a child on the settings path, waits until it is ready, sends the signals with the
    // pause between them and waits for its end. A pause below 0: the last signal again every
    // millisecond until the child has ended.
    Outcome runChild(const QString &settings, const QString &mode, QList<int> signalNumbers,
                     int pauseMs);
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    void expectSaved(const Outcome &outcome);
    void expectUnsavedAndNothingLeft(const Outcome &outcome);

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const char ChildOption[] = "--ruler-child";
const QByteArray Before = "[Lineal]\nzvXYRul1.Units=unInches\n";

// The child: a ruler in centimetres that says "ready" once its loop runs. With "close-first" it
// closes itself first and says "ready" from inside the message box that the failed save shows.
// With "close" it closes itself as "Beenden" does, its errors going to stderr, and ends.
int childMain(ZvApplication &app, const QString &iniPath, const QString &mode)
{
    QuitSignals quitSignals;
    TFormLineal form(96, nullptr, iniPath);
    form.ZentimeterClick();
    const auto ready = [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    };
    if (mode == QLatin1String("close")) {
        // Ready before the close, which may end the loop before a timer could say it.
        app.setReporter(&writeErrorToStderr);
        ready();
    }
    if (mode == QLatin1String("close-first") || mode == QLatin1String("close"))
        QTimer::singleShot(0, &form, [&form] { form.close(); });
    if (mode != QLatin1String("close"))
        QTimer::singleShot(0, &form, ready);
    return runWindow(app, form, quitSignals);
}
} // namespace

void TestSignals::init()
{
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestSignals::cleanup()
{
    m_dir.reset();
}

TestSignals::Outcome TestSignals::runChild(const QString &settings, const QString &mode,
                                           QList<int> signalNumbers, int pauseMs)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildOption), settings, mode});
    if (!child.waitForStarted())
        return {QProcess::CrashExit, -1, "did not start"};
    QByteArray out;
    while (!out.contains("ready\n")) {
        if (!child.waitForReadyRead(30000))
            return {QProcess::CrashExit, -1, "did not get ready: " + child.readAllStandardError()};
        out += child.readAllStandardOutput();
    }
    const pid_t pid = pid_t(child.processId());
    for (qsizetype i = 0; i < signalNumbers.size(); ++i) {
        if (i > 0 && pauseMs > 0)
            ::usleep(useconds_t(pauseMs) * 1000);
        ::kill(pid, signalNumbers[i]);
    }
    // Not reaped before waitForFinished() says so: the number is still the child's.
    for (int i = 0; pauseMs < 0 && i < 30000 && !child.waitForFinished(1); ++i)
        ::kill(pid, signalNumbers.last());
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return {QProcess::CrashExit, -2, "hung: " + child.readAllStandardError()};
    }
    return {child.exitStatus(), child.exitCode(), child.readAllStandardError()};
}

void TestSignals::expectSaved(const Outcome &outcome)
{
    QVERIFY2(outcome.exitStatus == QProcess::NormalExit, outcome.stderrText.constData());
    QCOMPARE(outcome.exitCode, 0);
    QFile f(path("zvruler.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    QVERIFY2(after.contains("zvXYRul1.Units=unCM\n"), after.constData());
    QVERIFY2(after.contains("NormalPos="), after.constData());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"zvruler.ini"});
}

void TestSignals::expectUnsavedAndNothingLeft(const Outcome &outcome)
{
    QVERIFY2(outcome.exitStatus == QProcess::NormalExit, outcome.stderrText.constData());
    QCOMPARE(outcome.exitCode, 1);
    const QByteArray message =
        "zvruler: nach " + QFile::encodeName(path("d")) + " kann nicht geschrieben werden.\n";
    // One line for the one failure, though the destruction tried the save again.
    QVERIFY2(outcome.stderrText.count(message) == 1, outcome.stderrText.constData());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"d"});
    QCOMPARE(QDir(path("d")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

void TestSignals::signalEndsTheProgram_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("settings"); // "file", or "directory": it cannot be written
    QTest::addColumn<QString>("mode");     // "plain", or "close-first": a message box is open

    const struct
    {
        int number;
        const char *name;
    } signals_[] = {{SIGTERM, "SIGTERM: kill, a service manager"},
                    {SIGINT, "SIGINT: Ctrl+C in the terminal"},
                    {SIGHUP, "SIGHUP: the terminal closes"}};
    for (const auto &s : signals_) {
        QTest::addRow("%s, settings saved", s.name) << s.number << "file"
                                                    << "plain";
        QTest::addRow("%s, settings that cannot be written", s.name) << s.number << "directory"
                                                                     << "plain";
    }
    QTest::newRow("SIGTERM while the close's message box is open") << int(SIGTERM) << "directory"
                                                                   << "close-first";
    QTest::newRow("SIGKILL: gone, the file as it was") << int(SIGKILL) << "file"
                                                       << "plain";
}

void TestSignals::signalEndsTheProgram()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, settings);
    QFETCH(QString, mode);
    QString ini = path("zvruler.ini");
    if (settings == "file") {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Before);
    } else {
        ini = path("d");
        QVERIFY(QDir().mkdir(ini));
    }
    const Outcome outcome = runChild(ini, mode, {signalNumber}, 0);
    if (signalNumber == SIGKILL) {
        QCOMPARE(outcome.exitStatus, QProcess::CrashExit);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), Before);
    } else if (settings == "file") {
        expectSaved(outcome);
    } else {
        expectUnsavedAndNothingLeft(outcome);
    }
}

void TestSignals::secondSignalDuringTheEnd_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<bool>("writable");
    // Pauses that land the second signal in the save, in the window's destruction and in the
    // application's; where exactly depends on the machine, so the last rows go on signalling
    // until the end.
    for (const int pause : {0, 2, 10, 30, 100}) {
        QTest::addRow("SIGTERM twice, %d ms apart", pause) << int(SIGTERM) << pause << true;
        QTest::addRow("SIGINT twice, %d ms apart", pause) << int(SIGINT) << pause << true;
    }
    for (const int pause : {0, 10, 30})
        QTest::addRow("SIGTERM twice, %d ms apart, settings that cannot be written", pause)
            << int(SIGTERM) << pause << false;
    QTest::newRow("SIGTERM every millisecond until the end") << int(SIGTERM) << -1 << true;
    QTest::newRow("SIGINT every millisecond until the end") << int(SIGINT) << -1 << true;
    QTest::newRow("SIGTERM every millisecond until the end, settings that cannot be written")
        << int(SIGTERM) << -1 << false;
}

void TestSignals::secondSignalDuringTheEnd()
{
    QFETCH(int, signalNumber);
    QFETCH(int, pauseMs);
    QFETCH(bool, writable);
    const QString ini = writable ? path("zvruler.ini") : path("d");
    if (!writable)
        QVERIFY(QDir().mkdir(ini));
    const Outcome outcome =
        runChild(ini, QStringLiteral("plain"), {signalNumber, signalNumber}, pauseMs);
    if (writable)
        expectSaved(outcome);
    else
        expectUnsavedAndNothingLeft(outcome);
}

void TestSignals::exitStatusAroundTheSizeLimit_data()
{
    QTest::addColumn<int>("size");       // of the file before the start
    QTest::addColumn<QString>("ending"); // "SIGTERM", or "close": the window's own close
    QTest::addColumn<bool>("saved");
    const int limit = int(IniFileStore::MaxFileSize);
    for (const char *ending : {"SIGTERM", "close"}) {
        QTest::addRow("%s, a small file: saved", ending) << int(Before.size()) << ending << true;
        // The ruler's values make the file larger: no start would read the result.
        QTest::addRow("%s, 1 MiB - 100: the save would pass the limit", ending)
            << limit - 100 << ending << false;
        QTest::addRow("%s, exactly 1 MiB: the save would pass the limit", ending)
            << limit << ending << false;
        QTest::addRow("%s, 1 MiB + 1 byte: neither read nor written", ending)
            << limit + 1 << ending << false;
        QTest::addRow("%s, 2 MiB: neither read nor written", ending)
            << 2 * limit << ending << false;
    }
}

// Whichever way the program ends, the exit status says whether the change (centimetres) reached
// the file, and a file that it was not saved to is as it was.
void TestSignals::exitStatusAroundTheSizeLimit()
{
    QFETCH(int, size);
    QFETCH(QString, ending);
    QFETCH(bool, saved);
    QByteArray before = Before;
    if (size > before.size())
        before += QByteArray(size - before.size() - 1, ';') + '\n';
    QCOMPARE(before.size(), size);
    const QString ini = path("zvruler.ini");
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(before), qint64(size));
    }
    const Outcome outcome = ending == "close"
                                ? runChild(ini, QStringLiteral("close"), {}, 0)
                                : runChild(ini, QStringLiteral("plain"), {SIGTERM}, 0);
    QVERIFY2(outcome.exitStatus == QProcess::NormalExit, outcome.stderrText.constData());
    QVERIFY2(outcome.exitCode == (saved ? 0 : 1), outcome.stderrText.constData());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    if (saved) {
        QVERIFY2(after.contains("zvXYRul1.Units=unCM\n"), after.constData());
    } else {
        QVERIFY(after == before);
        // Said once, on stderr: at the start for a file too large to read, at the save for one
        // the save would make too large.
        QVERIFY2(outcome.stderrText.count("1048576 Bytes") == 1, outcome.stderrText.constData());
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"zvruler.ini"});
}

int main(int argc, char **argv)
{
    zvtest::prepareEnvironment();
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));
    if (argc == 4 && qstrcmp(argv[1], ChildOption) == 0)
        return childMain(app, QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    TestSignals tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_signals.moc"
