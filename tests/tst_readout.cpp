// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pointerreadout.h"
#include "measure/readout.h"
#include "platform/canvas.h"
#include "ruler/scale.h"
#include "support/recordingcanvas.h"
#include "testsupport.h"

// The read-out's arithmetic: pointer -> place on the axis -> reading in the unit -> text; the
// marker's distance; where the label goes; what the overlay draws.
class TestReadout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the slot of the same name plus "_data": the data slot fills a
    // table, and the test slot then runs once per row. Renaming one of a pair without the other
    // breaks that link.
    void reading_data();
    void reading();
    void markerDistance_data();
    void markerDistance();
    void roundingAndSign_data();
    void roundingAndSign();
    void labelNeverCoversHorizontalNumbers_data();
    void labelNeverCoversHorizontalNumbers();
    void labelFlipsNearTheEnd_data();
    void labelFlipsNearTheEnd();
    void verticalLabelCellsMatchThePaint_data();
    void verticalLabelCellsMatchThePaint();
    void verticalLabelSkipsNumbers_data();
    void verticalLabelSkipsNumbers();
    void verticalLabelNeverCoversNumbers_data();
    void verticalLabelNeverCoversNumbers();
    // No data slot goes with this one, so it runs once and builds its inputs itself.
    void overlayDrawsWhatItIsHanded();
};

namespace {
// Width, height and tick side keep whatever Scale starts with. That is enough for readings and
// distances, but a test that places a label must set the ruler's size on the result.
zvscale::Scale params(TUnits units, bool hRuler, int ppi = 96,
                      TOffsetUnits offsetUnit = TOffsetUnits::unOnePixel, int offset = 0)
{
    zvscale::Scale p;
    p.units = units;
    p.hRuler = hRuler;
    p.measuringPixelsPerInch = ppi;
    p.offsetUnit = offsetUnit;
    p.offset = offset;
    return p;
}

// The rectangles of the numbers and the caption that the scale's own paint draws, with
// RecordingCanvas's text widths and the given cell height.
std::vector<QRect> numberCells(const zvscale::Scale &in, int cellHeight, int fontHeight = -11)
{
    // The cells are built from recorded draw calls, not from the layout code, which makes them an
    // independent yardstick for the label tests. The width per character is fixed, so fontHeight
    // can change a cell only through the text or the position that paintScale chooses.
    RecordingCanvas canvas;
    TFont font(96);
    font.setHeight(fontHeight);
    canvas.setFont(font);
    zvscale::paintScale(canvas, in);
    std::vector<QRect> cells;
    // The recorded point is taken as the cell's top left corner. With 6 pixels a character and a
    // cell height of 12, "100" becomes a cell of 18 x 12.
    for (const auto &call : canvas.calls(RecordingCanvas::Op::Text))
        cells.emplace_back(call.a,
                           QSize(int(call.text.size()) * RecordingCanvas::charWidth, cellHeight));
    return cells;
}

// The scale's layout with RecordingCanvas's text widths, as the read-out is handed it.
zvscale::ScaleLayout layoutOf(const zvscale::Scale &scale, int fontHeight = -11)
{
    // Canvas and metrics end with this call, so the returned layout must not refer back to them.
    // The font setup mirrors numberCells; if the two differed, layout and paint could no longer be
    // compared.
    RecordingCanvas canvas;
    TFont font(96);
    font.setHeight(fontHeight);
    canvas.setFont(font);
    zvscale::CanvasTextMetrics metrics(canvas);
    return zvscale::layoutScale(scale, metrics);
}
} // namespace

