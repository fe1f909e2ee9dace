// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/colordialog.h"
#include "fasttempdir.h"
#include "formlookup.h"
#include "platform/actions.h"
#include "settings/inifilestore.h"
#include "settings/schemarows.h"
#include "settings/valuecodec.h"
#include "testsupport.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>

#include <sys/stat.h>

// The ruler window and its settings file: what a start reads, what a close writes.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, ahead of all tests; init() and cleanup() run around each test and,
    // where there is data, around each row, so no row sees another row's file.
    void initTestCase();
    void init();
    void cleanup();

    void firstStartWritesTheKeyTable();
    void restore_data();
    void restore();
    void roundTripOfEverySetting_data();
    void roundTripOfEverySetting();
    void maximisedStateComesBackWithItsNormalPlace_data();
    void maximisedStateComesBackWithItsNormalPlace();
    void secondCloseWritesAgainAndKeepsForeignLines();
    void failedSaveIsToldOnce_data();
    void failedSaveIsToldOnce();
    void fileThatIsNoSettingsFile_data();
    void fileThatIsNoSettingsFile();
    void withoutSettingsFileNothingIsWritten();

private:
    // Valid only between init() and cleanup(), because it goes through m_dir.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    void writeIni(const QByteArray &text);
    QByteArray iniBytes() const;
    // Without a path the form gets no settings file, which is how the reference start and the last
    // test use it.
    std::unique_ptr<TFormLineal> start(const QString &path = QString());

    // Replaced for each row; resetting it deletes the directory with whatever the row left there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where a form without stored settings comes up, measured once in initTestCase(); the word
    // "start" in the rows of restore_data() is resolved against it.
    QPoint m_startPlace;
};

namespace {
// A value the enum does not know has no key and gives an empty string, so it fails the comparison
// with an expected name.
QString enumText(const QMetaEnum &e, int v)
{
    return QString::fromLatin1(e.valueToKey(v));
}

// The state a start leaves behind, by name, so a table row can list what it expects.
QMap<QString, QString> describe(TFormLineal &f)
{
    // The keys are the words the data rows use on the left of "="; renaming one here means
    // renaming it in restore_data() too.
    QMap<QString, QString> s;
    const TzvXYRul *r = f.ruler();
    s[QStringLiteral("units")] = enumText(QMetaEnum::fromType<TUnits>(), int(r->units()));
    s[QStringLiteral("offset")] = QString::number(r->offset());
    s[QStringLiteral("offsetUnit")] =
        enumText(QMetaEnum::fromType<TOffsetUnits>(), int(r->offsetUnit()));
    s[QStringLiteral("positionH")] =
        enumText(QMetaEnum::fromType<TPositionH>(), int(r->positionH()));
    s[QStringLiteral("positionV")] =
        enumText(QMetaEnum::fromType<TPositionV>(), int(r->positionV()));
    s[QStringLiteral("hRuler")] = r->hRuler() ? "true" : "false";
    s[QStringLiteral("color")] = QString::number(r->color());
    const TFont &font = r->rulerFont();
    s[QStringLiteral("fontName")] = font.name();
    s[QStringLiteral("fontHeight")] = QString::number(font.height());
    s[QStringLiteral("fontSize")] = QString::number(font.size());
    s[QStringLiteral("fontColor")] = QString::number(font.color());
    s[QStringLiteral("fontCharset")] = QString::number(font.charset());
    s[QStringLiteral("fontPitch")] =
        enumText(QMetaEnum::fromType<TFont::TFontPitch>(), font.pitch());
    s[QStringLiteral("fontStyle")] =
        zvsettings::encodeSet(QMetaEnum::fromType<TFont::TFontStyles>(), int(font.style()));
    // Menu and action states are read apart from the ruler and the window flag, because they can
    // differ: an unchecked ActionVordergrund still leaves stayOnTop true after a start.
    s[QStringLiteral("vertikal")] =
        zvtest::item(f, QStringLiteral("Vertikal"))->checked() ? "true" : "false";
    s[QStringLiteral("vordergrund")] =
        zvtest::action(f, QStringLiteral("ActionVordergrund"))->checked() ? "true" : "false";
    s[QStringLiteral("vordergrundItem")] =
        zvtest::item(f, QStringLiteral("Vordergrund"))->checked() ? "true" : "false";
    s[QStringLiteral("stayOnTop")] = f.stayOnTop() ? "true" : "false";
    // All checked unit items are collected, so that two checks at once, as in "Inches,Pixel", or
    // none at all fail against a row that expects just "Pixel".
    QStringList checks;
    for (const char *name : {"Zentimeter", "Inches", "Pixel", "Picas"}) {
        if (zvtest::item(f, QString::fromLatin1(name))->checked())
            checks.append(QString::fromLatin1(name));
    }
    s[QStringLiteral("unitChecks")] = checks.join(u',');
    s[QStringLiteral("left")] = QString::number(f.formLeft());
    s[QStringLiteral("top")] = QString::number(f.formTop());
    s[QStringLiteral("width")] = QString::number(f.formWidth());
    s[QStringLiteral("height")] = QString::number(f.formHeight());
    // The ruler's own size, kept apart from the window's, shows whether a stored zvXYRul1.Width or
    // Height got past the window.
    s[QStringLiteral("rulerSize")] = QStringLiteral("%1x%2").arg(r->width()).arg(r->height());
    // Empty lines stay countable this way: a list of three with only the first filled reads
    // "ColorA=00FF00||".
    s[QStringLiteral("customColors")] = f.colorDialog()->customColors().join(u'|');
    s[QStringLiteral("minimized")] = f.isMinimized() ? "true" : "false";
    return s;
}

// Blank lines are dropped but the order is kept, so a comparison of whole lists also checks the
// sequence of the keys. A CR would stay at the end of its line.
QStringList keyLines(const QByteArray &bytes)
{
    QStringList out;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
        out.append(line);
    return out;
}
} // namespace

