// SPDX-License-Identifier: GPL-3.0-or-later
#include "ruler/scalelayout.h"

#include "platform/mathutil.h"
#include "platform/screen.h"
#include "ruler/units.h"

#include <algorithm>
#include <limits>

namespace zvscale {

namespace {
// Gaps between a tick and its label, in pixels at 96 pixels per inch.
constexpr int HorizontalLabelGap = 2;
constexpr int LeftLabelOverlap = 6;

// Coordinates stay far outside any control but can never overflow there.
constexpr long long CoordLimit = 1LL << 30;

int clampCoord(long long v)
{
    return int(std::clamp(v, -CoordLimit, CoordLimit));
}

// Where the canvas leaves its pen behind a text.
int saturatedAdd(int a, int b)
{
    return int(std::clamp<long long>(static_cast<long long>(a) + b, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

QRect inkAt(const QRect &ink, QPoint anchor)
{
    return ink.isEmpty() ? QRect() : ink.translated(anchor);
}

// Room for a few screens' worth of ticks at once; a longer scale grows as it goes.
constexpr double MaxReservedTicks = 1 << 16;

std::size_t expectedTicks(long long scaleLength, double step)
{
    if (!(step > 0.0))
        return 0;
    return std::size_t(std::min(double(scaleLength) / step + 2.0, MaxReservedTicks));
}
} // namespace

LabelText::LabelText(std::uint64_t number)
{
    std::array<char16_t, Capacity> reversed{};
    do {
        reversed[std::size_t(m_size++)] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::reverse_copy(reversed.begin(), reversed.begin() + m_size, m_chars.begin());
}

LabelText::LabelText(const char *text)
{
    for (; text && *text && m_size < Capacity; ++text)
        m_chars[std::size_t(m_size++)] = char16_t(static_cast<unsigned char>(*text));
}

ScaleTable scaleTable(TUnits units, double measuringPixelsPerInch)
{
    const long double p = measuringPixelsPerInch;
    switch (units) {
    case TUnits::unCM:
        return {double(p / zvunits::MillimetresPerInchExtended), 1, 5, 10, false, "cm"};
    case TUnits::unInches:
        return {double(p / zvunits::SixteenthsPerInch), 2, 8, 16, false, "Inch"};
    case TUnits::unPixel:
        return {5.0, 1, 10, 20, true, "pix"};
    case TUnits::unPica:
        return {double(p / zvunits::PicaStepsPerInchExtended), 5, 10, 20, true, "pica"};
    }
    return {5.0, 1, 10, 20, true, "pix"};
}

std::int32_t offsetInPixels(TOffsetUnits unit, std::int32_t offset, double measuringPixelsPerInch)
{
    // Exact for a whole resolution: the product stays well inside the 64-bit significand.
    const long double product = static_cast<long double>(measuringPixelsPerInch) * offset;
    switch (unit) {
    case TOffsetUnits::unMM10:
        return zvmath::roundHalfEven(product / zvunits::TenthMillimetresPerInch);
    case TOffsetUnits::unInch128:
        return zvmath::roundHalfEven(product / zvunits::Inch128PerInch);
    case TOffsetUnits::unOnePixel:
        return offset;
    case TOffsetUnits::unOnePica:
        return zvmath::roundHalfEven(product / zvunits::PicaUnitsPerInch);
    }
    return offset;
}

QLine ScaleLayout::line(const Tick &tick) const
{
    const int c = tick.position;
    const long long length = tick.length;
    if (hRuler) {
        if (ticksFromFarEdge)
            return QLine(c, clampCoord(height), c, clampCoord(height - length));
        return QLine(c, 0, c, clampCoord(length));
    }
    if (ticksFromFarEdge)
        return QLine(clampCoord(width), c, clampCoord(width - length), c);
    return QLine(0, c, clampCoord(length), c);
}

ScaleLayout layoutScale(const Scale &scale, TextMetrics &metrics)
{
    ScaleLayout layout;
    layout.hRuler = scale.hRuler;
    layout.ticksFromFarEdge = scale.hRuler ? scale.positionH == TPositionH::alhBottom
                                           : scale.positionV == TPositionV::alvRight;
    layout.width = scale.width;
    layout.height = scale.height;

    const long long width = scale.width;
    const long long height = scale.height;
    const long long scaleLength = scale.hRuler ? width : height;
    if (scaleLength <= 0)
        return layout;

    const ScaleTable table = scaleTable(scale.units, scale.measuringPixelsPerInch);
    const std::int32_t offsetPx =
        offsetInPixels(scale.offsetUnit, scale.offset, scale.measuringPixelsPerInch);
    const long long fh = metrics.fontHeight();
    const long long crossSize = scale.hRuler ? height : width;
    const long long lengthUnit = crossSize / 5;

    // Anchors that depend only on the font: truncating division and halves to even.
    const long long bottomLabelShift = fh / 2;
    const long long topLabelShift = zvmath::roundHalfEven(static_cast<long double>(fh) / 1.5L);
    const long long verticalLabelShift = fh * 13 / 10;
    const long long horizontalLabelGap =
        zvscreen::scaledLength(HorizontalLabelGap, scale.logicalPixelsPerInch);
    const long long leftLabelOverlap =
        zvscreen::scaledLength(LeftLabelOverlap, scale.logicalPixelsPerInch);

    // The far edge a label must not cross: across a vertical ruler always, along a horizontal
    // one only for a label whose tick stands inside (others are clipped away whole).
    auto keepInside = [&](long long x, long long tick, long long extent) {
        if (scale.hRuler && (tick < 0 || tick >= width))
            return x;
        return x + extent > width ? width - extent : x;
    };

    const std::size_t expected = expectedTicks(scaleLength, table.step);
    layout.ticks.reserve(expected);
    layout.labels.reserve(expected / std::size_t(table.majorPeriod) + 1);
    const TextBox hundreds = table.hundreds ? metrics.measure(Hundreds) : TextBox{};

    // Counters in step with the index stand in for its remainders by the periods.
    int minorPhase = 0;
    int middlePhase = 0;
    int majorPhase = 0;
    std::uint64_t number = 0;
    double position = 0.0;
    for (std::size_t index = 0; static_cast<double>(scaleLength) > position; ++index) {
        const int lengthClass = 1 + (minorPhase == 0) + (middlePhase == 0) + (majorPhase == 0);
        const long long tickLength = lengthClass * lengthUnit;
        const long long c = zvmath::roundSumHalfEven(offsetPx, position);
        layout.ticks.push_back({clampCoord(c), int(tickLength)});

        if (majorPhase == 0) {
            long long labelX = 0;
            long long labelY = 0;
            if (scale.hRuler) {
                labelX = c + horizontalLabelGap;
                labelY = layout.ticksFromFarEdge ? bottomLabelShift + height - tickLength
                                                 : topLabelShift + tickLength;
            } else {
                labelX =
                    layout.ticksFromFarEdge ? width - tickLength : tickLength - leftLabelOverlap;
                labelY = c + verticalLabelShift;
            }

            Label &label = layout.labels.emplace_back();
            label.tick = index;
            if (index > 0) {
                label.text = LabelText(++number);
                const TextBox box = metrics.measure(label.text.view());
                // "00" follows at the pen, so the number counts with its advance.
                const long long extent = table.hundreds
                                             ? box.advance + static_cast<long long>(hundreds.extent)
                                             : box.extent;
                label.anchor =
                    QPoint(clampCoord(keepInside(labelX, c, extent)), clampCoord(labelY));
                label.advance = box.advance;
                label.ink = inkAt(box.ink, label.anchor);
                if (table.hundreds) {
                    label.hundreds = true;
                    label.suffixAnchor =
                        QPoint(saturatedAdd(label.anchor.x(), box.advance), label.anchor.y());
                    label.advance += hundreds.advance;
                    label.ink |= inkAt(hundreds.ink, label.suffixAnchor);
                }
            } else {
                // The caption: on a vertical ruler one font height lower than a number.
                label.text = LabelText(table.caption);
                const TextBox box = metrics.measure(label.text.view());
                label.anchor = QPoint(clampCoord(keepInside(labelX, c, box.extent)),
                                      clampCoord(scale.hRuler ? labelY : labelY - fh));
                label.advance = box.advance;
                label.ink = inkAt(box.ink, label.anchor);
            }
        }

        if (++minorPhase == table.minorPeriod)
            minorPhase = 0;
        if (++middlePhase == table.middlePeriod)
            middlePhase = 0;
        if (++majorPhase == table.majorPeriod)
            majorPhase = 0;
        position += table.step;
    }
    return layout;
}

} // namespace zvscale
