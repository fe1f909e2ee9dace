// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen.h"
#include "ruler/scale.h"
#include "ruler/scalelayout.h"
#include "support/scalefixture.h"
#include "testsupport.h"

#include <limits>

// The scale's layout as data: ticks, labels, their anchors and ink, with a font of fixed widths.
class TestScaleLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot named with _data first and then calls the slot of the plain name once
    // for each row it added, so the two names have to change together.
    void tickPositions_data();
    void tickPositions();
    void tickLengths_data();
    void tickLengths();
    void counts_data();
    void counts();
    void labelAnchors_data();
    void labelAnchors();
    void hundredsAndInk();
    void labelsAtEdges_data();
    void labelsAtEdges();
    void labelsWholeAndClear_data();
    void labelsWholeAndClear();
    void wholeLabelsStayAt96_data();
    void wholeLabelsStayAt96();
    void labelText();
};

namespace {
using zvscale::Scale;
using zvscale::ScaleLayout;
using zvtest::FixedMetrics;
using zvtest::scaleInState;

// Lays the scale out with fixed-width metrics that are gone when it returns, so tests may keep the
// returned layout without keeping a font. The defaults are the height of the ruler's 8 point font
// at 96 pixels per inch and ink that does not reach past the pen.
ScaleLayout layoutOf(const Scale &scale, int fontHeight = -11, int overhang = 0)
{
    FixedMetrics metrics(fontHeight, overhang);
    return zvscale::layoutScale(scale, metrics);
}

// Finds a label by its own text, without the "00" drawn after it: on a pixel scale "1" finds the
// 100. The result points into `layout`, which has to outlive it, and is null when the label was
// left out.
const zvscale::Label *labelWithText(const ScaleLayout &layout, const QString &text)
{
    for (const zvscale::Label &label : layout.labels)
        if (label.text.view() == text)
            return &label;
    return nullptr;
}
} // namespace

void TestScaleLayout::tickPositions_data()
{
    // The rows have to supply units, ppi, offsetUnit, offset, indices and positions with exactly
    // the types the test fetches; QFETCH stops on a column of another type.
    zvtest::addTickPositionRows();
}

void TestScaleLayout::tickPositions()
{
    QFETCH(int, units);
    QFETCH(double, ppi);
    QFETCH(int, offsetUnit);
    QFETCH(int, offset);
    QFETCH(QList<int>, indices);
    Scale scale = scaleInState(TUnits(units), QStringLiteral("H-bottom"), 422, 27, ppi);
    scale.offsetUnit = TOffsetUnits(offsetUnit);
    scale.offset = offset;
    const ScaleLayout layout = layoutOf(scale);
    QList<int> positions;
    // An index past the last tick reads as -1 instead of reaching outside the vector, so the
    // comparison below shows which tick is absent.
    for (int i : indices)
        positions.append(i < int(layout.ticks.size()) ? layout.ticks[size_t(i)].position : -1);
    QTEST(positions, "positions");
}

void TestScaleLayout::tickLengths_data()
{
    zvtest::addTickLengthRows();
}

void TestScaleLayout::tickLengths()
{
    QFETCH(int, units);
    QFETCH(int, cross);
    // One list of expected lengths serves both directions, because `cross` is the height of the
    // horizontal ruler and the width of the vertical one, and tick lengths follow from that size
    // alone.
    for (const QString &state : QStringList{"H-bottom", "V-left"}) {
        const ScaleLayout layout = layoutOf(scaleInState(TUnits(units), state, 422, cross));
        QList<int> lengths;
        // The index is not checked, so the scale needs at least 21 ticks. At 96 per inch the
        // shortest count for 422 pixels is the 71 of the inch scale.
        for (int i = 0; i <= 20; ++i)
            lengths.append(layout.ticks[size_t(i)].length);
        QTEST(lengths, "lengths");
    }
}