void TestSettings::initTestCase()
{
    // Qt keeps the colour dialog's own custom colours under the configuration directory.
    static QTemporaryDir config;
    // This has to precede the first form, which start() creates on the next line. The directory is
    // static so that it outlives this function and serves the later tests as well.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    auto reference = start();
    m_startPlace = QPoint(reference->formLeft(), reference->formTop());
}

void TestSettings::init()
{
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestSettings::cleanup()
{
    // The forms are locals of the test functions, so they are already destroyed here and a save
    // from a destructor still finds its directory.
    m_dir.reset();
}

void TestSettings::writeIni(const QByteArray &text)
{
    // Opened without text translation, so CRLF line ends and bytes that are not UTF-8 reach the
    // disk as given. The destructor closes the file, which puts the content in place before a form
    // reads it.
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray TestSettings::iniBytes() const
{
    QFile f(iniPath());
    // The marker keeps a missing file distinct from an empty one in the comparisons.
    if (!f.open(QIODevice::ReadOnly))
        return "<no file>";
    return f.readAll();
}

std::unique_ptr<TFormLineal> TestSettings::start(const QString &path)
{
    // The same 96 appears as PixelsPerInch=96 in the saved file; the rows that store 120 or 144
    // there do not get their place back.
    auto form = std::make_unique<TFormLineal>(96, nullptr, path);
    form->show();
    // Lets the events that follow show() arrive, so callers read the geometry after it has
    // settled.
    QCoreApplication::processEvents();
    return form;
}

// Covers the whole life of a new file: not there after the start, complete after the close, and
// not written again by the destruction.
void TestSettings::firstStartWritesTheKeyTable()
{
    auto form = start(iniPath());
    QVERIFY2(!QFile::exists(iniPath()), "start-up created the file");
    // NormalPos holds left, top, right and bottom. With a window of 422 by 27 at 283,132 the right
    // edge is 283 + 422 = 705 and the bottom 132 + 27 = 159, as the table below expects.
    form->move(283, 132);
    QCOMPARE(form->formWidth(), 422);
    QCOMPARE(form->formHeight(), 27);
    form->close();

    const QStringList expected = {
        "[Lineal]",
        "Vertikal.Checked=False",
        "zvXYRul1.Color=8454143",
        "zvXYRul1.FontCharset=1",
        "zvXYRul1.FontColor=16711680",
        "zvXYRul1.FontHeight=-11",
        "zvXYRul1.FontName=Arial",
        "zvXYRul1.FontPitch=fpDefault",
        "zvXYRul1.FontSize=8",
        "zvXYRul1.FontStyle=[]",
        "zvXYRul1.Offset=0",
        "zvXYRul1.OffsetUnit=unOnePixel",
        "zvXYRul1.PositionH=alhBottom",
        "zvXYRul1.PositionV=alvNone",
        "zvXYRul1.Width=422",
        "zvXYRul1.Height=27",
        "zvXYRul1.Units=unPixel",
        "ActionVordergrund.Checked=True",
        "Flags=0",
        "ShowCmd=1",
        "NormalPos=283,132,705,159",
        "PixelsPerInch=96",
        "Color=-2147483633",
    };
    // The full list is compared, so an added, missing or moved key fails here.
    QCOMPARE(keyLines(iniBytes()), expected);

    // Both bindings are saved: destruction writes nothing more.
    QVERIFY(QFile::remove(iniPath()));
    // With the file removed first, any write from the destructor would show as a file that exists
    // again.
    form.reset();
    QVERIFY2(!QFile::exists(iniPath()), "destruction wrote again after a close");
}

// Each row gives the file's text and a list of "key=value" items, the keys being those of
// describe(). Only what a row lists is checked.
void TestSettings::restore_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // "start" stands for the start-up place

    // Puts the [Lineal] heading in front; rows that need another section call QTest::newRow
    // themselves.
    auto row = [](const char *name, const char *lines, QStringList expected) {
        QTest::newRow(name) << (QByteArray("[Lineal]\n") + lines) << expected;
    };
    row("no section: the design", "",
        {"units=unPixel", "unitChecks=Pixel", "vertikal=false", "vordergrund=true", "width=422",
         "height=27", "left=start", "top=start", "color=8454143"});
    row("unit in lower case", "zvXYRul1.Units=uncm\n", {"units=unCM", "unitChecks=Zentimeter"});
    row("unit word that is no identifier", "zvXYRul1.Units=Zoll\n",
        {"units=unPixel", "unitChecks=Pixel"});
    row("key in capitals", "ZVXYRUL1.UNITS=unInches\n", {"units=unInches"});
    row("offset with blanks", "zvXYRul1.Offset=  25 \nzvXYRul1.OffsetUnit=UNMM10\n",
        {"offset=25", "offsetUnit=unMM10"});
    row("offset letters give 0", "zvXYRul1.Offset=zwölf\n", {"offset=0"});
    // The dollar sign marks hexadecimal, so $10 is 16.
    row("offset hexadecimal", "zvXYRul1.Offset=$10\n", {"offset=16"});
    row("colour not a number is black", "zvXYRul1.Color=gelb\n", {"color=0"});
    row("font style bold italic", "zvXYRul1.FontStyle=[fsBold, fsItalic]\n",
        {"fontStyle=[fsBold,fsItalic]"});
    row("font style with an unknown word", "zvXYRul1.FontStyle=[fsBold,fett]\n",
        {"fontStyle=[fsBold]"});
    row("font style empty", "zvXYRul1.FontStyle=\n", {"fontStyle=[]"});
    // At 96 pixels per inch a size of 12 points is 12 * 96 / 72 = 16 pixels, stored as a negative
    // height; the -40 is overruled. The next row goes the other way: 20 * 72 / 96 = 15.
    row("font size wins over height", "zvXYRul1.FontHeight=-40\nzvXYRul1.FontSize=12\n",
        {"fontHeight=-16", "fontSize=12"});
    row("font height alone", "zvXYRul1.FontHeight=-20\n", {"fontHeight=-20", "fontSize=15"});
    row("font name empty keeps Arial, others taken",
        "zvXYRul1.FontName=\nzvXYRul1.FontPitch=FPFIXED\nzvXYRul1.FontColor=255\n"
        "zvXYRul1.FontCharset=0\n",
        {"fontName=Arial", "fontPitch=fpFixed", "fontColor=255", "fontCharset=0"});
    row("font pitch unknown keeps default", "zvXYRul1.FontPitch=fest\n", {"fontPitch=fpDefault"});
    row("vertical pair alhNone alvRight",
        "Vertikal.Checked=True\nzvXYRul1.PositionH=alhNone\nzvXYRul1.PositionV=alvRight\n",
        {"positionH=alhNone", "positionV=alvRight", "hRuler=false", "vertikal=true", "width=27"});
    row("horizontal pair alhTop alvNone", "zvXYRul1.PositionH=alhTop\nzvXYRul1.PositionV=alvNone\n",
        {"positionH=alhTop", "positionV=alvNone", "hRuler=true"});
    // A file can name a side for both directions, though the ruler has only one. The vertical side
    // wins and positionH is cleared to alhNone.
    row("both sides: the vertical one", "zvXYRul1.PositionH=alhTop\nzvXYRul1.PositionV=alvLeft\n",
        {"positionH=alhNone", "positionV=alvLeft", "hRuler=false"});
    row("no side for either: horizontal stays",
        "zvXYRul1.PositionH=alhNone\nzvXYRul1.PositionV=alvNone\n",
        {"positionH=alhNone", "positionV=alvNone", "hRuler=true"});
    row("Boolean in lower case", "Vertikal.Checked=true\n", {"vertikal=true", "width=27"});
    row("Boolean that is no Boolean", "Vertikal.Checked=ja\n", {"vertikal=false"});
    // The check marks follow the file, the window flag does not: a start comes up on top either
    // way.
    row("foreground unchecked: still on top", "ActionVordergrund.Checked=False\n",
        {"vordergrund=false", "vordergrundItem=false", "stayOnTop=true"});
    row("stored ruler size gives way to the window", "zvXYRul1.Width=999\nzvXYRul1.Height=99\n",
        {"rulerSize=422x27", "width=422", "height=27"});
    // The length comes from the difference of the edges: 472 - 50 = 422.
    row("place restored", "NormalPos=50,60,472,87\nPixelsPerInch=96\n",
        {"left=50", "top=60", "width=422", "height=27"});
    // A blank separates numbers as a comma does. The two missing ones leave the length at its
    // start-up value.
    row("place from two numbers", "NormalPos=50 60\n",
        {"left=50", "top=60", "width=422", "height=27"});
    row("top not a number", "NormalPos=50,oben\n", {"left=50", "top=start"});
    // The stored width would be 650 - 50 = 600, but at another resolution neither place nor length
    // is taken, while the ruler's values are.
    row("other resolution: place not restored, values are",
        "zvXYRul1.Units=unCM\nNormalPos=50,60,650,87\nPixelsPerInch=120\n",
        {"units=unCM", "left=start", "top=start", "width=422"});
    // ShowCmd counts only together with a NormalPos key. Here it is missing and the window is not
    // minimized; further down a NormalPos without any number is enough for ShowCmd to be taken.
    row("NormalPos missing with ShowCmd 2", "ShowCmd=2\n",
        {"left=start", "top=start", "minimized=false"});
    row("ShowCmd 2 minimizes", "NormalPos=50,60,472,87\nShowCmd=2\n", {"minimized=true"});
    row("NormalPos without numbers: not moved, ShowCmd taken", "NormalPos= , ,\nShowCmd=2\n",
        {"left=start", "top=start", "width=422", "minimized=true"});
    row("horizontal length restored", "NormalPos=10,20,610,47\n",
        {"left=10", "top=20", "width=600", "height=27"});
    // For a vertical ruler the length is bottom - top, 620 - 20 = 600, and the width is the
    // thickness.
    row("vertical length restored",
        "Vertikal.Checked=True\nzvXYRul1.PositionV=alvRight\nNormalPos=10,20,37,620\n",
        {"left=10", "top=20", "width=27", "height=600"});
    // bottom - top is 47 - 20 = 27, no longer than the ruler is thick, so 422 stays. The 600
    // between left and right is not used.
    row("vertical ruler takes bottom - top, not right - left: 27 is too short",
        "Vertikal.Checked=True\nNormalPos=10,20,610,47\n", {"width=27", "height=422"});
    row("zero length keeps the start-up length", "NormalPos=10,20,10,47\n", {"width=422"});
    row("negative length keeps the start-up length", "NormalPos=10,20,5,47\n", {"width=422"});
    // 40000 - 0 is over the limit, so the length is refused; the left edge of 0 is still taken, as
    // place and length are judged separately.
    row("length over 32767 keeps the start-up length", "NormalPos=0,20,40000,47\n",
        {"width=422", "left=0"});
    row("length not a number keeps the start-up length", "NormalPos=10,20,lang,47\n",
        {"width=422", "left=10"});
    // right - left is 2147483647 + 2147483648 = 4294967295, more than a 32-bit int holds, so this
    // row also covers the subtraction itself.
    row("extreme numbers", "NormalPos=-2147483648,2147483647,2147483647,-2147483648\n",
        {"width=422", "left=start", "top=start"});
    // The place is refused but the length is not: 5600 - 5000 = 600. The row relies on a screen
    // that does not reach 5000.
    row("place on no screen keeps the start-up place", "NormalPos=5000,5000,5600,5027\n",
        {"left=start", "top=start", "width=600"});
    // From -400 to 200 the window is 600 wide and its last 200 pixels are visible, which is enough
    // to accept the place.
    row("place partly on the screen is taken", "NormalPos=-400,10,200,37\n",
        {"left=-400", "top=10", "width=600"});

    // Whatever of the place is not restored, the ruler comes back longer than it is thick.
    const char *const vertical = "Vertikal.Checked=True\nzvXYRul1.PositionH=alhNone\n"
                                 "zvXYRul1.PositionV=alvRight\n";
    // Adds the design size for the given direction to what the row expects, so these rows list
    // only the place. The joined text is a temporary that lives until row() has copied it.
    auto usable = [&](const char *name, bool isVertical, const char *lines, QStringList expected) {
        expected.append(isVertical ? QStringList{"width=27", "height=422"}
                                   : QStringList{"width=422", "height=27"});
        row(name, (QByteArray(isVertical ? vertical : "") + lines).constData(), expected);
    };
    usable("usable: other resolution, horizontal", false,
           "NormalPos=0,0,27,27\nPixelsPerInch=144\n", {"left=start", "top=start"});
    // A height of 800 would be a valid length at 96; at 144 it is not taken and the ruler starts
    // with 422.
    usable("usable: other resolution, vertical full height", true,
           "NormalPos=0,0,27,800\nPixelsPerInch=144\n", {"left=start", "top=start"});
    // Both faults at once: the place is on no screen, and the length of 5010 - 5000 = 10 is less
    // than the thickness of 27.
    usable("usable: off-screen and short, horizontal", false, "NormalPos=5000,5000,5010,5027\n",
           {"left=start", "top=start"});
    usable("usable: off-screen and short, vertical", true, "NormalPos=5000,5000,5027,5010\n",
           {"left=start", "top=start"});
    usable("usable: off-screen at the end of the range, vertical", true,
           "NormalPos=-2147483648,-2147483648,2147483647,2147483647\n",
           {"left=start", "top=start"});
    usable("usable: damaged place without length, vertical", true, "NormalPos=50 60\n",
           {"left=50", "top=60"});
    usable("usable: damaged place, letters, vertical", true, "NormalPos=50,60,breit,hoch\n",
           {"left=50", "top=60"});
    // 77 - 50 = 27 equals the thickness, and a length has to exceed it to be taken. The row after
    // it has 40 - 50 = -10.
    usable("usable: damaged place, as long as thick, horizontal", false, "NormalPos=50,60,77,87\n",
           {"left=50", "top=60"});
    usable("usable: damaged place, inside out, horizontal", false, "NormalPos=50,60,40,30\n",
           {"left=50", "top=60"});

    // Items that Count promises but the file lacks come back as empty lines. The value of Item0
    // itself contains "=", so only the first one on the line separates key and value.
    QTest::newRow("Count 3 with one item")
        << QByteArray("[Lineal.ColorDialog1.CustomColors]\nCount=3\nItem0=ColorA=00FF00\n")
        << QStringList{"customColors=ColorA=00FF00||"};
    QTest::newRow("Count not a number leaves the list")
        << QByteArray("[Lineal.ColorDialog1.CustomColors]\nCount=drei\nItem0=ColorA=00FF00\n")
        << QStringList{"customColors="};
    // A list of MaxListLines lines has one separator less than lines. One stands before the x of
    // Item1, which leaves MaxListLines - 2 after it; with a limit of 4 that would be "|x||".
    QTest::newRow("huge Count is bounded")
        << QByteArray("[Lineal.ColorDialog1.CustomColors]\nCount=2147483647\nItem1=x\n")
        << QStringList{QStringLiteral("customColors=|x") +
                       QString(zvsettings::MaxListLines - 2, u'|')};
}

void TestSettings::restore()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    writeIni(ini);
    const QByteArray before = iniBytes();
    auto form = start(iniPath());
    const QMap<QString, QString> state = describe(*form);
    for (const QString &item : expected) {
        const QString key = item.section(u'=', 0, 0);
        // Takes everything after the first "=", so an expected value such as ColorA=00FF00|| stays
        // whole.
        QString want = item.section(u'=', 1);
        // For "left" the word means the x of the start-up place, for any other key the y, so rows
        // use it with left and top only.
        if (want == QLatin1String("start"))
            want =
                QString::number(key == QLatin1String("left") ? m_startPlace.x() : m_startPlace.y());
        // Without this check a mistyped key with an empty expected value would pass, because
        // value() returns an empty string for an unknown key.
        QVERIFY2(state.contains(key), qPrintable(key));
        QVERIFY2(
            state.value(key) == want,
            qPrintable(QStringLiteral("%1: got %2, expected %3").arg(key, state.value(key), want)));
    }
    // The form is still open here, so this shows that reading alone, even of damaged values, does
    // not touch the file.
    QCOMPARE(iniBytes(), before);
}

