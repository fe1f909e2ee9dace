// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "features/freezesession.h"
#include "features/measuringtool.h"
#include "features/picturesave.h"
#include "platform/replacingfile.h"
#include "platform/screen.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// "Messbild speichern..." against the file system and the user, on two monitors at 192 ppi (a
// desktop scaled to 200 %): a file is replaced only by a whole new one (a kill during the save, a
// full disk), a failure says why, what is not a regular file is never opened, the dialog adds the
// suffix before it asks whether to replace, the window goes on while the picture is written, and
// the dialog and the message boxes open on the ruler's monitor at its resolution. The cases that
// kill, fill a disk or take root's powers away run this executable again as a child that freezes
// the screen and saves one picture.
class TestPictureSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void killDuringTheSaveLeavesTheOldFileWhole();
    void fullDiskLeavesTheOldFileAndNothingElse_data();
    void fullDiskLeavesTheOldFileAndNothingElse();
    void whatStandsAtTheTarget_data();
    void whatStandsAtTheTarget();
    void dialogAddsTheSuffixBeforeItAsks_data();
    void dialogAddsTheSuffixBeforeItAsks();
    void saveRunsBesideTheWindow();
    void saveUnderWayIsFinishedAtTheEnd();
    void dialogOnTheRulersMonitorAtItsResolution();
    void messageBoxOnTheRulersMonitorAtItsResolution();

private:
    struct Child
    {
        int exitCode = -1;
        QByteArray out; // what it printed: "message: ..." for each report
        QByteArray err;
    };
    // Runs the child that saves one picture to `target`; `setup` is "plain", "no-rights" or
    // "tmpfs"; it must end within the timeout.
    Child runChild(const QString &setup, const QString &target, const QStringList &more = {});
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const;
    void freeze();

    std::unique_ptr<QTemporaryDir> m_dir;
    TFormLineal *m_form = nullptr;
};

namespace {
const char ChildOption[] = "--save-child";
const QByteArray OldBytes = "old picture, whole\n";

// Noise: no zlib level makes it small, so a monitor's picture takes a while to write.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1103515245u + 12345u;
            row[x] = qRgb(int(state >> 24), int(state >> 16) & 0xFF, int(state >> 8) & 0xFF);
        }
    }
    return image;
}

ScreenAccess noiseScreen()
{
    ScreenAccess screen;
    screen.takePicture = [](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done,
                            const ScreenAccess::PictureWaiting &) {
        done(noise(monitor.size()), QString());
    };
    return screen;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

// Drops every capability, so that root meets file modes as any user would.
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A disk of `bytes` at `dir`, seen only by this process: a mount namespace of its own.
QByteArray mountSmallDisk(const QByteArray &dir, const QByteArray &bytes)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return "unshare: " + QByteArray(std::strerror(errno));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "private mounts: " + QByteArray(std::strerror(errno));
    if (::mount("zvtest", dir.constData(), "tmpfs", 0, "size=" + bytes) != 0)
        return "tmpfs: " + QByteArray(std::strerror(errno));
    return {};
}

// The child: a ruler on the first monitor freezes it (noise) and saves the picture to the target
// the chooser names, then tells what it met.
//   plain                    as it is
//   no-rights                without root's powers
//   tmpfs <dir> <bytes> <old>  on a disk of that size mounted at dir, holding a copy of old as
//                            dir/old.png; it tells what dir holds afterwards, and whether old.png
//                            is still the copy
int childMain(int argc, char **argv)
{
    const QString setup = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    if (setup == "no-rights" && !dropCapabilities())
        return 77;
    QByteArray old;
    if (setup == "tmpfs") {
        const QByteArray why = mountSmallDisk(argv[4], argv[5]);
        if (!why.isEmpty()) {
            std::fprintf(stdout, "skip: %s\n", why.constData());
            return 77;
        }
        old = readAll(QString::fromLocal8Bit(argv[6]));
        QFile copy(QString::fromLocal8Bit(argv[4]) + "/old.png");
        if (!copy.open(QIODevice::WriteOnly) || copy.write(old) != old.size())
            return 78;
    }
    ZvApplication app(argc, argv);
    app.setReporter([](const QString &message) {
        std::fprintf(stdout, "message: %s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    TFormLineal form(zvscreen::readPixelsPerInch(), nullptr, QString(), noiseScreen());
    form.show();
    form.move(200, 200);
    form.freezeSession().toggle();
    if (!waitUntil([&form] { return form.freezeSession().frozen(); }))
        return 79;
    form.measuringTool().setFileChooser([&target](QWidget *, const QString &) { return target; });
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    form.measuringTool().savePicture(&form);
    form.measuringTool().pictureSave().waitForSaves();
    if (setup == "tmpfs") {
        const QString dir = QString::fromLocal8Bit(argv[4]);
        std::fprintf(stdout, "entries: %s\nold: %s\n",
                     entriesOf(dir).join(u',').toUtf8().constData(),
                     readAll(dir + "/old.png") == old ? "same" : "changed");
    }
    std::fputs("done\n", stdout);
    return 0;
}

// Answers the modal windows that open while `run` runs: each new one goes to `handle`, which
// may close it. Each look is a timer of its own: a timer does not fire again while its handler
// runs, and a handler's answer may open the next window.
void answerModals(const std::function<void()> &run, const std::function<void(QWidget *)> &handle)
{
    std::set<QWidget *> seen;
    QObject context;
    std::function<void()> look = [&] {
        QTimer::singleShot(20, &context, look);
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && seen.insert(modal).second)
            handle(modal);
    };
    QTimer::singleShot(20, &context, look);
    run();
}

QString messageOf(const QByteArray &out)
{
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("message: "))
            return QString::fromUtf8(line.mid(9));
    }
    return QString();
}