void TestScaleLayout::counts_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("texts"); // caption, first number, last number
    const int cm = int(TUnits::unCM), inch = int(TUnits::unInches), pix = int(TUnits::unPixel),
              pica = int(TUnits::unPica);
    // 110 steps of a millimetre end at 415.7, so "11" is the last number: index 110 of the 112
    // ticks, with a number on every tenth.
    QTest::newRow("cm at 96, 422 long")
        << cm << "H-bottom" << 96.0 << 422 << 112 << QStringList{"cm", "1", "11"};
    QTest::newRow("inch at 96, 422 long")
        << inch << "H-top" << 96.0 << 422 << 71 << QStringList{"Inch", "1", "4"};
    QTest::newRow("pixel at 96, 422 long: 85 ticks")
        << pix << "H-bottom" << 96.0 << 422 << 85 << QStringList{"pix", "1", "4"};
    QTest::newRow("pica at 96, 422 long")
        << pica << "V-right" << 96.0 << 422 << 127 << QStringList{"pica", "1", "6"};
    // A tick belongs to the scale while its position is below the length. At 5 pixels a tick, 100
    // long gives 0 to 95, which is 20 ticks, and index 20 with the first number is never reached.
    QTest::newRow("pixel, 100 long: no 100")
        << pix << "H-bottom" << 96.0 << 100 << 20 << QStringList{"pix"};
    // One pixel more lets in the tick at 100. Its number has no room after the tick, but it is
    // still counted because it is placed before it.
    QTest::newRow("pixel, 101 long: the 100 at 100")
        << pix << "H-bottom" << 96.0 << 101 << 21 << QStringList{"pix", "1"};
    QTest::newRow("pixel, 1001 long: index 200 reads 10")
        << pix << "V-left" << 96.0 << 1001 << 201 << QStringList{"pix", "1", "10"};
    QTest::newRow("cm at 96, 1080 high")
        << cm << "V-right" << 96.0 << 1080 << 286 << QStringList{"cm", "1", "28"};
    // A tick is 12 pixels here, so 160 ticks run from 0 to 1908. The last index, 159, divided by
    // the period of 16 gives 9 as the last number.
    QTest::newRow("inch at 192, 1920 long: 1920 itself is no tick")
        << inch << "H-bottom" << 192.0 << 1920 << 160 << QStringList{"Inch", "1", "9"};
    QTest::newRow("pica at a calibrated 95.54")
        << pica << "H-bottom" << 95.54 << 1000 << 302 << QStringList{"pica", "1", "15"};
    QTest::newRow("1 long: one tick and the caption")
        << pix << "H-bottom" << 96.0 << 1 << 1 << QStringList{"pix"};
    // With no length there is not even a tick for the caption, so the list of texts is empty too.
    QTest::newRow("0 long: nothing") << cm << "V-left" << 96.0 << 0 << 0 << QStringList{};
}

void TestScaleLayout::counts()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    QFETCH(double, ppi);
    QFETCH(int, length);
    QFETCH(QStringList, texts);
    const ScaleLayout layout = layoutOf(scaleInState(TUnits(units), state, length, 27, ppi));
    QTEST(int(layout.ticks.size()), "ticks");
    const int major = zvscale::scaleTable(TUnits(units), ppi).majorPeriod;
    QStringList got;
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const zvscale::Label &label = layout.labels[i];
        // The caption first, then a number on every major tick and nowhere else.
        QCOMPARE(label.tick, i == 0 ? size_t(0) : i * size_t(major));
        QCOMPARE(label.isCaption(), i == 0);
        // The condition holds once for a label that is both second and last, so two labels give
        // two texts and not three. The 12 labels of the first row give "cm", "1" and "11".
        if (i < 2 || i + 1 == layout.labels.size())
            got.append(label.text.toString());
    }
    // The empty case comes first because size() is unsigned, and 0 - 1 would wrap to a huge
    // number. Otherwise one label stands at index 0 and one at each full period after it: 112
    // ticks with period 10 give 111 / 10 + 1 = 12.
    QCOMPARE(layout.labels.size(),
             layout.ticks.empty() ? 0 : (layout.ticks.size() - 1) / major + 1);
    QCOMPARE(got, texts);
}

void TestScaleLayout::labelAnchors_data()
{
    zvtest::addAnchorRows();
}

// The number's tick line, and where the caption and the first number stand.
void TestScaleLayout::labelAnchors()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    QFETCH(int, fontHeight);
    QFETCH(int, logicalPpi);
    QFETCH(QString, font);
    QFETCH(int, tick);
    // The canvas is declared before the metrics built on it, so it is destroyed after them; keep
    // this order.
    const auto canvas = zvtest::fontCanvas(font, fontHeight);
    zvscale::CanvasTextMetrics metrics(*canvas);
    Scale scale = scaleInState(TUnits(units), state, 422);
    scale.logicalPixelsPerInch = logicalPpi;
    const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
    QTEST(layout.line(layout.ticks[size_t(tick)]), "line");
    QCOMPARE(layout.labels[0].text.toString(),
             QLatin1String(zvscale::scaleTable(TUnits(units), 96).caption));
    QTEST(layout.labels[0].anchor, "caption");
    // Had the layout left a label out, index 1 would be some other number. Tick and text are
    // therefore checked before the anchor is compared.
    QCOMPARE(layout.labels[1].tick, size_t(tick));
    QCOMPARE(layout.labels[1].text.toString(), QStringLiteral("1"));
    QTEST(layout.labels[1].anchor, "number");
}