void TestSettings::roundTripOfEverySetting_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal ruler") << false;
    QTest::newRow("vertical ruler") << true;
}

// Sets values that differ from the key table of a first start, so a setting that is not saved or
// not read shows up as its default.
void TestSettings::roundTripOfEverySetting()
{
    QFETCH(bool, vertical);
    QMap<QString, QString> before;
    {
        // The block destroys the first form before the second one starts, so the file is final
        // when it is read.
        auto form = start(iniPath());
        if (vertical)
            form->VertikalClick();
        TzvXYRul *r = form->ruler();
        form->InchesClick();
        r->setOffset(-1234);
        r->setOffsetUnit(TOffsetUnits::unInch128);
        if (vertical)
            r->setPositionV(TPositionV::alvLeft);
        else
            r->setPositionH(TPositionH::alhTop);
        r->setColor(zvcolor::fromRgb(10, 20, 30));
        // The font is changed in a copy and handed back in one call, since describe() and this
        // test see the ruler's own font only by const reference or value.
        TFont font = r->rulerFont();
        font.setName(QStringLiteral("DejaVu Sans"));
        font.setHeight(-15);
        font.setStyle(TFont::fsBold | TFont::fsUnderline);
        font.setColor(zvcolor::clRed);
        font.setPitch(TFont::fpVariable);
        font.setCharset(0);
        r->setRulerFont(font);
        form->VordergrundClick();
        QStringList colours = TColorDialog::linesFromSlots({0x123456, -1, 0xABCDEF});
        form->colorDialog()->setCustomColors(colours);
        form->move(100, 150);
        if (vertical)
            form->setFormHeight(600);
        else
            form->setFormWidth(600);
        // The move and the resize have to be delivered before the state is recorded, and the state
        // before the close.
        QCoreApplication::processEvents();
        before = describe(*form);
        form->close();
    }
    auto again = start(iniPath());
    QMap<QString, QString> after = describe(*again);
    // The frame and the stay-on-top state are not stored; everything else comes back.
    QCOMPARE(after.value("stayOnTop"), QStringLiteral("true"));
    after.remove("stayOnTop");
    before.remove("stayOnTop");
    // A key that is missing after the second start yields an empty value and so differs from any
    // filled one.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 after, %3 before")
                                .arg(it.key(), after.value(it.key()), it.value())));
    // Comparing before with after would also succeed if the resize had had no effect on either
    // form; the fixed number rules that out.
    QCOMPARE(after.value(vertical ? "height" : "width"), QStringLiteral("600"));
    QCOMPARE(after.value(vertical ? "width" : "height"), QStringLiteral("27"));
}

