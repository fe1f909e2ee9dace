// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "app/linealsettings.h"
#include "dialogs/colordialog.h"
#include "fasttempdir.h"
#include "features/rulerresolution.h"
#include "settings/inifilestore.h"
#include "settings/propertystate.h"
#include "settings/settingsschema.h"
#include "testsupport.h"

#include <functional>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The settings schema: what a close writes, byte for byte, against files recorded from the
// program as it was before its settings were declared in one schema and before a save read the
// file again; every row reads back what it writes; a restore goes key by key through the
// window's setters.
class TestSettingsSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void closeWritesTheRecordedBytes_data();
    void closeWritesTheRecordedBytes();
    void initialValuesAreThoseOfAWindowWithoutFile();
    void rowsReadBackWhatTheyWrite_data();
    void rowsReadBackWhatTheyWrite();
    void windowRowsReadBackWhatTheyWrite();
    void restoreGoesKeyByKey_data();
    void restoreGoesKeyByKey();
    void valuesThatDoNotConvertKeepTheOthers();
    void rangedRowsReadWithinTheirRange_data();
    void rangedRowsReadWithinTheirRange();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    // Made anew in init and released in cleanup. Forms and stores that use a path in it have to be
    // gone by then, which their scopes inside the tests ensure.
    std::unique_ptr<QTemporaryDir> m_dir;
};

using Scenario = std::function<void(TFormLineal &)>;
// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH pass their
// values. The macro has to stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(zvsettings::LinealValues)

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The recorded files and the inputs they were made from.
QString dataFile(const QString &name)
{
    // The macro must be a string literal, because the compiler joins it with "/settings/" into
    // one.
    return QStringLiteral(ZV_TEST_DATA_DIR "/settings/") + name;
}

void atAFixedPlace(TFormLineal &form)
{
    // The window's position is part of the saved bytes. Without a fixed one, the place chosen by
    // the window system would decide whether the file equals the recorded one.
    form.move(283, 132);
}

void everythingChanged(TFormLineal &form, bool vertical)
{
    // Both variants set the same properties to different values, so that the two recorded files
    // cover both directions, both signs of the font height, and a plain as well as a system
    // colour.
    TzvXYRul *r = form.ruler();
    if (vertical) {
        form.VertikalClick();
        r->setPositionV(TPositionV::alvLeft);
        form.InchesClick();
        r->setOffset(-1234);
        r->setOffsetUnit(TOffsetUnits::unInch128);
    } else {
        r->setPositionH(TPositionH::alhTop);
        form.PicasClick();
        r->setOffset(2147483647);
        r->setOffsetUnit(TOffsetUnits::unMM10);
    }
    r->setColor(vertical ? zvcolor::fromRgb(10, 20, 30) : zvcolor::clBtnFace);
    // This is a copy: the changes reach the ruler together when setRulerFont hands the font back.
    TFont font = r->rulerFont();
    font.setName(vertical ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Mono"));
    font.setHeight(vertical ? -15 : 40);
    font.setStyle(vertical ? TFont::fsBold | TFont::fsUnderline
                           : TFont::fsItalic | TFont::fsStrikeOut | TFont::fsBold);
    font.setColor(vertical ? zvcolor::clRed : zvcolor::clWindowText);
    font.setPitch(vertical ? TFont::fpVariable : TFont::fpFixed);
    font.setCharset(vertical ? 0 : 255);
    r->setRulerFont(font);
    form.VordergrundClick();
    form.colorDialog()->setCustomColors(
        TColorDialog::linesFromSlots({0x123456, -1, 0xABCDEF, 0, 0xFFFFFF}));
    const MonitorId dell{QStringLiteral("DP-1"), QStringLiteral("Dell Inc."),
                         QStringLiteral("DELL U2720Q"), QStringLiteral("7XYZ123"),
                         QSize(3840, 2160)};
    // The name holds an equals sign, a line feed, brackets and a semicolon, which all mean
    // something in an ini file. The second text has umlauts and blanks at its start, middle and
    // end. The recorded file fixes how they are written.
    const MonitorId odd{
        QStringLiteral("HDMI=1\n[a];b"), QStringLiteral(" Ä  Ö "), {}, {}, QSize(1366, 768)};
    form.calibrations().setCalibration(dell, 163.178308);
    form.calibrations().setCalibration(odd, 95.5);
    form.MesslinieClick();
    form.move(100, 150);
    // The size is set along the ruler's length, which is the height when it is vertical and the
    // width when it is horizontal.
    if (vertical)
        form.setFormHeight(600);
    else
        form.setFormWidth(640);
}

void switchedOff(TFormLineal &form)
{
    // The click toggles, so the input file must have the read-out on. It must also hold at least
    // one calibration, as first() needs a list that is not empty.
    form.MesslinieClick();
    form.calibrations().setCalibration(form.calibrations().entries().first().monitor, std::nullopt);
    form.ZentimeterClick();
}
} // namespace