// Follows two labels through all their placed values: one with "00" after it on a horizontal
// ruler, and a plain two-digit one on a vertical ruler.
void TestScaleLayout::hundredsAndInk()
{
    // Pixels: "1" at (102, 2), "00" where its pen stops; ink spans both in ruler coordinates.
    const ScaleLayout pixel =
        layoutOf(scaleInState(TUnits::unPixel, QStringLiteral("H-bottom"), 422));
    const zvscale::Label &hundred = pixel.labels[1];
    QVERIFY(hundred.hundreds);
    // The tick is at 100 and the gap is 2, giving 102. The tick is 20 of the 27 pixels long, so
    // the text starts at -11 / 2 + 27 - 20 = 2.
    QCOMPARE(hundred.anchor, QPoint(102, 2));
    QCOMPARE(hundred.suffixAnchor, QPoint(108, 2));
    // The advance covers both texts: three characters of 6 pixels each.
    QCOMPARE(hundred.advance, 18);
    // The ink starts one pixel into the first cell and stops one short of the last, so of the
    // cells 102 to 119 it fills 103 to 118.
    QCOMPARE(hundred.ink, QRect(103, 5, 16, 8));
    QCOMPARE(pixel.labels[0].ink, QRect(3, 5, 16, 8)); // "pix" at (2, 2)
    QVERIFY(!pixel.labels[0].hundreds);

    // Centimetres: no "00"; "10" is two characters.
    const ScaleLayout cm = layoutOf(scaleInState(TUnits::unCM, QStringLiteral("V-right"), 422));
    const zvscale::Label *ten = labelWithText(cm, QStringLiteral("10"));
    QVERIFY(ten);
    QVERIFY(!ten->hundreds);
    QCOMPARE(ten->advance, 12);
    // Ten centimetres at 96 per inch are 377.95 pixels, so the tick is at 378. The number starts
    // -11 * 13 / 10 = -14 from it, and 27 - 20 = 7 across, where the tick line ends.
    QCOMPARE(ten->anchor, QPoint(7, 378 - 14));
    // The ink covers rows 367 to 374 and so stays clear of the tick line at 378.
    QCOMPARE(ten->ink, QRect(8, 367, 10, 8));
}

