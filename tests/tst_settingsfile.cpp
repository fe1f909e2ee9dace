// SPDX-License-Identifier: GPL-3.0-or-later
#include "fasttempdir.h"
#include "measure/calibrationstore.h"
#include "platform/errors.h"
#include "platform/nativepath.h"
#include "settings/inidocument.h"
#include "settings/inifilestore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The settings file against the file system: odd and hostile files, a directory the user may
// not write, two processes saving at once, where the file is looked for, and the one write per
// save moment against the value-by-value writes it replaces.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() and cleanup() around each data row as well as around each plain test, so
    // a row finds none of the files that an earlier row made.
    void init();
    void cleanup();

    void fileKinds_data();
    void fileKinds();
    void tooLargeFileIsNamedOnceOnStderr();
    void oneWriteEqualsValueByValueWrites_data();
    void oneWriteEqualsValueByValueWrites();
    void nothingReachesTheFileBeforeTheCommit();
    void readOnlyDirectory_data();
    void readOnlyDirectory();
    void twoProcessesSavingAtOnceLeaveOneWholeState();
    void twoProcessesCalibratingAtOnceKeepBoth();
    void rulersClosingPastAStuckLockKeepEveryWrite();
    void fileChangedDuringTheSaveIsMergedAgain();
    void saveNeverWritesPastTheLimit_data();
    void saveNeverWritesPastTheLimit();
    void staleTemporaryFiles_data();
    void staleTemporaryFiles();
    void location_data();
    void location();
    void directoryNameThatIsNotUtf8();

private:
    // The same file has two spellings here: bytes for the POSIX calls that build and check the
    // fixtures, and the QString that IniFileStore takes. Passing one where the other belongs
    // breaks for names that are not UTF-8.
    QByteArray dirBytes() const { return QFile::encodeName(m_dir->path()); }
    QByteArray nativeIni() const { return dirBytes() + "/zvruler.ini"; }
    QString ini() const { return zvpath::fromNative(nativeIni()); }
    // Held by pointer because init() makes a new directory and cleanup() gives it up while the
    // test object itself lives on.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Through POSIX calls: Qt cannot open a name that is not UTF-8.
QByteArray readBytes(const QByteArray &path)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once. An open that fails for
    // whatever reason gives the text "<no file>", which tests compare against, so an empty file
    // and an absent one stay distinct.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return "<no file>";
    QByteArray out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

