// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/about.h"
#include "dialogs/calibrationdialog.h"
#include "fasttempdir.h"
#include "features/rulerresolution.h"
#include "measure/calibration.h"
#include "measure/calibrationstore.h"
#include "measure/resolutionsource.h"
#include "platform/canvas.h"
#include "platform/screen.h"
#include "ruler/scale.h"
#include "settings/inifilestore.h"
#include "support/recordingcanvas.h"
#include "testsupport.h"

#include <cmath>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTimer>

// Calibration: the arithmetic, the scale at calibrated resolutions, the settings section, the
// resolution per monitor, the dialog and the ruler window that uses them. Runs on an offscreen
// desktop of two monitors, "Left" and "Right", each 1920 x 1080, so it brings its own main.
class TestCalibration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once before the tests, init and cleanup
    // run around each test function and, where there is a table, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row. Renaming one of a pair without the other leaves the test
    // without its rows.
    void arithmetic_data();
    void arithmetic();
    void formatting_data();
    void formatting();
    void barTicks_data();
    void barTicks();
    void largestFitting_data();
    void largestFitting();
    void ticksAtCalibratedResolutions_data();
    void ticksAtCalibratedResolutions();
    void offsetAtCalibratedResolutions_data();
    void offsetAtCalibratedResolutions();

    void storeRoundTrip();
    void storeIgnoresDamagedEntries_data();
    void storeIgnoresDamagedEntries();
    void fileWithoutSectionStaysUntouched();
    void monitorMatching_data();
    void monitorMatching();

    void resolutionPerMonitor_data();
    void resolutionPerMonitor();
    void desktopMonitorsAreTheScreens();

    void dialogKeyboard();
    void dialogMouseDragsTheEnd();
    void dialogReferences();
    void dialogTypedLengthStopsAtTheRange_data();
    void dialogTypedLengthStopsAtTheRange();
    void dialogDiagonalAppliesOnOk_data();
    void dialogDiagonalAppliesOnOk();
    void dialogMonitorSizeAndReset();
    void dialogStaysOnItsMonitor_data();
    void dialogStaysOnItsMonitor();

    void rulerFollowsOriginAcrossMonitors();
    void snapTakesTheResolutionAtTheCorner();
    void ctrlKCalibratesTheRulersMonitor();
    void settingsFileKeepsCalibrationsBesideLineal();
    void damagedSectionIsIgnoredSilently();
    void aboutBoxShowsMeasuringResolution_data();
    void aboutBoxShowsMeasuringResolution();

private:
    // Needs m_dir, so it can be called only between init and cleanup. The name is the same for
    // each test, but the directory around it is new.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("zvruler.ini")); }
    void writeIni(const QByteArray &text) const;
    QByteArray readIni() const;
    // Without mm the size is a default QSizeF, which Qt treats as invalid: the monitor then counts
    // as one that reports no size.
    static Monitor monitor(const QString &name, QRect geometry, QSizeF mm = {});
    static void drag(TFormLineal &form, QPoint from, QPoint to);

    // Made in init and released in cleanup, so no settings file written by one test or row is
    // there for the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
using Op = RecordingCanvas::Op;

// A monitor with each field of its identity filled, the serial number included. The tests use it
// where a match must not depend on the port, and change single fields of copies.
MonitorId dell()
{
    return {QStringLiteral("DP-1"), QStringLiteral("Dell Inc."), QStringLiteral("DELL U2720Q"),
            QStringLiteral("7XYZ123"), QSize(3840, 2160)};
}

// The tick coordinates of the given indices on a horizontal ruler.
QList<int> ticksAt(TUnits units, double ppi, const QList<int> &indices)
{
    // Paints a whole scale 1000 pixels wide and 27 high into a canvas that records its calls, then
    // reads positions back from the recorded lines. An index is thus the number of a line in the
    // order of painting, not a number of millimetres or inches.
    zvscale::Scale in;
    in.units = units;
    in.measuringPixelsPerInch = ppi;
    in.width = 1000;
    in.height = 27;
    RecordingCanvas canvas;
    canvas.setFont(TFont(96));
    zvscale::paintScale(canvas, in);
    const auto lines = canvas.calls(Op::Line);
    QList<int> xs;
    // An index beyond the lines painted gives -1. None of the expected positions is negative, so a
    // scale with too few ticks fails the comparison instead of reading past the end.
    for (int i : indices)
        xs.append(i < int(lines.size()) ? lines[size_t(i)].a.x() : -1);
    return xs;
}
} // namespace

void TestCalibration::initTestCase()
{
    // Several tests build TFormLineal without naming a settings file. Moving the XDG configuration
    // directory under the temporary one, before any form exists, keeps code that looks there away
    // from the settings of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-calibration-config");
}

void TestCalibration::init()
{
    // A failed check in init makes Qt Test skip the test function, so no test goes on with a
    // directory that could not be made.
    m_dir = zvtest::fastTemporaryDir();
    QVERIFY(m_dir->isValid());
}

void TestCalibration::cleanup()
{
    // The test function has returned by now, so its local forms and stores are gone before the
    // directory is given up.
    m_dir.reset();
}