void TestScaleLayout::labelsAtEdges_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("cross");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("overhang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("anchor"); // none: left out
    QTest::addColumn<double>("ppi");      // measuring
    const int cm = int(TUnits::unCM), inch = int(TUnits::unInches), pix = int(TUnits::unPixel),
              pica = int(TUnits::unPica);
    // An invalid QVariant marks a label that must be absent; no point could say that, since labels
    // outside the ruler have negative anchors.
    const QVariant out;
    // Along a horizontal ruler; the tick of "11" stands at 416, of "1" at 100 + offset.
    QTest::newRow("along: the last number past the end ends the gap before its tick")
        << cm << "H-bottom" << 422 << 27 << 0 << -11 << 0 << "11" << QVariant(QPoint(403, 2))
        << 96.0;
    // Without overhang the pen stops at 416 - 2 + 1 = 415, and 12 pixels of advance put the text
    // at 403. Here the ink ends at 15 from the anchor, past the pen at 12, so 15 is taken off
    // instead and the text starts at 400.
    QTest::newRow("along: ink past the pen counts where it ends")
        << cm << "H-bottom" << 422 << 27 << 0 << -11 << 4 << "11" << QVariant(QPoint(400, 2))
        << 96.0;
    // The pen stops at 100 - 2 + 1 = 99, and the three characters of "100" take 18, giving 81.
    QTest::newRow("along: 100 on a ruler 101 long stands before its tick")
        << pix << "H-bottom" << 101 << 27 << 0 << -11 << 0 << "1" << QVariant(QPoint(81, 2))
        << 96.0;
    QTest::newRow("along: the caption near the end stands before its tick")
        << pix << "H-top" << 422 << 27 << 410 << -11 << 0 << "pix" << QVariant(QPoint(391, 13))
        << 96.0;
    // At 48 per inch "1000" (ink 1 to 22) would stand before its tick at 333 from 308, on "900"
    // (ink 1 to 16 from 302); at 96 per inch "900" ends well before.
    QTest::newRow("along: a number that would meet the one before its tick is left out")
        << pica << "H-bottom" << 340 << 27 << 0 << -11 << 0 << "10" << out << 48.0;
    // The tick is at 667, so the text starts at 667 - 2 + 1 - 24 = 642. The ink of "900" ends at
    // 618, well before it.
    QTest::newRow("along: one that clears it stands before its tick")
        << pica << "H-bottom" << 670 << 27 << 0 << -11 << 0 << "10" << QVariant(QPoint(642, 2))
        << 96.0;
    // The tick at 422 is the first position outside a ruler 422 long, so the number keeps its
    // usual place of tick plus gap and is not pulled back inside.
    QTest::newRow("along: a number whose tick is at the end itself stays beyond it")
        << pix << "H-bottom" << 422 << 27 << 322 << -11 << 0 << "1" << QVariant(QPoint(424, 2))
        << 96.0;
    QTest::newRow("along: a number whose tick is past the end stays")
        << pix << "H-bottom" << 422 << 27 << 410 << -11 << 0 << "1" << QVariant(QPoint(512, 2))
        << 96.0;
    QTest::newRow("along: a number wholly before the leading edge stays")
        << pix << "H-bottom" << 422 << 27 << -130 << -11 << 0 << "1" << QVariant(QPoint(-28, 2))
        << 96.0;
    // The tick is at -4 and the text would start at -2, with ink from -1 to 14. The edge at 0 cuts
    // through it, unlike the row before, where the ink ends at -12.
    QTest::newRow("along: a number cut by the leading edge, its tick outside, is left out")
        << pix << "H-bottom" << 422 << 27 << -104 << -11 << 0 << "1" << out << 96.0;
    // After its tick the caption's ink would reach column 18 of a ruler that ends at 9, and before
    // a tick at 0 there is nothing.
    QTest::newRow("along: a caption that fits on neither side of its tick is left out")
        << pix << "H-bottom" << 10 << 27 << 0 << -11 << 0 << "pix" << out << 96.0;
    QTest::newRow("along: a caption cut at the end, its tick outside, is left out")
        << pix << "H-bottom" << 10 << 27 << -1 << -11 << 0 << "pix" << out << 96.0;
    // The ink starts at 3, and the ruler has just column 0. The caption is wholly outside and not
    // cut, so it keeps its anchor.
    QTest::newRow("along: one pixel long, the caption stays beyond the end")
        << pix << "H-bottom" << 1 << 27 << 0 << -11 << 0 << "pix" << QVariant(QPoint(2, 2)) << 96.0;
    // Along a vertical ruler: numbers stand above their tick line, the caption below its own.
    // Mirrored below its tick it would stand beside the ticks after it and read as a number
    // between them ("2" cm as 2.2); it stands on its own side or not at all.
    QTest::newRow("vertical: a number the top edge would cut is left out, not put below its tick")
        << pix << "V-right" << 422 << 27 << -95 << -11 << 0 << "1" << out << 96.0;
    // The anchor of -14 puts the ink on rows -11 to -4, all above row 0.
    QTest::newRow("vertical: pixel, offset -100: 100 stays wholly above the top edge, unseen")
        << pix << "V-right" << 422 << 27 << -100 << -11 << 0 << "1" << QVariant(QPoint(7, -14))
        << 96.0;
    // The tick is at 10 and the ink would cover rows -1 to 6. The number is left out even though
    // its 8 rows would fit between the edge and the tick, because it is not moved down towards its
    // tick.
    QTest::newRow("vertical: pixel, offset -90: one row short above its tick, left out")
        << pix << "V-left" << 422 << 27 << -90 << -11 << 0 << "1" << out << 96.0;
    // One pixel further the ink covers rows 0 to 7, which is the first place where the number is
    // whole.
    QTest::newRow("vertical: pixel, offset -89: 100 just fits above its tick")
        << pix << "V-right" << 422 << 27 << -89 << -11 << 0 << "1" << QVariant(QPoint(7, -3))
        << 96.0;
    QTest::newRow("vertical: cm, offset -30: 1 at 8 is left out")
        << cm << "V-right" << 422 << 27 << -30 << -11 << 0 << "1" << out << 96.0;
    QTest::newRow("vertical: cm, offset -30, ticks on the left: 1 is left out")
        << cm << "V-left" << 422 << 27 << -30 << -11 << 0 << "1" << out << 96.0;
    QTest::newRow("vertical: cm at 144, offset -100: 2 at 13 is left out")
        << cm << "V-right" << 633 << 41 << -100 << -16 << 0 << "2" << out << 144.0;
    // The tick is at 70 and the shift is -16 * 13 / 10 = -20, giving 50. Across, the tick takes 4
    // * (41 / 5) = 32 of 41 pixels, giving 9.
    QTest::newRow("vertical: cm at 144, offset -100: 3 stands above its tick")
        << cm << "V-right" << 633 << 41 << -100 << -16 << 0 << "3" << QVariant(QPoint(9, 50))
        << 144.0;
    QTest::newRow("vertical: inch, offset -90: 1 at 6 is left out")
        << inch << "V-right" << 422 << 27 << -90 << -11 << 0 << "1" << out << 96.0;
    QTest::newRow("vertical: inch, offset -90, ticks on the left: 1 is left out")
        << inch << "V-left" << 422 << 27 << -90 << -11 << 0 << "1" << out << 96.0;
    QTest::newRow("vertical: pica, offset -60: 1 at 7 is left out")
        << pica << "V-right" << 422 << 27 << -60 << -11 << 0 << "1" << out << 96.0;
    QTest::newRow("vertical: pica, offset -60, ticks on the left: 1 is left out")
        << pica << "V-left" << 422 << 27 << -60 << -11 << 0 << "1" << out << 96.0;
    // A positive font height puts the numbers below their ticks; the far end cuts the last.
    QTest::newRow("vertical, positive FH: a number the far end would cut is left out")
        << pix << "V-right" << 422 << 27 << 0 << 11 << 0 << "4" << out << 96.0;
    // Below its tick at 415 the caption's ink would run to row 422, past the last row 421.
    // Mirrored, it covers 407 to 414 and ends right above the tick line.
    QTest::newRow("along: the caption at the far end stands mirrored above its tick")
        << pix << "V-right" << 422 << 27 << 415 << -11 << 0 << "pix" << QVariant(QPoint(7, 404))
        << 96.0;
    // The tick at 425 is outside, but 14 higher the ink covers rows 414 to 421 and just fits.
    QTest::newRow("along: a number whose tick is just past the far end stays inside")
        << pix << "V-right" << 422 << 27 << 325 << -11 << 0 << "1" << QVariant(QPoint(7, 411))
        << 96.0;
    QTest::newRow("along: a number cut by the far end, its tick outside, is left out")
        << pix << "V-right" << 422 << 27 << 330 << -11 << 0 << "1" << out << 96.0;
    // Across the scale.
    QTest::newRow("across: 100 fits from the tick end")
        << pix << "V-right" << 422 << 27 << 0 << -11 << 0 << "1" << QVariant(QPoint(7, 86)) << 96.0;
    // The "00" starts at 7 + 6 = 13 and its ink ends 14 further on, at column 27. The last column
    // is 26, so the whole label moves by one pixel.
    QTest::newRow("across: the 00's overhang moves it in as far as needed")
        << pix << "V-right" << 422 << 27 << 0 << -11 << 4 << "1" << QVariant(QPoint(6, 86)) << 96.0;
    // The ink of the four characters ends 22 from the anchor, so an anchor of 4 brings it to the
    // last column, 26.
    QTest::newRow("across: the ink of 1000 ends at the edge")
        << pix << "V-right" << 1001 << 27 << 0 << -11 << 0 << "10" << QVariant(QPoint(4, 986))
        << 96.0;
    // The ink is 22 pixels wide and the ruler 20, so no shift can make it whole.
    QTest::newRow("across: a number wider than the ruler is left out")
        << pix << "V-right" << 1001 << 20 << 0 << -11 << 0 << "10" << out << 96.0;
    QTest::newRow("across: a label wholly past the far end stays as it is")
        << pix << "V-left" << 422 << 27 << 1000 << -11 << 0 << "1" << QVariant(QPoint(14, 1086))
        << 96.0;
    // Two moves meet here. From 14 the ink would reach column 30, so it goes 4 to the left; from
    // -3 its first row would lie on the tick line at 0, so it goes one down.
    QTest::newRow("across: caption with ticks on the left, off its tick line")
        << pix << "V-left" << 422 << 27 << 0 << -11 << 0 << "pix" << QVariant(QPoint(10, -2))
        << 96.0;
    // The usual place is 1 + 20 = 21, where the ink would run from row 24 to 31. Five rows up it
    // ends on the last row, 26.
    QTest::newRow("across: a label past the bottom moves up as far as needed")
        << pix << "H-top" << 422 << 27 << 0 << 2 << 0 << "1" << QVariant(QPoint(102, 16)) << 96.0;
    QTest::newRow("across: a label wholly below the ruler stays there")
        << pix << "H-top" << 422 << 27 << 0 << 11 << 0 << "1" << QVariant(QPoint(102, 27)) << 96.0;
}