void TestReadout::reading_data()
{
    // Enumerations travel through the table as int and are cast back in reading(). The names given
    // here must match the QFETCH and QTEST names there, and each row must stream its values in
    // this column order.
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("hRuler");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("offsetUnit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QPoint>("pointer"); // in ruler coordinates
    QTest::addColumn<QString>("text");

    const int px = int(TOffsetUnits::unOnePixel);
    const int cm = int(TUnits::unCM), in = int(TUnits::unInches), pix = int(TUnits::unPixel),
              pica = int(TUnits::unPica);
    QTest::newRow("pixels on the ruler")
        << pix << true << 96 << px << 0 << QPoint(137, 10) << "137 pix";
    // This row and the next differ from the first only in y (300 and -80 instead of 10). The same
    // text is expected, because a horizontal ruler reads x alone.
    QTest::newRow("pixels beside the ruler, below: projected")
        << pix << true << 96 << px << 0 << QPoint(137, 300) << "137 pix";
    QTest::newRow("pixels beside the ruler, above: projected")
        << pix << true << 96 << px << 0 << QPoint(137, -80) << "137 pix";
    // A reading is not clamped to the ruler's length: the axis simply goes on.
    QTest::newRow("pixels past the far end")
        << pix << true << 96 << px << 0 << QPoint(900, 10) << "900 pix";
    // 131 / 96 * 2.54 = 3.466, which rounds to 3,47. The decimal comma is expected whatever the
    // unit.
    QTest::newRow("centimetres, two decimals, comma")
        << cm << true << 96 << px << 0 << QPoint(131, 5) << "3,47 cm";
    QTest::newRow("one centimetre at 96 ppi is not a whole pixel")
        << cm << true << 96 << px << 0 << QPoint(38, 5) << "1,01 cm";
    QTest::newRow("inches: 1.5 at 144 px")
        << in << true << 96 << px << 0 << QPoint(144, 5) << "1,50 Inch";
    QTest::newRow("inches at 120 ppi")
        << in << true << 120 << px << 0 << QPoint(90, 5) << "0,75 Inch";
    // 96 pixels at 96 ppi are one inch, hence 144. Picas, like pixels, are shown without decimals.
    QTest::newRow("picas count 144ths of an inch")
        << pica << true << 96 << px << 0 << QPoint(96, 5) << "144 pica";
    // 67 * 144 / 96 = 100.5 exactly. Rounding halves away from zero would give 101 and fail here.
    QTest::newRow("picas: a half rounds to even")
        << pica << true << 96 << px << 0 << QPoint(67, 5) << "100 pica";
    QTest::newRow("offset in pixels moves the origin")
        << pix << true << 96 << px << 100 << QPoint(137, 5) << "37 pix";
    QTest::newRow("before the origin: negative")
        << pix << true << 96 << px << 100 << QPoint(40, 5) << "-60 pix";
    // 100 tenths of a millimetre are 1 cm, or 37.8 pixels. The expected 0,00 needs the offset
    // rounded to 38 whole pixels before it is subtracted; taking 1 cm from the 1.0054 cm at pixel
    // 38 would leave 0.0054 and show 0,01.
    QTest::newRow("offset in tenths of a millimetre, read in cm")
        << cm << true << 96 << int(TOffsetUnits::unMM10) << 100 << QPoint(38, 5) << "0,00 cm";
    // 64/128 inch is half an inch, 48 pixels at 96 ppi, so the ruler's edge lies half an inch
    // before the origin.
    QTest::newRow("offset in 1/128 inch, read in inches")
        << in << true << 96 << int(TOffsetUnits::unInch128) << 64 << QPoint(0, 5) << "-0,50 Inch";
    // The offset is subtracted: 0 - (-100) = 100.
    QTest::newRow("negative offset: the edge reads positive")
        << pix << true << 96 << px << -100 << QPoint(0, 5) << "100 pix";
    QTest::newRow("vertical: the y coordinate counts")
        << pix << false << 96 << px << 0 << QPoint(15, 250) << "250 pix";
    // 189 / 96 * 2.54 = 5.0006, shown as 5,00; the x of -400 plays no part.
    QTest::newRow("vertical, pointer left of the ruler: projected")
        << cm << false << 96 << px << 0 << QPoint(-400, 189) << "5,00 cm";
    QTest::newRow("vertical, above the top edge: negative")
        << in << false << 96 << px << 0 << QPoint(10, -48) << "-0,50 Inch";
    // 144 offset units of a 144th of an inch are 96 pixels, so the top edge reads a full inch
    // before the origin.
    QTest::newRow("vertical with an offset in picas")
        << pica << false << 96 << int(TOffsetUnits::unOnePica) << 144 << QPoint(10, 0)
        << "-144 pica";
}

void TestReadout::reading()
{
    QFETCH(int, units);
    QFETCH(bool, hRuler);
    QFETCH(int, ppi);
    QFETCH(int, offsetUnit);
    QFETCH(int, offset);
    QFETCH(QPoint, pointer);
    const auto scale = params(TUnits(units), hRuler, ppi, TOffsetUnits(offsetUnit), offset);
    // Projection reduces the pointer to one coordinate, x or y depending on hRuler, and readAt
    // sees nothing else of it. The result is still a ruler pixel; the offset is applied later, in
    // readAt.
    const int at = zvmeasure::projectOntoAxis(hRuler, pointer);
    QTEST(zvmeasure::readAt(scale, at).text(), "text");
}

void TestReadout::markerDistance_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QString>("text");
    // Marker and pointer are pixels along the ruler, not readings, and the distance is pointer
    // minus marker.
    const int cm = int(TUnits::unCM), pix = int(TUnits::unPixel), in = int(TUnits::unInches);
    QTest::newRow("pointer after the marker: plus") << pix << 0 << 100 << 250 << "+150 pix";
    QTest::newRow("pointer before the marker: minus") << pix << 0 << 250 << 100 << "-150 pix";
    // Zero carries neither plus nor minus, although a distance otherwise shows its sign.
    QTest::newRow("on the marker: no sign") << cm << 0 << 77 << 77 << "0,00 cm";
    // Both ends shift by the same 300, so 250 - 100 = 150 remains.
    QTest::newRow("the offset cancels out") << pix << 300 << 100 << 250 << "+150 pix";
    // With the origin at pixel 50, the marker at 20 reads negative and the pointer at 116
    // positive. The 96 pixels between them still make exactly one inch.
    QTest::newRow("inches across the origin") << in << 50 << 20 << 116 << "+1,00 Inch";
    // 38 pixels are 1.0054 cm, the same length and text as the reading at pixel 38 from the
    // origin, plus the sign.
    QTest::newRow("centimetres") << cm << 0 << 10 << 48 << "+1,01 cm";
}