void writeBytes(const QByteArray &path, const QByteArray &bytes)
{
    // O_TRUNC rewrites an existing file in place: the inode stays, and a symbolic link is followed
    // to its target. No lock is taken, which lets fileChangedDuringTheSaveIsMergedAgain() use this
    // as the foreign editor.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

QStringList entries(const QString &dir)
{
    // System is needed for FIFOs, sockets and dangling links to be listed, and Hidden for dot
    // files, so a leftover of such a kind shows up in the comparison. The names come sorted, so
    // callers can compare the list directly.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// What the bindings write at one save moment, in their order: the properties (a font as seven
// keys), the colour dialog's list section erased and written again, then the window's keys.
struct Call
{
    // An Erase uses the section alone; its key and value stay empty.
    enum Kind : quint8 { Write, Erase } kind;
    QString section, key, value;
};

QList<Call> saveMoment(const QString &units, int customColors)
{
    // The order of the calls matters because the results are compared byte by byte, and new keys
    // enter the file in the order they are written. Only the units and the number of colours vary
    // between callers.
    const QString l = QStringLiteral("Lineal");
    const QString list = QStringLiteral("Lineal.ColorDialog1.CustomColors");
    QList<Call> calls;
    const auto w = [&](const QString &s, const char *k, const QString &v) {
        calls.append({Call::Write, s, QString::fromLatin1(k), v});
    };
    w(l, "Vertikal.Checked", QStringLiteral("False"));
    w(l, "zvXYRul1.Color", QStringLiteral("8454143"));
    w(l, "zvXYRul1.FontCharset", QStringLiteral("1"));
    w(l, "zvXYRul1.FontColor", QStringLiteral("16711680"));
    w(l, "zvXYRul1.FontHeight", QStringLiteral("-11"));
    w(l, "zvXYRul1.FontName", QStringLiteral("Arial"));
    w(l, "zvXYRul1.FontPitch", QStringLiteral("fpDefault"));
    w(l, "zvXYRul1.FontSize", QStringLiteral("8"));
    w(l, "zvXYRul1.FontStyle", QStringLiteral("[]"));
    w(l, "zvXYRul1.Offset", QStringLiteral("0"));
    w(l, "zvXYRul1.OffsetUnit", QStringLiteral("unOnePixel"));
    w(l, "zvXYRul1.PositionH", QStringLiteral("alhBottom"));
    w(l, "zvXYRul1.PositionV", QStringLiteral("alvNone"));
    w(l, "zvXYRul1.Width", QStringLiteral("422"));
    w(l, "zvXYRul1.Height", QStringLiteral("27"));
    w(l, "zvXYRul1.Units", units);
    w(l, "ActionVordergrund.Checked", QStringLiteral("True"));
    // Erasing first drops items of an earlier, longer list, which the writes below would not
    // touch. With customColors at 0 nothing is written after it, so the section stays gone.
    calls.append({Call::Erase, list, {}, {}});
    if (customColors > 0) {
        w(list, "Count", QString::number(customColors));
        // For customColors = 2 the section becomes Count=2, Item0=ColorA=FFFFFF,
        // Item1=ColorB=FFFFFF. The values hold an equals sign themselves, so each item line has
        // two. With 16 colours the last is Item15=ColorP=FFFFFF, which
        // nothingReachesTheFileBeforeTheCommit() looks for.
        for (int i = 0; i < customColors; ++i)
            calls.append({Call::Write, list, QStringLiteral("Item%1").arg(i),
                          QStringLiteral("Color%1=FFFFFF").arg(QChar(u'A' + i))});
    }
    w(l, "Flags", QStringLiteral("0"));
    w(l, "ShowCmd", QStringLiteral("1"));
    w(l, "NormalPos", QStringLiteral("283,132,705,159"));
    w(l, "PixelsPerInch", QStringLiteral("96"));
    w(l, "Color", QStringLiteral("-2147483633"));
    return calls;
}

// The way the file was written before it was kept in memory: every call reads and parses the
// file, changes one value and writes the whole file again when that changed it.
void writeValueByValue(const QByteArray &path, const QList<Call> &calls)
{
    for (const Call &c : calls) {
        // Existence is asked for separately because an absent file and an empty one both parse
        // from empty bytes, yet they differ below: an erase must not create the file, while a
        // first write must.
        const bool existed = ::access(path.constData(), F_OK) == 0;
        if (c.kind == Call::Erase && !existed)
            continue;
        const QByteArray before = existed ? readBytes(path) : QByteArray();
        IniDocument doc = IniDocument::parse(before);
        if (c.kind == Call::Erase && !doc.eraseSection(c.section))
            continue;
        if (c.kind == Call::Write)
            doc.setValue(c.section, c.key, c.value);
        // The whole text is compared, not the one value, so a call that sets a value to what it
        // already was leaves the file alone. An absent file skips this test and is created.
        if (existed && doc.toBytes() == before)
            continue;
        writeBytes(path, doc.toBytes());
    }
}

QByteArray utf16(QStringView text, bool littleEndian)
{
    // The byte order mark can be built from a C string because neither byte of it is zero.
    QByteArray out(littleEndian ? "\xff\xfe" : "\xfe\xff");
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        // The pair is added as a QByteArray of known length, since plain Latin text has a zero
        // byte in each unit that a C string would end at. U+00E4 becomes e4 00 in little endian
        // and 00 e4 in big endian.
        out += littleEndian ? QByteArray{lo, hi} : QByteArray{hi, lo};
    }
    return out;
}

void apply(IniFileStore &store, const QList<Call> &calls)
{
    // Callers run this inside IniFileStore::update(), so the whole list is one commit, the
    // counterpart of writeValueByValue(), which goes to the file call by call.
    for (const Call &c : calls) {
        if (c.kind == Call::Write)
            store.writeString(c.section, c.key, c.value);
        else
            store.eraseSection(c.section);
    }
}

// Drops every capability of this process, so that root meets file modes as any user would.
bool dropCapabilities()
{
    // Version 3 of the interface splits the 64 bit sets into two structures, hence the array of
    // two. The pid 0 means the calling thread, and the zeroed data clears the effective, permitted
    // and inheritable sets. The process cannot take them back by itself, so this belongs in a
    // forked child and not in the test process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs a step in a child process and returns its exit code; 99 when it crashed or hung.
template <typename Step> int inChild(Step step)
{
    // The child works on a copy of the test's memory, so nothing the step assigns reaches the
    // parent: results travel through the exit code and the file system alone. It ends with _exit()
    // so that neither the test framework's exit handlers nor copied output buffers run a second
    // time.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        int code = 0;
        try {
            code = step();
        } catch (...) {
            // 98 is apart from the codes 0 to 4 that the steps return and from the 99 below, so an
            // unexpected exception can be told from a crash.
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The alarm's SIGALRM ends a child that hangs for 20 seconds. Like a crash, that is an end by
    // signal, so WIFEXITED is false and the result is 99.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}
// Runs `count` child processes that each call child(p, letGo) and exit 0, or 1 when it throws;
// letGo() waits until the parent lets all of them go at once. True when every child exited 0.
template <typename Child> bool runTogether(int count, Child child)
{
    // The pipe is a starting signal and carries no data. A read on it blocks while some process
    // still holds the write end, and returns 0 once the last copy is closed.
    int go[2];
    if (::pipe(go) != 0)
        return false;
    std::vector<pid_t> pids;
    for (int p = 0; p < count; ++p) {
        // Each child inherits both ends and has to close its own copy of the write end first; if
        // one kept it, the read in letGo() would wait for an end of file that its own process
        // holds back.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            const auto letGo = [&go] {
                char c;
                (void)!::read(go[0], &c, 1);
            };
            // The exception is turned into an exit code here because it must not unwind into the
            // copied test framework, which would then go on running the remaining tests in the
            // child.
            int code = 0;
            try {
                child(p, letGo);
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]); // end of file wakes them all
    // The waitpid() stands outside the condition, so each child is collected even after an earlier
    // one failed and none is still writing when the caller reads the file.
    bool ok = true;
    for (const pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}
} // namespace

void TestSettingsFile::init()
{
    // Assigning the pointer here gives the test an empty directory; dirBytes(), nativeIni() and
    // ini() depend on it and may not be called before this.
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestSettingsFile::cleanup()
{
    // A read-only test directory would outlive the test otherwise.
    ::chmod(dirBytes().constData(), 0755);
    m_dir.reset();
}

void TestSettingsFile::fileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");   // the stored value comes back
    // "message" means that update() throws the error saying the file cannot be written, "left
    // alone" that the save ends without an exception and yet changes nothing.
    QTest::addColumn<QString>("outcome"); // "written", "message" or "left alone"
    QTest::newRow("regular file") << "regular" << true << "written";
    QTest::newRow("link to a regular file, written through") << "link" << true << "written";
    QTest::newRow("link to a character device") << "device" << false << "message";
    QTest::newRow("FIFO") << "fifo" << false << "message";
    QTest::newRow("link to a FIFO") << "fifolink" << false << "message";
    QTest::newRow("socket") << "socket" << false << "message";
    QTest::newRow("directory") << "directory" << false << "message";
    QTest::newRow("dangling link") << "dangling" << false << "message";
    QTest::newRow("loop of links") << "loop" << false << "message";
    QTest::newRow("larger than the limit") << "large" << false << "left alone";
}

void TestSettingsFile::fileKinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    QFETCH(QString, outcome);
    const QByteArray dir = dirBytes();
    const QByteArray path = nativeIni();
    const QByteArray target = dir + "/target";
    const QByteArray content = "[Lineal]\nzvXYRul1.Units=unCM\n";
    // The target is a relative name, which resolves in the directory of the link itself. A link
    // can be made to a name that does not exist, which is all that the dangling row needs.
    const auto link = [&] { QCOMPARE(::symlink("target", path.constData()), 0); };

    if (kind == "regular") {
        writeBytes(path, content);
    } else if (kind == "link") {
        writeBytes(target, content);
        link();
    } else if (kind == "device") {
        // A node of the test's own, never one of the system's; with the zero device's numbers a
        // read would never end.
        if (::mknod(target.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            QSKIP("no device nodes may be made here");
        link();
    } else if (kind == "fifo" || kind == "fifolink") {
        // For "fifo" the settings path is the FIFO itself; for "fifolink" the FIFO is the target
        // and the path a link to it, so both the direct and the followed case are met.
        QCOMPARE(::mkfifo((kind == "fifo" ? path : target).constData(), 0666), 0);
        if (kind == "fifolink")
            link();
    } else if (kind == "socket") {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // sun_path is a small fixed array, so the length is checked before the copy. The test is
        // >= and not > because one byte must remain for the terminating zero, which the zeroed
        // structure supplies.
        if (size_t(path.size()) >= sizeof addr.sun_path)
            QSKIP("temporary directory too deep for a socket name");
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        // Binding is what creates the socket's node in the directory; the node stays after the
        // descriptor is closed, so nothing listens behind it during the test.
        QCOMPARE(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(s);
    } else if (kind == "directory") {
        QCOMPARE(::mkdir(path.constData(), 0755), 0);
    } else if (kind == "dangling") {
        link();
    } else if (kind == "loop") {
        // The link names itself, so following it fails with ELOOP instead of with a missing file.
        QCOMPARE(::symlink("zvruler.ini", path.constData()), 0);
    } else if (kind == "large") {
        // The file begins with the valid 29 bytes of content and is therefore 29 bytes over the
        // limit. Had the store read it, units would be unCM; the default unPixel shows that it did
        // not.
        writeBytes(path, content + QByteArray(IniFileStore::MaxFileSize, ';'));
    }
    struct stat before = {};
    // True just for the kinds that made a target, which are "link", "device" and "fifolink". The
    // mode and device number noted here are compared at the end.
    const bool hadTarget = ::stat(target.constData(), &before) == 0;
    const QStringList entriesBefore = entries(m_dir->path());

    // In a child: a FIFO opened the blocking way would hang it, not the test.
    const int code = inChild([&] {
        // Exit codes of the child: 0 for a save without an exception, 1 for a wrong value read, 2
        // for an error with another text, 3 for the expected message.
        IniFileStore store(ini());
        const QString units = store.readString(
            QStringLiteral("Lineal"), QStringLiteral("zvXYRul1.Units"), QStringLiteral("unPixel"));
        if (units != (readable ? QStringLiteral("unCM") : QStringLiteral("unPixel")))
            return 1;
        try {
            store.update([&] {
                store.writeString(QStringLiteral("Lineal"), QStringLiteral("zvXYRul1.Units"),
                                  QStringLiteral("unInches"));
            });
        } catch (const ZvError &e) {
            return e.message() == QStringLiteral("nach %1 kann nicht geschrieben werden").arg(ini())
                       ? 3
                       : 2;
        }
        return 0;
    });
    // "written" and "left alone" both end in 0; what tells them apart is the look at the file's
    // content further down.
    QCOMPARE(code, outcome == "message" ? 3 : 0);

    // Nothing was made or left beside the file.
    QCOMPARE(entries(m_dir->path()), entriesBefore);
    if (outcome == "written") {
        QCOMPARE(readBytes(path), QByteArray("[Lineal]\nzvXYRul1.Units=unInches\n"));
        if (kind == "link") {
            struct stat st = {};
            // lstat() looks at the link and does not follow it. A save that renamed its new file
            // onto this path would have replaced the link with a regular file, although the text
            // read back would be the same.
            QCOMPARE(::lstat(path.constData(), &st), 0);
            QVERIFY(S_ISLNK(st.st_mode));
        }
    }
    if (kind == "large") {
        QCOMPARE(readBytes(path).size(), content.size() + IniFileStore::MaxFileSize);
    }
    if (hadTarget) {
        struct stat after = {};
        QCOMPARE(::stat(target.constData(), &after), 0);
        // The mode includes the file type, so these two checks show that a device or FIFO behind
        // the link was not replaced by a regular file.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
}

void TestSettingsFile::tooLargeFileIsNamedOnceOnStderr()
{
    // One byte over the limit is the smallest file that has to be refused.
    writeBytes(nativeIni(), QByteArray(IniFileStore::MaxFileSize + 1, '\n'));
    const QByteArray log = dirBytes() + "/stderr.txt";
    // The message is caught at the descriptor, below any stream buffers, by putting a file in the
    // place of descriptor 2. The duplicate kept here brings the real stderr back afterwards.
    const int saved = ::dup(2);
    const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
    {
        IniFileStore store(ini());
        // Three reads and one write each meet the oversized file, yet the log may hold just one
        // line: the store has to remember that it has already spoken.
        for (int i = 0; i < 3; ++i)
            store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QString());
        store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral("0"));
        QCOMPARE(store.source(), IniFileStore::Source::TooLarge);
    }
    ::dup2(saved, 2);
    ::close(saved);
    const QByteArray text = readBytes(log);
    QCOMPARE(text.count('\n'), 1);
    QVERIFY2(text.contains(nativeIni()) && text.contains("1048576"), text.constData());
    QCOMPARE(readBytes(nativeIni()).size(), IniFileStore::MaxFileSize + 1);
}

void TestSettingsFile::oneWriteEqualsValueByValueWrites_data()
{
    QTest::addColumn<QByteArray>("fixture"); // "<none>": no file
    QTest::addColumn<int>("customColors");
    // The rows give no expected text. They ask only that a single commit yields the same bytes as
    // the value-by-value way, whatever IniDocument makes of the line ends and encoding of the
    // fixture.
    const QByteArray none = "<none>";
    QTest::newRow("no file, first start") << none << 0;
    QTest::newRow("no file, custom colours") << none << 16;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("the design's file")
        << QByteArray("[Lineal]\nVertikal.Checked=False\nzvXYRul1.Units=unPixel\nFlags=0\n") << 0;
    // The byte e4 followed by a carriage return is not valid UTF-8, so this row also covers text
    // in a one-byte encoding.
    QTest::newRow("CRLF, foreign section and comment")
        << QByteArray("; von Hand\r\n[Andere]\r\nx=\xe4\r\n[Lineal]\r\nzvXYRul1.Units=unCM\r\n")
        << 16;
    QTest::newRow("CR only") << QByteArray("[Lineal]\rzvXYRul1.Units=unCM\rFlags=3\r") << 0;
    QTest::newRow("mixed line ends, no final one")
        << QByteArray("[Lineal]\r\nFlags=1\nShowCmd=3\r[Z]\nz=1") << 16;
    QTest::newRow("UTF-16 little endian with BOM")
        << utf16(u"[Lineal]\r\nFlags=5\r\nzvXYRul1.FontName=Schrift\u00e4\r\n", true) << 0;
    QTest::newRow("UTF-16 big endian with BOM, list section")
        << utf16(u"[Lineal.ColorDialog1.CustomColors]\nCount=1\n[Lineal]\nFlags=5", false) << 2;
    // The section appears as [lineal] and [LINEAL], with the list section and a foreign one in
    // between, so both ways must pick the same one of the duplicates for changed and for new keys.
    QTest::newRow("list section between others, duplicates")
        << QByteArray("[lineal]\nflags=9\n[Lineal.ColorDialog1.CustomColors]\nCount=1\nItem0=x\n"
                      "[Z]\nz=1\n[LINEAL]\nShowCmd=2\n")
        << 3;
    // The mark promises UTF-8 but the name holds a lone e4, which is not. Both ways have to settle
    // this contradiction alike.
    QTest::newRow("UTF-8 BOM, Windows-1252 name")
        << QByteArray("\xef\xbb\xbf[Lineal]\r\nzvXYRul1.FontName=Schrift\xe4\r\n") << 0;
}

void TestSettingsFile::oneWriteEqualsValueByValueWrites()
{
    QFETCH(QByteArray, fixture);
    QFETCH(int, customColors);
    // The reference starts from the same bytes as the settings file, or is equally absent, and is
    // changed only by writeValueByValue().
    const QByteArray reference = dirBytes() + "/reference.ini";
    if (fixture != "<none>") {
        writeBytes(nativeIni(), fixture);
        writeBytes(reference, fixture);
    }
    // Two save moments, as a close request and a second one after a change.
    const QList<Call> first = saveMoment(QStringLiteral("unCM"), customColors);
    const QList<Call> second = saveMoment(QStringLiteral("unPica"), customColors);

    // One store serves both moments, so the second one starts from the copy that the first commit
    // left in memory. The reference is read from disk again at each call, which would show a copy
    // that had drifted from the file.
    IniFileStore store(ini());
    store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QString());
    for (const QList<Call> &moment : {first, second}) {
        store.update([&] { apply(store, moment); });
        writeValueByValue(reference, moment);
        QCOMPARE(readBytes(nativeIni()), readBytes(reference));
    }
}

void TestSettingsFile::nothingReachesTheFileBeforeTheCommit()
{
    const QByteArray old = "[Lineal]\nFlags=0\n";
    writeBytes(nativeIni(), old);
    struct stat before = {};
    QCOMPARE(::stat(nativeIni().constData(), &before), 0);
    IniFileStore store(ini());
    QByteArray during;
    store.update([&] {
        apply(store, saveMoment(QStringLiteral("unCM"), 16));
        // Read through the file system while update() is still running, after all the writes have
        // been made in memory; the old text must still be there.
        during = readBytes(nativeIni());
    });
    QCOMPARE(during, old);
    QVERIFY(readBytes(nativeIni()).contains("Item15=ColorP=FFFFFF\n"));

    // A save moment that changes nothing leaves the file alone: same inode, no new write.
    struct stat written = {};
    QCOMPARE(::stat(nativeIni().constData(), &written), 0);
    // The calls do erase the list section and build it again, but the text that results is the one
    // on disk, so the commit has nothing to write.
    store.update([&] { apply(store, saveMoment(QStringLiteral("unCM"), 16)); });
    struct stat after = {};
    QCOMPARE(::stat(nativeIni().constData(), &after), 0);
    QCOMPARE(after.st_ino, written.st_ino);
    // This gives the inode comparison above its force: a save that does change something puts a
    // new inode in place, so an equal inode means that no file was put in its place.
    QVERIFY(written.st_ino != before.st_ino);
}

void TestSettingsFile::readOnlyDirectory_data()
{
    QTest::addColumn<int>("dirMode");
    QTest::addColumn<int>("fileMode"); // 0: no file
    QTest::addColumn<QString>("outcome");
    // Without write permission on the directory no temporary file can be made there and renamed,
    // which leaves writing into the existing file as the way to save.
    QTest::newRow("writable file, read-only directory: written in place")
        << 0555 << 0644 << "in place";
    QTest::newRow("writable file, writable directory: replaced atomically")
        << 0755 << 0644 << "replaced";
    QTest::newRow("read-only file, read-only directory: message") << 0555 << 0444 << "message";
    // The file system would allow a rename over this file, since that needs rights on the
    // directory alone. The row asks that the file's own mode be respected nevertheless.
    QTest::newRow("read-only file, writable directory: message") << 0755 << 0444 << "message";
    QTest::newRow("no file, read-only directory: message") << 0555 << 0 << "message";
}

void TestSettingsFile::readOnlyDirectory()
{
    QFETCH(int, dirMode);
    QFETCH(int, fileMode);
    QFETCH(QString, outcome);
    // The longer file first: the one written in place must come out no longer than its text.
    const QByteArray old = "; von Hand\n[Lineal]\nzvXYRul1.Units=unCM\nFlags=0\nShowCmd=1\n";
    if (fileMode) {
        writeBytes(nativeIni(), old);
        QCOMPARE(::chmod(nativeIni().constData(), mode_t(fileMode)), 0);
    }
    // Zeroed because stat() fails in the row without a file; before is then not used, as that row
    // ends at the message.
    struct stat before = {};
    ::stat(nativeIni().constData(), &before);
    // The mode is set after the file has been written, as an ordinary user could not create the
    // file in a directory of mode 0555.
    QCOMPARE(::chmod(dirBytes().constData(), mode_t(dirMode)), 0);

    const int code = inChild([&] {
        if (!dropCapabilities())
            return 4;
        IniFileStore store(ini());
        store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QString());
        try {
            store.update([&] {
                // The erase shortens the text from 58 to 29 bytes. Written in place without
                // cutting the file, the last 29 bytes of the old text would remain at its end.
                store.eraseSection(QStringLiteral("Lineal"));
                store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"),
                                  QStringLiteral("1"));
            });
        } catch (const ZvError &e) {
            return e.message() == QStringLiteral("nach %1 kann nicht geschrieben werden").arg(ini())
                       ? 3
                       : 2;
        }
        return 0;
    });
    ::chmod(dirBytes().constData(), 0755);
    // The skip is called here and not in the child, because there it would be recorded in the
    // child's copy of the framework and be lost.
    if (code == 4)
        QSKIP("capabilities cannot be dropped here");
    QCOMPARE(code, outcome == "message" ? 3 : 0);

    struct stat after = {};
    const bool exists = ::stat(nativeIni().constData(), &after) == 0;
    // This also covers the failed saves: the row without a file must leave the directory empty,
    // and the others must leave no temporary file.
    QCOMPARE(entries(m_dir->path()), fileMode ? QStringList{"zvruler.ini"} : QStringList{});
    if (outcome == "message") {
        QCOMPARE(readBytes(nativeIni()), fileMode ? old : QByteArray("<no file>"));
        return;
    }
    QVERIFY(exists);
    QCOMPARE(readBytes(nativeIni()), QByteArray("; von Hand\n\n[Lineal]\nFlags=1\n"));
    // The mask takes the file type out of the comparison and keeps the permission bits. A
    // replacement is a new inode, so the save has to carry the mode over to it.
    QCOMPARE(after.st_mode & 07777, mode_t(fileMode));
    QCOMPARE(after.st_ino == before.st_ino, outcome == "in place");
}

// Each of two processes saves its whole state, twenty keys of its own letter, at the same
// moment, twenty times over; the file must always hold one of the two states whole.
void TestSettingsFile::twoProcessesSavingAtOnceLeaveOneWholeState()
{
    writeBytes(nativeIni(), "; geteilt\n[Lineal]\n");
    constexpr int Keys = 20;
    for (int round = 0; round < 20; ++round) {
        QVERIFY(runTogether(2, [this, round](int p, const auto &letGo) {
            IniFileStore store(ini());
            // Loading before letGo() gives both processes a copy in memory that is out of date as
            // soon as the other one has saved, the situation the test is after.
            store.readString(QStringLiteral("Lineal"), QStringLiteral("k0"), QString());
            // Both wait until the parent lets them go together.
            letGo();
            store.update([&] {
                for (int k = 0; k < Keys; ++k)
                    store.writeString(QStringLiteral("Lineal"), QStringLiteral("k%1").arg(k),
                                      QStringLiteral("%1%2").arg(QChar(u'A' + p)).arg(round));
            });
        }));
        const IniDocument doc = IniDocument::parse(readBytes(nativeIni()));
        const QString first = doc.value(u"Lineal", u"k0").value_or(QString());
        // In round 7 the value is A7 or B7. The number proves that a state of this round was
        // stored, and not one that remained from the round before.
        QVERIFY2(first.endsWith(QString::number(round)), qPrintable(first));
        // All twenty keys must match k0; a mixture of A and B would mean that the two saves had
        // interleaved.
        for (int k = 1; k < Keys; ++k)
            QCOMPARE(doc.value(u"Lineal", QStringLiteral("k%1").arg(k)).value_or(QString()), first);
        QVERIFY(readBytes(nativeIni()).startsWith("; geteilt\n[Lineal]\nk0="));
    }
    QCOMPARE(entries(m_dir->path()), QStringList{"zvruler.ini"});
}

// Two programs that calibrated different monitors save at the same moment, twenty times over:
// each reads the file, merges and writes it while the other waits, so both calibrations stay.
void TestSettingsFile::twoProcessesCalibratingAtOnceKeepBoth()
{
    for (int round = 0; round < 20; ++round) {
        // Written anew in each round, so neither process can find the other's calibration when it
        // restores; both have to meet in the save itself.
        writeBytes(nativeIni(), "[Lineal]\nzvXYRul1.Units=unCM\n");
        QVERIFY(runTogether(2, [this, round](int p, const auto &letGo) {
            IniFileStore store(ini());
            CalibrationStore calibrations;
            calibrations.restore(store);
            calibrations.setCalibration(
                MonitorId{QStringLiteral("DP-%1").arg(p), {}, {}, {}, QSize(1920, 1080)},
                100 + round);
            letGo();
            // save() runs inside update() so that it works on the text read under the lock. Each
            // process knows just its own calibration, so writing that list over the stored one
            // would lose the other's.
            store.update([&] { calibrations.save(store); });
        }));
        // The result is read through a new store and a new CalibrationStore, so it can come from
        // the file alone.
        IniFileStore store(ini());
        CalibrationStore both;
        both.restore(store);
        QCOMPARE(both.entries().size(), 2);
        for (int p = 0; p < 2; ++p)
            QCOMPARE(both.calibration(MonitorId{QStringLiteral("DP-%1").arg(p), QString(),
                                                QString(), QString(), QSize(1920, 1080)}),
                     std::optional<double>(100 + round));
        QCOMPARE(
            store.readString(QStringLiteral("Lineal"), QStringLiteral("zvXYRul1.Units"), QString()),
            QStringLiteral("unCM"));
    }
    QCOMPARE(entries(m_dir->path()), QStringList{"zvruler.ini"});
}

// Another program holds the folder's lock far beyond the wait; five rulers close together past
// it: all five calibrations and the switch that one of them turned on stay.
void TestSettingsFile::rulersClosingPastAStuckLockKeepEveryWrite()
{
    const int stuck = ::open(dirBytes().constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(stuck >= 0);
    // The lock belongs to the open file description, which forked children share. A child that
    // closes its copy does not release it, since the parent's descriptor stays open through both
    // rounds.
    QCOMPARE(::flock(stuck, LOCK_EX), 0);
    constexpr int Rulers = 5;
    const auto id = [](int p) {
        return MonitorId{QStringLiteral("DP-%1").arg(p), {}, {}, {}, QSize(1920, 1080)};
    };
    for (int round = 0; round < 2; ++round) {
        writeBytes(nativeIni(), "[Lineal]\nzvXYRul1.Units=unCM\n");
        QVERIFY(runTogether(Rulers, [&](int p, const auto &letGo) {
            ::close(stuck); // the child must not hold the lock it waits for
            IniFileStore store(ini());
            CalibrationStore calibrations;
            calibrations.restore(store);
            // Each ruler and round has its own value: ruler 3 in round 1 stores 113. A calibration
            // left from the other round or taken from another ruler would therefore be noticed.
            calibrations.setCalibration(id(p), 100 + 10 * round + p);
            letGo();
            store.update([&] {
                calibrations.save(store);
                // Only the last ruler sets this key, so it survives only if a ruler that saves
                // later reads the file again before it writes.
                if (p == Rulers - 1)
                    store.writeString(QStringLiteral("Kanten"), QStringLiteral("Aktiv"),
                                      QStringLiteral("True"));
                // All five write this key with different values, so each has a change to save and
                // they truly compete. Which value wins is open, and it is not checked below.
                store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"),
                                  QString::number(p));
            });
        }));
        IniFileStore store(ini());
        CalibrationStore all;
        all.restore(store);
        // On a failure the content of the file is printed, which shows whose calibration is
        // absent.
        QVERIFY2(all.entries().size() == Rulers, readBytes(nativeIni()).constData());
        for (int p = 0; p < Rulers; ++p)
            QCOMPARE(all.calibration(id(p)), std::optional<double>(100 + 10 * round + p));
        QCOMPARE(store.readString(QStringLiteral("Kanten"), QStringLiteral("Aktiv"), QString()),
                 QStringLiteral("True"));
        QCOMPARE(
            store.readString(QStringLiteral("Lineal"), QStringLiteral("zvXYRul1.Units"), QString()),
            QStringLiteral("unCM"));
    }
    ::close(stuck);
    QCOMPARE(entries(m_dir->path()), QStringList{"zvruler.ini"});
}

// A program that does not take the lock (an editor) writes the file while a save moment runs:
// the save sees it before its rename and runs again on the new text.
void TestSettingsFile::fileChangedDuringTheSaveIsMergedAgain()
{
    writeBytes(nativeIni(), "[Lineal]\nFlags=0\n");
    IniFileStore store(ini());
    // update() may call its function more than once, so what is done inside has to be repeatable.
    // The counter shows how often it was.
    int runs = 0;
    store.update([&] {
        store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral("1"));
        // The foreign write happens in the first run only; made in each run, it would overtake the
        // save again every time.
        if (++runs == 1)
            writeBytes(nativeIni(), "; von Hand\n[Lineal]\nFlags=0\nShowCmd=3\n");
    });
    QCOMPARE(runs, 2);
    // The comment and ShowCmd=3 come from the foreign text and Flags=1 from the save, so the
    // second run worked on the new file and not on the copy loaded before.
    QCOMPARE(readBytes(nativeIni()), QByteArray("; von Hand\n[Lineal]\nFlags=1\nShowCmd=3\n"));
    QCOMPARE(entries(m_dir->path()), QStringList{"zvruler.ini"});
}