// The sizes follow from the edges: 650 - 50 = 600 by 87 - 60 = 27, and for the vertical ruler 77 -
// 50 = 27 by 560 - 60 = 500.
void TestSettings::maximisedStateComesBackWithItsNormalPlace_data()
{
    QTest::addColumn<QByteArray>("orientation");
    QTest::addColumn<QString>("normalPos");
    QTest::addColumn<QSize>("normalSize");
    QTest::newRow("horizontal") << QByteArray() << "50,60,650,87" << QSize(600, 27);
    QTest::newRow("vertical") << QByteArray("Vertikal.Checked=True\n") << "50,60,77,560"
                              << QSize(27, 500);
}

void TestSettings::maximisedStateComesBackWithItsNormalPlace()
{
    QFETCH(QByteArray, orientation);
    QFETCH(QString, normalPos);
    QFETCH(QSize, normalSize);
    writeIni("[Lineal]\n" + orientation + "ShowCmd=3\nNormalPos=" + normalPos.toLatin1() +
             "\nPixelsPerInch=96\n");
    auto form = start(iniPath());
    QVERIFY(form->isMaximized());
    // The window system's size, not the size rule's.
    QTRY_COMPARE(form->size(), form->screen()->availableGeometry().size());
    // While maximised the ruler fills the window in both directions, so its usual thickness of 27
    // does not apply.
    QCOMPARE(form->ruler()->size(), form->size());

    form->close();
    QStringList lines = keyLines(iniBytes());
    QVERIFY2(lines.contains("ShowCmd=3"), iniBytes().constData());
    // The saved place must be the very text that was read; the maximised size must not end up in
    // NormalPos, or the next start would lose the normal length.
    QVERIFY2(lines.contains("NormalPos=" + normalPos), iniBytes().constData());

    // The normal place holds the size rule's thickness and the stored length.
    QCOMPARE(form->normalGeometry(), QRect(QPoint(50, 60), normalSize));

    // And the next start finds it all again.
    form.reset();
    auto again = start(iniPath());
    QVERIFY(again->isMaximized());
    again->close();
    lines = keyLines(iniBytes());
    QVERIFY2(lines.contains("ShowCmd=3"), iniBytes().constData());
    QVERIFY2(lines.contains("NormalPos=" + normalPos), iniBytes().constData());
}