void TestReadout::markerDistance()
{
    QFETCH(int, units);
    QFETCH(int, offset);
    QFETCH(int, marker);
    QFETCH(int, pointer);
    // The ruler is fixed as horizontal at 96 ppi; the rows vary just unit, offset and the two
    // places.
    const auto scale = params(TUnits(units), true, 96, TOffsetUnits::unOnePixel, offset);
    QTEST(zvmeasure::distance(scale, marker, pointer).text(), "text");
}

void TestReadout::roundingAndSign_data()
{
    // formatNumber is tested on its own here, so the expected texts have no unit name behind the
    // number.
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("withSign");
    QTest::addColumn<QString>("text");
    const int cm = int(TUnits::unCM), pix = int(TUnits::unPixel);
    // The sign has to be decided from the rounded value: -0.001 becomes zero at two decimals, and
    // a sign taken from the raw value would be left standing before it.
    QTest::newRow("a tiny negative is no \"-0,00\"") << cm << -0.001 << false << "0,00";
    QTest::newRow("a tiny negative distance has no sign") << cm << -0.004 << true << "0,00";
    QTest::newRow("two decimals") << cm << 12.345678 << false << "12,35";
    QTest::newRow("no group separator") << pix << 12345.0 << false << "12345";
    QTest::newRow("plus only when asked") << pix << 3.0 << false << "3";
    QTest::newRow("plus when asked") << pix << 3.0 << true << "+3";
    QTest::newRow("minus always") << pix << -3.0 << false << "-3";
}

void TestReadout::roundingAndSign()
{
    QFETCH(int, units);
    QFETCH(double, value);
    QFETCH(bool, withSign);
    // withSign governs the plus alone; a negative value that does not round to zero shows its
    // minus either way.
    QTEST(zvmeasure::formatNumber(TUnits(units), value, withSign), "text");
}

