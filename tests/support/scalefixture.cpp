// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scalefixture.h"

#include <limits>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QTest>

namespace zvtest {

// Feeds the scale's tests with a font of known widths, ready-made scales and tables of expected
// results. Text boxes of the fixed font come from fixedTextBox alone, which FixedMetrics and
// FixedCanvas both call, so layout and paint measure alike. The row functions fill Qt Test's
// current data table and therefore belong in a _data function; a column is declared by name but
// filled by position, so each row must stream its values in column order. Expected numbers are
// written out rather than computed, so a changed rounding rule shows up as a failing row.
zvscale::TextBox fixedTextBox(QStringView text, int overhang)
{
    // Without this an empty text would get an ink width of -2 plus the overhang.
    if (text.isEmpty())
        return {};
    const int advance = FixedCharWidth * int(text.size());
    // "Inch" advances 24 and inks 22 columns, 1 to 22, so one pixel stays clear on either side. An
    // overhang of 3 would end the ink at column 25, past the advance.
    return {advance, QRect(1, 3, advance - 2 + overhang, 8)};
}

// The height goes into the font before the canvas is given it. The overhang is no part of the
// font; textInk alone applies it.
FixedCanvas::FixedCanvas(int fontHeight, int overhang) : m_overhang(overhang)
{
    TFont font(96);
    font.setHeight(fontHeight);
    setFont(font);
}

// Names are matched without a check: a misspelt "H-botom" still gives a horizontal ruler, with no
// tick side, exactly like "H-none". Fields not set here keep the defaults of zvscale::Scale.
zvscale::Scale scaleInState(TUnits units, const QString &state, int length, int cross,
                            double pixelsPerInch)
{
    zvscale::Scale s;
    s.units = units;
    s.hRuler = state.startsWith(u'H');
    // For a vertical state neither name matches, so this falls through to alhNone; positionV does
    // the same for a horizontal one.
    s.positionH = state == QLatin1String("H-bottom") ? TPositionH::alhBottom
                  : state == QLatin1String("H-top")  ? TPositionH::alhTop
                                                     : TPositionH::alhNone;
    s.positionV = state == QLatin1String("V-right")  ? TPositionV::alvRight
                  : state == QLatin1String("V-left") ? TPositionV::alvLeft
                                                     : TPositionV::alvNone;
    // A length of 422 and a cross of 27 give 422 x 27 for an H state and 27 x 422 for a V state.
    s.width = s.hRuler ? length : cross;
    s.height = s.hRuler ? cross : length;
    s.measuringPixelsPerInch = pixelsPerInch;
    return s;
}

void addUnitStateRows()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    // The index into this list also goes into the "units" column as a number, so a row's name is
    // true only while the order agrees with the values of TUnits.
    const char *unitNames[] = {"cm", "inch", "pixel", "pica"};
    // Four units times six states make 24 rows, from "cm H-bottom" to "pica V-none".
    for (int u = 0; u < 4; ++u)
        for (const char *state : {"H-bottom", "H-top", "H-none", "V-right", "V-left", "V-none"})
            QTest::addRow("%s %s", unitNames[u], state) << u << QString::fromLatin1(state);
}

