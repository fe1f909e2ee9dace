// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "fasttempdir.h"
#include "platform/colordialog.h"
#include "testsupport.h"

#include <functional>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// What a close writes, byte for byte, against files recorded from the program as it was before
// its settings were declared in one schema: the schema must not change one byte of a file.
class TestSettingsSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void closeWritesTheRecordedBytes_data();
    void closeWritesTheRecordedBytes();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

using Scenario = std::function<void(TFormLineal &)>;
Q_DECLARE_METATYPE(Scenario)

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The recorded files and the inputs they were made from.
QString dataFile(const QString &name)
{
    return QStringLiteral(ZV_TEST_DATA_DIR "/settings/") + name;
}

void atAFixedPlace(TFormLineal &form)
{
    form.move(283, 132);
}

void everythingChanged(TFormLineal &form, bool vertical)
{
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
    const MonitorId odd{
        QStringLiteral("HDMI=1\n[a];b"), QStringLiteral(" Ä  Ö "), {}, {}, QSize(1366, 768)};
    form.calibrations().setCalibration(dell, 163.178308);
    form.calibrations().setCalibration(odd, 95.5);
    form.MesslinieClick();
    form.move(100, 150);
    if (vertical)
        form.setFormHeight(600);
    else
        form.setFormWidth(640);
}

void switchedOff(TFormLineal &form)
{
    form.MesslinieClick();
    form.calibrations().setCalibration(form.calibrations().entries().first().monitor, std::nullopt);
    form.ZentimeterClick();
}
} // namespace

void TestSettingsSchema::initTestCase()
{
    // Qt keeps the colour dialog's own custom colours under the configuration directory.
    static QTemporaryDir config;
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
    row(
        "hand-edited: foreign lines, odd spacing and case, damaged values", "handedited.input.ini",
        [](TFormLineal &) {}, "handedited.ini");
    row("read-out and calibrations switched off", "switchedoff.input.ini", switchedOff,
        "switchedoff.ini");
    row("read-out never on beside an empty key: the key stays empty", "readoutempty.input.ini",
        atAFixedPlace, "readoutempty.ini");
}

void TestSettingsSchema::closeWritesTheRecordedBytes()
{
    QFETCH(QString, input);
    QFETCH(Scenario, scenario);
    QFETCH(QString, recorded);
    if (!input.isEmpty())
        QVERIFY(QFile::copy(dataFile(input), iniPath()));
    {
        TFormLineal form(96, nullptr, iniPath());
        form.show();
        QCoreApplication::processEvents();
        scenario(form);
        QCoreApplication::processEvents();
        form.close();
    }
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

ZV_TEST_MAIN(TestSettingsSchema)
#include "tst_settingsschema.moc"