void TestScaleLayout::labelsAtEdges()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    QFETCH(int, length);
    QFETCH(int, cross);
    QFETCH(int, offset);
    QFETCH(int, fontHeight);
    QFETCH(int, overhang);
    QFETCH(QString, text);
    QFETCH(QVariant, anchor);
    QFETCH(double, ppi);
    Scale scale = scaleInState(TUnits(units), state, length, cross, ppi);
    scale.offset = offset;
    const ScaleLayout layout = layoutOf(scale, fontHeight, overhang);
    const zvscale::Label *label = labelWithText(layout, text);
    if (!anchor.isValid()) {
        // The description is a macro argument that may be built even when the check holds and
        // `label` is null, hence the tests on the pointer inside it.
        QVERIFY2(!label, qPrintable(QStringLiteral("shown at (%1, %2)")
                                        .arg(label ? label->anchor.x() : 0)
                                        .arg(label ? label->anchor.y() : 0)));
        // Without this return a label that is rightly absent would fail the check for a present
        // one below.
        return;
    }
    QVERIFY(label);
    QCOMPARE(label->anchor, anchor.toPoint());
    // In the fixed font a character advances the pen by 6, and "00" starts where the pen stops
    // after the text.
    if (label->hundreds)
        QCOMPARE(label->suffixAnchor, label->anchor + QPoint(6 * int(text.size()), 0));
}

