// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "app/linealsettings.h"
#include "fasttempdir.h"
#include "features/pointerreadout.h"
#include "features/rulerresolution.h"
#include "platform/actions.h"
#include "settings/inifilestore.h"
#include "settings/settingsschema.h"
#include "testsupport.h"

#include <memory>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

// The settings file is shared: with a hand that edits it while the ruler runs, and with a second
// ruler. Each save reads the file as it is then and writes this run's values over it.
class TestSettingsMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before the first test, and init and cleanup around each data
    // row, so a row starts with its own empty directory and sees nothing an earlier row wrote.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test calls a slot ending in _data first to build the table, then runs the slot without
    // the suffix once per row. The two names have to stay in step.
    void linesAddedWhileRunningStay_data();
    void linesAddedWhileRunningStay();
    void twoRulersShareTheFile_data();
    void twoRulersShareTheFile();
    void calibrationsMergeByMonitor_data();
    void calibrationsMergeByMonitor();
    void fileGrownPastTheLimitIsLeftAlone();

private:
    // Dereferences m_dir, so it may be called only between init and cleanup. The writer, the
    // readers and the forms all take the path from here and so meet on one file.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    QByteArray iniBytes() const;
    // Replaces the whole file, as an editor's save would. It returns void because QVERIFY expands
    // to a plain return on failure.
    void writeIni(const QByteArray &bytes) const;
    std::unique_ptr<TFormLineal> start() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// The starting point of most tests. Its unit, calibration count and read-out flag differ from what
// the tests set, so unInches becoming unCM, 1 becoming 2 and False becoming True shows that a save
// wrote them. The calibration has three keys, fewer than the program writes itself.
const QByteArray Base = "[Lineal]\n"
                        "zvXYRul1.Units=unInches\n"
                        "NormalPos=100,100,522,127\n"
                        "PixelsPerInch=96\n"
                        "\n"
                        "[Kalibrierung]\n"
                        "Anzahl=1\n"
                        "Monitor1.Name=DP-1\n"
                        "Monitor1.Pixel=1920x1080\n"
                        "Monitor1.PixelsPerInch=110\n"
                        "\n"
                        "[Messlinie]\n"
                        "Aktiv=False\n";

// Monitors made here differ in their name alone. The other fields must agree with the text in
// entryLines, where 2560x1440 and 123 appear again.
MonitorId monitor(const char *name)
{
    return MonitorId{QString::fromLatin1(name), QStringLiteral("Firma"), QStringLiteral("Modell"),
                     QStringLiteral("123"), QSize(2560, 1440)};
}

// Six keys, as the program writes an entry.
QByteArray entryLines(int n, const char *name, const char *pixelsPerInch)
{
    // The first arg puts the number in for each %1. The two strings then fill %2 and %3 in one
    // call, so a percent sign in the name would not be taken for a marker. With 2, "DP-2" and
    // "120" the first line is Monitor2.Name=DP-2 and the last Monitor2.PixelsPerInch=120.
    return QStringLiteral("Monitor%1.Name=%2\nMonitor%1.Hersteller=Firma\nMonitor%1.Modell=Modell\n"
                          "Monitor%1.Seriennummer=123\nMonitor%1.Pixel=2560x1440\n"
                          "Monitor%1.PixelsPerInch=%3\n")
        .arg(n)
        .arg(QLatin1StringView(name), QLatin1StringView(pixelsPerInch))
        .toLatin1();
}

// The section's lines from its header to the next section or the end.
QByteArray section(const QByteArray &file, const QByteArray &name)
{
    const qsizetype from = file.indexOf("[" + name + "]\n");
    // A text that no expected section equals, so a missing header fails the comparison and shows
    // up in its output.
    if (from < 0)
        return "<none>";
    // The match starts at the line feed before the next header. Taking to + 1 - from bytes keeps
    // that line feed, and -1 makes mid run to the end of the file for the last section.
    const qsizetype to = file.indexOf("\n[", from);
    QByteArray lines = file.mid(from, to < 0 ? -1 : to + 1 - from);
    // Blank lines between sections are not part of the comparison: "Aktiv=True\n\n" becomes
    // "Aktiv=True\n", while the last line keeps its own line feed.
    while (lines.endsWith("\n\n"))
        lines.chop(1);
    return lines;
}
} // namespace