void TestCalibration::writeIni(const QByteArray &text) const
{
    // Replaces the whole file. The local QFile closes when it leaves the function, so the text is
    // on disk before a caller opens the same path through IniFileStore.
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray TestCalibration::readIni() const
{
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same here. Tests that care about the difference ask QFile::exists.
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Monitor TestCalibration::monitor(const QString &name, QRect geometry, QSizeF mm)
{
    // Only the name and the pixel size of the identity are set. With no serial number, such a
    // monitor is recognised by its name together with its size. The pixel size is taken from the
    // geometry, so both agree.
    Monitor m;
    m.id.name = name;
    m.id.pixels = geometry.size();
    m.geometry = geometry;
    m.physicalSize = mm;
    return m;
}

void TestCalibration::drag(TFormLineal &form, QPoint from, QPoint to)
{
    // Sends press, move and release straight to the ruler, each handled before the next is built.
    // The global points are worked out from where the window stands at that moment, which matters
    // because the move can shift the window itself.
    TzvXYRul *r = form.ruler();
    QMouseEvent press(QEvent::MouseButtonPress, from, r->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r, &press);
    // For a move Qt expects no causing button but the left one among those held; with none held it
    // would be plain hovering. The release below is the other way round: the left button caused it
    // and none is held any more.
    QMouseEvent move(QEvent::MouseMove, to, r->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(r, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, r->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(r, &release);
}

// Expected values are rounded to four decimals. The card is 85.60 mm wide, or 3.370079 inches, so
// 324 pixels give 324 / 3.370079 = 96.1402. The diagonal of 1920 x 1080 is 2202.907 pixels, and
// over 23.8 inches that gives 92.5591.
void TestCalibration::arithmetic_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("ppi");

    // Card: a = bar length in pixels. Ruler: a = pixels, b = count. Diagonal: a x b pixels,
    // c inches. Physical: a x b pixels; c = width in mm, the height follows 16:9 as below.
    QTest::newRow("card at 324 pixels") << "card" << 324.0 << 0.0 << 0.0 << 96.1402;
    QTest::newRow("card at 428 pixels: 5 pixels a millimetre")
        << "card" << 428.0 << 0.0 << 0.0 << 127.0;
    QTest::newRow("card at 214 pixels") << "card" << 214.0 << 0.0 << 0.0 << 63.5;
    QTest::newRow("10 cm of a ruler at 378 pixels") << "cm" << 378.0 << 10.0 << 0.0 << 96.012;
    QTest::newRow("5 cm of a ruler at 250 pixels") << "cm" << 250.0 << 5.0 << 0.0 << 127.0;
    QTest::newRow("4 inches of a ruler at 384 pixels") << "inch" << 384.0 << 4.0 << 0.0 << 96.0;
    QTest::newRow("full HD, 23.8 inch diagonal")
        << "diagonal" << 1920.0 << 1080.0 << 23.8 << 92.5591;
    QTest::newRow("4K, 27 inch diagonal") << "diagonal" << 3840.0 << 2160.0 << 27.0 << 163.1783;
    // The two diagonals are compared, not the widths: 508 x 286 mm has a diagonal of 582.975 mm or
    // 22.9518 inches, and 2202.907 / 22.9518 = 95.9798. The width alone would give exactly 96.
    QTest::newRow("full HD reported as 508 x 286 mm")
        << "physical" << 1920.0 << 1080.0 << 508.0 << 95.9798;
    QTest::newRow("4K reported as 597 x 336 mm")
        << "physical" << 3840.0 << 2160.0 << 597.0 << 163.3550;
    // With nothing to divide by or nothing measured the answer is 0, which stands for no
    // resolution.
    QTest::newRow("no length") << "card" << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no diagonal") << "diagonal" << 1920.0 << 1080.0 << 0.0 << 0.0;
    QTest::newRow("no reported size") << "physical" << 1920.0 << 1080.0 << 0.0 << 0.0;
}

void TestCalibration::arithmetic()
{
    QFETCH(QString, kind);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, ppi);
    using namespace zvcalib;
    // Has a meaning for the diagonal and physical rows only; in the others a is a length and b a
    // count. A physical row carries just the width, and its height is chosen below: 286 for 508,
    // 336 for 597 and 0 for a width of 0.
    const QSize pixels{int(a), int(b)};
    // A kind that matches none of the branches leaves -1, which is far enough from each expected
    // value to fail the row.
    double actual = -1;
    if (kind == "card")
        actual = fromLength(a, referenceInches(Reference::BankCard, 0));
    else if (kind == "cm")
        actual = fromLength(a, referenceInches(Reference::RulerCentimetres, int(b)));
    else if (kind == "inch")
        actual = fromLength(a, referenceInches(Reference::RulerInches, int(b)));
    else if (kind == "diagonal")
        actual = fromDiagonal(pixels, c);
    else if (kind == "physical")
        actual = fromPhysicalSize(pixels, QSizeF(c, c == 508 ? 286 : c == 597 ? 336 : 0));
    // The tolerance covers the rounding of the table: the first row gives 96.140187 where 96.1402
    // is written.
    QVERIFY2(std::abs(actual - ppi) < 0.0001,
             qPrintable(QStringLiteral("%1, expected %2").arg(actual, 0, 'f', 6).arg(ppi)));
    // What a bar of that resolution measures comes back to the length it was made from.
    if (ppi > 0 && (kind == "card" || kind == "cm" || kind == "inch")) {
        // Chosen again from the kind, for the way back. The diagonal and physical rows have no
        // bar, and a resolution of 0 has no length to return to, so they are left out.
        const Reference ref = kind == "card" ? Reference::BankCard
                              : kind == "cm" ? Reference::RulerCentimetres
                                             : Reference::RulerInches;
        // Goes back from the unrounded resolution: 96.140187 times 3.370079 inches is 324 again. A
        // drift here would make the bar in the dialog jump when it is set from its own result.
        QCOMPARE(lengthInPixels(actual, referenceInches(ref, int(b))), int(a));
    }
}

// At most two decimals, a comma before them, no trailing zeros and no separator between thousands.
// 96.14018691588785 is the card at 324 pixels, and 127.00000000000001 shows that a tiny error of
// floating point must not turn into ",00".
void TestCalibration::formatting_data()
{
    QTest::addColumn<double>("ppi");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 96.0 << "96";
    QTest::newRow("two decimals") << 95.54 << "95,54";
    QTest::newRow("one decimal") << 63.5 << "63,5";
    QTest::newRow("rounded to a hundredth") << 96.14018691588785 << "96,14";
    QTest::newRow("almost whole") << 127.00000000000001 << "127";
    QTest::newRow("no group separator") << 1999.25 << "1999,25";
}

void TestCalibration::formatting()
{
    QFETCH(double, ppi);
    // QTEST compares with the column named "text" in the current row, so that column needs no
    // QFETCH.
    QTEST(zvcalib::formatPixelsPerInch(ppi), "text");
}

// Each row gives the bar's length in pixels, the places of the numbered ticks and the count of all
// ticks. Finer divisions drop out when they would stand too close together.
void TestCalibration::barTicks_data()
{
    using R = zvcalib::Reference;
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("whole"); // where the numbered ticks stand
    QTest::addColumn<int>("ticks");

    // 428 pixels for 85.6 mm are 5 pixels a millimetre. The ticks run from 0 to 85 mm, which makes
    // 86; the last stands at 425, and the remaining 0.6 mm carries none.
    QTest::newRow("card at 5 pixels a millimetre: every millimetre")
        << int(R::BankCard) << 0 << 428 << QList<int>{0, 50, 100, 150, 200, 250, 300, 350, 400}
        << 86;
    // A centimetre is 37.8 pixels here, so the third stands at 113.4, rounded to 113. Each tick is
    // rounded from its own exact place, so errors do not add up and the tenth ends on 378.
    QTest::newRow("10 cm at 96 ppi: every millimetre, rounded")
        << int(R::RulerCentimetres) << 10 << 378
        << QList<int>{0, 38, 76, 113, 151, 189, 227, 265, 302, 340, 378} << 101;
    QTest::newRow("2 cm at 2000 ppi")
        << int(R::RulerCentimetres) << 2 << 1575 << QList<int>{0, 788, 1575} << 21;
    // 236 pixels for 30 cm leave 0.79 pixels a millimetre, too few, but 3.9 for half a centimetre.
    // Two ticks a centimetre and the one at 0 make 61.
    QTest::newRow("30 cm at 20 ppi: millimetres too close, halves stay")
        << int(R::RulerCentimetres) << 30 << 236
        << QList<int>{0,   8,   16,  24,  31,  39,  47,  55,  63,  71,  79,
                      87,  94,  102, 110, 118, 126, 134, 142, 149, 157, 165,
                      173, 181, 189, 197, 205, 212, 220, 228, 236}
        << 61;
    QTest::newRow("4 inches at 96 ppi: every eighth")
        << int(R::RulerInches) << 4 << 384 << QList<int>{0, 96, 192, 288, 384} << 33;
    // An inch is 20 pixels, so quarters are 5 apart and eighths would be 2.5. Four ticks an inch
    // and the one at 0 make 49. At 96 pixels an inch, in the row before, eighths are 12 apart and
    // give 33.
    QTest::newRow("12 inches at 20 ppi: quarters, no eighths")
        << int(R::RulerInches) << 12 << 240
        << QList<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240} << 49;
    QTest::newRow("no length, no ticks")
        << int(R::RulerCentimetres) << 10 << 0 << QList<int>{} << 0;
}

void TestCalibration::barTicks()
{
    QFETCH(int, reference);
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(QList<int>, whole);
    QFETCH(int, ticks);
    const QList<zvcalib::BarTick> all =
        zvcalib::barTicks(zvcalib::Reference(reference), count, length);
    QCOMPARE(all.size(), ticks);
    QList<int> numbered;
    // Starts one spacing left of the bar, so the first tick, at 0, passes the same distance check
    // as the others.
    int previous = -zvcalib::MinTickSpacing;
    for (const zvcalib::BarTick &t : all) {
        // Level 0 marks the numbered ticks. Their numbers must count up from 0 without a gap, so
        // the size of the list gathered so far is the number expected next.
        if (t.level == 0) {
            QCOMPARE(t.number, int(numbered.size()));
            numbered.append(t.x);
        } else {
            // A tick of a finer level carries no number of its own and must say 0.
            QCOMPARE(t.number, 0);
        }
        // In order, none closer to its neighbour than can be told apart.
        QVERIFY2(t.x - previous >= zvcalib::MinTickSpacing - 1,
                 qPrintable(QStringLiteral("%1 after %2").arg(t.x).arg(previous)));
        // Both ends are allowed: the tick at 0 and one exactly on the bar's length, as for 10 cm
        // at 378.
        QVERIFY(t.x >= 0 && t.x <= length);
        previous = t.x;
    }
    QCOMPARE(numbered, whole);
}

// The answer is the largest whole count whose rounded length still fits the room. 30 cm at 96 ppi
// are 1133.86 pixels, rounded to 1134, so 1134 pixels hold 30 cm and 1133 only 29.
void TestCalibration::largestFitting_data()
{
    using R = zvcalib::Reference;
    QTest::addColumn<int>("reference");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("largest");
    QTest::newRow("30 cm at 96 ppi in 1134 pixels")
        << int(R::RulerCentimetres) << 96.0 << 1134 << 30;
    QTest::newRow("30 cm need one pixel more") << int(R::RulerCentimetres) << 96.0 << 1133 << 29;
    // A centimetre at 192 ppi takes 75.59 pixels: 22 of them need 1663, 23 would need 1739. In
    // inches, 9 need 1728 and 10 would need 1920.
    QTest::newRow("centimetres at 192 ppi in 1732 pixels")
        << int(R::RulerCentimetres) << 192.0 << 1732 << 22;
    QTest::newRow("inches at 192 ppi in 1732 pixels") << int(R::RulerInches) << 192.0 << 1732 << 9;
    // The card has one size only, so the answer is 1 when it fits and 0 when it does not. At 96
    // ppi it takes 324 pixels, at 2000 ppi 6740.
    QTest::newRow("the card at 96 ppi") << int(R::BankCard) << 96.0 << 1732 << 1;
    QTest::newRow("the card at 2000 ppi") << int(R::BankCard) << 2000.0 << 1732 << 0;
    // One centimetre at 2000 ppi is already 787 pixels. 0 tells the caller that nothing of this
    // reference can be shown.
    QTest::newRow("not even 1 cm at 2000 ppi in 700 pixels")
        << int(R::RulerCentimetres) << 2000.0 << 700 << 0;
}

void TestCalibration::largestFitting()
{
    QFETCH(int, reference);
    QFETCH(double, ppi);
    QFETCH(int, room);
    QTEST(zvcalib::largestFitting(zvcalib::Reference(reference), ppi, room), "largest");
}

// Indices name painted lines, positions their x in pixels. The rows pair a unit with a resolution
// whose exact places show the rounding.
void TestCalibration::ticksAtCalibratedResolutions_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QList<int>>("positions");
    const QList<int> first11{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    QTest::newRow("cm at 127: 5 pixels a millimetre")
        << int(TUnits::unCM) << 127.0 << first11
        << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    // A millimetre is 2.5 pixels, so each odd one falls on a half and goes to the even neighbour:
    // 2.5 to 2, 7.5 to 8, 12.5 to 12. Rounding halves up instead would give 3, 8 and 13.
    QTest::newRow("cm at 63.5: halves to even")
        << int(TUnits::unCM) << 63.5 << first11
        << QList<int>{0, 2, 5, 8, 10, 12, 15, 18, 20, 22, 25};
    // 100 mm at 95.54 are 376.14 pixels, and 377.95 at 96. The first centimetre is 38 in both
    // rows, so only the longer distances tell the two resolutions apart.
    QTest::newRow("cm at 95.54: 10 cm two pixels short of 96's")
        << int(TUnits::unCM) << 95.54 << QList<int>{10, 50, 100} << QList<int>{38, 188, 376};
    QTest::newRow("cm at 96 for comparison")
        << int(TUnits::unCM) << 96.0 << QList<int>{10, 50, 100} << QList<int>{38, 189, 378};
    // Ticks stand a sixteenth of an inch apart: 127 / 16 = 7.94, rounded to 8, and the sixteenth
    // tick is back on 127.
    QTest::newRow("inch at 127") << int(TUnits::unInches) << 127.0 << QList<int>{0, 1, 2, 3, 4, 16}
                                 << QList<int>{0, 8, 16, 24, 32, 127};
    // Ticks are 5 points apart at 144 points an inch, so the twentieth stands at 100 points: 100 /
    // 144 x 127 = 88.19, rounded to 88. The fortieth is at 176.39.
    QTest::newRow("pica at 127: 100 pica points at 88.2")
        << int(TUnits::unPica) << 127.0 << QList<int>{20, 40} << QList<int>{88, 176};
    // Pixels are what the screen has, whatever size they are: the ticks stay 5 pixels apart at
    // 95.54.
    QTest::newRow("pixels ignore any calibration")
        << int(TUnits::unPixel) << 95.54 << QList<int>{0, 1, 20} << QList<int>{0, 5, 100};
}

void TestCalibration::ticksAtCalibratedResolutions()
{
    QFETCH(int, units);
    QFETCH(double, ppi);
    QFETCH(QList<int>, indices);
    QTEST(ticksAt(TUnits(units), ppi, indices), "positions");
}

// The same offset means different pixels at different resolutions: 254 tenths of a millimetre are
// one inch, 95.54 pixels here, rounded to 96. An offset in pixels passes through unchanged.
void TestCalibration::offsetAtCalibratedResolutions_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("10/mm 254 at 95.54") << int(TOffsetUnits::unMM10) << 254 << 95.54 << 96;
    // Halves go to the even neighbour on the negative side too: -63.5 becomes -64.
    QTest::newRow("10/mm -254 at 63.5: half to even")
        << int(TOffsetUnits::unMM10) << -254 << 63.5 << -64;
    QTest::newRow("128/inch 128 at 127.5: half to even")
        << int(TOffsetUnits::unInch128) << 128 << 127.5 << 128;
    QTest::newRow("pica 144 at 63.5") << int(TOffsetUnits::unOnePica) << 144 << 63.5 << 64;
    QTest::newRow("pixel 7 at 95.54") << int(TOffsetUnits::unOnePixel) << 7 << 95.54 << 7;
    // The exact result would be about 16.9 thousand million pixels, beyond an int. It has to stop
    // at the largest int, as an overflow could turn a huge offset into a negative one.
    QTest::newRow("10/mm of the largest offset at 1999.99, saturated")
        << int(TOffsetUnits::unMM10) << std::numeric_limits<int>::max() << 1999.99
        << std::numeric_limits<int>::max();
}

