// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas.h"
#include "platform/mathutil.h"
#include "platform/screen.h"
#include "ruler/scale.h"
#include "support/scalefixture.h"
#include "testsupport.h"

#include <algorithm>
#include <limits>
#include <QImage>
#include <QPainter>

// Drawing the scale's layout: the canvas gets exactly the calls the paint made before the
// layout existed, and they are the layout's lines and anchors.
class TestScaleDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawingEqualsFormerPaint_data();
    void drawingEqualsFormerPaint();
    void pixelsEqualFormerPaint_data();
    void pixelsEqualFormerPaint();
};

namespace {
using zvscale::Scale;
using zvscale::ScaleLayout;
using zvtest::FixedCanvas;
using zvtest::scaleInState;

constexpr int Far = 1 << 30; // where coordinates are clamped

// The paint as it was before the layout existed, kept as the reference the drawing must match.
void formerPaint(TCanvas &canvas, const Scale &in)
{
    const zvscale::ScaleTable table = zvscale::scaleTable(in.units, in.measuringPixelsPerInch);
    const std::int32_t offsetPx =
        zvscale::offsetInPixels(in.offsetUnit, in.offset, in.measuringPixelsPerInch);
    const long long fh = canvas.fontHeight();
    const long long scaleLength = in.hRuler ? in.width : in.height;
    const long long lengthUnit = (in.hRuler ? in.height : in.width) / 5;
    const long long width = in.width, height = in.height;
    const long long bottomShift = fh / 2;
    const long long topShift = zvmath::roundHalfEven(static_cast<long double>(fh) / 1.5L);
    const long long verticalShift = fh * 13 / 10;
    const long long gap = zvscreen::scaledLength(2, in.logicalPixelsPerInch);
    const long long overlap = zvscreen::scaledLength(6, in.logicalPixelsPerInch);
    auto clampCoord = [](long long v) { return int(std::clamp<long long>(v, -Far, Far)); };
    auto keepInside = [&](long long x, long long tick, long long extent) {
        if (in.hRuler && (tick < 0 || tick >= width))
            return x;
        return x + extent > width ? width - extent : x;
    };
    const QString caption = QString::fromLatin1(table.caption);
    double position = 0.0;
    for (long long index = 0; static_cast<double>(scaleLength) > position; ++index) {
        const long long tickLength =
            (1 + (index % table.minorPeriod == 0) + (index % table.middlePeriod == 0) +
             (index % table.majorPeriod == 0)) *
            lengthUnit;
        const long long c = zvmath::roundSumHalfEven(offsetPx, position);
        long long labelX = 0, labelY = 0;
        if (in.hRuler) {
            const bool bottom = in.positionH == TPositionH::alhBottom;
            canvas.moveTo(clampCoord(c), bottom ? clampCoord(height) : 0);
            canvas.lineTo(clampCoord(c), clampCoord(bottom ? height - tickLength : tickLength));
            labelY = bottom ? bottomShift + height - tickLength : topShift + tickLength;
            labelX = c + gap;
        } else {
            const bool right = in.positionV == TPositionV::alvRight;
            canvas.moveTo(right ? clampCoord(width) : 0, clampCoord(c));
            canvas.lineTo(clampCoord(right ? width - tickLength : tickLength), clampCoord(c));
            labelX = right ? width - tickLength : tickLength - overlap;
            labelY = c + verticalShift;
        }
        if (index > 0 && index % table.majorPeriod == 0) {
            const QString number = QString::number(index / table.majorPeriod);
            const long long extent = table.hundreds
                                         ? canvas.textAdvance(number) + canvas.textExtent(u"00")
                                         : canvas.textExtent(number);
            canvas.textOut(clampCoord(keepInside(labelX, c, extent)), clampCoord(labelY), number);
            if (table.hundreds)
                canvas.textOut(canvas.penPos().x(), canvas.penPos().y(), u"00");
        }
        if (index == 0) {
            const long long x = keepInside(labelX, c, canvas.textExtent(caption));
            canvas.textOut(clampCoord(x), clampCoord(in.hRuler ? labelY : labelY - fh), caption);
        }
        position += table.step;
    }
}

// The layout's own account of how it is drawn: each tick's line, then its texts where the
// layout says they start.
void drawFromData(TCanvas &canvas, const ScaleLayout &layout)
{
    auto label = layout.labels.begin();
    for (size_t i = 0; i < layout.ticks.size(); ++i) {
        const QLine line = layout.line(layout.ticks[i]);
        canvas.moveTo(line.x1(), line.y1());
        canvas.lineTo(line.x2(), line.y2());
        for (; label != layout.labels.end() && label->tick == i; ++label) {
            canvas.textOut(label->anchor.x(), label->anchor.y(), label->text.view());
            if (label->hundreds)
                canvas.textOut(label->suffixAnchor.x(), label->suffixAnchor.y(), u"00");
        }
    }
}

// Where two recordings part, or an empty text where they agree.
QString firstDifference(const RecordingCanvas &a, const RecordingCanvas &b)
{
    const auto &x = a.calls();
    const auto &y = b.calls();
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i >= x.size() || i >= y.size())
            return QStringLiteral("call %1: one recording ends").arg(i);
        if (!(x[i] == y[i]))
            return QStringLiteral(
                       "call %1: (%2,%3)-(%4,%5) \"%6\" against (%7,%8)-(%9,%10) \"%11\"")
                .arg(i)
                .arg(x[i].a.x())
                .arg(x[i].a.y())
                .arg(x[i].b.x())
                .arg(x[i].b.y())
                .arg(x[i].text)
                .arg(y[i].a.x())
                .arg(y[i].a.y())
                .arg(y[i].b.x())
                .arg(y[i].b.y())
                .arg(y[i].text);
    }
    return {};
}