void TestSettingsFile::saveNeverWritesPastTheLimit_data()
{
    QTest::addColumn<int>("size");     // of the file before, up to the limit
    QTest::addColumn<QString>("key");  // written with the value "22"
    QTest::addColumn<bool>("written"); // or nothing written and the message
    const int limit = int(IniFileStore::MaxFileSize);
    QTest::newRow("exactly the limit, a value as long replaced: written")
        << limit << "Flags" << true;
    // "ShowCmd=22\n" would add 11 bytes to a file that has no room left.
    QTest::newRow("exactly the limit, a key added: the message") << limit << "ShowCmd" << false;
    // "Neu=22\n": 7 bytes more.
    QTest::newRow("6 bytes below it, a line of 7 added: the message")
        << limit - 6 << "Neu" << false;
    QTest::newRow("7 bytes below it, the same line: written, exactly the limit")
        << limit - 7 << "Neu" << true;
}

// The reader takes no file past the limit: a save that would make one writes nothing and says
// why, and the file keeps being read.
void TestSettingsFile::saveNeverWritesPastTheLimit()
{
    QFETCH(int, size);
    QFETCH(QString, key);
    QFETCH(bool, written);
    QByteArray old = "[Lineal]\nFlags=11\n\n[Andere]\n";
    // The 28 bytes above, the semicolons and one line end add up to size: at 1048576 that makes
    // 1048547 semicolons. The padding stands in the foreign section, so it is not part of
    // [Lineal], where the key goes.
    old += QByteArray(size - old.size() - 1, ';') + '\n';
    QCOMPARE(old.size(), size);
    writeBytes(nativeIni(), old);

    IniFileStore store(ini());
    QCOMPARE(store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QString()),
             QStringLiteral("11"));
    QString message;
    try {
        // Outside update() a single writeString() commits by itself, so the error comes out of
        // this call. An empty message afterwards means that nothing was thrown.
        store.writeString(QStringLiteral("Lineal"), key, QStringLiteral("22"));
    } catch (const ZvError &e) {
        message = e.message();
    }
    const QByteArray after = readBytes(nativeIni());
    QCOMPARE(entries(m_dir->path()), QStringList{"zvruler.ini"});
    if (!written) {
        QCOMPARE(message, QStringLiteral("nach %1 kann nicht geschrieben werden: die Datei würde "
                                         "größer als 1048576 Bytes")
                              .arg(ini()));
        QCOMPARE(after, old);
        // The copy in memory is the file's again: nothing of the failed save is read back.
        QCOMPARE(store.value(QStringLiteral("Lineal"), key),
                 key == "Flags" ? std::optional<QString>(QStringLiteral("11")) : std::nullopt);
        return;
    }
    QCOMPARE(message, QString());
    // Replacing 11 by 22 keeps the length, while the new line "Neu=22\n" adds 7 bytes, so both
    // written rows end at exactly the limit.
    QCOMPARE(after.size(), key == "Flags" ? size : size + 7);
    QVERIFY(after.size() <= IniFileStore::MaxFileSize);
    QVERIFY(after.contains("\n" + key.toLatin1() + "=22\n"));
    // A new store must still take the file of exactly the limit as a regular one, so the limit
    // itself is included on the reading side too.
    IniFileStore again(ini());
    QCOMPARE(again.source(), IniFileStore::Source::Regular);
}