void TestSettingsSchema::initTestCase()
{
    // Qt keeps the colour dialog's own custom colours under the configuration directory.
    static QTemporaryDir config;
    // Has to be set before the first form exists. The directory is static, so the path stays valid
    // until the program ends.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

void TestSettingsSchema::init()
{
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestSettingsSchema::cleanup()
{
    m_dir.reset();
}

void TestSettingsSchema::closeWritesTheRecordedBytes_data()
{
    QTest::addColumn<QString>("input"); // empty: no file at start
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QString>("recorded");

    // The parameter type turns each lambda into a Scenario. Streamed directly, a lambda would have
    // a type of its own that does not match the column.
    auto row = [](const char *name, const char *input, Scenario scenario, const char *recorded) {
        QTest::newRow(name) << QString::fromLatin1(input) << scenario
                            << QString::fromLatin1(recorded);
    };
    row("first start, closed at once", "", atAFixedPlace, "firststart.ini");
    row(
        "every setting changed, vertical, read-out on", "",
        [](TFormLineal &f) { everythingChanged(f, true); }, "everything-vertical.ini");
    row(
        "every setting changed, horizontal, extreme values", "",
        [](TFormLineal &f) { everythingChanged(f, false); }, "everything-horizontal.ini");
    // Recorded again since a save reads the file anew: the calibrations and the read-out this
    // run did not change stay as the hand wrote them, the one that cannot be read included.
    row(
        "hand-edited: foreign lines, odd spacing and case, damaged values", "handedited.input.ini",
        [](TFormLineal &) {}, "handedited.ini");
    row("read-out and calibrations switched off", "switchedoff.input.ini", switchedOff,
        "switchedoff.ini");
    row("read-out never on beside an empty key: the key stays empty", "readoutempty.input.ini",
        atAFixedPlace, "readoutempty.ini");
    // Closed again without a change: the bytes the program wrote before the file was read
    // again at each save, list sections moved to the end included.
    row(
        "a file of the program's own, vertical, closed again", "everything-vertical.ini",
        [](TFormLineal &) {}, "everything-vertical.again.ini");
    // The input is the file recorded for the horizontal row above, so the largest offset and the
    // monitor name with its special characters are read back and written a second time here.
    row(
        "a file of the program's own, horizontal, closed again", "everything-horizontal.ini",
        [](TFormLineal &) {}, "everything-horizontal.again.ini");
}

void TestSettingsSchema::closeWritesTheRecordedBytes()
{
    QFETCH(QString, input);
    QFETCH(Scenario, scenario);
    QFETCH(QString, recorded);
    // The form works on a copy, which leaves the recorded input as it is. QFile::copy does not
    // overwrite, so it relies on the empty directory from init.
    if (!input.isEmpty())
        QVERIFY(QFile::copy(dataFile(input), iniPath()));
    {
        TFormLineal form(96, nullptr, iniPath());
        form.show();
        QCoreApplication::processEvents();
        scenario(form);
        // Moves and size changes made by the scenario can leave events in the queue. They are
        // delivered before the close, so that the saved geometry is the final one.
        QCoreApplication::processEvents();
        form.close();
    }
    // Read after the block has destroyed the form, so the bytes include whatever the close and the
    // destructor wrote.
    const QByteArray written = readFile(iniPath());
    const QByteArray expected = readFile(dataFile(recorded));
    if (written != expected) {
        // Left beside the test's working directory for a look with diff.
        QFile actual(QDir::current().filePath(recorded + QStringLiteral(".actual")));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(written);
    }
    QCOMPARE(written, expected);
}

void TestSettingsSchema::initialValuesAreThoseOfAWindowWithoutFile()
{
    // What the schema documents as the start is what a window without a file holds.
    TFormLineal form(96);
    // Ties two sets of defaults together: those of the schema's struct and those the window sets
    // itself. Changing a default on one side alone makes this fail.
    QVERIFY(zvlineal::storedValues(form) == zvsettings::LinealValues{});
}

void TestSettingsSchema::rowsReadBackWhatTheyWrite_data()
{
    QTest::addColumn<zvsettings::LinealValues>("values");
    QTest::newRow("the design") << zvsettings::LinealValues{};

    zvsettings::LinealValues changed;
    changed.vertical = true;
    changed.color = zvcolor::clBtnFace;
    changed.font.setName(QStringLiteral("Liberation Mono"));
    changed.font.setHeight(-15); // 11 points
    changed.font.setColor(zvcolor::clWindowText);
    changed.font.setCharset(255);
    changed.font.setPitch(TFont::fpFixed);
    changed.font.setStyle(TFont::fsBold | TFont::fsItalic | TFont::fsUnderline |
                          TFont::fsStrikeOut);
    // The smallest int, -2147483648. It is written as a difference because the literal 2147483648
    // does not fit an int, and the minus sign is applied only after the literal has its type.
    changed.offset = -2147483647 - 1;
    changed.offsetUnit = TOffsetUnits::unOnePica;
    changed.positionH = TPositionH::alhNone;
    changed.positionV = TPositionV::alvLeft;
    changed.width = 27;
    changed.height = 32767;
    changed.units = TUnits::unPica;
    changed.foreground = false;
    changed.customColors = TColorDialog::linesFromSlots({0x123456, -1, 0});
    QTest::newRow("every value changed, extremes") << changed;

    zvsettings::LinealValues odd;
    odd.font.setHeight(40); // a cell height: -30 points
    // One line contains an equals sign and one is empty. Both have to come back as lines of the
    // list, neither split nor dropped.
    odd.customColors = QStringList{QStringLiteral("kein=Farbwert"), QString()};
    odd.offset = 2147483647;
    odd.width = -1;
    QTest::newRow("positive font height, lines that are no colours") << odd;
}

void TestSettingsSchema::rowsReadBackWhatTheyWrite()
{
    QFETCH(zvsettings::LinealValues, values);
    const QString section = QString::fromLatin1(zvsettings::LinealSection);
    {
        IniFileStore store(iniPath());
        // Here the rows are written inside update, while windowRowsReadBackWhatTheyWrite calls
        // writeRows without it, so both ways are exercised.
        store.update(
            [&] { zvsettings::writeRows(store, section, zvsettings::LinealRows, values); });
    }
    // A second store on the same path, made after the first is gone, so the values come from the
    // file and not from the first store's memory.
    IniFileStore store(iniPath());
    zvsettings::LinealValues back;
    // Starts with an entry that is in no row. A stored list must replace it; if reading appended
    // instead, "vorher" would remain and the comparison would fail.
    back.customColors = QStringList{QStringLiteral("vorher")};
    zvsettings::readRows(store, section, zvsettings::LinealRows, back);
    if (values.customColors.isEmpty()) // an empty list leaves the list as it is
        back.customColors.clear();
    QVERIFY(back == values);
}

void TestSettingsSchema::windowRowsReadBackWhatTheyWrite()
{
    zvsettings::WindowValues values;
    values.showCmd = 3;
    // Stored as left, top, right and bottom, the latter two being position plus size: -5 + 600 =
    // 595 and -11 + 27 = 16. Negative positions are allowed.
    values.normalPos = zvsettings::NormalPos::of(QRect(-5, -11, 600, 27));
    values.pixelsPerInch = 144;
    const QString section = QString::fromLatin1(zvsettings::LinealSection);
    {
        IniFileStore store(iniPath());
        zvsettings::writeRows(store, section, zvsettings::WindowRows, values);
    }
    // Fixes the order of the keys and their exact text. Flags and Color were not set above, so
    // their lines show the struct's defaults.
    QVERIFY(readFile(iniPath()).endsWith(
        "[Lineal]\nFlags=0\nShowCmd=3\nNormalPos=-5,-11,595,16\nPixelsPerInch=144\n"
        "Color=-2147483633\n"));
    IniFileStore store(iniPath());
    zvsettings::WindowValues back;
    zvsettings::readRows(store, section, zvsettings::WindowRows, back);
    QVERIFY(back == values);
}

void TestSettingsSchema::restoreGoesKeyByKey_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<bool>("startVertical"); // ticks at the right
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("expected"); // PositionH PositionV FontHeight FontSize

    QTest::newRow("PositionH alone turns a vertical ruler horizontal")
        << 96 << true << QByteArray("zvXYRul1.PositionH=alhTop\n") << "alhTop alvNone -11 8";
    // The order of the keys matters: PositionH first lays the ruler flat, then PositionV turns it
    // upright again. That resets the horizontal position, so alhNone remains although alhBottom
    // was read.
    QTest::newRow("PositionH then PositionV of a vertical ruler: vertical again")
        << 96 << true << QByteArray("zvXYRul1.PositionH=alhBottom\nzvXYRul1.PositionV=alvRight\n")
        << "alhNone alvRight -11 8";
    QTest::newRow("PositionV alone turns a horizontal ruler vertical")
        << 96 << false << QByteArray("zvXYRul1.PositionV=alvLeft\n") << "alhNone alvLeft -11 8";
    QTest::newRow("PositionH that is no identifier keeps a vertical ruler")
        << 96 << true << QByteArray("zvXYRul1.PositionH=oben\n") << "alhNone alvRight -11 8";
    // Height 16 at 120 ppi is 16 * 72 / 120 = 9.6, read as size 10. Setting size 10 gives 10 * 120
    // / 72 = 16.7, hence -17 and not the -16 from the file.
    QTest::newRow("font height alone at 120 ppi: the size read from it sets it again")
        << 120 << false << QByteArray("zvXYRul1.FontHeight=-16\n") << "alhBottom alvNone -17 10";
    // The height -11 is set first and then replaced by the size: 12 * 120 / 72 = 20, so the height
    // ends at -20.
    QTest::newRow("font height and size at 120 ppi: the size wins")
        << 120 << false << QByteArray("zvXYRul1.FontHeight=-11\nzvXYRul1.FontSize=12\n")
        << "alhBottom alvNone -20 12";
}

void TestSettingsSchema::restoreGoesKeyByKey()
{
    QFETCH(int, pixelsPerInch);
    QFETCH(bool, startVertical);
    QFETCH(QByteArray, lines);
    QFETCH(QString, expected);
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Lineal]\n" + lines);
    file.close();

    // Made without a path, so the form does not load the file itself and the restore below is the
    // one thing that brings the values in.
    TFormLineal form(pixelsPerInch);
    TzvXYRul *r = form.ruler();
    if (startVertical)
        r->setPositionV(TPositionV::alvRight);
    IniFileStore store(iniPath());
    // The state knows the window through two functions: one collects its present values, the other
    // receives the new values along with the former ones and applies them to the form.
    PropertyState state(store, {[&form] { return zvlineal::storedValues(form); },
                                [&form](const auto &values, const auto &was) {
                                    zvlineal::applyStoredValues(form, values, was);
                                }});
    state.RestoreState();
    QVERIFY(state.restored());
    // Enumeration values are compared by the names they have in the file. The two-string arg fills
    // %1 and %2, the numbers then %3 and %4.
    const QString got = QStringLiteral("%1 %2 %3 %4")
                            .arg(zvsettings::Enumeration<TPositionH>::encode(r->positionH()),
                                 zvsettings::Enumeration<TPositionV>::encode(r->positionV()))
                            .arg(r->rulerFont().height())
                            .arg(r->rulerFont().size());
    QCOMPARE(got, expected);
}