void TestCalibration::offsetAtCalibratedResolutions()
{
    QFETCH(int, unit);
    QFETCH(int, offset);
    QFETCH(double, ppi);
    QTEST(zvscale::offsetInPixels(TOffsetUnits(unit), offset, ppi), "pixels");
}

// Writes calibrations beside a foreign section, reads them into a second store and writes them
// again, so that both directions are checked against the same file.
void TestCalibration::storeRoundTrip()
{
    CalibrationStore store;
    const MonitorId plain{QStringLiteral("M1"), {}, {}, {}, QSize(1920, 1080)};
    // The name holds an equals sign, brackets and a semicolon, which have a meaning of their own
    // in an ini file, and the next field has letters beyond ASCII. They must come back unchanged,
    // or the monitor would no longer be found.
    const MonitorId odd{
        QStringLiteral("HDMI=1 [a];b"), QStringLiteral("Ä Ö"), {}, {}, QSize(1366, 768)};
    store.setCalibration(dell(), 163.178308);
    store.setCalibration(plain, 127.0);
    store.setCalibration(odd, 95.5);
    // A second value for the same monitor takes the place of the first, so three entries remain
    // from four calls.
    store.setCalibration(plain, 63.5); // replaces
    QCOMPARE(store.entries().size(), 3);

    // The other section is there before the store writes, which shows that saving adds to the file
    // and leaves what it finds.
    writeIni("[Lineal]\nUnits=unCM\n");
    IniFileStore ini(iniPath());
    store.save(ini);
    const QByteArray written = readIni();
    QVERIFY2(written.startsWith("[Lineal]\nUnits=unCM\n\n[Kalibrierung]\nAnzahl=3\n"),
             written.constData());
    // Values are written with two decimals: 163.178308 becomes 163.18. The entries keep the order
    // in which their monitors were first set, so this monitor is number 1.
    QVERIFY(written.contains("Monitor1.PixelsPerInch=163.18\n"));

    CalibrationStore back;
    back.restore(ini);
    QCOMPARE(back.entries().size(), 3);
    // What comes back is the rounded value from the file, not the one that was set.
    QCOMPARE(back.calibration(dell()), std::optional<double>(163.18));
    QCOMPARE(back.calibration(plain), std::optional<double>(63.5));
    QCOMPARE(back.calibration(odd), std::optional<double>(95.5));

    // Saving what was read writes the same file; removing the last calibrations drops the
    // section.
    back.save(ini);
    QCOMPARE(readIni(), written);
    // An empty optional takes the monitor's entry out of the store. With no entries left, the next
    // save removes the whole section and not just its lines.
    for (const MonitorId &id : {dell(), plain, odd})
        back.setCalibration(id, std::nullopt);
    back.save(ini);
    // Trimmed, because blank lines at the end of the file do not matter here.
    QCOMPARE(readIni().trimmed(), QByteArray("[Lineal]\nUnits=unCM"));
}