void TestSettingsFile::staleTemporaryFiles_data()
{
    // A name counts as the program's own when exactly six letters or digits follow this prefix;
    // the rows with five, seven and a hyphen mark the edges of that rule.
    const QByteArray ours = QByteArray("zvruler.ini") + IniFileStore::TemporaryMarker;
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kind"); // "file", "locked" (being written), "other owner",
                                       // "directory", "link"
    QTest::addColumn<int>("age");      // seconds since it was last written
    QTest::addColumn<bool>("removed");
    QTest::newRow("left by a killed save an hour ago: removed") << ours + "Ab12Cd"
                                                                << "file" << 3600 << true;
    QTest::newRow("left 11 s ago: removed") << ours + "x9Y8z7"
                                            << "file" << 11 << true;
    // An hour old, so by its age it would go: the lock alone keeps it. The other kept rows, except
    // the fresh file, are likewise old enough and differ in one property each.
    QTest::newRow("written now, locked by another ruler's save: kept") << ours + "Ab12Cd"
                                                                       << "locked" << 3600 << false;
    QTest::newRow("made a moment ago, perhaps not locked yet: kept") << ours + "Ab12Cd"
                                                                     << "file" << 0 << false;
    QTest::newRow("another user's: kept") << ours + "Ab12Cd"
                                          << "other owner" << 3600 << false;
    QTest::newRow("a directory of that name: kept") << ours + "Ab12Cd"
                                                    << "directory" << 3600 << false;
    QTest::newRow("a link of that name: kept") << ours + "Ab12Cd"
                                               << "link" << 3600 << false;
    QTest::newRow("five letters: not ours") << ours + "Ab12C"
                                            << "file" << 3600 << false;
    QTest::newRow("seven letters: not ours") << ours + "Ab12Cde"
                                             << "file" << 3600 << false;
    QTest::newRow("other characters: not ours") << ours + "Ab-2Cd"
                                                << "file" << 3600 << false;
    QTest::newRow("the user's backup: kept")
        << QByteArray("zvruler.ini.backup") << "file" << 3600 << false;
    QTest::newRow("another file's temporary: kept")
        << QByteArray("andere.ini") + IniFileStore::TemporaryMarker + "Ab12Cd"
        << "file" << 3600 << false;
}