// The scale at calibrated and logical resolutions, with offsets of every unit up to the extremes.
QList<Scale> variations(TUnits units, const QString &state, int length,
                        const QList<double> &resolutions = {96, 120, 144, 192, 95.54, 63.5})
{
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    QList<Scale> out;
    for (const double ppi : resolutions) {
        for (const auto &[unit, offset] : {std::pair{TOffsetUnits::unOnePixel, 0},
                                           {TOffsetUnits::unOnePixel, -100},
                                           {TOffsetUnits::unOnePixel, 37},
                                           {TOffsetUnits::unOnePixel, 1000},
                                           {TOffsetUnits::unOnePixel, hi},
                                           {TOffsetUnits::unOnePixel, lo},
                                           {TOffsetUnits::unMM10, 37},
                                           {TOffsetUnits::unInch128, -6},
                                           {TOffsetUnits::unOnePica, hi},
                                           {TOffsetUnits::unMM10, lo}}) {
            Scale scale = scaleInState(units, state, length, 27 * int(ppi) / 96, ppi);
            scale.offset = offset;
            scale.offsetUnit = unit;
            scale.logicalPixelsPerInch = int(ppi);
            out.append(scale);
        }
    }
    return out;
}

// The fill and the scale on an image of the ruler's size.
QImage picture(const Scale &scale, const TFont &font, TextLayoutCache *cache,
               void (*paint)(TCanvas &, const Scale &))
{
    QImage image(scale.width, scale.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, image.rect(), QPalette(), cache);
    canvas.setBrushColor(zvcolor::clPaleYellow);
    canvas.fillRect(image.rect());
    canvas.setBrushClear();
    canvas.setFont(font);
    paint(canvas, scale);
    return image;
}
} // namespace

void TestScaleDraw::drawingEqualsFormerPaint_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    const char *unitNames[] = {"cm", "inch", "pixel", "pica"};
    for (int u = 0; u < 4; ++u)
        for (const char *state : {"H-bottom", "H-top", "H-none", "V-right", "V-left", "V-none"})
            QTest::addRow("%s %s", unitNames[u], state) << u << QString::fromLatin1(state);
}

// Every resolution, offset, font height and overhang: drawing the layout makes exactly the
// calls of the former paint, and those calls are the layout's lines and anchors.
void TestScaleDraw::drawingEqualsFormerPaint()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    for (const Scale &scale : variations(TUnits(units), state, 300)) {
        for (const auto &[fontHeight, overhang] :
             {std::pair{-11, 0}, {11, 0}, {-16, 3}, {-11, 3}}) {
            FixedCanvas before(fontHeight, overhang);
            formerPaint(before, scale);
            FixedCanvas now(fontHeight, overhang);
            zvscale::CanvasTextMetrics metrics(now);
            const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
            zvscale::drawScale(now, layout);
            FixedCanvas fromData(fontHeight, overhang);
            drawFromData(fromData, layout);
            const QString where = QStringLiteral(" at %1 ppi, offset %2 in unit %3, FH %4: ")
                                      .arg(scale.measuringPixelsPerInch)
                                      .arg(scale.offset)
                                      .arg(int(scale.offsetUnit))
                                      .arg(fontHeight);
            const QString former = firstDifference(now, before);
            QVERIFY2(former.isEmpty(), qPrintable(QStringLiteral("former paint") + where + former));
            const QString data = firstDifference(now, fromData);
            QVERIFY2(data.isEmpty(), qPrintable(QStringLiteral("layout data") + where + data));
        }
    }
}

void TestScaleDraw::pixelsEqualFormerPaint_data()
{
    drawingEqualsFormerPaint_data();
}

// With the real font and the painting canvas, text cache and all: the same pixels.
void TestScaleDraw::pixelsEqualFormerPaint()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    for (const Scale &scale : variations(TUnits(units), state, 700, {96, 144, 95.54})) {
        TFont font(scale.logicalPixelsPerInch);
        font.setName(QStringLiteral("Arial"));
        font.setSize(8);
        font.setColor(zvcolor::clBlue);
        TextLayoutCache cache;
        const QImage before = picture(scale, font, nullptr, formerPaint);
        const QImage now = picture(scale, font, &cache, zvscale::paintScale);
        QVERIFY2(now == before, qPrintable(QStringLiteral("%1 ppi, offset %2 in unit %3")
                                               .arg(scale.measuringPixelsPerInch)
                                               .arg(scale.offset)
                                               .arg(int(scale.offsetUnit))));
        // Again from the cache.
        QVERIFY(picture(scale, font, &cache, zvscale::paintScale) == before);
    }
}

ZV_TEST_MAIN(TestScaleDraw)
#include "tst_scaledraw.moc"
