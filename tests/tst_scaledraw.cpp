// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas.h"
#include "platform/mathutil.h"
#include "platform/screen.h"
#include "ruler/scale.h"
#include "support/scalefixture.h"
#include "testsupport.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <QImage>
#include <QPainter>

// Drawing the scale's layout: the canvas gets the tick lines the paint made before the layout
// existed and the labels where the layout puts them, and the boxes it gives for their ink hold
// exactly the glyphs drawn.
class TestScaleDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawingFollowsLayout_data();
    void drawingFollowsLayout();
    void pixelsEqualPlainPaint_data();
    void pixelsEqualPlainPaint();
    void inkBoxesHoldTheGlyphs_data();
    void inkBoxesHoldTheGlyphs();
};

namespace {
using zvscale::Scale;
using zvscale::ScaleLayout;
using zvtest::FixedCanvas;
using zvtest::scaleInState;

constexpr int Far = 1 << 30; // where coordinates are clamped

// The paint as it was before the layout existed, kept as the reference for the tick lines and
// the labels' anchors. With `placed`, each label stands where that layout puts it, or is left
// out as there; without, every label stands at its anchor.
void plainPaint(TCanvas &canvas, const Scale &in, const ScaleLayout *placed = nullptr)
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
    auto label = placed ? placed->labels.begin() : std::vector<zvscale::Label>::const_iterator();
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
        if (index == 0 && !in.hRuler)
            labelY -= fh;
        if (index % table.majorPeriod == 0) {
            QPoint at(clampCoord(labelX), clampCoord(labelY));
            bool shown = true;
            if (placed) {
                shown = label != placed->labels.end() && label->tick == size_t(index);
                if (shown)
                    at = (label++)->anchor;
            }
            const QString text = index == 0 ? caption : QString::number(index / table.majorPeriod);
            if (shown) {
                canvas.textOut(at.x(), at.y(), text);
                if (index > 0 && table.hundreds)
                    canvas.textOut(canvas.penPos().x(), canvas.penPos().y(), u"00");
            }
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
               const std::function<void(TCanvas &, const Scale &)> &paint)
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

// The ruler's font in blue, as the ruler draws it.
TFont blueArial(int ppi, int points)
{
    TFont font(ppi);
    font.setName(QStringLiteral("Arial"));
    font.setSize(points);
    font.setColor(zvcolor::clBlue);
    return font;
}
} // namespace

void TestScaleDraw::drawingFollowsLayout_data()
{
    zvtest::addUnitStateRows();
}

// Every resolution, offset, font height and overhang: drawing the layout makes exactly the calls
// of the former paint with its labels where the layout puts them; those calls are the layout's
// lines and anchors; and the tick lines alone are the former paint's.
void TestScaleDraw::drawingFollowsLayout()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    for (const Scale &scale : variations(TUnits(units), state, 300)) {
        for (const auto &[fontHeight, overhang] :
             {std::pair{-11, 0}, {11, 0}, {-16, 3}, {-11, 3}}) {
            FixedCanvas now(fontHeight, overhang);
            zvscale::CanvasTextMetrics metrics(now);
            const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
            zvscale::drawScale(now, layout);
            FixedCanvas before(fontHeight, overhang);
            plainPaint(before, scale, &layout);
            FixedCanvas fromData(fontHeight, overhang);
            drawFromData(fromData, layout);
            FixedCanvas atAnchors(fontHeight, overhang);
            plainPaint(atAnchors, scale);
            const QString where = QStringLiteral(" at %1 ppi, offset %2 in unit %3, FH %4: ")
                                      .arg(scale.measuringPixelsPerInch)
                                      .arg(scale.offset)
                                      .arg(int(scale.offsetUnit))
                                      .arg(fontHeight);
            const QString former = firstDifference(now, before);
            QVERIFY2(former.isEmpty(), qPrintable(QStringLiteral("former paint") + where + former));
            const QString data = firstDifference(now, fromData);
            QVERIFY2(data.isEmpty(), qPrintable(QStringLiteral("layout data") + where + data));
            QVERIFY2(now.calls(RecordingCanvas::Op::Line) ==
                         atAnchors.calls(RecordingCanvas::Op::Line),
                     qPrintable(QStringLiteral("tick lines") + where));
        }
    }
}

void TestScaleDraw::pixelsEqualPlainPaint_data()
{
    drawingFollowsLayout_data();
}