bool isWholePng(const QString &path, QSize size)
{
    const QImage image(path, "PNG");
    return image.size() == size;
}
} // namespace

void TestPictureSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    ScreenAccess screen;
    screen.takePicture = [](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done,
                            const ScreenAccess::PictureWaiting &) {
        QImage picture(monitor.size(), QImage::Format_RGB32);
        picture.fill(qRgb(240, 240, 240));
        done(picture, QString());
    };
    m_form = new TFormLineal(zvscreen::readPixelsPerInch(), nullptr, QString(), screen);
    // On the right-hand monitor: the primary is the other one.
    m_form->show();
    m_form->move(1920 + 300, 400);
    ZvApplication::instance()->setMessageAnchor(m_form->ruler());
}

void TestPictureSave::cleanup()
{
    delete m_form;
    m_form = nullptr;
    if (m_dir)
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
    m_dir.reset();
}

QStringList TestPictureSave::entries() const
{
    return entriesOf(m_dir->path());
}

void TestPictureSave::freeze()
{
    m_form->freezeSession().toggle();
    QTRY_VERIFY(m_form->freezeSession().frozen());
    QVERIFY(m_form->measuringTool().active());
}

TestPictureSave::Child TestPictureSave::runChild(const QString &setup, const QString &target,
                                                 const QStringList &more)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(ChildOption), setup, target} + more);
    if (!child.waitForStarted() || !child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return {-2, child.readAllStandardOutput(), "did not end: " + child.readAllStandardError()};
    }
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            child.readAllStandardOutput(), child.readAllStandardError()};
}

// A kill while the picture is written leaves the file that was there as it was; the next save
// into the folder removes what the killed one left once it is stale.
void TestPictureSave::killDuringTheSaveLeavesTheOldFileWhole()
{
    const QString target = path("messbild.png");
    writeAll(target, OldBytes);
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildOption), "plain", target});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("saving\n")) {
        QVERIFY2(child.waitForReadyRead(30000), child.readAllStandardError().constData());
        out += child.readAllStandardOutput();
    }
    // The moment the save touches the folder: the target changes, or a file appears beside it.
    bool touched = false;
    for (int i = 0; i < 20000 && !touched; ++i) {
        struct stat now = {};
        const bool same = ::stat(QFile::encodeName(target).constData(), &now) == 0 &&
                          now.st_ino == before.st_ino && now.st_size == before.st_size &&
                          now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
                          now.st_mtim.tv_sec == before.st_mtim.tv_sec;
        touched = !same || entries() != QStringList{"messbild.png"};
        if (!touched)
            ::usleep(1000);
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    QVERIFY2(touched, "the save never began");
    QCOMPARE(readAll(target), OldBytes);
    const QStringList left = entries();
    QCOMPARE(left.size(), 2);
    const QString temporary = left.first() == "messbild.png" ? left.last() : left.first();
    QVERIFY2(zvfile::ReplacingFile::isTemporaryName(temporary.toUtf8()), qPrintable(temporary));

    // An hour later the next save sweeps it away.
    const QByteArray leftover = QFile::encodeName(path(temporary));
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, leftover.constData(), anHourAgo, 0), 0);
    const Child again = runChild("plain", path("zweites.png"));
    QVERIFY2(again.exitCode == 0, again.err.constData());
    QCOMPARE(messageOf(again.out), QString());
    QCOMPARE(entries(), (QStringList{"messbild.png", "zweites.png"}));
    QVERIFY(isWholePng(path("zweites.png"), QSize(1920, 1080)));
}