namespace {
int scaled(int length96, int ppi)
{
    return zvscreen::scaledLength(length96, ppi);
}

// The ruler's font at a resolution, measured as the ruler draws it.
TFont rulerFont(int ppi, int points)
{
    // The resolution turns points into a pixel height: 8 points at 96 per inch come to 10.67, the
    // FH of -11 that wholeLabelsStayAt96 checks before it relies on it.
    TFont font(ppi);
    font.setName(QStringLiteral("Arial"));
    font.setSize(points);
    return font;
}

// The label's text and its ink relative to its cell's corner, "00" included.
QRect inkOf(zvscale::TextMetrics &metrics, const zvscale::Label &label)
{
    const zvscale::TextBox box = metrics.measure(label.text.view());
    QRect ink = box.ink;
    // "00" is measured from its own corner and so has to be moved by the advance of the text
    // before it. In the fixed font "1" with "00" gives ink from 1 to 16.
    if (label.hundreds)
        ink |= metrics.measure(zvscale::Hundreds).ink.translated(box.advance, 0);
    return ink;
}

// Takes the label's anchor as it stands, so for one that is not in the layout the caller decides
// which position is printed.
QString describe(const Scale &s, int fontHeight, const zvscale::Label &label, const QString &what)
{
    return QStringLiteral("%1 ppi, FH %2, %3 long, offset %4: \"%5\" at (%6, %7) %8")
        .arg(s.logicalPixelsPerInch)
        .arg(fontHeight)
        .arg(s.hRuler ? s.width : s.height)
        .arg(s.offset)
        .arg(label.text.toString())
        .arg(label.anchor.x())
        .arg(label.anchor.y())
        .arg(what);
}

// Where the ink of the last label shown before tick `index` ends.
int lastInkBefore(const ScaleLayout &layout, std::size_t index)
{
    // Half the minimum leaves room for the caller to subtract this from a position without
    // overflowing int. With no label before the tick the room comes out huge, so it cannot excuse
    // a missing label.
    int right = std::numeric_limits<int>::min() / 2;
    // Labels are in tick order, so the last one that passes is the nearest before `index`. An
    // empty ink says nothing about where text ends and is skipped.
    for (const zvscale::Label &label : layout.labels)
        if (label.tick < index && !label.ink.isEmpty())
            right = label.ink.right();
    return right;
}
} // namespace

void TestScaleLayout::labelsWholeAndClear_data()
{
    zvtest::addUnitStateRows();
}

