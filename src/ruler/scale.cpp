// SPDX-License-Identifier: GPL-3.0-or-later
#include "ruler/scale.h"

#include "platform/canvas.h"
#include "platform/mathutil.h"
#include "platform/screen.h"

#include <algorithm>
#include <limits>
#include <QString>

namespace zvscale {

namespace {
// The extended-precision divisors nearest to 25.4 and 28.8; the quotient is then held as double.
constexpr long double MillimetresPerInch = 25.4L;
constexpr long double PicaStepsPerInch = 28.8L;

// Gaps between a tick and its label, in pixels at 96 pixels per inch.
constexpr int HorizontalLabelGap = 2;
constexpr int LeftLabelOverlap = 6;

// Coordinates handed to the canvas stay far outside any control but can never overflow there.
constexpr long long CoordLimit = 1LL << 30;

int clampCoord(long long v)
{
    return int(std::clamp(v, -CoordLimit, CoordLimit));
}
} // namespace

ScaleTable scaleTable(TUnits units, double ppi)
{
    const long double p = ppi;
    switch (units) {
    case TUnits::unCM:
        return {double(p / MillimetresPerInch), 1, 5, 10, false, "cm"};
    case TUnits::unInches:
        return {double(p / 16.0L), 2, 8, 16, false, "Inch"};
    case TUnits::unPixel:
        return {5.0, 1, 10, 20, true, "pix"};
    case TUnits::unPica:
        return {double(p / PicaStepsPerInch), 5, 10, 20, true, "pica"};
    }
    return {5.0, 1, 10, 20, true, "pix"};
}

std::int32_t offsetInPixels(TOffsetUnits unit, std::int32_t offset, double ppi)
{
    // Exact for a whole resolution: the product stays well inside the 64-bit significand.
    const long double product = static_cast<long double>(ppi) * offset;
    switch (unit) {
    case TOffsetUnits::unMM10:
        return zvmath::roundHalfEven(product / 254.0L);
    case TOffsetUnits::unInch128:
        return zvmath::roundHalfEven(product / 128.0L);
    case TOffsetUnits::unOnePixel:
        return offset;
    case TOffsetUnits::unOnePica:
        return zvmath::roundHalfEven(product / 144.0L);
    }
    return offset;
}

void drawScale(TCanvas &canvas, const ScaleInput &in)
{
    const ScaleTable table = scaleTable(in.units, in.pixelsPerInch);
    const std::int32_t offsetPx = offsetInPixels(in.offsetUnit, in.offset, in.pixelsPerInch);
    const long long fh = canvas.fontHeight();
    const long long scaleLength = in.hRuler ? in.width : in.height;
    const long long crossSize = in.hRuler ? in.height : in.width;
    const long long lengthUnit = crossSize / 5;
    const long long width = in.width;
    const long long height = in.height;

    // Anchors that depend only on the font: truncating division and halves to even.
    const long long bottomLabelShift = fh / 2;
    const long long topLabelShift = zvmath::roundHalfEven(static_cast<long double>(fh) / 1.5L);
    const long long verticalLabelShift = fh * 13 / 10;
    const long long horizontalLabelGap =
        zvscreen::scaledLength(HorizontalLabelGap, in.logicalPixelsPerInch);
    const long long leftLabelOverlap =
        zvscreen::scaledLength(LeftLabelOverlap, in.logicalPixelsPerInch);

    // The far edge a label must not cross: across a vertical ruler always, along a horizontal
    // one only for a label whose tick stands inside (others are clipped away whole).
    auto keepInside = [&](long long x, long long tick, long long extent) {
        if (in.hRuler && (tick < 0 || tick >= width))
            return x;
        return x + extent > width ? width - extent : x;
    };

    const QString caption = QString::fromLatin1(table.caption);
    constexpr QStringView hundreds = u"00";

    double position = 0.0;
    for (long long index = 0; static_cast<double>(scaleLength) > position; ++index) {
        const int lengthClass = 1 + (index % table.minorPeriod == 0) +
                                (index % table.middlePeriod == 0) +
                                (index % table.majorPeriod == 0);
        const long long tickLength = lengthClass * lengthUnit;
        const long long c = zvmath::roundSumHalfEven(offsetPx, position);

        long long labelX = 0;
        long long labelY = 0;
        if (in.hRuler) {
            if (in.positionH == TPositionH::alhBottom) {
                canvas.moveTo(clampCoord(c), clampCoord(height));
                canvas.lineTo(clampCoord(c), clampCoord(height - tickLength));
                labelY = bottomLabelShift + height - tickLength;
            } else {
                canvas.moveTo(clampCoord(c), 0);
                canvas.lineTo(clampCoord(c), clampCoord(tickLength));
                labelY = topLabelShift + tickLength;
            }
            labelX = c + horizontalLabelGap;
        } else {
            if (in.positionV == TPositionV::alvRight) {
                canvas.moveTo(clampCoord(width), clampCoord(c));
                canvas.lineTo(clampCoord(width - tickLength), clampCoord(c));
                labelX = width - tickLength;
            } else {
                canvas.moveTo(0, clampCoord(c));
                canvas.lineTo(clampCoord(tickLength), clampCoord(c));
                labelX = tickLength - leftLabelOverlap;
            }
            labelY = c + verticalLabelShift;
        }

        if (index > 0 && index % table.majorPeriod == 0) {
            const QString number = QString::number(index / table.majorPeriod);
            // "00" follows at the pen, so the number counts with its advance.
            const long long extent = table.hundreds
                                         ? canvas.textAdvance(number) + canvas.textExtent(hundreds)
                                         : canvas.textExtent(number);
            canvas.textOut(clampCoord(keepInside(labelX, c, extent)), clampCoord(labelY), number);
            if (table.hundreds) {
                const QPoint pen = canvas.penPos();
                canvas.textOut(pen.x(), pen.y(), hundreds);
            }
        }
        if (index == 0) {
            const long long x = keepInside(labelX, c, canvas.textExtent(caption));
            if (in.hRuler)
                canvas.textOut(clampCoord(x), clampCoord(labelY), caption);
            else
                canvas.textOut(clampCoord(x), clampCoord(labelY - fh), caption);
        }
        position += table.step;
    }
}

} // namespace zvscale