void TestSettingsSchema::valuesThatDoNotConvertKeepTheOthers()
{
    // Every key but the unit is damaged: each takes its kind's rule, the unit still comes back,
    // and the close writes every key once, the damaged ones with what they became.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Lineal]\nVertikal.Checked=ja\nzvXYRul1.Color=gelb\nzvXYRul1.FontHeight=hoch\n"
               "zvXYRul1.FontPitch=fest\nzvXYRul1.FontStyle=fett\nzvXYRul1.Offset=zw\xc3\xb6lf\n"
               "zvXYRul1.OffsetUnit=Zoll\nzvXYRul1.PositionH=oben\nzvXYRul1.Units=unPica\n"
               "ActionVordergrund.Checked=nein\n");
    // Closed explicitly because the file object lives to the end of the test. Until then, bytes
    // could still sit in its buffer when the form reads the file.
    file.close();
    TFormLineal form(96, nullptr, iniPath());
    // Starts from the defaults, so the fields not named below are expected to keep them. A colour
    // that is no number becomes black instead, and a height that is none becomes 0.
    zvsettings::LinealValues expected;
    expected.color = zvcolor::clBlack;
    expected.font.setHeight(0); // the size read after it is 0 as well
    expected.units = TUnits::unPica;
    // Checked before show(), so the values must already be in place when the constructor returns.
    QVERIFY(zvlineal::storedValues(form) == expected);

    form.show();
    form.close();
    const QByteArray bytes = readFile(iniPath());
    for (const auto &row : zvsettings::LinealRows) {
        // The line feed before and the equals sign after the key make the match exact:
        // zvXYRul1.Offset is not counted in zvXYRul1.OffsetUnit. Rows of kind Lines hold lists and
        // are not expected as a single line.
        if (row.kind != zvsettings::ValueKind::Lines)
            QVERIFY2(bytes.count(QByteArray("\n") + row.key + '=') == 1, row.key);
    }
    // Words other than True and False leave a flag at its default: "ja" does not switch Vertikal
    // on, and "nein" does not switch ActionVordergrund off.
    for (const char *line :
         {"\nzvXYRul1.Color=0\n", "\nzvXYRul1.FontHeight=0\n", "\nzvXYRul1.FontSize=0\n",
          "\nzvXYRul1.Offset=0\n", "\nzvXYRul1.Units=unPica\n", "\nVertikal.Checked=False\n",
          "\nzvXYRul1.FontStyle=[]\n", "\nActionVordergrund.Checked=True\n"})
        QVERIFY2(bytes.contains(line), bytes.constData());
}