// The file holds two good entries and a third that varies. "kept" is how many entries the store
// must hold afterwards: 2 when just the third is dropped, 3 when it is taken as well, 0 when the
// count itself cannot be used.
void TestCalibration::storeIgnoresDamagedEntries_data()
{
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<int>("kept");

    // Lacks the resolution on purpose; most rows add their own line for it, and the row
    // "resolution missing" uses it as it is.
    const QByteArray good = "Monitor3.Name=M3\nMonitor3.Pixel=800x600\n";
    QTest::newRow("resolution of letters") << good + "Monitor3.PixelsPerInch=abc\n"
                                           << QByteArray("3") << 2;
    QTest::newRow("resolution zero") << good + "Monitor3.PixelsPerInch=0\n" << QByteArray("3") << 2;
    QTest::newRow("negative resolution") << good + "Monitor3.PixelsPerInch=-96\n"
                                         << QByteArray("3") << 2;
    // "nan" and "inf" can pass as numbers when text is converted, and a comparison with nan is
    // false, so a plain check against a limit could miss it. They have rows of their own for that
    // reason.
    QTest::newRow("not a number") << good + "Monitor3.PixelsPerInch=nan\n" << QByteArray("3") << 2;
    QTest::newRow("infinite") << good + "Monitor3.PixelsPerInch=inf\n" << QByteArray("3") << 2;
    QTest::newRow("beyond any monitor") << good + "Monitor3.PixelsPerInch=1e9\n"
                                        << QByteArray("3") << 2;
    QTest::newRow("resolution missing") << good << QByteArray("3") << 2;
    QTest::newRow("pixel size missing")
        << QByteArray("Monitor3.Name=M3\nMonitor3.PixelsPerInch=100\n") << QByteArray("3") << 2;
    QTest::newRow("pixel size of letters")
        << QByteArray("Monitor3.Pixel=wide\nMonitor3.PixelsPerInch=100\n") << QByteArray("3") << 2;
    QTest::newRow("pixel size zero")
        << QByteArray("Monitor3.Pixel=0x600\nMonitor3.PixelsPerInch=100\n") << QByteArray("3") << 2;
    QTest::newRow("pixel size without height")
        << QByteArray("Monitor3.Pixel=800x\nMonitor3.PixelsPerInch=100\n") << QByteArray("3") << 2;
    // A file edited by hand may have the comma that the dialog shows, so 95,5 is read as 95.5.
    QTest::newRow("a German decimal comma is read") << good + "Monitor3.PixelsPerInch=95,5\n"
                                                    << QByteArray("3") << 3;
    // The count says how many entries to look for. Numbers without an entry are passed over, so 9
    // still finds the three that exist; a count of 2 stops before the third, even though it is
    // good.
    QTest::newRow("count beyond the entries") << good + "Monitor3.PixelsPerInch=100\n"
                                              << QByteArray("9") << 3;
    QTest::newRow("count below the entries") << good + "Monitor3.PixelsPerInch=100\n"
                                             << QByteArray("2") << 2;
    // Without a usable count nothing is read, not even the two good entries.
    QTest::newRow("count of letters: nothing") << good + "Monitor3.PixelsPerInch=100\n"
                                               << QByteArray("drei") << 0;
    QTest::newRow("negative count: nothing") << good + "Monitor3.PixelsPerInch=100\n"
                                             << QByteArray("-3") << 0;
    // The largest int must not lead to two thousand million lookups. The loop over the entries has
    // an upper limit, and the three real ones lie within it.
    QTest::newRow("largest count reads no longer than the cap")
        << good + "Monitor3.PixelsPerInch=100\n"
        << QByteArray("2147483647") << 3;
}

void TestCalibration::storeIgnoresDamagedEntries()
{
    QFETCH(QByteArray, third);
    QFETCH(QByteArray, count);
    QFETCH(int, kept);
    // The second entry writes its pixel size with blanks around the x, and must be read as 2560 x
    // 1440 all the same.
    writeIni("[Kalibrierung]\nAnzahl=" + count +
             "\nMonitor1.Name=M1\nMonitor1.Pixel=1920x1080\nMonitor1.PixelsPerInch=127\n"
             "Monitor2.Name=M2\nMonitor2.Pixel=2560 x 1440\nMonitor2.PixelsPerInch=109.68\n" +
             third);
    IniFileStore ini(iniPath());
    CalibrationStore store;
    // Set before reading, to show that restore replaces the store's content and does not add to
    // it. The last check of the test looks for this entry again, and it must be gone in each row,
    // also where nothing was kept.
    store.setCalibration(dell(), 100); // replaced by what the file holds
    QElapsedTimer timer;
    timer.start();
    store.restore(ini);
    // A generous limit that only the row with the largest count could come near, if reading
    // followed that count to its end.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(store.entries().size(), kept);
    if (kept >= 2) {
        QCOMPARE(store.calibration({QStringLiteral("M1"), {}, {}, {}, QSize(1920, 1080)}),
                 std::optional<double>(127));
        QCOMPARE(store.calibration({QStringLiteral("M2"), {}, {}, {}, QSize(2560, 1440)}),
                 std::optional<double>(109.68));
    }
    QCOMPARE(store.calibration(dell()), std::nullopt);
}

void TestCalibration::fileWithoutSectionStaysUntouched()
{
    // Today's files: no section, no calibration, and saving adds nothing.
    const QByteArray today = "[Lineal]\nzvXYRul1.Units=unCM\nPixelsPerInch=96\n";
    // Here PixelsPerInch belongs to the Lineal section. It must not be taken for a calibration.
    writeIni(today);
    IniFileStore ini(iniPath());
    CalibrationStore store;
    store.restore(ini);
    QVERIFY(store.entries().isEmpty());
    // Compared byte by byte below: with nothing to store, saving must not reformat the file or add
    // an empty section.
    store.save(ini);
    QCOMPARE(readIni(), today);

    // Nor does it make a file where there is none.
    IniFileStore missing(m_dir->filePath(QStringLiteral("none.ini")));
    // Reading a file that does not exist leaves the store empty and is no error. Saving the empty
    // store must not create the file either.
    store.restore(missing);
    store.save(missing);
    QVERIFY(!QFile::exists(missing.fileName()));
}

// The pixel size must agree in any case. With a serial number the port's name does not count, so
// the monitor is found again after a change of port; without one the name decides.
void TestCalibration::monitorMatching_data()
{
    QTest::addColumn<MonitorId>("stored");
    QTest::addColumn<MonitorId>("asked");
    QTest::addColumn<bool>("found");
    MonitorId otherPort = dell();
    otherPort.name = QStringLiteral("HDMI-2");
    MonitorId otherSize = dell();
    // The same monitor run at another pixel size has pixels of another size, so the stored
    // resolution would be wrong for it.
    otherSize.pixels = QSize(1920, 1080);
    MonitorId otherSerial = dell();
    otherSerial.serial = QStringLiteral("8ABC");
    // Nothing but a port and a pixel size: two such monitors of the same size can be told apart by
    // the port alone.
    const MonitorId anonymous{QStringLiteral("DP-1"), {}, {}, {}, QSize(1920, 1080)};
    MonitorId anonymousElsewhere = anonymous;
    anonymousElsewhere.name = QStringLiteral("DP-2");

    QTest::newRow("the same monitor") << dell() << dell() << true;
    QTest::newRow("re-plugged into another port: the serial number tells")
        << dell() << otherPort << true;
    QTest::newRow("another pixel size") << dell() << otherSize << false;
    QTest::newRow("another serial number") << dell() << otherSerial << false;
    QTest::newRow("no serial number: the port tells") << anonymous << anonymous << true;
    QTest::newRow("no serial number on another port") << anonymous << anonymousElsewhere << false;
}

void TestCalibration::monitorMatching()
{
    QFETCH(MonitorId, stored);
    QFETCH(MonitorId, asked);
    QFETCH(bool, found);
    CalibrationStore store;
    // The value itself does not matter; the row asks only whether the second identity finds what
    // was stored under the first.
    store.setCalibration(stored, 120.5);
    QCOMPARE(store.calibration(asked).has_value(), found);
}

// Monitor A covers x from 0 to 1919 and has 127, B begins at 1920, is taller and has no
// calibration, so the desktop's 96 holds there. A point outside both takes the nearest monitor.
void TestCalibration::resolutionPerMonitor_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<double>("ppi");
    QTest::newRow("on the calibrated monitor") << QPoint(100, 100) << 127.0;
    QTest::newRow("its last pixel") << QPoint(1919, 1079) << 127.0;
    QTest::newRow("first pixel of the other: the desktop's value") << QPoint(1920, 0) << 96.0;
    QTest::newRow("above and left of the desktop: nearest is the first") << QPoint(-9, -9) << 127.0;
    QTest::newRow("right of the desktop: nearest is the second") << QPoint(9000, 300) << 96.0;
    // The point is 221 pixels below A's last row but just 20 left of B, so B is nearer although
    // the point lies under A.
    QTest::newRow("below the first, beside the taller second: nearest is the second")
        << QPoint(1900, 1300) << 96.0;
}

