// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "fasttempdir.h"
#include "platform/quitsignals.h"
#include "testsupport.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <QFile>
#include <QProcess>
#include <QTimer>

// A request to end the program by a signal ends it as its close command does. Each case runs
// this executable again as a child, with a ruler window and a settings file, and signals it.
class TestSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void signalEndsLikeBeenden_data();
    void signalEndsLikeBeenden();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const char ChildOption[] = "--ruler-child";
const QByteArray Before = "[Lineal]\nzvXYRul1.Units=unInches\n";

// The child: a ruler in centimetres that says "ready" once its loop runs.
int runChild(const QString &iniPath)
{
    QuitSignals quitSignals;
    TFormLineal form(96, nullptr, iniPath);
    QObject::connect(&quitSignals, &QuitSignals::received, &form, &TFormLineal::FormCloseClick);
    form.ZentimeterClick();
    form.show();
    QTimer::singleShot(0, &form, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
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

void TestSignals::signalEndsLikeBeenden_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("saves");
    QTest::newRow("SIGTERM: kill, a service manager") << int(SIGTERM) << true;
    QTest::newRow("SIGINT: Ctrl+C in the terminal") << int(SIGINT) << true;
    QTest::newRow("SIGHUP: the terminal closes") << int(SIGHUP) << true;
    QTest::newRow("SIGKILL: gone, the file as it was") << int(SIGKILL) << false;
}

void TestSignals::signalEndsLikeBeenden()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, saves);
    const QString ini = m_dir->filePath(QStringLiteral("zvruler.ini"));
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Before);
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildOption), ini});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("ready\n")) {
        QVERIFY2(child.waitForReadyRead(30000), "the child did not start its loop");
        out += child.readAllStandardOutput();
    }
    QVERIFY(::kill(pid_t(child.processId()), signalNumber) == 0);
    QVERIFY(child.waitForFinished(30000));

    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    if (saves) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(after.contains("zvXYRul1.Units=unCM\n"), after.constData());
        QVERIFY2(after.contains("NormalPos="), after.constData());
    } else {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(after, Before);
    }
}

int main(int argc, char **argv)
{
    zvtest::prepareEnvironment();
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));
    if (argc == 3 && qstrcmp(argv[1], ChildOption) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]));
    TestSignals tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_signals.moc"