void addTickPositionRows()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<int>("offsetUnit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QList<int>>("positions");
    // The enums are cast because their columns are declared as int, and Qt Test rejects a value
    // whose type differs from its column's.
    const int cm = int(TUnits::unCM), inch = int(TUnits::unInches), pix = int(TUnits::unPixel),
              pica = int(TUnits::unPica);
    const int px = int(TOffsetUnits::unOnePixel), mm10 = int(TOffsetUnits::unMM10);
    const QList<int> first11{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    constexpr int Far = 1 << 30; // where coordinates are clamped

    // A millimetre is 96 / 25.4 = 3.78 pixels: index 3 at 11.34 goes to 11, index 5 at 18.90 to
    // 19.
    QTest::newRow("cm at 96, worked example")
        << cm << 96.0 << px << 0 << first11 << QList<int>{0, 4, 8, 11, 15, 19, 23, 26, 30, 34, 38};
    // Sixteen ticks make an inch, so indices 16 and 32 must land exactly on 96 and 192.
    QTest::newRow("inch at 96: every 6")
        << inch << 96.0 << px << 0 << first11 + QList<int>{16, 32}
        << QList<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 96, 192};
    QTest::newRow("pixel at 96: every 5") << pix << 96.0 << px << 0 << first11
                                          << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    QTest::newRow("pixel at 120 ignores the resolution")
        << pix << 120.0 << px << 0 << QList<int>{0, 1, 2, 3} << QList<int>{0, 5, 10, 15};
    QTest::newRow("pixel at 192 ignores the resolution")
        << pix << 192.0 << px << 0 << QList<int>{1, 2, 20} << QList<int>{5, 10, 100};
    // Ticks are ten thirds of a pixel apart: index 2 at 6.67 goes to 7, index 4 at 13.33 to 13.
    QTest::newRow("pica at 96, worked example")
        << pica << 96.0 << px << 0 << first11
        << QList<int>{0, 3, 7, 10, 13, 17, 20, 23, 27, 30, 33};
    // The step is 7.5, so odd indices fall on halves, which go to the even neighbour: 7.5 to 8,
    // but 22.5 to 22.
    QTest::newRow("inch at 120: halves to even") << inch << 120.0 << px << 0 << first11.mid(0, 9)
                                                 << QList<int>{0, 8, 15, 22, 30, 38, 45, 52, 60};
    // Index 1 is 1 + 7.5 = 8.5, which goes to 8. Rounding the tick first and adding the offset
    // afterwards would give 9.
    QTest::newRow("inch at 120, offset added before rounding")
        << inch << 120.0 << px << 1 << first11.mid(0, 6) << QList<int>{1, 8, 16, 24, 31, 38};
    // A step of 25/6 puts these ticks on 112.5 and 187.5, where exact halves would go to 112 and
    // 188. Summing the step tick by tick leaves a tiny error that tips them to 113 and 187, so
    // replacing the sum by a multiplication can break this row.
    QTest::newRow("pica at 120: the position accumulates")
        << pica << 120.0 << px << 0 << QList<int>{27, 45} << QList<int>{113, 187};
    QTest::newRow("inch at 144") << inch << 144.0 << px << 0 << QList<int>{1, 16}
                                 << QList<int>{9, 144};
    QTest::newRow("cm at 192") << cm << 192.0 << px << 0 << QList<int>{1, 2, 3, 4, 5, 10}
                               << QList<int>{8, 15, 23, 30, 38, 76};
    QTest::newRow("inch at a calibrated 95.54")
        << inch << 95.54 << px << 0 << QList<int>{1, 2, 3, 16} << QList<int>{6, 12, 18, 96};
    // 254 tenths of a millimetre are one inch, 95.54 pixels, and the offset is rounded to 96 on
    // its own. Index 16 is then 96 + 95.54 = 191.54, so 192; the unrounded sum of 191.08 would
    // give 191.
    QTest::newRow("inch at 95.54, offset 254 tenths of a mm")
        << inch << 95.54 << mm10 << 254 << QList<int>{0, 16} << QList<int>{96, 192};
    // Five pixels a tick: 20 * 5 - 100 = 0 and 84 * 5 - 100 = 320.
    QTest::newRow("pixel, offset -100: index 20 at the edge")
        << pix << 96.0 << px << -100 << QList<int>{0, 20, 84} << QList<int>{-100, 0, 320};
    // The two ticks are 420 pixels apart, yet both expect the limit, so the clamp must hold for
    // the tick's position and not just for the offset.
    QTest::newRow("pixel, largest offset: clamped")
        << pix << 96.0 << px << hi << QList<int>{0, 84} << QList<int>{Far, Far};
    QTest::newRow("pixel, smallest offset: clamped")
        << pix << 96.0 << px << lo << QList<int>{0, 84} << QList<int>{-Far, -Far};
    // The offset comes to 1014559203.3 pixels, still below the clamp of 1073741824, and is rounded
    // first; adding 47.24 for ten ticks then gives 1014559250.
    QTest::newRow("cm, largest offset in tenths of a mm at 120")
        << cm << 120.0 << mm10 << hi << QList<int>{0, 10} << QList<int>{1014559203, 1014559250};
}