// A save killed between making its temporary file and the rename leaves the file behind; the
// next save removes such files of the program's own, never one that a save is writing now.
void TestSettingsFile::staleTemporaryFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kind);
    QFETCH(int, age);
    QFETCH(bool, removed);
    writeBytes(nativeIni(), "[Lineal]\nFlags=0\n");
    const QByteArray path = dirBytes() + '/' + name;
    int held = -1;
    if (kind == "directory") {
        QCOMPARE(::mkdir(path.constData(), 0755), 0);
    } else if (kind == "link") {
        writeBytes(dirBytes() + "/target", "[Lineal]\nFlags=0\n");
        QCOMPARE(::symlink("target", path.constData()), 0);
        // The target is made old as well, so a check that followed the link would find a stale
        // regular file there and no reason to keep it.
        const timespec old[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, (dirBytes() + "/target").constData(), old, 0), 0);
    } else {
        writeBytes(path, "[Lineal]\nFlags=");
        // Giving a file to another user needs the right to change owners, which root has, so this
        // row depends on running with it.
        if (kind == "other owner")
            QCOMPARE(::chown(path.constData(), ::geteuid() + 1, ::getegid()), 0);
        if (kind == "locked") {
            // The store opens the file for itself and so gets another open file description. That
            // makes this flock() stand in its way although both are in one process.
            held = ::open(path.constData(), O_RDONLY);
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
    }
    // The times are set last because writing the file would renew them. The second entry is the
    // modification time, and AT_SYMLINK_NOFOLLOW ages a link itself instead of its target.
    const timespec times[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);

    IniFileStore store(ini());
    // The value differs from the stored 0, so there is something to save; a commit without a
    // change would not write.
    store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral("1"));
    if (held >= 0)
        ::close(held);
    QCOMPARE(readBytes(nativeIni()), QByteArray("[Lineal]\nFlags=1\n"));
    struct stat st = {};
    // lstat() is used so that the link is judged by its own presence and not by that of its
    // target.
    QCOMPARE(::lstat(path.constData(), &st) != 0, removed);
    QStringList expected{"zvruler.ini"};
    if (!removed)
        expected.append(QFile::decodeName(name));
    if (kind == "link")
        expected.append("target");
    // entries() delivers the names in order, while the names here are appended as the cases
    // require.
    expected.sort();
    QCOMPARE(entries(m_dir->path()), expected);
}