void TestCalibration::resolutionPerMonitor()
{
    QFETCH(QPoint, point);
    QFETCH(double, ppi);
    CalibrationStore store;
    const Monitor left = monitor(QStringLiteral("A"), QRect(0, 0, 1920, 1080));
    const Monitor right = monitor(QStringLiteral("B"), QRect(1920, 0, 2560, 1440));
    store.setCalibration(left.id, 127.0);
    // The source asks the function for the monitors instead of the desktop, so the test can lay
    // out monitors that the real screens do not have. The function refers to the two local
    // objects, which must outlive the source.
    ResolutionSource source(96.0, store, [&] { return QList<Monitor>{left, right}; });
    QCOMPARE(source.resolutionAt(point), ppi);

    // With no monitor at all there is nothing nearest, and the desktop's value is the answer for
    // any point.
    ResolutionSource empty(96.0, store, [] { return QList<Monitor>{}; });
    QCOMPARE(empty.resolutionAt(point), 96.0);
}

void TestCalibration::desktopMonitorsAreTheScreens()
{
    // The names and places come from the offscreen desktop's description. Other tests rely on this
    // order: index 0 is the left monitor and index 1 the right one.
    const QList<Monitor> monitors = ResolutionSource::desktopMonitors();
    QCOMPARE(monitors.size(), 2);
    QCOMPARE(monitors[0].id.name, QStringLiteral("Left"));
    QCOMPARE(monitors[1].id.name, QStringLiteral("Right"));
    QCOMPARE(monitors[1].geometry, QRect(1920, 0, 1920, 1080));
    QCOMPARE(monitors[1].id.pixels, QSize(1920, 1080));

    // Qt guesses a size for a screen that reports none; it must not pass for the monitor's.
    QVERIFY(!QGuiApplication::screens().constFirst()->physicalSize().isEmpty());
    CalibrationStore store;
    const ResolutionSource desktop(96.0, store);
    // The monitor found there must carry an invalid size, although Qt itself gave one for the same
    // screen in the check above. A resolution computed from a guessed size would look like a
    // measured one.
    QCOMPARE(desktop.monitorWithSizeAt(QPoint(10, 10))->physicalSize, QSizeF());
    // What a provider hands in is what the monitor reports.
    const ResolutionSource fixed(96.0, store, [] {
        return QList<Monitor>{monitor(QStringLiteral("A"), QRect(0, 0, 1920, 1080), {508, 286})};
    });
    QCOMPARE(fixed.monitorWithSizeAt(QPoint(10, 10))->physicalSize, QSizeF(508, 286));
}

// Drives the bar by keys alone: an arrow changes it by 1 pixel, with Shift by 10. The dialog's
// resolution is worked out again from the bar after each step.
void TestCalibration::dialogKeyboard()
{
    CalibrationDialog dialog(monitor("A", QRect(0, 0, 1920, 1080)), 96.0, std::nullopt);
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    QVERIFY(bar);
    // The card at 96: 323.5 pixels, shown as 324.
    QCOMPARE(bar->length(), 324);
    // Opening the dialog is not a calibration. Until the bar is touched there is no value, though
    // a length is shown.
    QCOMPARE(dialog.calibration(), std::nullopt);
    QCOMPARE(dialog.focusWidget(), bar);
    // A screen reader can say what each control is.
    for (const char *name : {"Vorlage", "Laenge", "Balken", "Hinweis", "Diagonale",
                             "DiagonaleErgebnis", "MonitorGroesse", "Zuruecksetzen", "Ergebnis"}) {
        const QWidget *w = dialog.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w && !w->accessibleName().isEmpty() && !w->accessibleDescription().isEmpty(),
                 name);
    }

    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->length(), 325);
    QTest::keyClick(bar, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(bar->length(), 335);
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->length(), 334);
    // 334 pixels for 85.60 mm.
    QCOMPARE(dialog.calibration(), std::optional<double>(99.11));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Ergebnis"))->text(),
             QStringLiteral("Auflösung: 99,11 Pixel pro Zoll"));
    // Fifty steps of 10 are far more than the 334 pixels there are, so the bar runs into its lower
    // limit and has to stay there. 67 pixels are what the card takes at that limit.
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(bar, Qt::Key_Left, Qt::ShiftModifier);
    // No shorter than the lowest resolution a monitor can have.
    QCOMPARE(dialog.calibration(), std::optional<double>(zvcalib::MinPixelsPerInch));
    QCOMPARE(bar->length(), 67);
}