// With the real font and the painting canvas, text cache and all: the pixels of the plain paint
// given the same placements, drawn without the cache.
void TestScaleDraw::pixelsEqualPlainPaint()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    for (const Scale &scale : variations(TUnits(units), state, 700, {96, 144, 95.54})) {
        const TFont font = blueArial(scale.logicalPixelsPerInch, 8);
        TextLayoutCache cache;
        zvscale::FontTextMetrics metrics(font);
        const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
        const QImage before = picture(scale, font, nullptr, [&layout](TCanvas &c, const Scale &s) {
            plainPaint(c, s, &layout);
        });
        const QImage now = picture(scale, font, &cache, zvscale::paintScale);
        QVERIFY2(now == before, qPrintable(QStringLiteral("%1 ppi, offset %2 in unit %3")
                                               .arg(scale.measuringPixelsPerInch)
                                               .arg(scale.offset)
                                               .arg(int(scale.offsetUnit))));
        // Again from the cache.
        QVERIFY(picture(scale, font, &cache, zvscale::paintScale) == before);
    }
}

void TestScaleDraw::inkBoxesHoldTheGlyphs_data()
{
    drawingFollowsLayout_data();
}

// The ink the layout gives each label is where its glyphs' pixels are, drawn in the ruler's
// colours: every pixel of text lies in a label's box, and each box inside the ruler has text
// pixels on all four of its sides.
void TestScaleDraw::inkBoxesHoldTheGlyphs()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    const QRgb fill = zvcolor::toQColor(zvcolor::clPaleYellow).rgb();
    for (const int ppi : {96, 144, 192}) {
        for (const int points : {8, 12}) {
            const TFont font = blueArial(ppi, points);
            zvscale::FontTextMetrics metrics(font);
            for (const int offset : {0, 37, -100, 680}) {
                Scale scale = scaleInState(TUnits(units), state, 700, 27 * ppi / 96, ppi);
                scale.logicalPixelsPerInch = ppi;
                scale.offset = offset;
                const ScaleLayout layout = zvscale::layoutScale(scale, metrics);
                // The labels alone: later tick lines would hide some of their pixels.
                ScaleLayout labelsOnly = layout;
                for (zvscale::Tick &tick : labelsOnly.ticks)
                    tick.length = 0;
                const QImage image =
                    picture(scale, font, nullptr, [&labelsOnly](TCanvas &c, const Scale &) {
                        zvscale::drawScale(c, labelsOnly);
                    });
                const QString where =
                    QStringLiteral("%1 ppi, %2 pt, offset %3: ").arg(ppi).arg(points).arg(offset);
                std::vector<bool> held(size_t(image.width()) * size_t(image.height()));
                for (const zvscale::Label &label : layout.labels) {
                    const QRect box = label.ink.intersected(image.rect());
                    for (int y = box.top(); y <= box.bottom(); ++y)
                        for (int x = box.left(); x <= box.right(); ++x)
                            held[size_t(y) * size_t(image.width()) + size_t(x)] = true;
                }
                for (int y = 0; y < image.height(); ++y) {
                    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                    for (int x = 0; x < image.width(); ++x) {
                        if (row[x] != fill && !held[size_t(y) * size_t(image.width()) + size_t(x)])
                            QFAIL(qPrintable(where +
                                             QStringLiteral("text at (%1, %2)").arg(x).arg(y)));
                    }
                }
                for (const zvscale::Label &label : layout.labels) {
                    if (!image.rect().contains(label.ink))
                        continue;
                    const QRect &ink = label.ink;
                    auto textOn = [&](int x0, int y0, int x1, int y1) {
                        for (int y = y0; y <= y1; ++y)
                            for (int x = x0; x <= x1; ++x)
                                if (image.pixel(x, y) != fill)
                                    return true;
                        return false;
                    };
                    QVERIFY2(textOn(ink.left(), ink.top(), ink.left(), ink.bottom()) &&
                                 textOn(ink.right(), ink.top(), ink.right(), ink.bottom()) &&
                                 textOn(ink.left(), ink.top(), ink.right(), ink.top()) &&
                                 textOn(ink.left(), ink.bottom(), ink.right(), ink.bottom()),
                             qPrintable(where + label.text.toString() +
                                        QStringLiteral(": box wider than its glyphs")));
                }
            }
        }
    }
}

ZV_TEST_MAIN(TestScaleDraw)
#include "tst_scaledraw.moc"