void TestReadout::labelNeverCoversHorizontalNumbers_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("positionH");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("thickness");  // the design's 27 at the desktop's resolution
    QTest::addColumn<int>("fontHeight"); // 8 points
    QTest::addColumn<int>("cellHeight");
    const int bottom = int(TPositionH::alhBottom), top = int(TPositionH::alhTop),
              none = int(TPositionH::alhNone);
    struct Resolution
    {
        int ppi, thickness, fontHeight, cellHeight;
    };
    // Thickness and font height grow with the resolution: at 120 ppi, 27 * 120 / 96 = 33.75 gives
    // 34, and 8 points are 8 * 120 / 72 = 13.3, giving -13. Testing several sizes matters because
    // rounding can take away the spare row between label and numbers.
    for (const Resolution r : {Resolution{96, 27, -11, 12}, Resolution{120, 34, -13, 15},
                               Resolution{144, 41, -16, 19}, Resolution{192, 54, -21, 24}}) {
        for (TUnits u : {TUnits::unCM, TUnits::unInches, TUnits::unPixel, TUnits::unPica}) {
            const QByteArray at =
                QByteArray::number(r.ppi) + " ppi, unit " + QByteArray::number(int(u));
            // The lambda captures r, u and at by reference and is called within the same pass of
            // the loop, while they are still alive. The resolution and unit in the row name keep
            // the 64 names distinct.
            auto row = [&](const char *what, int side, int offset) {
                QTest::newRow(QByteArray(what + (", " + at)).constData())
                    << int(u) << side << offset << r.ppi << r.thickness << r.fontHeight
                    << r.cellHeight;
            };
            row("ticks at the bottom", bottom, 0);
            row("ticks at the top", top, 0);
            row("no tick side (drawn from the top)", none, 0);
            row("ticks at the bottom, offset -37", bottom, -37);
        }
    }
}

void TestReadout::labelNeverCoversHorizontalNumbers()
{
    // Every hairline along the ruler: the label's box is whole inside the ruler, and meets no
    // number's cell.
    QFETCH(int, units);
    QFETCH(int, positionH);
    QFETCH(int, offset);
    QFETCH(int, ppi);
    QFETCH(int, thickness);
    QFETCH(int, fontHeight);
    QFETCH(int, cellHeight);
    const QSize ruler(800, thickness);
    zvscale::Scale scale;
    scale.units = TUnits(units);
    scale.offset = offset;
    scale.hRuler = true;
    scale.positionH = TPositionH(positionH);
    scale.width = ruler.width();
    scale.height = ruler.height();
    scale.measuringPixelsPerInch = ppi;
    const std::vector<QRect> numbers = numberCells(scale, cellHeight, fontHeight);
    // Without this check the test would pass emptily if the paint drew no numbers, since the inner
    // loop below would have nothing to compare.
    QVERIFY(numbers.size() > 3);

    // This scale must describe the same ruler as the painted one above, field by field, or the
    // label would be tested against another ruler's numbers. No layout is assigned to the input
    // here; the vertical tests hand one over.
    zvmeasure::LabelInput in;
    in.scale = params(TUnits(units), true, ppi, TOffsetUnits::unOnePixel, offset);
    in.scale.positionH = TPositionH(positionH);
    in.scale.width = ruler.width();
    in.scale.height = ruler.height();
    in.cellHeight = cellHeight;
    in.textSize = QSize(8 * RecordingCanvas::charWidth, cellHeight); // "-1234,56 cm" and shorter
    // The range runs five pixels past both ends, from -5 to 804, so it includes hairlines off the
    // ruler, where the label must still be whole.
    for (int h = -5; h < ruler.width() + 5; ++h) {
        in.hairline = h;
        const zvmeasure::LabelPlacement p = zvmeasure::placeLabel(in);
        QVERIFY(!p.turned);
        // QRect::contains accepts a box that touches the edges from inside, so a label flush with
        // the border counts as whole. A failing check returns from the slot, which means the
        // message names the first bad hairline.
        QVERIFY2(QRect(QPoint(0, 0), ruler).contains(p.box),
                 qPrintable(QStringLiteral("hairline %1: box %2,%3 %4x%5 not whole")
                                .arg(h)
                                .arg(p.box.x())
                                .arg(p.box.y())
                                .arg(p.box.width())
                                .arg(p.box.height())));
        for (const QRect &n : numbers)
            QVERIFY2(!p.box.intersects(n),
                     qPrintable(QStringLiteral("hairline %1: box at y %2 covers the number at "
                                               "(%3, %4)")
                                    .arg(h)
                                    .arg(p.box.y())
                                    .arg(n.x())
                                    .arg(n.y())));
    }
}