void TestSettingsMerge::initTestCase()
{
    // Static, so that the directory outlives each test and the variable points at an existing
    // place until the program ends. It is set before the first form is made, which keeps the tests
    // out of the user's own configuration.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

void TestSettingsMerge::init()
{
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestSettingsMerge::cleanup()
{
    m_dir.reset();
}

QByteArray TestSettingsMerge::iniBytes() const
{
    QFile f(iniPath());
    // A file that cannot be opened gives a marker text instead of an empty array, so it cannot be
    // mistaken for an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

void TestSettingsMerge::writeIni(const QByteArray &bytes) const
{
    // The file object closes and flushes when the function returns, so a form started or closed
    // afterwards finds the complete bytes.
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::unique_ptr<TFormLineal> TestSettingsMerge::start() const
{
    // The settings file has to be written before this, because the form gets its path here. The
    // caller owns the form and decides when it closes, and thereby when it saves.
    auto form = std::make_unique<TFormLineal>(96, nullptr, iniPath());
    form->show();
    // Lets the events that show() queued arrive before a test changes anything.
    QCoreApplication::processEvents();
    return form;
}

void TestSettingsMerge::linesAddedWhileRunningStay_data()
{
    QTest::addColumn<QByteArray>("after"); // the hand's lines go after this line; empty: at the end
    QTest::addColumn<QByteArray>("hand");

    QTest::newRow("a key in [Lineal]")
        << QByteArray("[Lineal]\n") << QByteArray("Notiz=von Hand\n");
    QTest::newRow("a line without '=' in [Lineal]")
        << QByteArray("[Lineal]\n") << QByteArray("  Zeile ohne Wert\n");
    // The byte 0xFC is not valid UTF-8. The line survives only if a save carries foreign lines as
    // bytes, without decoding them and without turning CR LF into LF.
    QTest::newRow("a Windows-1252 line with CR LF")
        << QByteArray("[Lineal]\n") << QByteArray("Fremd=M\xfcller\r\n");
    QTest::newRow("a section of someone else's between two of ours")
        << QByteArray("PixelsPerInch=96\n") << QByteArray("\n[Fremd]\n; Kommentar\nx = \"1\"\n");
    // Here the count goes from 1 to 2 and an entry is added, so the section is written with new
    // content and must still keep the foreign key.
    QTest::newRow("a key in [Kalibrierung], which this run changes")
        << QByteArray("[Kalibrierung]\n") << QByteArray("Notiz=links der Dell\n");
    QTest::newRow("a key in [Messlinie], which this run changes")
        << QByteArray("[Messlinie]\n") << QByteArray("Farbe=rot\n");
    QTest::newRow("a section at the end") << QByteArray() << QByteArray("\n[Ende]\nx=1\n");
}

void TestSettingsMerge::linesAddedWhileRunningStay()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, hand);
    writeIni(Base);
    // The form starts from Base, and the hand's lines reach the file afterwards. The form has
    // therefore never seen them and can keep them only by reading the file again when it saves.
    auto form = start();
    QByteArray edited = Base;
    // Inserts directly behind the anchor line: "[Lineal]\n" is found at 0 and is 9 bytes long, so
    // the text goes in at 9. The anchor must occur in Base, and its first occurrence counts.
    edited.insert(after.isEmpty() ? edited.size() : edited.indexOf(after) + after.size(), hand);
    writeIni(edited);

    form->ZentimeterClick();
    form->calibrations().setCalibration(monitor("DP-2"), 120);
    form->MesslinieClick();
    form->close();
    const QByteArray bytes = iniBytes();
    QVERIFY2(bytes.contains(hand), bytes.constData());
    // This run's values went on top.
    for (const QByteArray &line : {QByteArray("zvXYRul1.Units=unCM\n"), QByteArray("Anzahl=2\n"),
                                   entryLines(2, "DP-2", "120"), QByteArray("Aktiv=True\n")})
        QVERIFY2(bytes.contains(line), bytes.constData());
}

void TestSettingsMerge::twoRulersShareTheFile_data()
{
    QTest::addColumn<bool>("firstClosesFirst");
    QTest::newRow("the first ruler closes first") << true;
    QTest::newRow("the second ruler closes first") << false;
}

void TestSettingsMerge::twoRulersShareTheFile()
{
    QFETCH(bool, firstClosesFirst);
    writeIni(Base);
    // Both rulers read Base before either changes anything, so each holds the DP-1 calibration and
    // a read-out that is off.
    auto first = start();
    auto second = start();

    first->ZentimeterClick();
    first->move(50, 60);
    first->calibrations().setCalibration(monitor("DP-2"), 120);
    first->MesslinieClick();

    second->PicasClick();
    second->VertikalClick();
    second->move(200, 300);
    second->calibrations().setCalibration(monitor("DP-3"), 130);
    // Passing nullopt removes a calibration. Maker, model and serial number are empty because the
    // entry in Base has no such keys, and the identity has to match what was read from there.
    second->calibrations().setCalibration(
        MonitorId{QStringLiteral("DP-1"), {}, {}, {}, QSize(1920, 1080)}, std::nullopt);

    TFormLineal &early = firstClosesFirst ? *first : *second;
    TFormLineal &late = firstClosesFirst ? *second : *first;
    // The later close meets what the earlier one saved. If the second ruler goes first, the file
    // holds DP-3 alone. The first then adds DP-2 but must not bring back DP-1, which it still has
    // in memory and did not change.
    early.close();
    late.close();
    const QByteArray bytes = iniBytes();

    // Each ruler's calibration stays, the removed one is gone, and the read-out that only the
    // first ruler switched on stays on.
    QCOMPARE(section(bytes, "Kalibrierung"),
             "[Kalibrierung]\nAnzahl=2\n" +
                 (firstClosesFirst ? entryLines(1, "DP-2", "120") + entryLines(2, "DP-3", "130")
                                   : entryLines(1, "DP-3", "130") + entryLines(2, "DP-2", "120")));
    QCOMPARE(section(bytes, "Messlinie"), QByteArray("[Messlinie]\nAktiv=True\n"));

    // The ruler's own values are those of the one that closed last, every one of them.
    const QString lineal = QString::fromLatin1(zvsettings::LinealSection);
    // The expected texts are not spelled out: the late ruler's values are written through the same
    // schema rows into a file of their own, which is then compared key by key with the shared one.
    // The closed ruler can still be asked, since first and second own the forms.
    const QString reference = m_dir->filePath(QStringLiteral("reference.ini"));
    IniFileStore alone(reference);
    alone.update([&] {
        zvsettings::writeRows(alone, lineal, zvsettings::LinealRows, zvlineal::storedValues(late));
        zvsettings::WindowValues window;
        window.normalPos = zvsettings::NormalPos::of(late.frameGeometry());
        zvsettings::writeRows(alone, lineal, zvsettings::WindowRows, window);
    });
    IniFileStore shared(iniPath());
    const auto keys = alone.keyValues(lineal);
    // Guards the loop below, which would pass without comparing anything if the list were empty.
    // The number has to follow when the rows written above gain or lose a key.
    QCOMPARE(keys.size(), 22);
    for (const auto &[key, value] : keys)
        QCOMPARE(shared.value(lineal, key), value);
}

void TestSettingsMerge::calibrationsMergeByMonitor_data()
{
    QTest::addColumn<QByteArray>("before"); // the section's lines at the start
    QTest::addColumn<QString>("change");    // this run's: "none", "add", "remove"
    QTest::addColumn<QByteArray>("after");

    const QByteArray dp1 =
        "Monitor1.Name=DP-1\nMonitor1.Pixel=1920x1080\nMonitor1.PixelsPerInch=110\n";
    // Its size is no width and height, and it has no PixelsPerInch, so no calibration can be made
    // of it.
    const QByteArray broken = "Monitor2.Name=kaputt\nMonitor2.Pixel=breit\n";
    const QByteArray hdmi = "Monitor3.Name=HDMI-1\nMonitor3.Pixel=1366x768\n"
                            "Monitor3.PixelsPerInch=100\n";
    // The count is put right even though this run changed no calibration: the one entry found
    // gives Anzahl=1.
    QTest::newRow("count that is no number, nothing changed: the entry stays")
        << "Anzahl=viele\n" + dp1 << "none"
        << "Anzahl=1\n" + dp1;
    QTest::newRow("count that is no number, one added")
        << "Anzahl=viele\n" + dp1 << "add"
        << "Anzahl=2\n" + dp1 + entryLines(2, "DP-9", "108.79");
    // The entries are numbered 1 and 3 with a gap between them. The save closes the gap, so 3
    // becomes 2, and the new entry takes 3. Replace works in place, hence the copy of the
    // constant.
    QTest::newRow("count too low: the entry past it stays")
        << "Anzahl=1\n" + dp1 + hdmi << "add"
        << "Anzahl=3\n" + dp1 + QByteArray(hdmi).replace("Monitor3", "Monitor2") +
               entryLines(3, "DP-9", "108.79");
    // The unreadable entry keeps its number and counts in Anzahl, so the new one becomes 4 and not
    // 3.
    QTest::newRow("an entry that cannot be read stays as it stands")
        << "Anzahl=3\n" + dp1 + broken + hdmi << "add"
        << "Anzahl=4\n" + dp1 + broken + hdmi + entryLines(4, "DP-9", "108.79");
    // Taking out entry 1 renumbers the unreadable entry as well: 2 becomes 1 and 3 becomes 2, each
    // with its text otherwise unchanged.
    QTest::newRow("removed by this run: the others move up")
        << "Anzahl=3\n" + dp1 + broken + hdmi << "remove"
        << "Anzahl=2\n" + QByteArray(broken).replace("Monitor2", "Monitor1") +
               QByteArray(hdmi).replace("Monitor3", "Monitor2");
    // The part up to the dot is written anew, so MONITOR1 becomes Monitor1 and the blanks around
    // the equals sign go. The rest of the key keeps the hand's case, and values such as "1920 x
    // 1080" and "110,0" stay as typed.
    QTest::newRow("hand-written texts of an entry this run did not change stay")
        << QByteArray("anzahl = 1\nmonitor1.name = DP-1\nMONITOR1.pixel=1920 x 1080\n"
                      "Monitor1.PixelsPerInch=110,0\n")
        << "add"
        << "Anzahl=2\nMonitor1.name=DP-1\nMonitor1.pixel=1920 x 1080\n"
           "Monitor1.PixelsPerInch=110,0\n" +
               entryLines(2, "DP-9", "108.79");

    // Far more entries than are read: every one stays.
    QByteArray many = "Anzahl=70\n";
    // Entry n gets the resolution 90 + n, from 91 to 160, so that each has a text of its own and a
    // lost or swapped entry would show.
    for (int n = 1; n <= 70; ++n)
        many += QStringLiteral("Monitor%1.Name=M%1\nMonitor%1.Pixel=800x600\n"
                               "Monitor%1.PixelsPerInch=%2\n")
                    .arg(n)
                    .arg(90 + n)
                    .toLatin1();
    // The new entry goes behind the 70 in the file as number 71. Numbering by what was read would
    // give 65 and overwrite an entry.
    QTest::newRow("70 entries, 64 of them read: all stay")
        << many << "add"
        << QByteArray(many).replace("Anzahl=70", "Anzahl=71") + entryLines(71, "DP-9", "108.79");
}

void TestSettingsMerge::calibrationsMergeByMonitor()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, change);
    QFETCH(QByteArray, after);
    writeIni("[Lineal]\nzvXYRul1.Units=unCM\n\n[Kalibrierung]\n" + before);
    auto form = start();
    if (change == "add")
        form->calibrations().setCalibration(monitor("DP-9"), 108.79);
    // Takes the identity from the list the form has read, so it matches whatever the reader made
    // of the entry. The list must not be empty, which the one "remove" row ensures with DP-1.
    if (change == "remove")
        form->calibrations().setCalibration(form->calibrations().entries().first().monitor,
                                            std::nullopt);
    form->close();
    // Compares the complete section, so the order of the entries, the count and the absence of
    // leftover keys are checked together.
    QCOMPARE(section(iniBytes(), "Kalibrierung"), "[Kalibrierung]\n" + after);
}

