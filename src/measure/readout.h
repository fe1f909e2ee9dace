// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ruler/scalelayout.h"

#include <cstdint>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// The pointer read-out's arithmetic, free of widgets: where the pointer falls on the scale, what
// that reads in the scale's unit, and where the label goes.
namespace zvmeasure {

// The pointer's distance from the ruler's leading edge along the axis, for a point in ruler
// coordinates anywhere on the desktop: a point beside the ruler is projected onto its axis.
int projectOntoAxis(bool hRuler, QPoint rulerLocal);

struct Reading
{
    double value = 0; // in the unit: cm, inches, pixels or 1/144 inch
    QString number;   // German: decimal comma
    QString unit;     // the caption the scale shows at its origin
    QString text() const { return number + u' ' + unit; }
};

// The scale's reading at a pixel along the axis, measured from the scale's origin (offset
// included); negative before the origin. Only the unit, the offset and the measuring
// resolution count.
Reading readAt(const zvscale::Scale &scale, int axisPixel);
// From the marker to the pointer, with its sign; the offset cancels out.
Reading distance(const zvscale::Scale &scale, int markerPixel, int pointerPixel);
// A length of any number of pixels, fractions included, in the unit at the resolution; the
// offset plays no part.
Reading lengthReading(TUnits units, double measuringPixelsPerInch, double pixels,
                      bool withSign = false);
// The number as the read-out shows it: centimetres and inches with two decimals, pixels and
// picas whole; a comma for the decimal point; "+" only when asked for and positive.
QString formatNumber(TUnits units, double value, bool withSign);

// The cells of the texts the scale draws, in ruler coordinates, one per text: each number, its
// "00" and the caption.
std::vector<QRect> textCells(const zvscale::ScaleLayout &layout, int cellHeight);

struct LabelInput
{
    zvscale::Scale scale; // orientation, tick side and the ruler's size
    // The scale's texts as its paint lays them out; a vertical ruler's label skips past them.
    const zvscale::ScaleLayout *layout = nullptr;
    int cellHeight = 12; // ascent + descent of the ruler font
    QSize textSize;      // the label's text, unturned: width x cell height
    int hairline = 0;    // along the axis
};

// Where the label's box stands in ruler coordinates. On a horizontal ruler it lies beside the
// hairline in the band between the scale's numbers and its tick edge, and turns to the other
// side of the hairline where it would run past the far end. A vertical ruler is too narrow for
// the text, so there it is turned a quarter, lies along one of the long edges and skips past
// the scale's numbers along the axis; where no gap between them is long enough (centimetres
// from 10 on at 27 pixels) it stands beside the hairline all the same. Where the ruler can hold
// it, the box lies wholly inside.
struct LabelPlacement
{
    QRect box;
    bool turned = false; // reads downward

    bool operator==(const LabelPlacement &) const = default;
};
LabelPlacement placeLabel(const LabelInput &in);

// Space between the hairline and the label's box.
constexpr int LabelGap = 3;
// Padding inside the label's box, each side.
constexpr int LabelPadding = 1;

} // namespace zvmeasure