void TestReadout::labelFlipsNearTheEnd_data()
{
    // The box starts 3 pixels after the hairline, or ends 3 pixels before it when flipped, and is
    // finally held within 0 to 422 - 50 = 372.
    QTest::addColumn<int>("hairline");
    QTest::addColumn<int>("boxLeft");
    // Box 50 wide (48 + padding) on a ruler 422 long, 3 pixels from the hairline.
    QTest::newRow("at the origin: after the hairline") << 0 << 3;
    QTest::newRow("middle: after the hairline") << 200 << 203;
    // 369 + 3 = 372, and 372 + 50 = 422 uses the ruler's last pixel.
    QTest::newRow("last that fits after") << 369 << 372;
    // Starting at 373 the box would end one pixel outside. Flipped, it covers 318 to 367, and 370
    // - 367 = 3.
    QTest::newRow("one more: flipped before the hairline") << 370 << 318;
    QTest::newRow("at the far end: before the hairline") << 421 << 369;
    // Even flipped, a box at 600 would lie outside, so it is moved back to 372.
    QTest::newRow("beyond the far end: stays whole inside") << 600 << 372;
    QTest::newRow("before the leading edge: stays whole inside") << -30 << 0;
}

void TestReadout::labelFlipsNearTheEnd()
{
    QFETCH(int, hairline);
    zvmeasure::LabelInput in;
    in.scale = params(TUnits::unPixel, true);
    in.scale.width = 422;
    in.scale.height = 27;
    // The expected 50 x 12 below shows that the padding of 2 is added along the text and not
    // across it.
    in.textSize = QSize(48, 12);
    in.hairline = hairline;
    const QRect box = zvmeasure::placeLabel(in).box;
    QTEST(box.left(), "boxLeft");
    QCOMPARE(box.size(), QSize(50, 12));
}

void TestReadout::verticalLabelCellsMatchThePaint_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("positionV");
    // Two tick sides and three offsets for four units make 24 rows. The offsets move the numbers
    // against the ruler's edges in both directions.
    for (TUnits u : {TUnits::unCM, TUnits::unInches, TUnits::unPixel, TUnits::unPica}) {
        for (TPositionV side : {TPositionV::alvRight, TPositionV::alvLeft}) {
            const QByteArray at = "unit " + QByteArray::number(int(u)) + ", ticks " +
                                  (side == TPositionV::alvRight ? "right" : "left");
            QTest::newRow(("no offset, " + at).constData()) << int(u) << 0 << int(side);
            QTest::newRow(("offset -150, " + at).constData()) << int(u) << -150 << int(side);
            QTest::newRow(("offset 33, " + at).constData()) << int(u) << 33 << int(side);
        }
    }
}

void TestReadout::verticalLabelCellsMatchThePaint()
{
    // The cells the label avoids are the cells the scale's paint puts its texts in.
    QFETCH(int, units);
    QFETCH(int, offset);
    QFETCH(int, positionV);
    const QSize ruler(27, 600);
    const int cell = 12;
    zvscale::Scale scale;
    scale.units = TUnits(units);
    scale.offset = offset;
    scale.hRuler = false;
    scale.positionV = TPositionV(positionV);
    scale.width = ruler.width();
    scale.height = ruler.height();
    // The first list comes from the layout through textCells, the second from painting. The label
    // code relies on the first, so any drift between layout and paint would let labels cover
    // numbers unnoticed.
    const auto cells = zvmeasure::textCells(layoutOf(scale), cell);
    // Comparing the vectors also compares order and count: textCells has to list the texts in the
    // order the paint draws them.
    QCOMPARE(cells, numberCells(scale, cell));
}