void TestPictureSave::fullDiskLeavesTheOldFileAndNothingElse_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("over the file that was there") << "old.png";
    QTest::newRow("a new file") << "new.png";
}

// A disk too small for the picture: the save says so, and leaves the disk as it was.
void TestPictureSave::fullDiskLeavesTheOldFileAndNothingElse()
{
    QFETCH(QString, name);
    QVERIFY(QDir().mkdir(path("disk")));
    const QImage small(64, 32, QImage::Format_RGB32);
    QVERIFY(QImage(small).save(path("old-source.png"), "PNG"));
    // 1 MiB: the old picture fits, the monitor's 6 MB of noise do not.
    const Child child =
        runChild("tmpfs", path("disk/" + name), {path("disk"), "1m", path("old-source.png")});
    if (child.exitCode == 77)
        QSKIP(qPrintable("no disk of its own can be mounted here (needs root): " + child.out));
    QVERIFY2(child.exitCode == 0, child.out + child.err);
    QCOMPARE(messageOf(child.out),
             QStringLiteral("Das Messbild konnte nicht als %1 gespeichert werden: der Datenträger "
                            "ist voll")
                 .arg(path("disk/" + name)));
    QVERIFY2(child.out.contains("\nentries: old.png\n"), child.out.constData());
    QVERIFY2(child.out.contains("\nold: same\n"), child.out.constData());
    // The disk went with the child.
    QCOMPARE(entriesOf(path("disk")), QStringList());
}

void TestPictureSave::whatStandsAtTheTarget_data()
{
    QTest::addColumn<QString>("kind");   // what is made at the target before the save
    QTest::addColumn<QString>("name");   // the target, in the test's folder
    QTest::addColumn<QString>("setup");  // of the child
    QTest::addColumn<QString>("reason"); // the message's end; none where it is saved

    const QString notRegular = zvfile::failureText(zvfile::WriteFailure::NotRegularFile, 0);
    QTest::newRow("nothing: saved") << "nothing"
                                    << "neu.png"
                                    << "plain" << QString();
    QTest::newRow("a file: replaced") << "file"
                                      << "alt.png"
                                      << "plain" << QString();
    QTest::newRow("a link to a file: the file it points at is replaced, the link stays")
        << "link"
        << "verweis.png"
        << "plain" << QString();
    QTest::newRow("a FIFO: never opened, nothing blocks") << "fifo"
                                                          << "pipe.png"
                                                          << "plain" << notRegular;
    QTest::newRow("a folder") << "folder"
                              << "ordner.png"
                              << "plain" << notRegular;
    QTest::newRow("a link to a device") << "device"
                                        << "null.png"
                                        << "plain" << notRegular;
    QTest::newRow("a link that leads nowhere") << "dangling"
                                               << "nirgends.png"
                                               << "plain" << notRegular;
    QTest::newRow("a folder that is gone") << "nothing"
                                           << "weg/bild.png"
                                           << "plain"
                                           << "den Ordner gibt es nicht (mehr)";
    // Its temporary file's name is shortened to fit.
    QTest::newRow("the longest name a folder takes, 255 bytes: saved")
        << "nothing" << QString(251, u'n') + ".png"
        << "plain" << QString();
    QTest::newRow("a name too long") << "nothing" << QString(300, u'n') + ".png"
                                     << "plain"
                                     << "der Name ist zu lang";
    QTest::newRow("a folder the user may not write") << "read-only folder"
                                                     << "neu.png"
                                                     << "no-rights"
                                                     << "keine Berechtigung, dort zu schreiben";
    QTest::newRow("a file the user made read-only") << "read-only file"
                                                    << "alt.png"
                                                    << "no-rights"
                                                    << "keine Berechtigung, dort zu schreiben";
}