void TestCalibration::dialogMouseDragsTheEnd()
{
    // Opened with a stored calibration of 127, so the bar starts at 428 pixels and the value
    // counts as a calibration at once, unlike in the test before.
    CalibrationDialog dialog(monitor("A", QRect(0, 0, 1920, 1080)), 96.0, 127.0);
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(bar->length(), 428);
    QCOMPARE(dialog.calibration(), std::optional<double>(127.0));

    // Grabbed 3 pixels left of its end, the end keeps its distance to the pointer.
    const int y = bar->height() / 2;
    const QPoint grab(bar->endX() - 3, y);
    QMouseEvent press(QEvent::MouseButtonPress, grab, bar->mapToGlobal(grab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    // The press alone must not move the end to the pointer, or each grab would change the
    // measurement by the few pixels it missed the end by.
    QCOMPARE(bar->length(), 428);
    // Half of 428 pixels to the left leaves 214, and half the length for the same card means half
    // the resolution: 63.5.
    const QPoint to = grab - QPoint(214, 0);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QCOMPARE(bar->length(), 214);
    QCOMPARE(dialog.calibration(), std::optional<double>(63.5));

    // Moving without the button after the release changes nothing.
    const QPoint later = to + QPoint(100, 0);
    QMouseEvent hover(QEvent::MouseMove, later, bar->mapToGlobal(later), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &hover);
    QCOMPARE(bar->length(), 214);
}

// The resolution is what the dialog holds on to; the length of the bar follows from it and from
// what the bar stands for.
void TestCalibration::dialogReferences()
{
    CalibrationDialog dialog(monitor("A", QRect(0, 0, 1920, 1080)), 96.0, 127.0);
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    auto *vorlage = dialog.findChild<QComboBox *>(QStringLiteral("Vorlage"));
    auto *laenge = dialog.findChild<QSpinBox *>(QStringLiteral("Laenge"));
    QCOMPARE(vorlage->count(), 3);
    QCOMPARE(vorlage->itemText(0), QStringLiteral("Bankkarte (85,60 mm breit)"));

    // Changing what the bar stands for keeps the resolution.
    vorlage->setCurrentIndex(1);
    // 10 cm is the length offered first: 10 / 2.54 x 127 = 500 pixels. 3 cm take 150, and the 4
    // inches offered for the other ruler 508.
    QCOMPARE(laenge->value(), 10);
    QCOMPARE(bar->length(), 500);
    laenge->setValue(3);
    QCOMPARE(bar->length(), 150);
    vorlage->setCurrentIndex(2);
    QCOMPARE(laenge->value(), 4);
    QCOMPARE(bar->length(), 508);
    QCOMPARE(dialog.calibration(), std::optional<double>(127.0));
    // 4 inches matched at 400 pixels.
    for (int i = 0; i < 108; ++i)
        QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(dialog.calibration(), std::optional<double>(100.0));
}

// The largest length depends on the room in the dialog, which is known only once it stands. The
// rows therefore say "max" and "min", and the test puts in the numbers.
void TestCalibration::dialogTypedLengthStopsAtTheRange_data()
{
    QTest::addColumn<int>("reference");    // the entry of "Vorlage"
    QTest::addColumn<QString>("typed");    // "max+8": eight above the largest length offered
    QTest::addColumn<QString>("expected"); // "max", "min" or a number
    QTest::newRow("centimetres, a few beyond the largest") << 1 << "max+8"
                                                           << "max";
    QTest::newRow("centimetres, far beyond the largest") << 1 << "999"
                                                         << "max";
    QTest::newRow("centimetres, within") << 1 << "12"
                                         << "12";
    // 0 may stand in the field while a number is being typed, so it is corrected on leaving the
    // field and not at once.
    QTest::newRow("centimetres, below the smallest, on leaving the field") << 1 << "0"
                                                                           << "min";
    QTest::newRow("inches, beyond the largest") << 2 << "max+8"
                                                << "max";
    QTest::newRow("inches, within") << 2 << "3"
                                    << "3";
}

// Typing into the length: a number beyond the range stops at its end, the bar follows.
void TestCalibration::dialogTypedLengthStopsAtTheRange()
{
    QFETCH(int, reference);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // A monitor 1280 pixels wide at 120 ppi has room for less than the ruler's 30 cm and 12 in.
    CalibrationDialog dialog(monitor("A", QRect(0, 0, 1280, 1024)), 120.0, std::nullopt);
    auto *vorlage = dialog.findChild<QComboBox *>(QStringLiteral("Vorlage"));
    auto *laenge = dialog.findChild<QSpinBox *>(QStringLiteral("Laenge"));
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    vorlage->setCurrentIndex(reference);
    // Read after the reference was chosen, since each ruler has a largest length of its own.
    const int largest = laenge->maximum();
    // Checks the premise: if the full length fitted, the rows beyond the largest would no longer
    // test the limit set by the room.
    QVERIFY2(largest >= 2 &&
                 largest < (reference == 1 ? zvcalib::MaxCentimetres : zvcalib::MaxInches),
             qPrintable(QString::number(largest)));
    if (typed == QLatin1String("max+8"))
        typed = QString::number(largest + 8);
    const int want = expected == QLatin1String("max")   ? largest
                     : expected == QLatin1String("min") ? laenge->minimum()
                                                        : expected.toInt();

    laenge->setFocus();
    // With the old number selected, typing replaces it; otherwise the digits would be added to it.
    // The Tab that follows leaves the field, which makes the spin box settle its value.
    laenge->selectAll();
    QTest::keyClicks(laenge, typed);
    QTest::keyClick(laenge, Qt::Key_Tab);
    QCOMPARE(laenge->value(), want);
    // The text is compared as well as the value, as a spin box can show something typed that it
    // has not taken.
    QCOMPARE(laenge->text(), QString::number(want) + laenge->suffix());
    // The bar must stand for the corrected length, not for the number typed on the way there.
    QCOMPARE(bar->length(),
             zvcalib::lengthInPixels(dialog.pixelsPerInch(), dialog.referenceInches()));
    QCOMPARE(dialog.referenceInches(),
             zvcalib::referenceInches(zvcalib::Reference(reference), want));
}

// "shown" is the hint beside the field and "result" the line with the resolution. A diagonal
// outside 1 to 300 inches, or no number, leaves the result at the desktop's value.
void TestCalibration::dialogDiagonalAppliesOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("ppi"); // what OK applies; 0: the desktop's, no calibration

    QTest::newRow("23,8 inches") << "23,8"
                                 << "ergibt 92,56 Pixel pro Zoll"
                                 << "Auflösung: 92,56 Pixel pro Zoll (berechnet aus der Diagonale)"
                                 << 92.56;
    QTest::newRow("with a decimal point") << "23.8"
                                          << "ergibt 92,56 Pixel pro Zoll"
                                          << "Auflösung: 92,56 Pixel pro Zoll (berechnet aus der "
                                             "Diagonale)"
                                          << 92.56;
    // 1920 x 1080 on 1 inch would be 2202.9 pixels per inch. The value is held at 2000, the
    // highest allowed, and not refused.
    QTest::newRow("1 inch: the highest resolution there is")
        << "1"
        << "ergibt 2000 Pixel pro Zoll"
        << "Auflösung: 2000 Pixel pro Zoll (berechnet aus der Diagonale)" << 2000.0;
    QTest::newRow("below 1 inch: not taken") << "0,5"
                                             << "1 bis 300 Zoll"
                                             << "Auflösung: 96 Pixel pro Zoll (vom Desktop)" << 0.0;
    QTest::newRow("no number: not taken") << "abc"
                                          << "1 bis 300 Zoll"
                                          << "Auflösung: 96 Pixel pro Zoll (vom Desktop)" << 0.0;
    // The \b is sent as Backspace. An empty field is no wrong input, so the hint is empty as well
    // and does not name the range.
    QTest::newRow("typed and erased: not taken")
        << "2\b"
        << ""
        << "Auflösung: 96 Pixel pro Zoll (vom Desktop)" << 0.0;
}

// The diagonal is taken by OK, with its resolution shown while it is typed; until then the bar
// and its lengths stay as they were.
void TestCalibration::dialogDiagonalAppliesOnOk()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    QFETCH(double, ppi);
    CalibrationDialog dialog(monitor("A", QRect(0, 0, 1920, 1080)), 96.0, std::nullopt);
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    auto *diagonal = dialog.findChild<QLineEdit *>(QStringLiteral("Diagonale"));
    QVERIFY(diagonal);
    QCOMPARE(diagonal->text(), QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    diagonal->setFocus();
    // One key at a time, so the hint and the result pass through the states a user would see, such
    // as "2" and "23" on the way to "23,8".
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(diagonal, Qt::Key_Backspace);
        else
            QTest::keyClicks(diagonal, QString(c));
    }
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("DiagonaleErgebnis"))->text(), shown);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Ergebnis"))->text(), result);
    // The card at 96 ppi. If the bar followed the typing, it would jump with each digit.
    QCOMPARE(bar->length(), 324);

    // Return in the field is OK.
    QTest::keyClick(diagonal, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting with nothing usable in the field closes the dialog without a calibration. A good
    // diagonal is applied in hundredths: 92.5591 as 92.56.
    QCOMPARE(dialog.calibration(), ppi > 0 ? std::optional<double>(ppi) : std::nullopt);
}

void TestCalibration::dialogMonitorSizeAndReset()
{
    // 254 x 143 mm has a diagonal of 11.476 inches, so 2202.907 pixels give 191.96 pixels per
    // inch. This monitor and the one further down differ in whether they report a size.
    CalibrationDialog reported(monitor("A", QRect(0, 0, 1920, 1080), QSizeF(254, 143)), 96.0,
                               std::nullopt);
    auto *diagonal = reported.findChild<QLineEdit *>(QStringLiteral("Diagonale"));
    auto *monitorSize = reported.findChild<QPushButton *>(QStringLiteral("MonitorGroesse"));
    auto *reset = reported.findChild<QPushButton *>(QStringLiteral("Zuruecksetzen"));
    auto *result = reported.findChild<QLabel *>(QStringLiteral("Ergebnis"));
    auto *bar = reported.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    QCOMPARE(result->text(), QStringLiteral("Auflösung: 96 Pixel pro Zoll (vom Desktop)"));

    // The reported size gives a computed resolution, and says so; it replaces a diagonal typed
    // before, and the bar follows it.
    QTest::keyClicks(diagonal, QStringLiteral("23,8"));
    QVERIFY(monitorSize->isEnabled());
    QCOMPARE(monitorSize->text(), QStringLiteral("Grösse vom Monitor: 254 x 143 mm"));
    QTest::mouseClick(monitorSize, Qt::LeftButton);
    QCOMPARE(reported.calibration(), std::optional<double>(191.96));
    QCOMPARE(result->text(),
             QStringLiteral("Auflösung: 191,96 Pixel pro Zoll (berechnet aus der Grösse vom "
                            "Monitor)"));
    QCOMPARE(diagonal->text(), QString());
    // 191.96 x 3.370079 = 646.9 pixels, rounded to 647. The next key makes it 648, which gives
    // 192.28 and drops the note about where the value came from.
    QCOMPARE(bar->length(), 647);

    // Matching the bar afterwards is a measurement of its own.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(result->text(), QStringLiteral("Auflösung: 192,28 Pixel pro Zoll"));

    // Reset goes back to the desktop's value and to no calibration at all, which is not the same
    // as a calibration of 96: the caller can tell that the stored entry is to go.
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(reported.calibration(), std::nullopt);
    QCOMPARE(reported.pixelsPerInch(), 96.0);
    QCOMPARE(result->text(), QStringLiteral("Auflösung: 96 Pixel pro Zoll (vom Desktop)"));

    // A monitor that reports 0 mm offers no size.
    CalibrationDialog silent(monitor("B", QRect(0, 0, 1920, 1080)), 120.0, 130.0);
    auto *none = silent.findChild<QPushButton *>(QStringLiteral("MonitorGroesse"));
    QVERIFY(!none->isEnabled());
    QCOMPARE(none->text(), QStringLiteral("Der Monitor meldet keine Grösse"));
    QCOMPARE(silent.calibration(), std::optional<double>(130.0));
    QTest::mouseClick(silent.findChild<QPushButton *>(QStringLiteral("Zuruecksetzen")),
                      Qt::LeftButton);
    QCOMPARE(silent.pixelsPerInch(), 120.0);
}

