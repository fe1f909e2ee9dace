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

// Pixels in 64 bits, first and last inclusive, so that no placement can overflow.
struct Box
{
    long long left = 0;
    long long top = 0;
    long long right = -1;
    long long bottom = -1;

    static Box of(const QRect &r)
    {
        return r.isEmpty() ? Box{} : Box{r.left(), r.top(), r.right(), r.bottom()};
    }
    bool isEmpty() const { return right < left || bottom < top; }
    Box shifted(long long dx, long long dy) const
    {
        return isEmpty() ? Box{} : Box{left + dx, top + dy, right + dx, bottom + dy};
    }
    Box united(const Box &o) const
    {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    bool meets(const Box &o) const
    {
        return !isEmpty() && !o.isEmpty() && left <= o.right && o.left <= right &&
               top <= o.bottom && o.top <= bottom;
    }
};

// Where a label may stand in a ruler of this size.
struct LabelPlacer
{
    bool hRuler;
    long long width;
    long long height;
    long long gap; // between a horizontal label and its tick line

    bool inside(const Box &b) const
    {
        return b.isEmpty() || (b.left >= 0 && b.top >= 0 && b.right < width && b.bottom < height);
    }
    bool outside(const Box &b) const { return !b.meets(Box{0, 0, width - 1, height - 1}); }

    enum class Placed { Cut, AtItsSide, Mirrored };
    // Moves the cell's corner (x, y) so that `ink`, relative to it, stands whole and clear of
    // the tick line at `c` (`line`, its pixels). `end`: how far right of x the label ends, its
    // pen or its ink. `mayMirror`: whether it may stand on the other side of its tick.
    Placed place(long long &x, long long &y, const Box &ink, long long end, long long c,
                 const Box &line, bool mayMirror) const;

private:
    // Moves a label that reaches across an edge back inside, where it fits.
    void fitAcross(long long &x, long long &y, const Box &ink) const;
};

void LabelPlacer::fitAcross(long long &x, long long &y, const Box &ink) const
{
    // Only a label that reaches into the ruler; one wholly beside it stays there.
    const Box box = ink.shifted(x, y);
    if (outside(box))
        return;
    long long &at = hRuler ? y : x;
    const long long cross = hRuler ? height : width;
    const long long first = hRuler ? box.top : box.left;
    const long long last = hRuler ? box.bottom : box.right;
    if (last - first >= cross)
        return;
    if (last >= cross)
        at -= last - cross + 1;
    else if (first < 0)
        at -= first;
}

LabelPlacer::Placed LabelPlacer::place(long long &x, long long &y, const Box &ink, long long end,
                                       long long c, const Box &line, bool mayMirror) const
{
    if (ink.isEmpty())
        return Placed::AtItsSide;
    fitAcross(x, y, ink);
    Box box = ink.shifted(x, y);
    const bool tickInside = c >= 0 && c < (hRuler ? width : height);
    // Off its own tick line, to the side where the label stands: after it along a horizontal
    // ruler; above or below it, by the label's middle, along a vertical one.
    if (tickInside && box.meets(line)) {
        if (hRuler)
            x += c + 1 - box.left;
        else if (box.top + box.bottom >= 2 * c)
            y += c + 1 - box.top;
        else
            y += c - 1 - box.bottom;
        fitAcross(x, y, ink);
        box = ink.shifted(x, y);
    }
    if (inside(box))
        return Placed::AtItsSide;
    if (tickInside && mayMirror) {
        // Mirrored across its tick line, as far from it on the other side.
        long long mx = hRuler ? c - gap + 1 - end : x;
        long long my = hRuler ? y : y + 2 * c - box.top - box.bottom;
        fitAcross(mx, my, ink);
        const Box mirrored = ink.shifted(mx, my);
        if (inside(mirrored) && !mirrored.meets(line)) {
            x = mx;
            y = my;
            return Placed::Mirrored;
        }
    }
    // One wholly beside the ruler is clipped away whole.
    return outside(box) ? Placed::AtItsSide : Placed::Cut;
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

QRect ScaleLayout::linePixels(const Tick &tick) const
{
    const QLine l = line(tick);
    if (l.p1() == l.p2())
        return {};
    // One pixel short toward the end, which LineTo leaves out.
    const QPoint end(l.x2() - (l.dx() > 0) + (l.dx() < 0), l.y2() - (l.dy() > 0) + (l.dy() < 0));
    return QRect(l.p1(), end).normalized();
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

    const LabelPlacer placer{scale.hRuler, width, height, horizontalLabelGap};

    const std::size_t expected = expectedTicks(scaleLength, table.step);
    layout.ticks.reserve(expected);
    layout.labels.reserve(expected / std::size_t(table.majorPeriod) + 1);
    const TextBox hundreds = table.hundreds ? metrics.measure(Hundreds) : TextBox{};
    std::vector<std::size_t> mirrored; // labels placed on the other side of their tick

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
        const Tick &tick = layout.ticks.emplace_back(Tick{clampCoord(c), int(tickLength)});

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

            Label label;
            label.tick = index;
            if (index > 0) {
                label.text = LabelText(++number);
            } else {
                // The caption: on a vertical ruler one font height lower than a number.
                label.text = LabelText(table.caption);
                if (!scale.hRuler)
                    labelY -= fh;
            }
            const TextBox box = metrics.measure(label.text.view());
            // "00" follows at the pen: the number and it are placed as one.
            label.hundreds = index > 0 && table.hundreds;
            Box ink = Box::of(box.ink);
            long long advance = box.advance;
            if (label.hundreds) {
                ink = ink.united(Box::of(hundreds.ink).shifted(box.advance, 0));
                advance += hundreds.advance;
            }
            const long long end = ink.isEmpty() ? advance : std::max(advance, ink.right + 1);
            // Along a vertical ruler a number on the other side of its tick stands among the
            // ticks there and reads as a number between them ("2" as 2.2); no tick stands
            // before the caption's.
            const bool mayMirror = scale.hRuler || index == 0;
            const LabelPlacer::Placed placed = placer.place(
                labelX, labelY, ink, end, c, Box::of(layout.linePixels(tick)), mayMirror);
            if (placed != LabelPlacer::Placed::Cut) {
                if (placed == LabelPlacer::Placed::Mirrored)
                    mirrored.push_back(layout.labels.size());
                label.anchor = QPoint(clampCoord(labelX), clampCoord(labelY));
                label.advance = int(std::clamp<long long>(advance, 0, CoordLimit));
                if (label.hundreds)
                    label.suffixAnchor =
                        QPoint(saturatedAdd(label.anchor.x(), box.advance), label.anchor.y());
                if (!ink.isEmpty())
                    label.ink = QRect(
                        QPoint(clampCoord(labelX + ink.left), clampCoord(labelY + ink.top)),
                        QPoint(clampCoord(labelX + ink.right), clampCoord(labelY + ink.bottom)));
                layout.labels.push_back(label);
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

    // A label moved to the other side of its tick may land on its neighbour, and two numbers
    // run together read as one wrong number.
    if (!mirrored.empty()) {
        std::vector<bool> crowded(layout.labels.size(), false);
        for (const std::size_t i : mirrored) {
            const QRect &ink = layout.labels[i].ink;
            crowded[i] = (i > 0 && ink.intersects(layout.labels[i - 1].ink)) ||
                         (i + 1 < layout.labels.size() && ink.intersects(layout.labels[i + 1].ink));
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < layout.labels.size(); ++i)
            if (!crowded[i])
                layout.labels[kept++] = layout.labels[i];
        layout.labels.resize(kept);
    }
    return layout;
}

} // namespace zvscale
