// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/readout.h"

#include "ruler/units.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zvmeasure {

namespace {
// Pixels to the unit: divided by the pixels per one unit, formed so that whole inches and
// whole 144ths come out exactly.
double toUnits(TUnits units, double p, double ppi)
{
    switch (units) {
    case TUnits::unCM:
        return p * zvunits::CentimetresPerInch / ppi;
    case TUnits::unInches:
        return p / ppi;
    case TUnits::unPixel:
        return p;
    case TUnits::unPica:
        return p * zvunits::PicaUnitsPerInch / ppi;
    }
    return p;
}

int decimals(TUnits units)
{
    return units == TUnits::unCM || units == TUnits::unInches ? 2 : 0;
}

Reading reading(const zvscale::Scale &scale, long long pixels, bool withSign)
{
    return lengthReading(scale.units, scale.measuringPixelsPerInch, double(pixels), withSign);
}
} // namespace

Reading lengthReading(TUnits units, double measuringPixelsPerInch, double pixels, bool withSign)
{
    const double ppi = measuringPixelsPerInch > 0 ? measuringPixelsPerInch : 96.0;
    Reading r;
    r.value = toUnits(units, pixels, ppi);
    r.number = formatNumber(units, r.value, withSign);
    r.unit = QString::fromLatin1(zvscale::scaleTable(units, ppi).caption);
    return r;
}

int projectOntoAxis(bool hRuler, QPoint rulerLocal)
{
    return hRuler ? rulerLocal.x() : rulerLocal.y();
}

QString formatNumber(TUnits units, double value, bool withSign)
{
    const int places = decimals(units);
    const double scale = places == 2 ? 100.0 : 1.0;
    // Halves to even, as everywhere on the ruler; and no "-0" for a value that rounds to zero.
    double rounded = std::nearbyint(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;
    QString text = QString::number(rounded, 'f', places);
    text.replace(u'.', u',');
    if (withSign && rounded > 0)
        text.prepend(u'+');
    return text;
}

Reading readAt(const zvscale::Scale &scale, int axisPixel)
{
    const std::int32_t offsetPx =
        zvscale::offsetInPixels(scale.offsetUnit, scale.offset, scale.measuringPixelsPerInch);
    return reading(scale, (long long)axisPixel - offsetPx, false);
}

Reading distance(const zvscale::Scale &scale, int markerPixel, int pointerPixel)
{
    return reading(scale, (long long)pointerPixel - markerPixel, true);
}

std::vector<QRect> textCells(const zvscale::ScaleLayout &layout, int cellHeight)
{
    std::vector<QRect> cells;
    cells.reserve(2 * layout.labels.size());
    for (const zvscale::Label &label : layout.labels) {
        const int first =
            label.hundreds ? label.suffixAnchor.x() - label.anchor.x() : label.advance;
        cells.emplace_back(label.anchor.x(), label.anchor.y(), first, cellHeight);
        if (label.hundreds)
            cells.emplace_back(label.suffixAnchor.x(), label.suffixAnchor.y(),
                               label.advance - first, cellHeight);
    }
    return cells;
}

namespace {
bool overlaps(const std::pair<int, int> &row, int first, int last)
{
    return row.first <= last && row.second >= first;
}

// The first start at or after `from` where [start, start + size) meets none of the rows.
int skipForward(const std::vector<std::pair<int, int>> &rows, int from, int size)
{
    int start = from;
    for (const auto &row : rows) {
        if (overlaps(row, start, start + size - 1))
            start = row.second + 1;
    }
    return start;
}

// The last end at or before `to` where (end - size, end] meets none of the rows.
int skipBackward(const std::vector<std::pair<int, int>> &rows, int to, int size)
{
    int end = to;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (overlaps(*it, end - size + 1, end))
            end = it->first - 1;
    }
    return end;
}
} // namespace

LabelPlacement placeLabel(const LabelInput &in)
{
    const bool horizontal = in.scale.hRuler;
    const int length = horizontal ? in.scale.width : in.scale.height;
    const int cross = horizontal ? in.scale.height : in.scale.width;
    const int along = in.textSize.width() + 2 * LabelPadding;
    const int across = in.textSize.height();

    // Across the axis: against the tick edge, where a horizontal scale has no numbers.
    const bool ticksAtFarSide = horizontal ? in.scale.positionH == TPositionH::alhBottom
                                           : in.scale.positionV == TPositionV::alvRight;
    // A vertical scale's numbers start at the tick ends and run toward the leading side; the
    // side away from the ticks shows the most of them when they must be crossed.
    int acrossPos = horizontal ? (ticksAtFarSide ? std::max(0, cross - across) : 0)
                               : (ticksAtFarSide ? 0 : std::max(0, cross - across));

    const int fitsLast = length - along; // the last start that keeps the box whole
    int start = 0;
    if (horizontal) {
        start = in.hairline + LabelGap;
        if (start > fitsLast)
            start = in.hairline - LabelGap - along + 1;
    } else {
        // Along either long edge, the side away from the ticks first; the place nearest the
        // hairline that meets no number wins.
        const std::vector<QRect> cells =
            in.layout ? textCells(*in.layout, in.cellHeight) : std::vector<QRect>();
        const int sides[] = {acrossPos, acrossPos == 0 ? std::max(0, cross - across) : 0};
        std::optional<int> best;
        int bestDistance = 0;
        for (const int side : sides) {
            std::vector<std::pair<int, int>> rows;
            for (const QRect &cell : cells) {
                if (cell.left() < side + across && cell.right() >= side && cell.width() > 0)
                    rows.emplace_back(cell.top(), cell.bottom());
            }
            std::sort(rows.begin(), rows.end());
            // After the hairline, then before it; farther away than twice its own length the
            // label would seem to belong elsewhere.
            const int after = skipForward(rows, in.hairline + LabelGap, along);
            const int beforeEnd = skipBackward(rows, in.hairline - LabelGap, along);
            const std::pair<int, int> candidates[] = {
                {after, after - (in.hairline + LabelGap)},
                {beforeEnd - along + 1, (in.hairline - LabelGap) - beforeEnd}};
            for (const auto &[candidate, distance] : candidates) {
                if (candidate < 0 || candidate > fitsLast || distance > 2 * along)
                    continue;
                if (!best || distance < bestDistance) {
                    best = candidate;
                    bestDistance = distance;
                    acrossPos = side;
                }
            }
        }
        // No gap long enough on either side: beside the hairline all the same.
        start = best ? *best : in.hairline + LabelGap;
        if (!best && start > fitsLast)
            start = in.hairline - LabelGap - along + 1;
    }
    start = std::clamp(start, 0, std::max(0, fitsLast));

    LabelPlacement p;
    p.turned = !horizontal;
    p.box = horizontal ? QRect(start, acrossPos, along, across)
                       : QRect(acrossPos, start, across, along);
    return p;
}

} // namespace zvmeasure