void TestReadout::verticalLabelSkipsNumbers_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("positionV");
    QTest::addColumn<int>("hairline");
    QTest::addColumn<QRect>("box");
    // A label 40 long, 12 across, on a ruler 27 x 600; texts 6 pixels a character. Numbers
    // stand in the rows c - 14 to c - 3 of their tick c, from column 7 on with the ticks on
    // the right, from column 14 on with them on the left, unless that would cross the far edge.
    const int pix = int(TUnits::unPixel), cm = int(TUnits::unCM);
    const int right = int(TPositionV::alvRight), left = int(TPositionV::alvLeft);
    // 20 + 3 = 23, and the box ends at row 62, well before row 86 where the "100" begins.
    QTest::newRow("pixels, room before the \"100\": beside the hairline")
        << pix << right << 20 << QRect(0, 23, 12, 40);
    // Beside the hairline the box would fill rows 53 to 92 and run into the "100". It moves on to
    // row 98, the first one free.
    QTest::newRow("pixels, the \"100\" (rows 86-97) in the way: below it")
        << pix << right << 50 << QRect(0, 98, 12, 40);
    // 583 + 40 goes past 600, so the box flips to rows 538 to 577, ending 3 before the hairline.
    QTest::newRow("pixels, near the far end: before the hairline")
        << pix << right << 580 << QRect(0, 538, 12, 40);
    // Ticks on the left: "100" is moved in to end at the right-hand edge (columns 9-26), so no
    // column beside it is free and the label goes below it.
    QTest::newRow("ticks on the left: along the right-hand edge, below the \"100\"")
        << pix << left << 50 << QRect(15, 98, 12, 40);
    // A single digit fills columns 7 to 12. A box at column 0 would reach column 11 and meet it,
    // while columns 15 to 26 are free, so the label can stay beside the hairline.
    QTest::newRow("centimetres: single digits leave the right-hand columns free")
        << cm << right << 100 << QRect(15, 103, 12, 40);
    // Two digits fill columns 7 to 18 and block both edges, and the roughly 26 free rows between
    // numbers are shorter than 40. The label then falls back to its plain place, 500 + 3.
    QTest::newRow("centimetres from 10 on: no gap is long enough, beside the hairline")
        << cm << right << 500 << QRect(0, 503, 12, 40);
    // The "10" at tick 378 fills rows 364 to 375. The box ends right above it, 324 + 40 = 364, and
    // passes the 9 on columns 15 to 26.
    QTest::newRow("centimetres, 10 in the way: above the hairline, beside the single-digit 9")
        << cm << right << 400 << QRect(15, 324, 12, 40);
}

void TestReadout::verticalLabelSkipsNumbers()
{
    QFETCH(int, units);
    QFETCH(int, positionV);
    QFETCH(int, hairline);
    zvmeasure::LabelInput in;
    in.scale = params(TUnits(units), false);
    in.scale.positionV = TPositionV(positionV);
    in.scale.width = 27;
    in.scale.height = 600;
    // 38 plus the padding of 2 gives the length of 40 in the expected boxes. The text size is
    // given unturned, as width by height, even though the label will be turned.
    in.textSize = QSize(38, 12);
    in.hairline = hairline;
    const zvscale::ScaleLayout layout = layoutOf(in.scale);
    // The input holds a pointer to the layout, so the local object must outlive the placeLabel
    // call.
    in.layout = &layout;
    const zvmeasure::LabelPlacement p = zvmeasure::placeLabel(in);
    QVERIFY(p.turned);
    QTEST(p.box, "box");
}