void TestSettingsFile::location_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("iniBesideExe");
    QTest::addColumn<bool>("writableDir");
    QTest::addColumn<QString>("expected"); // "exe" or "config"
    QTest::newRow("installed: the user's configuration directory")
        << true << false << true << "config";
    QTest::newRow("installed, but a file stands beside it: that file")
        << true << true << true << "exe";
    QTest::newRow("portable: beside the executable") << false << false << true << "exe";
    // The false for writableDir has no effect on the setup, since the directory must exist to hold
    // the file. The row shows that an existing file decides the matter.
    QTest::newRow("portable, file there: that file") << false << true << false << "exe";
    QTest::newRow("portable, no file, directory gone: configuration directory")
        << false << false << false << "config";
}

void TestSettingsFile::location()
{
    QFETCH(bool, marker);
    QFETCH(bool, iniBesideExe);
    QFETCH(bool, writableDir);
    QFETCH(QString, expected);
    const QString prefix = m_dir->filePath(QStringLiteral("prefix"));
    const QString bin = prefix + QStringLiteral("/bin");
    const QString config = m_dir->filePath(QStringLiteral("config"));
    // Root may write anywhere; a directory that is not there stands for one that is not
    // writable.
    QVERIFY(QDir().mkpath(writableDir || iniBesideExe ? bin : prefix));
    // The marker is looked for relative to the executable's directory, in ../share/zvruler, so the
    // test builds a whole prefix around bin.
    if (marker) {
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/zvruler")));
        writeBytes(QFile::encodeName(prefix + QStringLiteral("/share/zvruler/installed")),
                   "zvruler\n");
    }
    // An empty file is enough, because its presence decides and not its content.
    if (iniBesideExe)
        writeBytes(QFile::encodeName(bin + QStringLiteral("/zvruler.ini")), "");
    // The config directory is not created here, so locate() must name a path in it even while it
    // does not exist.
    QCOMPARE(IniFileStore::locate(bin, config),
             expected == "exe" ? bin + QStringLiteral("/zvruler.ini")
                               : config + QStringLiteral("/zvruler/zvruler.ini"));
}