void TestSettings::secondCloseWritesAgainAndKeepsForeignLines()
{
    // Foreign content with CRLF line ends and the byte 0xE4, which is not valid UTF-8 at this
    // place. A save that decoded and encoded the whole file would change it.
    writeIni("; von Hand\r\n[Andere]\r\nx=\xe4\r\n[Lineal]\r\nzvXYRul1.Units=unCM\r\n");
    auto form = start(iniPath());
    form->close();
    QByteArray first = iniBytes();
    // The existing Units line keeps its position, and the new keys follow it in the same section
    // with the file's own line ends.
    QVERIFY(first.startsWith("; von Hand\r\n[Andere]\r\nx=\xe4\r\n[Lineal]\r\n"
                             "zvXYRul1.Units=unCM\r\nVertikal.Checked=False\r\n"));
    QVERIFY(!first.contains("\n\n"));

    // The closed form still exists and can be changed and shown again; a second close must save
    // the new unit although the first close has already saved.
    form->PicasClick();
    form->show();
    form->close();
    const QByteArray second = iniBytes();
    QVERIFY(second.contains("zvXYRul1.Units=unPica\r\n"));
    // With the unit words taken out both files must be equal. Latin-1 maps each byte to one
    // character, so the comparison also covers the foreign byte.
    QCOMPARE(QString::fromLatin1(second).remove("unPica"),
             QString::fromLatin1(first).remove("unCM"));
}