// Six cases at each of three resolutions. The resolution is the desktop's, so text and controls
// grow with it while the monitor keeps its pixels.
void TestCalibration::dialogStaysOnItsMonitor_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");
    const QRect full(1920, 0, 1920, 1080);
    for (int ppi : {96, 144, 192}) {
        // The text is both part of the row's name and the switch for the test, which looks for
        // "name", "diagonal", "cm" and "inches" in it. Rewording a row can change what it tests:
        // "1 inch" must not become "inches".
        const auto row = [ppi](const char *what, QRect place) {
            QTest::addRow("%d ppi, %s", ppi, what) << ppi << QString::fromLatin1(what) << place;
        };
        row("bank card", full);
        row("30 cm", full);
        row("12 inches", full);
        row("a name of 10000 characters", full);
        row("after a diagonal of 1 inch", full);
        // Lies left of the desktop's origin, where the offscreen desktop has no screen. The dialog
        // has to go by the geometry it is given, negative coordinates included.
        row("30 cm on a monitor of 1024 x 768", QRect(-1024, 200, 1024, 768));
    }
}

// However long the bar's stretch, the name or the resolution, the whole dialog stands on its
// monitor, and the bar's area keeps its place while the bar changes.
void TestCalibration::dialogStaysOnItsMonitor()
{
    QFETCH(int, ppi);
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    Monitor m = monitor(QStringLiteral("Right"), place, QSizeF(508, 286));
    if (kind.contains(QLatin1String("name")))
        m.id.name = QString(10000, QLatin1Char('M'));
    std::optional<double> stored;
    if (kind.contains(QLatin1String("diagonal"))) {
        // A first dialog turns the diagonal of 1 inch into the highest resolution, and the dialog
        // under test is then opened with it. calibration() already counts the diagonal in the
        // field, so no OK is needed here.
        CalibrationDialog first(m, ppi, std::nullopt);
        first.findChild<QLineEdit *>(QStringLiteral("Diagonale"))->setText(QStringLiteral("1"));
        stored = first.calibration();
        QCOMPARE(stored, std::optional<double>(zvcalib::MaxPixelsPerInch));
    }

    CalibrationDialog dialog(m, ppi, stored);
    auto *bar = dialog.findChild<CalibrationBar *>(QStringLiteral("Balken"));
    auto *vorlage = dialog.findChild<QComboBox *>(QStringLiteral("Vorlage"));
    auto *laenge = dialog.findChild<QSpinBox *>(QStringLiteral("Laenge"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("Hinweis"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taken after the window is shown, when the layout has settled. The checks below compare with
    // these two after each step.
    const QRect barPlace = bar->geometry();
    const QSize size = dialog.size();
    QCOMPARE(bar->height(), zvscreen::scaledLength(CalibrationBar::Thickness, ppi));
    // The font follows the resolution handed in, not that of the screen: a font of 9 points would
    // be 12 pixels high at 96 ppi and 24 at 192.
    QCOMPARE(dialog.font().pixelSize(),
             int(std::lround(QApplication::font().pointSizeF() * ppi / 72.0)));

    // Called after each step with its name, which goes into the messages. It holds what must be
    // true in any state of the dialog; it refers to the local widgets and to the first place and
    // size.
    const auto check = [&](const char *step) {
        const QString where = QStringLiteral("%1: ").arg(QLatin1String(step));
        QVERIFY2(place.contains(dialog.frameGeometry()),
                 qPrintable(where + QStringLiteral("dialog at %1,%2 %3x%4")
                                        .arg(dialog.frameGeometry().x())
                                        .arg(dialog.frameGeometry().y())
                                        .arg(dialog.width())
                                        .arg(dialog.height())));
        // Hidden children are left out, as their geometry says nothing. The others must lie wholly
        // inside the dialog, so a label too long for it is noticed even if the window itself has
        // the right size.
        for (const QWidget *w : dialog.findChildren<QWidget *>()) {
            if (w->isVisible())
                QVERIFY2(dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint()), w->size())),
                         qPrintable(where + w->metaObject()->className()));
        }
        QCOMPARE(bar->geometry(), barPlace);
        QCOMPARE(dialog.size(), size);
        // The bar shows its stretch at the resolution, never cut off by its area.
        QCOMPARE(bar->length(),
                 zvcalib::lengthInPixels(dialog.pixelsPerInch(), dialog.referenceInches()));
        QVERIFY(bar->endX() <= bar->width());
        // The lengths not offered are exactly those that do not fit; the line says so.
        const auto reference = zvcalib::Reference(vorlage->currentData().toInt());
        if (reference != zvcalib::Reference::BankCard) {
            const int largest = laenge->maximum();
            const int natural = reference == zvcalib::Reference::RulerInches
                                    ? zvcalib::MaxInches
                                    : zvcalib::MaxCentimetres;
            // Either the full ruler is offered, or one unit more than the largest would be longer
            // than the bar's area allows. This catches a limit that is too low; one too high shows
            // in the check of the bar's end above.
            QVERIFY2(largest == natural ||
                         zvcalib::lengthInPixels(dialog.pixelsPerInch(),
                                                 zvcalib::referenceInches(reference, largest + 1)) >
                             bar->maxLength(),
                     qPrintable(where + QString::number(largest)));
            // The line must be there exactly when something was left out.
            QCOMPARE(note->text().isEmpty(), largest == natural);
        }
    };
    check("opened");

    if (kind.contains(QLatin1String("name"))) {
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("Monitor"));
        // 0x2026 is the ellipsis. The long name is shortened before the pixel size, so the size
        // stays readable at the end, and the tooltip has the name in full.
        QVERIFY(label->text().contains(QChar(0x2026)));
        QVERIFY(label->text().endsWith(QStringLiteral(", 1920 x 1080 Pixel")));
        QCOMPARE(label->toolTip(), m.id.name);
    }
    // The longest entry of the reference's list is shown whole.
    QStyleOptionComboBox option;
    // The style tells how much of the combo box is left for text once the frame and the arrow are
    // taken off. The longest entry, the first, must fit there with 2 pixels to spare.
    option.initFrom(vorlage);
    option.frame = true;
    const QRect field = vorlage->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, vorlage);
    QVERIFY2(field.width() >= vorlage->fontMetrics().horizontalAdvance(vorlage->itemText(0)) + 2,
             qPrintable(QString::number(field.width())));

    if (kind.contains(QLatin1String("cm")) || kind.contains(QLatin1String("inches"))) {
        vorlage->setCurrentIndex(kind.contains(QLatin1String("cm")) ? 1 : 2);
        // Sets the longest length offered, the case in which the bar comes closest to the end of
        // its area.
        laenge->setValue(laenge->maximum());
        check("the longest stretch");
        // Dragged to the area's end and back.
        const int y = bar->height() / 2;
        // Grabbed one pixel left of the end and pulled to the last pixel of the area. The
        // resolution rises with the bar, and so do the lengths that no longer fit.
        const QPoint grab(bar->endX() - 1, y);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(bar, QPoint(bar->width() - 1, y));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 1, y));
        check("dragged to the end");
        // A click at a third of the width lowers the resolution, so more lengths fit than before.
        // The largest and the line about it must follow back.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 3, y));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 3, y));
        check("clicked shorter");
    }
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("MonitorGroesse")),
                      Qt::LeftButton);
    check("the monitor's size");
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Zuruecksetzen")),
                      Qt::LeftButton);
    check("reset");
}

// Only the right monitor is calibrated, so 96 means the left one and 127 the right one.
void TestCalibration::rulerFollowsOriginAcrossMonitors()
{
    TFormLineal form(96);
    const QList<Monitor> screens = ResolutionSource::desktopMonitors();
    form.calibrations().setCalibration(screens[1].id, 127.0);
    form.show();
    form.move(100, 100);
    // Asks for the resolution at once instead of waiting for the window's move to come through the
    // event loop.
    form.rulerResolution().update();
    QCOMPARE(form.ruler()->pixelsPerInch(), 96.0);

    // Dragged so that the origin stands on the right monitor; the rest of the ruler still on
    // the left one.
    const int before = form.ruler()->repaintRequests();
    // The window starts at x = 100, and 1830 further is 1930, ten pixels into the right monitor.
    // The value must be there when the drag returns, and a repaint must have been asked for, since
    // the ticks stand elsewhere now.
    drag(form, QPoint(10, 10), QPoint(10 + 1830, 10));
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(1930, 100));
    QCOMPARE(form.ruler()->pixelsPerInch(), 127.0);
    QVERIFY(form.ruler()->repaintRequests() > before);

    // Moved back without a drag: the move itself tells.
    form.move(1900, 100);
    // Waits, because the move is reported through the event loop. At 1900 the origin is 20 pixels
    // left of the border.
    QTRY_COMPARE(form.ruler()->pixelsPerInch(), 96.0);
    // Only the origin counts: the ruler reaching far into the right monitor does not.
    QVERIFY(form.frameGeometry().right() > 1920);
}