void TestSettingsFile::directoryNameThatIsNotUtf8()
{
    // Latin-1 "Einstellungen für" and a byte that is never UTF-8.
    const QByteArray dir = dirBytes() + "/f\xfcr \xff";
    QCOMPARE(::mkdir(dir.constData(), 0755), 0);
    writeBytes(dir + "/zvruler.ini", "[Lineal]\nFlags=7\n");
    const QString name = zvpath::fromNative(dir);
    // The way through QString and back must return the very same bytes; otherwise the store would
    // open or create a file in some other directory.
    QCOMPARE(zvpath::toNative(name), dir);

    const QString located = IniFileStore::locate(name, m_dir->filePath(QStringLiteral("cfg")));
    QCOMPARE(zvpath::toNative(located), dir + "/zvruler.ini");
    IniFileStore store(located);
    QCOMPARE(store.readString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QString()),
             QStringLiteral("7"));
    store.writeString(QStringLiteral("Lineal"), QStringLiteral("Flags"), QStringLiteral("8"));
    QCOMPARE(readBytes(dir + "/zvruler.ini"), QByteArray("[Lineal]\nFlags=8\n"));
    // Neither finding nor saving the file may have fallen back on the configuration directory,
    // which would have been created for it.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("cfg"))));

    // The message shows the bytes it cannot show as U+FFFD.
    QCOMPARE(zvpath::displayName(name), QFile::decodeName(dir));
    // Two bytes of the name, fc and ff, are not valid UTF-8, and each appears as one replacement
    // character.
    QCOMPARE(zvpath::displayName(name).count(QChar::ReplacementCharacter), 2);
    // Removed by hand through POSIX calls, since Qt cannot address this name and the temporary
    // directory's own clean-up would be left with an entry it cannot delete.
    QCOMPARE(::unlink((dir + "/zvruler.ini").constData()), 0);
    QCOMPARE(::rmdir(dir.constData()), 0);
}

ZV_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