void TestSettingsMerge::fileGrownPastTheLimitIsLeftAlone()
{
    writeIni(Base);
    auto form = start();
    // The semicolons alone reach the limit, and Base takes the file past it. The section behind
    // them makes a cut at the limit visible. The form was started from the small file, so the save
    // is the first to meet the large one.
    const QByteArray large =
        Base + QByteArray(IniFileStore::MaxFileSize, ';') + "\n[Lineal]\nFlags=0\n";
    writeIni(large);
    form->PicasClick();

    const QByteArray log = QFile::encodeName(m_dir->filePath(QStringLiteral("stderr.txt")));
    // Standard error is redirected at the descriptor, so the text is caught whichever stream
    // writes it. The duplicate keeps the real one for putting back, and descriptor 2 holds the log
    // open after fd is closed.
    const int savedStderr = ::dup(2);
    const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
    {
        zvtest::ErrorRecorder errors;
        // Closing and destroying both happen while the log is attached. The count of 1 below
        // therefore covers both: the refusal is reported once, not again by the destructor.
        form->close();
        form.reset();
        QVERIFY(errors.messages().isEmpty());
    }
    ::dup2(savedStderr, 2);
    ::close(savedStderr);

    // No byte of the large file may change, although PicasClick had left this run with a new value
    // to save.
    QCOMPARE(iniBytes(), large);
    QFile f(QFile::decodeName(log));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QCOMPARE(text.count("größer als 1048576 Bytes"), 1);
    QVERIFY2(text.contains(QFile::encodeName(iniPath())), text.constData());
}

ZV_TEST_MAIN(TestSettingsMerge)
#include "tst_settingsmerge.moc"