// Both monitors are calibrated differently, so the value shows which corner was used: the ruler
// starts on the right one and ends on the left one.
void TestCalibration::snapTakesTheResolutionAtTheCorner()
{
    TFormLineal form(96);
    const QList<Monitor> screens = ResolutionSource::desktopMonitors();
    form.calibrations().setCalibration(screens[0].id, 63.5);
    form.calibrations().setCalibration(screens[1].id, 127.0);
    form.show();
    form.move(2500, 300);
    form.rulerResolution().update();
    QCOMPARE(form.ruler()->pixelsPerInch(), 127.0);
    // Pulls the ruler 330 pixels up from y = 300, past the top of the desktop. It snaps there to
    // the whole width of both monitors, with its corner at 0, 0, and takes the left one's 63.5.
    drag(form, QPoint(50, 10), QPoint(50, -320));
    QCOMPARE(form.frameGeometry(), QRect(0, 0, 3840, 27));
    QCOMPARE(form.ruler()->pixelsPerInch(), 63.5);
}

void TestCalibration::ctrlKCalibratesTheRulersMonitor()
{
    TFormLineal form(96);
    form.show();
    form.move(2000, 500);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.ruler()->pixelsPerInch(), 96.0);

    QRect dialogPlace;
    // Set up before the key is pressed, because the dialog is modal and keySequence returns only
    // after it is closed. The timer fires in the dialog's own event loop and works it from there.
    QTimer::singleShot(0, this, [&dialogPlace] {
        // Waits until the dialog is really the active modal widget before it is used below.
        QTRY_VERIFY(qobject_cast<CalibrationDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<CalibrationDialog *>(QApplication::activeModalWidget());
        dialogPlace = dialog->frameGeometry();
        auto *bar = dialog->findChild<CalibrationBar *>(QStringLiteral("Balken"));
        // The card from 324 to 428 pixels: 127 pixels per inch.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(bar, Qt::Key_Right, Qt::ShiftModifier);
        // Ten steps of 10 and four of 1 are the 104 pixels from 324 to 428. Return on the bar then
        // accepts the dialog.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Return);
    });
    QTest::keySequence(&form, QKeySequence(QStringLiteral("Ctrl+K")));

    // The dialog stood on the right monitor, where the ruler is.
    QVERIFY2(QRect(1920, 0, 1920, 1080).contains(dialogPlace),
             qPrintable(QStringLiteral("%1,%2").arg(dialogPlace.x()).arg(dialogPlace.y())));
    QCOMPARE(form.ruler()->pixelsPerInch(), 127.0);
    const QList<Monitor> screens = ResolutionSource::desktopMonitors();
    // Stored for the right monitor alone; the left one must stay without an entry.
    QCOMPARE(form.calibrations().calibration(screens[1].id), std::optional<double>(127.0));
    QCOMPARE(form.calibrations().calibration(screens[0].id), std::nullopt);

    // Cancelled, the dialog changes nothing.
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        // Shortens the bar by 10 pixels before rejecting, so there is a change that has to be
        // thrown away.
        auto *dialog = QApplication::activeModalWidget();
        QTest::keyClick(dialog->findChild<CalibrationBar *>(QStringLiteral("Balken")), Qt::Key_Left,
                        Qt::ShiftModifier);
        qobject_cast<QDialog *>(dialog)->reject();
    });
    // Called directly this time and blocks until the timer's function has closed the dialog. The
    // ruler must still have the 127 from the first part.
    form.rulerResolution().calibrate(&form);
    QCOMPARE(form.ruler()->pixelsPerInch(), 127.0);
}

void TestCalibration::settingsFileKeepsCalibrationsBesideLineal()
{
    const QList<Monitor> screens = ResolutionSource::desktopMonitors();
    // Once without a calibration, once with two: the same place, the same Lineal section.
    QByteArray files[2];
    for (int run = 0; run < 2; ++run) {
        // Removed before each run, so the second form does not start from what the first one
        // saved.
        QFile::remove(iniPath());
        TFormLineal form(96, nullptr, iniPath());
        if (run == 1) {
            form.calibrations().setCalibration(screens[0].id, 63.5);
            form.calibrations().setCalibration(screens[1].id, 127.0);
        }
        form.show();
        form.move(2000, 300);
        // Closing writes the settings, so the file can be read while the form still exists.
        form.close();
        files[run] = readIni();
    }
    // In the Lineal section stands the desktop's 96. The second file must begin with exactly the
    // first one, so the 127 in use on the right monitor must not find its way into that section.
    QVERIFY(files[0].contains("PixelsPerInch=96\n"));
    QVERIFY(!files[0].contains("Kalibrierung"));
    QVERIFY2(files[1].startsWith(files[0] + "\n[Kalibrierung]\nAnzahl=2\n"), files[1].constData());

    // The next start reads both and measures with the one under the restored place.
    TFormLineal again(96, nullptr, iniPath());
    QCOMPARE(again.calibrations().calibration(screens[0].id), std::optional<double>(63.5));
    QCOMPARE(again.calibrations().calibration(screens[1].id), std::optional<double>(127.0));
    // x = 2000 lies on the right monitor. The form has not been shown or moved, so place and
    // resolution come from the file alone.
    QCOMPARE(again.frameGeometry().topLeft(), QPoint(2000, 300));
    QCOMPARE(again.ruler()->pixelsPerInch(), 127.0);
}

void TestCalibration::damagedSectionIsIgnoredSilently()
{
    // The left monitor's entry has a negative resolution, the right one's is good. Neither has a
    // serial number, so they are matched by name and pixel size to the screens of the offscreen
    // desktop.
    writeIni("[Lineal]\nzvXYRul1.Units=unCM\n[Kalibrierung]\nAnzahl=2\nMonitor1.Name=Left\n"
             "Monitor1.Pixel=1920x1080\nMonitor1.PixelsPerInch=-5\nMonitor2.Name=Right\n"
             "Monitor2.Pixel=1920x1080\nMonitor2.PixelsPerInch=120.5\n");
    // Must exist before the form, which reads the file while it is built; a message from that
    // moment would be missed otherwise.
    zvtest::ErrorRecorder errors;
    TFormLineal form(96, nullptr, iniPath());
    form.move(10, 10);
    form.rulerResolution().update();
    QCOMPARE(form.ruler()->units(), TUnits::unCM);
    // The bad entry is dropped and the desktop's value holds on the left. The right monitor,
    // further down, still gets its 120.5, so one bad entry does not cost the others.
    QCOMPARE(form.ruler()->pixelsPerInch(), 96.0);
    form.move(1930, 10);
    form.rulerResolution().update();
    QCOMPARE(form.ruler()->pixelsPerInch(), 120.5);
    QVERIFY2(errors.messages().isEmpty(), qPrintable(errors.messages().join('\n')));
}

// The box shows the resolution it is given in the same form as the dialog, with a decimal comma
// and no needless zeros.
void TestCalibration::aboutBoxShowsMeasuringResolution_data()
{
    QTest::addColumn<double>("ppi");
    QTest::addColumn<QString>("shown");
    QTest::newRow("desktop's 96") << 96.0 << "96";
    QTest::newRow("calibrated") << 95.54 << "95,54";
}

void TestCalibration::aboutBoxShowsMeasuringResolution()
{
    QFETCH(double, ppi);
    TAboutBox1 box(ppi);
    // Label2 is found by its object name, so renaming the label would break this line: findChild
    // gives null for a name it does not find.
    QTEST(box.findChild<QLabel *>(QStringLiteral("Label2"))->text(), "shown");
}

// The tests reach the monitors by index and by the names Left and Right, and count on 1920 x 1080
// for each. A change to the desktop's description has to keep all three.
ZV_TEST_MAIN_ON_SCREENS(TestCalibration, "twoscreens.json")

#include "tst_calibration.moc"