void TestSettings::failedSaveIsToldOnce_data()
{
    QTest::addColumn<bool>("writableAgain"); // between the close and the destruction
    QTest::newRow("still unwritable at the destruction: the same failure, told once") << false;
    QTest::newRow("writable again at the destruction: that save writes everything") << true;
}

// The close request's save fails and tells so; the destruction tries again what was not
// written, and tells nothing more of the same failure.
void TestSettings::failedSaveIsToldOnce()
{
    QFETCH(bool, writableAgain);
    // Root writes where it likes; a path below a regular file cannot be written by anyone.
    const QByteArray old = "[Lineal]\nzvXYRul1.Units=unCM\n";
    const QString blockerPath = m_dir->filePath(QStringLiteral("blocker"));
    {
        QFile blocker(blockerPath);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // The blocker gets settings text so that the end of the test can tell whether a failed
        // save altered it.
        blocker.write(old);
    }
    const QString path = m_dir->filePath(QStringLiteral("blocker/zvruler.ini"));
    const QString message = QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path);
    // Created before the form so that it also catches messages from the start; the unreadable path
    // must not cause one.
    zvtest::ErrorRecorder errors;
    auto form = start(path);
    QVERIFY(errors.messages().isEmpty());
    form->PicasClick();
    form->close();
    QCOMPARE(errors.messages(), QStringList(message));
    // A failed save does not keep the window open.
    QVERIFY(!form->isVisible());
    if (writableAgain) {
        // Replacing the file with a directory of the same name makes the unchanged path writable
        // for the destructor's save.
        QVERIFY(QFile::remove(blockerPath));
        QVERIFY(QDir().mkdir(blockerPath));
    }
    form.reset();
    QCOMPARE(errors.messages(), QStringList(message));
    QFile file(writableAgain ? path : blockerPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (writableAgain) {
        // NormalPos is checked as well as the unit, to show that the later save writes the
        // window's place too and not just the changed value.
        QVERIFY2(after.contains("zvXYRul1.Units=unPica\n") && after.contains("NormalPos="),
                 after.constData());
    } else {
        QCOMPARE(after, old);
    }
}