// All lengths are multiples of the size across divided by 5 without remainder: 27 gives 5, and so
// 20, 15, 10 and 5 for four, three, two and one parts. Each list holds the 21 ticks from 0 to 20.
void addTickLengthRows()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("cross");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("cm, 27 across")
        << int(TUnits::unCM) << 27 << QList<int>{20, 10, 10, 10, 10, 15, 10, 10, 10, 10, 20,
                                                 10, 10, 10, 10, 15, 10, 10, 10, 10, 20};
    // Index 16 starts a new inch with the full 20, 8 is the half with 15, other even ticks get 10
    // and odd ones 5.
    QTest::newRow("inch, 27 across")
        << int(TUnits::unInches) << 27
        << QList<int>{20, 5, 10, 5, 10, 5, 10, 5, 15, 5, 10, 5, 10, 5, 10, 5, 20, 5, 10, 5, 10};
    QTest::newRow("pixel, 27 across")
        << int(TUnits::unPixel) << 27 << QList<int>{20, 10, 10, 10, 10, 10, 10, 10, 10, 10, 15,
                                                    10, 10, 10, 10, 10, 10, 10, 10, 10, 20};
    // One part is 54 / 5 = 10 here, so the tens alternate between 40 and 30 and the fives get 20.
    QTest::newRow("pica, 54 across")
        << int(TUnits::unPica) << 54 << QList<int>{40, 10, 10, 10, 10, 20, 10, 10, 10, 10, 30,
                                                   10, 10, 10, 10, 20, 10, 10, 10, 10, 40};
    // 4 / 5 is 0, so no tick has a length. The round brackets matter: braces would make a list of
    // the two numbers 21 and 0.
    QTest::newRow("below 5 across: all zero") << int(TUnits::unPica) << 4 << QList<int>(21, 0);
}