// At every resolution, in the ruler's font at 8 and 12 points and in the fixed font: each label
// stands whole inside the ruler or wholly outside it, never on its own tick line nor on the
// label before it; along a vertical ruler a number stands on its own side of its tick (above it
// for a font given by its character height, below it otherwise). Every labelled tick inside
// shows its label whole unless the label is wider than the ruler or, along a horizontal one,
// fits neither beside its tick nor before it, or, a number along a vertical one, does not fit
// between its tick and the top edge.
void TestScaleLayout::labelsWholeAndClear()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    // Faults are collected over all resolutions, fonts, lengths and offsets of the row and not
    // checked one by one, so a failure shows its pattern and not just its first case.
    QStringList faults;
    for (const int ppi : {96, 120, 144, 192}) {
        zvscale::FontTextMetrics small(rulerFont(ppi, 8));
        zvscale::FontTextMetrics large(rulerFont(ppi, 12));
        FixedMetrics fixed(-11, 3);
        FixedMetrics positive(11);
        for (zvscale::TextMetrics *metrics :
             std::initializer_list<zvscale::TextMetrics *>{&small, &large, &fixed, &positive}) {
            // The check for missing labels further down works out the room above a tick, which is
            // where numbers stand for a negative font height. For the positive one just the labels
            // that are shown are checked.
            const bool allShown = metrics->fontHeight() < 0;
            const bool h = state.startsWith(u'H');
            for (const int length : {scaled(422, ppi), scaled(h ? 1920 : 1080, ppi)}) {
                // The offsets counted from the length put the caption's tick 3 to 50 pixels before
                // the far end; the sweep added below moves labels across the near edge in steps of
                // 5.
                QList<int> offsets{0, -100, 37, length - 3, length - 12, length - 25, length - 50};
                for (int o = -45; o <= 45; o += 5)
                    offsets.append(o);
                for (const int offset : offsets) {
                    Scale scale = scaleInState(TUnits(units), state, length, scaled(27, ppi), ppi);
                    scale.logicalPixelsPerInch = ppi;
                    scale.offset = offset;
                    const ScaleLayout layout = zvscale::layoutScale(scale, *metrics);
                    const QRect ruler(0, 0, scale.width, scale.height);
                    std::vector<bool> shown(layout.ticks.size(), false);
                    // A null rectangle intersects nothing, so the first label passes the
                    // comparison with its predecessor.
                    QRect previous; // the ink of the label before
                    for (const zvscale::Label &label : layout.labels) {
                        if (label.ink.intersects(previous))
                            faults.append(describe(scale, metrics->fontHeight(), label,
                                                   QStringLiteral("meets the one before")));
                        previous = label.ink;
                        const zvscale::Tick &tick = layout.ticks[label.tick];
                        // The offset can move a tick off the ruler, where its line is not seen and
                        // cannot cross a label.
                        const bool tickInside = tick.position >= 0 && tick.position < length;
                        // The checks after this trust `ink`, so it is first compared with ink
                        // measured afresh and moved to the anchor.
                        QCOMPARE(label.ink, inkOf(*metrics, label).translated(label.anchor));
                        // Partly in and partly out is the one forbidden case; wholly outside is
                        // allowed. The chain reports at most one of these faults for a label.
                        if (!ruler.contains(label.ink) && ruler.intersects(label.ink))
                            faults.append(describe(scale, metrics->fontHeight(), label,
                                                   QStringLiteral("is cut")));
                        else if (tickInside && label.ink.intersects(layout.linePixels(tick)))
                            faults.append(describe(scale, metrics->fontHeight(), label,
                                                   QStringLiteral("is crossed")));
                        else if (!h && tickInside && !label.isCaption() &&
                                 (metrics->fontHeight() < 0 ? label.ink.bottom() >= tick.position
                                                            : label.ink.top() <= tick.position))
                            faults.append(describe(scale, metrics->fontHeight(), label,
                                                   QStringLiteral("is on the other side")));
                        // A label wholly outside counts as not shown, so if its tick is inside it
                        // still has to be excused by lack of room below.
                        shown[label.tick] = ruler.contains(label.ink);
                    }
                    const int major = zvscale::scaleTable(scale.units, ppi).majorPeriod;
                    for (size_t i = 0; allShown && i < layout.ticks.size(); i += size_t(major)) {
                        const int c = layout.ticks[i].position;
                        // Ticks outside the ruler owe no label, and those with a whole one need no
                        // excuse.
                        if (c < 0 || c >= length || shown[i])
                            continue;
                        // The layout has no label to measure for this tick, so one is built with
                        // the text it would have had: the caption at index 0, otherwise the index
                        // divided by the period.
                        zvscale::Label alone;
                        alone.tick = i;
                        alone.text =
                            i == 0
                                ? zvscale::LabelText(zvscale::scaleTable(scale.units, ppi).caption)
                                : zvscale::LabelText(std::uint64_t(i) / major);
                        alone.hundreds = i > 0 && zvscale::scaleTable(scale.units, ppi).hundreds;
                        const QRect ink = inkOf(*metrics, alone);
                        // Along a horizontal ruler there was no room before the tick either,
                        // from the label before it to the gap.
                        const zvscale::TextBox box = metrics->measure(alone.text.view());
                        // The width up to where the pen stops after both texts; ink can still
                        // reach further, which the comparison below allows for.
                        const int pen =
                            box.advance +
                            (alone.hundreds ? metrics->measure(zvscale::Hundreds).advance : 0);
                        // The pen may stop one past the gap's start, and the room is counted from
                        // the last ink column before. With a gap of 2, a tick at 333 and ink up to
                        // 318 leave 333 - 2 + 1 - 318 = 14.
                        const int room = c - scaled(2, ppi) + 1 - lastInkBefore(layout, i);
                        // Along a vertical ruler a number stands above its tick, moved up off
                        // its line if it meets it, and only there.
                        const int shift = metrics->fontHeight() * 13 / 10;
                        // The smaller of two tops: the usual place, and the one where the last ink
                        // row is right above the line. For fixed metrics and a tick at 10 these
                        // are -1 and 2, so the number does not fit.
                        const int top = std::min(c + shift + ink.top(), c - ink.height());
                        // Equality means the first ink column would fall on the last one of the
                        // label before, so it counts as no room: "1000" needs 24 - 1 = 23 and does
                        // not fit into 14. The top edge excuses numbers alone, since a caption may
                        // stand below its tick.
                        const bool noRoom = h ? std::max(pen, ink.right() + 1) - ink.left() >= room
                                              : ink.width() > scale.width || (i > 0 && top < 0);
                        if (!noRoom)
                            faults.append(describe(scale, metrics->fontHeight(), alone,
                                                   QStringLiteral("not shown")));
                    }
                }
            }
        }
    }
    // Twelve faults keep the message readable when one mistake breaks many cases.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(u'\n')));
}