void TestSettings::fileThatIsNoSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("messages"); // at the close request; the destruction adds none
    QTest::newRow("FIFO: no hang, one message") << "fifo" << 1;
    QTest::newRow("directory: one message") << "directory" << 1;
    QTest::newRow("larger than the limit: left alone, no message") << "large" << 0;
}

void TestSettings::fileThatIsNoSettingsFile()
{
    QFETCH(QString, kind);
    QFETCH(int, messages);
    const QByteArray path = QFile::encodeName(iniPath());
    QByteArray large;
    if (kind == "fifo") {
        // Opening a FIFO for reading normally blocks until a writer appears, so a start that
        // simply opened the path would hang here.
        QCOMPARE(::mkfifo(path.constData(), 0666), 0);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkdir(iniPath()));
    } else {
        // The text begins with a valid Units=unCM, so if any of it were read the unit would not be
        // unPixel below.
        large = "[Lineal]\nzvXYRul1.Units=unCM\n" + QByteArray(1 << 20, ';');
        writeIni(large);
    }
    zvtest::ErrorRecorder errors;
    auto form = start(iniPath());
    // The design's values: nothing was read.
    QCOMPARE(form->ruler()->units(), TUnits::unPixel);
    // Gives the close something new to save in all three cases.
    form->PicasClick();
    form->close();
    QCOMPARE(errors.messages().size(), messages);
    form.reset();
    QCOMPARE(errors.messages().size(), messages);
    for (const QString &m : errors.messages())
        QCOMPARE(m, QStringLiteral("nach %1 kann nicht geschrieben werden").arg(iniPath()));
    // Nothing else may remain beside the path, such as a temporary file from a failed save.
    // QDir::System is needed for the FIFO to be listed, QDir::Hidden for names with a leading dot.
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"zvruler.ini"});
    if (kind == "large")
        QCOMPARE(iniBytes(), large);
}

void TestSettings::withoutSettingsFileNothingIsWritten()
{
    // Guards against a fallback to the working directory. A file of that name may already be
    // there, so the test compares with the earlier state and does not demand that it is absent.
    const QString cwdIni = QDir::current().filePath(QStringLiteral("zvruler.ini"));
    const bool existed = QFile::exists(cwdIni);
    auto form = start();
    QVERIFY(!form->findChild<IniFileStore *>());
    form->close();
    // The destructor can save too, so the file is looked for only after it has run.
    form.reset();
    QCOMPARE(QFile::exists(cwdIni), existed);
}

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included after it.
ZV_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