void TestSettingsSchema::rangedRowsReadWithinTheirRange_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("factor");
    // The rows together describe the ranges: Toleranz runs from 1 to 128 with 12 as default,
    // Faktor from 2 to 16 with 8.
    QTest::newRow("none: the defaults") << QByteArray() << 12 << 8;
    QTest::newRow("within the ranges") << QByteArray("Toleranz=30\nFaktor=5\n") << 30 << 5;
    QTest::newRow("the ends") << QByteArray("Toleranz=1\nFaktor=16\n") << 1 << 16;
    // A number outside is pulled to the nearer end and not replaced by the default: 500 becomes
    // 128, and 1 becomes 2.
    QTest::newRow("beyond: the nearer end") << QByteArray("Toleranz=500\nFaktor=1\n") << 128 << 2;
    QTest::newRow("zero and negative: the least")
        << QByteArray("Toleranz=0\nFaktor=-7\n") << 1 << 2;
    QTest::newRow("no number: the defaults") << QByteArray("Toleranz=viel\nFaktor=\n") << 12 << 8;
    // Faktor is absent here, so the row also covers one key present beside one missing.
    QTest::newRow("blanks around a number") << QByteArray("Toleranz= 20 \n") << 20 << 8;
}

void TestSettingsSchema::rangedRowsReadWithinTheirRange()
{
    QFETCH(QByteArray, lines);
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same lines in both sections: each row takes its own key.
    file.write("[Kanten]\n" + lines + "[Lupe]\n" + lines);
    file.close();
    IniFileStore store(iniPath());
    // Read over values that are neither default nor in the file.
    zvsettings::KantenValues kanten{true, 77};
    // A missing key or one without a number sets the default over the old value, so 77 becomes 12.
    // That differs from an empty list in LinealRows, which leaves the old list alone.
    zvsettings::readRows(store, QStringLiteral("Kanten"), zvsettings::KantenRows, kanten);
    zvsettings::LupeValues lupe{true, 9};
    zvsettings::readRows(store, QStringLiteral("Lupe"), zvsettings::LupeRows, lupe);
    // QTEST compares with the named column of the current row and needs exactly its type, hence
    // the cast to int.
    QTEST(int(kanten.tolerance), "tolerance");
    QTEST(int(lupe.factor), "factor");
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
ZV_TEST_MAIN(TestSettingsSchema)
#include "tst_settingsschema.moc"