// What stands at the path decides: a regular file (or a link to one) is replaced whole, nothing
// else is opened; each failure names its reason, and the folder keeps what it had.
void TestPictureSave::whatStandsAtTheTarget()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    const QString target = path(name);
    const QByteArray native = QFile::encodeName(target);
    if (kind == "file" || kind == "read-only file") {
        writeAll(target, OldBytes);
        if (kind == "read-only file")
            QCOMPARE(::chmod(native.constData(), 0444), 0);
    } else if (kind == "link") {
        writeAll(path("echt.png"), OldBytes);
        QCOMPARE(::symlink("echt.png", native.constData()), 0);
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(target));
    } else if (kind == "device") {
        QCOMPARE(::symlink("/dev/null", native.constData()), 0);
    } else if (kind == "dangling") {
        QCOMPARE(::symlink("fehlt/bild.png", native.constData()), 0);
    }
    const QStringList before = entries();
    if (kind == "read-only folder")
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0555), 0);

    const Child child = runChild(setup, target);
    QVERIFY2(child.exitCode == 0, child.out + child.err);
    const QString message = messageOf(child.out);
    if (reason.isEmpty()) {
        QCOMPARE(message, QString());
        const QString file = kind == "link" ? path("echt.png") : target;
        QVERIFY(isWholePng(file, QSize(1920, 1080)));
        if (kind == "link")
            QCOMPARE(QFileInfo(target).symLinkTarget(), path("echt.png"));
        QCOMPARE(entries(), kind == "nothing" ? before + QStringList{name} : before);
        return;
    }
    QCOMPARE(message, QStringLiteral("Das Messbild konnte nicht als %1 gespeichert werden: %2")
                          .arg(target, reason));
    QCOMPARE(entries(), before);
    if (kind == "read-only file")
        QCOMPARE(readAll(target), OldBytes);
}

void TestPictureSave::dialogAddsTheSuffixBeforeItAsks_data()
{
    QTest::addColumn<QStringList>("existing"); // files in the folder, each holding OldBytes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");   // the file the question names; none where none comes
    QTest::addColumn<bool>("replace");    // the answer
    QTest::addColumn<QString>("written"); // the file that holds the picture afterwards

    QTest::newRow("victim, victim.png there, No: nothing replaced")
        << QStringList{"victim.png"} << "victim"
        << "victim.png" << false << QString();
    QTest::newRow("both, both and both.png there, Yes: both.png replaced")
        << QStringList{"both", "both.png"} << "both"
        << "both.png" << true << "both.png";
    QTest::newRow("a name with a dot, its .png there, No: nothing replaced")
        << QStringList{"Messung 1.5.png"} << "Messung 1.5"
        << "Messung 1.5.png" << false << QString();
    QTest::newRow("a new name: no question, saved with .png")
        << QStringList{"neu"} << "neu" << QString() << false << "neu.png";
}

// The question names the file that the save would replace, and only that file changes.
void TestPictureSave::dialogAddsTheSuffixBeforeItAsks()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QFETCH(bool, replace);
    QFETCH(QString, written);
    for (const QString &name : existing)
        writeAll(path(name), OldBytes);
    freeze();
    QStringList questions;
    answerModals(
        [this] {
            m_form->measuringTool().savePicture(m_form);
            m_form->measuringTool().pictureSave().waitForSaves();
        },
        [&](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                dialog->setDirectory(m_dir->path());
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                edit->setText(typed);
                QTest::keyClick(edit, Qt::Key_Return);
                // Still open after a No: the user may choose another name, or give up.
                if (dialog->isVisible())
                    dialog->reject();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions.append(box->text());
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
    if (asked.isEmpty()) {
        QCOMPARE(questions, QStringList());
    } else {
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().contains(u'„' + asked + u'“'), qPrintable(questions.first()));
    }
    QStringList expected = existing;
    if (!written.isEmpty() && !expected.contains(written))
        expected.append(written);
    expected.sort();
    QCOMPARE(entries(), expected);
    for (const QString &name : existing) {
        if (name != written)
            QCOMPARE(readAll(path(name)), OldBytes);
    }
    if (!written.isEmpty())
        QVERIFY(isWholePng(path(written), QSize(1920, 1080)));
}