void TestReadout::verticalLabelNeverCoversNumbers_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("positionV");
    QTest::addColumn<int>("offset");
    // Centimetres leave gaps of about 26 pixels between numbers at 96 ppi: shorter than any
    // label, so from 10 cm on no place avoids them (see verticalLabelSkipsNumbers).
    for (TUnits u : {TUnits::unInches, TUnits::unPixel, TUnits::unPica}) {
        for (TPositionV side : {TPositionV::alvRight, TPositionV::alvLeft}) {
            const QByteArray at = "unit " + QByteArray::number(int(u)) + ", ticks " +
                                  (side == TPositionV::alvRight ? "right" : "left");
            QTest::newRow(("no offset, " + at).constData()) << int(u) << int(side) << 0;
            QTest::newRow(("offset -41, " + at).constData()) << int(u) << int(side) << -41;
        }
    }
}

void TestReadout::verticalLabelNeverCoversNumbers()
{
    // Every hairline along a vertical ruler: the turned label is whole inside the ruler and
    // meets no text of the scale. 8 characters of 6 pixels are as long as "-123 pica" in the
    // ruler's font; the pica scale's gaps (54 pixels) hold no more.
    QFETCH(int, units);
    QFETCH(int, positionV);
    QFETCH(int, offset);
    const QSize ruler(27, 700);
    const int cell = 12;
    zvscale::Scale scale;
    scale.units = TUnits(units);
    scale.offset = offset;
    scale.hRuler = false;
    scale.positionV = TPositionV(positionV);
    scale.width = ruler.width();
    scale.height = ruler.height();
    // The obstacles are taken from the paint, while placeLabel gets the layout below. The test
    // therefore covers the whole way from layout to avoided cells, not just the placing.
    const std::vector<QRect> texts = numberCells(scale, cell);

    zvmeasure::LabelInput in;
    in.scale = params(TUnits(units), false, 96, TOffsetUnits::unOnePixel, offset);
    in.scale.positionV = TPositionV(positionV);
    in.scale.width = ruler.width();
    in.scale.height = ruler.height();
    in.cellHeight = cell;
    in.textSize = QSize(8 * RecordingCanvas::charWidth, cell);
    // The layout depends on the scale and the font but not on the hairline, so one computed before
    // the loop serves every step. It must be computed after the scale's fields are set.
    const zvscale::ScaleLayout layout = layoutOf(in.scale);
    in.layout = &layout;
    for (int h = -5; h < ruler.height() + 5; ++h) {
        in.hairline = h;
        const QRect box = zvmeasure::placeLabel(in).box;
        QVERIFY2(QRect(QPoint(0, 0), ruler).contains(box),
                 qPrintable(QStringLiteral("hairline %1: box not whole").arg(h)));
        for (const QRect &t : texts)
            QVERIFY2(!box.intersects(t),
                     qPrintable(QStringLiteral("hairline %1: box %2,%3 covers the text at "
                                               "(%4, %5)")
                                    .arg(h)
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(t.x())
                                    .arg(t.y())));
    }
}