void TestScaleLayout::wholeLabelsStayAt96_data()
{
    labelsWholeAndClear_data();
}

// At 96 pixels per inch in the ruler's own font (Arial, 8 points: FH -11), a label that stood
// whole at its anchor, or wholly outside the ruler beside a tick outside it, stands there still;
// the others stand whole or are left out.
void TestScaleLayout::wholeLabelsStayAt96()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    zvscale::FontTextMetrics metrics(rulerFont(96, 8));
    // The shifts of -5, -7 and -14 used below are worked out for this height, so with another one
    // the comparison would mean nothing.
    QCOMPARE(metrics.fontHeight(), -11);
    const bool h = state.startsWith(u'H');
    // Counts the labels really compared, so that the test cannot pass by finding none to compare.
    int kept = 0;
    QStringList faults;
    for (const int length : {422, 421, 101, h ? 1920 : 1080}) {
        for (const int offset : {0, -100, 37, -37, -4, length - 10, length - 30}) {
            Scale scale = scaleInState(TUnits(units), state, length);
            scale.offset = offset;
            const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
            const zvscale::ScaleTable table = zvscale::scaleTable(scale.units, 96);
            const QRect ruler(0, 0, scale.width, scale.height);
            // Walks the labels alongside the major ticks. Both are in the same order, but a
            // left-out label has no entry, so the iterator may lag behind the tick index.
            auto label = layout.labels.begin();
            for (size_t i = 0; i < layout.ticks.size(); i += size_t(table.majorPeriod)) {
                const zvscale::Tick &tick = layout.ticks[i];
                // The anchor with FH -11: -11 div 2 = -5, -11 / 1.5 to -7, -143 div 10 = -14;
                // the caption on a vertical ruler 11 lower.
                zvscale::Label former;
                former.tick = i;
                former.text = i == 0 ? zvscale::LabelText(table.caption)
                                     : zvscale::LabelText(std::uint64_t(i) / table.majorPeriod);
                former.hundreds = i > 0 && table.hundreds;
                // With a tick 20 long this gives y = 2 for ticks at the bottom and 13 at the top,
                // and x = 7 for ticks on the right and 14 on the left.
                former.anchor =
                    h ? QPoint(tick.position + 2,
                               layout.ticksFromFarEdge ? -5 + 27 - tick.length : -7 + tick.length)
                      : QPoint(layout.ticksFromFarEdge ? 27 - tick.length : tick.length - 6,
                               tick.position - 14 + (i == 0 ? 11 : 0));
                const QRect ink = inkOf(metrics, former).translated(former.anchor);
                const bool tickInside = tick.position >= 0 && tick.position < length;
                // A label on its own tick line does not count as whole, so the layout is free to
                // move it.
                const bool whole =
                    ruler.contains(ink) && !(tickInside && ink.intersects(layout.linePixels(tick)));
                const bool clippedAway = !tickInside && !ruler.intersects(ink);
                // The end is tested before the iterator is read, and the tick tells whether this
                // entry belongs to the current number or to a later one.
                const bool present = label != layout.labels.end() && label->tick == i;
                if (whole || clippedAway) {
                    ++kept;
                    // An absent label counts as moved too; testing that first keeps a later tick's
                    // anchor out of the comparison.
                    if (!present || label->anchor != former.anchor)
                        faults.append(describe(scale, -11, former, QStringLiteral("moved")));
                }
                // Stepping on after a left-out label would pair all later ticks with the wrong
                // entry.
                if (present)
                    ++label;
            }
        }
    }
    QVERIFY(kept > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(u'\n')));
}

void TestScaleLayout::labelText()
{
    // The cast picks the number constructor; a plain 0 could also be taken as a null pointer for
    // the text one.
    QCOMPARE(zvscale::LabelText(std::uint64_t(0)).toString(), QStringLiteral("0"));
    QCOMPARE(zvscale::LabelText(std::uint64_t(1900)).toString(), QStringLiteral("1900"));
    // The largest value has 20 digits, so this also shows that the fixed capacity holds any number
    // that can be passed.
    QCOMPARE(zvscale::LabelText(std::numeric_limits<std::uint64_t>::max()).toString(),
             QStringLiteral("18446744073709551615"));
    QCOMPARE(zvscale::LabelText("pica").toString(), QStringLiteral("pica"));
    // Text longer than the capacity is cut to it and not written past it. The view belongs to a
    // temporary, so just its size is taken within the same expression.
    QCOMPARE(int(zvscale::LabelText("123456789012345678901234").view().size()),
             int(zvscale::LabelText::Capacity));
}

// The .moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header.
ZV_TEST_MAIN(TestScaleLayout)
#include "tst_scalelayout.moc"