// The window answers while the picture is written; the file appears only once it is whole, and
// a note beside the ruler tells first how far the save has come, then that it is done.
void TestPictureSave::saveRunsBesideTheWindow()
{
    freeze();
    const QString target = path("messbild.png");
    m_form->measuringTool().setFileChooser([&](QWidget *, const QString &) { return target; });
    PictureSave &saving = m_form->measuringTool().pictureSave();
    QSignalSpy finished(&saving, &PictureSave::finished);
    QVERIFY(m_form->measuringTool().savePicture(m_form));
    // Back in the window before the picture is written: it lies in a temporary file, if anywhere.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(saving.savesUnderWay(), 1);
    QLabel *note = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MessbildHinweis") && w->isVisible())
            note = qobject_cast<QLabel *>(w);
    }
    QVERIFY(note);
    QVERIFY2(note->text().startsWith(QStringLiteral("Messbild wird gespeichert")),
             qPrintable(note->text()));
    QVERIFY(QGuiApplication::screenAt(note->geometry().center()) ==
            QGuiApplication::screenAt(m_form->ruler()->mapToGlobal(QPoint(0, 0))));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toString(), target);
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(note->text(), QStringLiteral("Messbild gespeichert: messbild.png"));
    QCOMPARE(entries(), QStringList{"messbild.png"});
    QVERIFY(isWholePng(target, QSize(1920, 1080)));
}

// A picture the user asked for is not lost when the program ends during its save.
void TestPictureSave::saveUnderWayIsFinishedAtTheEnd()
{
    freeze();
    const QString target = path("am-ende.png");
    m_form->measuringTool().setFileChooser([&](QWidget *, const QString &) { return target; });
    QVERIFY(m_form->measuringTool().savePicture(m_form));
    delete m_form;
    m_form = nullptr;
    QCOMPARE(entries(), QStringList{"am-ende.png"});
    QVERIFY(isWholePng(target, QSize(1920, 1080)));
}

// The ruler on the right-hand monitor: the dialog opens there, at the size Qt's dialog has at 96
// ppi, scaled to 192, so that its names and columns are not cut.
void TestPictureSave::dialogOnTheRulersMonitorAtItsResolution()
{
    freeze();
    QRect geometry;
    answerModals([this] { m_form->measuringTool().savePicture(m_form); },
                 [&](QWidget *modal) {
                     geometry = modal->frameGeometry();
                     qobject_cast<QDialog *>(modal)->reject();
                 });
    const QRect right = QGuiApplication::screens().at(1)->geometry();
    QVERIFY2(right.contains(geometry), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(geometry.x())
                                                      .arg(geometry.y())
                                                      .arg(geometry.width())
                                                      .arg(geometry.height())));
    QVERIFY2(geometry.width() >= 2 * 624 && geometry.height() >= 2 * 412,
             qPrintable(QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height())));
    // In the middle of that monitor.
    QVERIFY((geometry.center() - right.center()).manhattanLength() <= 4);
}

// An error while no window is active, the ruler on the right-hand monitor: the box opens there,
// and a long text wraps at twice the width it wraps at 96 ppi.
void TestPictureSave::messageBoxOnTheRulersMonitorAtItsResolution()
{
    // The pointer on the primary monitor, as it is when the user turned to another program.
    QCursor::setPos(100, 100);
    QApplication::setActiveWindow(nullptr);
    const QString message =
        QStringLiteral("Das Messbild konnte nicht als /home/benutzer/Bilder/Messbild 2026-12-18 "
                       "14-05-31.png gespeichert werden: der Datenträger ist voll");
    QRect geometry;
    int textWidth = 0;
    int iconHeight = 0;
    answerModals([&] { ZvApplication::instance()->reportError(message); },
                 [&](QWidget *modal) {
                     auto *box = qobject_cast<QMessageBox *>(modal);
                     QVERIFY(box);
                     geometry = box->frameGeometry();
                     textWidth =
                         box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->width();
                     iconHeight = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))
                                      ->pixmap()
                                      .height();
                     box->button(QMessageBox::Ok)->click();
                 });
    const QRect right = QGuiApplication::screens().at(1)->geometry();
    QVERIFY(right.contains(geometry));
    QVERIFY((geometry.center() - right.center()).manhattanLength() <= 4);
    // At 96 ppi Qt wraps this text at 427 pixels beside a 32-pixel icon.
    QVERIFY2(textWidth >= 2 * 427 - 2, qPrintable(QString::number(textWidth)));
    QVERIFY2(iconHeight >= 2 * 32 - 2, qPrintable(QString::number(iconHeight)));
}

int main(int argc, char **argv)
{
    zvtest::useScreens("twoscreens192.json");
    zvtest::prepareEnvironment();
    // Qt's file dialog keeps its state there when the program ends.
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-picturesave-config");
    if (argc >= 4 && qstrcmp(argv[1], ChildOption) == 0)
        return childMain(argc, argv);
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));
    TestPictureSave tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_picturesave.moc"