void TestReadout::overlayDrawsWhatItIsHanded()
{
    zvmeasure::OverlayPicture picture;
    picture.hRuler = true;
    picture.hairline = 137;
    // The text "+97 pix" matches 137 - 40, but drawOverlay is handed finished text and does no
    // arithmetic of its own that this test would notice.
    picture.marker = 40;
    picture.text = QStringLiteral("+97 pix");
    picture.label.box = QRect(140, 15, 44, 12);
    RecordingCanvas canvas;
    TFont font(96);
    // A colour other than black, so that the check for black text further down proves that the
    // label does not take over the font's own colour.
    font.setColor(0x00FF0000);
    zvmeasure::MarkerLook look;
    look.outline = 0x00FFFFFF;
    look.flag = 5;
    zvmeasure::drawOverlay(canvas, picture, QSize(422, 27), font, look);
    const auto fills = canvas.calls(RecordingCanvas::Op::FillRect);
    // The marker: its flags at both edges (outline, then fill), then its line exact to the pixel;
    // the hairline over it; the label's ground last.
    QCOMPARE(fills.size(), std::size_t(2 * 6 + 2 * 5 + 3));
    QCOMPARE(fills[0].rect, QRect(35, 0, 11, 1));   // outline flag at the top edge, widest
    QCOMPARE(fills[1].rect, QRect(35, 26, 11, 1));  // and at the bottom edge
    // Rows alternate between top and bottom edge, so index 10 is the sixth outline row at the top,
    // y = 5.
    QCOMPARE(fills[10].rect, QRect(40, 5, 1, 1));   // the outline's tip
    QCOMPARE(fills[12].rect, QRect(36, 0, 9, 1));   // the filled flag inside it
    // The fifth filled row counted up from the bottom edge: 26 - 4 = 22.
    QCOMPARE(fills[21].rect, QRect(40, 22, 1, 1));  // its tip at the bottom, on the marker
    QCOMPARE(fills[22].rect, QRect(40, 0, 1, 27));  // the marker's line
    QCOMPARE(fills[23].rect, QRect(137, 0, 1, 27)); // hairline, over the marker
    QCOMPARE(fills[24].rect, picture.label.box);    // the label's ground
    const auto colours = canvas.calls(RecordingCanvas::Op::BrushColor);
    // The first brush colour set is the outline's and the next is the fill's. In the reverse order
    // the wider outline would paint over the fill.
    QCOMPARE(colours[0].color, look.outline);
    QVERIFY(colours[1].color != look.outline);
    // Every flag pixel lies within the area the overlay repaints for the marker.
    const QRect area = zvmeasure::markerArea(true, 40, QSize(422, 27), look);
    // Indices 0 to 21 are the flag rows. A flag pixel outside this area would be left behind on
    // screen when the marker moves.
    for (std::size_t i = 0; i < 22; ++i)
        QVERIFY(area.contains(fills[i].rect));
    const auto texts = canvas.calls(RecordingCanvas::Op::Text);
    QCOMPARE(texts.size(), std::size_t(1));
    QCOMPARE(texts[0].text, picture.text);
    // The text starts one pixel inside the box, which is half of the padding of 2: 7 characters of
    // 6 pixels plus 2 make the 44 of the box.
    QCOMPARE(texts[0].a, QPoint(141, 15));
    QCOMPARE(canvas.calls(RecordingCanvas::Op::Font)[0].color, TColor(0)); // black text

    // Vertical: lines across the width, the text turned.
    picture.hRuler = false;
    // With the marker unset, no flags or marker line come first, so the hairline is the first
    // filled rectangle.
    picture.marker.reset();
    picture.label = {QRect(0, 140, 12, 44), true};
    RecordingCanvas vertical;
    zvmeasure::drawOverlay(vertical, picture, QSize(27, 422), font);
    QCOMPARE(vertical.calls(RecordingCanvas::Op::FillRect)[0].rect, QRect(0, 137, 27, 1));
    QVERIFY(vertical.calls(RecordingCanvas::Op::Text).empty());
    // The one pixel of padding now lies along y, the direction in which the turned text runs.
    QCOMPARE(vertical.calls(RecordingCanvas::Op::TextDown)[0].a, QPoint(0, 141));

    // The outline stands apart from the ruler's colour.
    QCOMPARE(zvmeasure::outlineFor(QColor(255, 255, 128)), TColor(0x00000000)); // pale yellow
    QCOMPARE(zvmeasure::outlineFor(QColor(0, 100, 0)), TColor(0x00FFFFFF));     // dark green
    QCOMPARE(zvmeasure::outlineFor(QColor(0, 0, 0)), TColor(0x00FFFFFF));

    // Nothing handed, nothing drawn.
    RecordingCanvas empty;
    zvmeasure::drawOverlay(empty, {}, QSize(422, 27), font);
    // The unfiltered list of calls must be empty, which rules out even setting a font or brush for
    // an empty picture.
    QVERIFY(empty.calls().empty());
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here as
// well, after the class.
ZV_TEST_MAIN(TestReadout)
#include "tst_readout.moc"