void addAnchorRows()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("logicalPpi");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QLine>("line");
    QTest::addColumn<QPoint>("number");
    QTest::addColumn<QPoint>("caption");

    // Pixels: index 20 at 100, 20 long; "100" and "pix" 18 wide, their ink the whole cell.
    const int pix = int(TUnits::unPixel);
    const QString cell = QStringLiteral("cell");
    // The tick ends at 27 - 20 = 7 and -11 / 2 is -5, so the number's y is 2; x is 2 past the
    // tick. The caption keeps the same gap from the origin.
    QTest::newRow("pixel H-bottom: FH div 2 above the tick end")
        << pix << "H-bottom" << -11 << 96 << cell << 20 << QLine(100, 27, 100, 7) << QPoint(102, 2)
        << QPoint(2, 2);
    // -11 / 1.5 is -7.33, rounded to -7, and 20 - 7 = 13.
    QTest::newRow("pixel H-top: 7 above the tick end")
        << pix << "H-top" << -11 << 96 << cell << 20 << QLine(100, 0, 100, 20) << QPoint(102, 13)
        << QPoint(2, 13);
    QTest::newRow("pixel H-none: as H-top")
        << pix << "H-none" << -11 << 96 << cell << 20 << QLine(100, 0, 100, 20) << QPoint(102, 13)
        << QPoint(2, 13);
    // The caption one font height lower than a number, its cell 3 above the origin's line; its
    // ink moves down off that line and inside.
    QTest::newRow("pixel V-right: caption below the origin's line")
        << pix << "V-right" << -11 << 96 << cell << 20 << QLine(27, 100, 7, 100) << QPoint(7, 86)
        << QPoint(7, 1);
    // From the left edge, 6 before the tick's end: "100" would end at 32 and so moves in to end
    // at 27; the caption, as wide, too.
    QTest::newRow("pixel V-left: caption below the origin's line")
        << pix << "V-left" << -11 << 96 << cell << 20 << QLine(0, 100, 20, 100) << QPoint(9, 86)
        << QPoint(9, 1);
    QTest::newRow("pixel V-none: as V-left")
        << pix << "V-none" << -11 << 96 << cell << 20 << QLine(0, 100, 20, 100) << QPoint(9, 86)
        << QPoint(9, 1);
    QTest::newRow("pixel H-bottom, positive FH: below the tick end")
        << pix << "H-bottom" << 11 << 96 << cell << 20 << QLine(100, 27, 100, 7) << QPoint(102, 12)
        << QPoint(2, 12);
    QTest::newRow("pixel V-right, positive FH")
        << pix << "V-right" << 11 << 96 << cell << 20 << QLine(27, 100, 7, 100) << QPoint(7, 114)
        << QPoint(7, 3);

    // Inches: index 16 at 96, 20 long; "1" and "Inch" in the fixed font.
    const int inch = int(TUnits::unInches);
    const QString fixed = QStringLiteral("fixed");
    const QLine fromBottom(96, 27, 96, 7), fromTop(96, 0, 96, 20), fromRight(27, 96, 7, 96),
        fromLeft(0, 96, 20, 96);
    // Same sums as for pixels, as neither the tick's length nor the font height changed; just the
    // tick's place moves to 96.
    QTest::newRow("inch H-bottom: FH div 2 above the tick end")
        << inch << "H-bottom" << -11 << 96 << fixed << 16 << fromBottom << QPoint(98, 2)
        << QPoint(2, 2);
    QTest::newRow("inch H-top: FH / 1.5 to nearest") << inch << "H-top" << -11 << 96 << fixed << 16
                                                     << fromTop << QPoint(98, 13) << QPoint(2, 13);
    QTest::newRow("inch H-none: as H-top") << inch << "H-none" << -11 << 96 << fixed << 16
                                           << fromTop << QPoint(98, 13) << QPoint(2, 13);
    // The caption's ink (rows 3 to 10 of its cell, 22 wide) moves in from the far edge and down
    // off the origin's tick line, each only as far as needed.
    QTest::newRow("inch V-right: caption one font height lower, inside and off its tick line")
        << inch << "V-right" << -11 << 96 << fixed << 16 << fromRight << QPoint(7, 82)
        << QPoint(4, -2);
    QTest::newRow("inch V-left: 6 before the tick end")
        << inch << "V-left" << -11 << 96 << fixed << 16 << fromLeft << QPoint(14, 82)
        << QPoint(4, -2);
    QTest::newRow("inch V-none: as V-left") << inch << "V-none" << -11 << 96 << fixed << 16
                                            << fromLeft << QPoint(14, 82) << QPoint(4, -2);
    QTest::newRow("inch H-bottom, positive FH: below the tick end")
        << inch << "H-bottom" << 11 << 96 << fixed << 16 << fromBottom << QPoint(98, 12)
        << QPoint(2, 12);
    QTest::newRow("inch H-top, positive FH")
        << inch << "H-top" << 11 << 96 << fixed << 16 << fromTop << QPoint(98, 27) << QPoint(2, 27);
    // Thirteen tenths of 11 are 14, so the number is at 96 + 14 = 110. The caption is at 14 - 11 =
    // 3, its ink starts at row 6, and only the far edge moves it, from 7 to 4.
    QTest::newRow("inch V-right, positive FH: caption clear of its tick line already")
        << inch << "V-right" << 11 << 96 << fixed << 16 << fromRight << QPoint(7, 110)
        << QPoint(4, 3);
    QTest::newRow("inch H-bottom, FH -16 truncates")
        << inch << "H-bottom" << -16 << 96 << fixed << 16 << fromBottom << QPoint(98, -1)
        << QPoint(2, -1);
    // -16 / 1.5 is -10.67; to nearest that is -11, and 20 - 11 = 9.
    QTest::newRow("inch H-top, FH -16 rounds to -11")
        << inch << "H-top" << -16 << 96 << fixed << 16 << fromTop << QPoint(98, 9) << QPoint(2, 9);
    // 16 * 13 = 208, cut to 20 after the division, puts the number at 96 - 20 = 76.
    QTest::newRow("inch V-right, FH -16: -208 div 10 is -20")
        << inch << "V-right" << -16 << 96 << fixed << 16 << fromRight << QPoint(7, 76)
        << QPoint(4, -2);
    // The ticks keep measuring at 96; the labels' fixed gaps grow with the desktop's resolution.
    QTest::newRow("inch H-bottom at 120 logical: gap 2.5 up to 3")
        << inch << "H-bottom" << -11 << 120 << fixed << 16 << fromBottom << QPoint(99, 2)
        << QPoint(3, 2);
    QTest::newRow("inch H-bottom at 192 logical: gap 4")
        << inch << "H-bottom" << -11 << 192 << fixed << 16 << fromBottom << QPoint(100, 2)
        << QPoint(4, 2);
    // The gap of 6 grows to 7.5 and goes up to 8, so the number starts at 20 - 8 = 12; the caption
    // is still held at 4 by the far edge.
    QTest::newRow("inch V-left at 120 logical: 7.5 up to 8")
        << inch << "V-left" << -11 << 120 << fixed << 16 << fromLeft << QPoint(12, 82)
        << QPoint(4, -2);
    QTest::newRow("inch V-left at 192 logical: 12") << inch << "V-left" << -11 << 192 << fixed << 16
                                                    << fromLeft << QPoint(8, 82) << QPoint(4, -2);
}

std::unique_ptr<RecordingCanvas> fontCanvas(const QString &font, int fontHeight)
{
    // Any name but "fixed" gets the plain canvas, so a misspelt row runs without complaint but
    // measures differently.
    if (font == QLatin1String("fixed"))
        return std::make_unique<FixedCanvas>(fontHeight, 0);
    auto canvas = std::make_unique<RecordingCanvas>();
    TFont f(96);
    f.setHeight(fontHeight);
    canvas->setFont(f);
    return canvas;
}

} // namespace zvtest
