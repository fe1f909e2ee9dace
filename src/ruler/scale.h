// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ruler/rulertypes.h"

#include <cstdint>

class TCanvas;

// The scale's arithmetic, free of any toolkit: which ticks, how long, where the labels stand.
namespace zvscale {

struct ScaleTable
{
    double step;     // pixels between two neighbouring ticks
    int minorPeriod; // ticks whose index is a multiple of these are longer
    int middlePeriod;
    int majorPeriod; // and carry a number
    bool hundreds;   // the number is followed by "00"
    const char *caption;
};

// The resolution may be fractional (a calibration); at whole values every result is the same
// as with an integer.
ScaleTable scaleTable(TUnits units, double pixelsPerInch);

// The offset in pixels, rounded halves to even; saturated to the 32-bit range.
std::int32_t offsetInPixels(TOffsetUnits unit, std::int32_t offset, double pixelsPerInch);

struct ScaleInput
{
    TUnits units = TUnits::unPixel;
    TOffsetUnits offsetUnit = TOffsetUnits::unOnePixel;
    std::int32_t offset = 0;
    bool hRuler = true;
    TPositionH positionH = TPositionH::alhBottom;
    TPositionV positionV = TPositionV::alvNone;
    int width = 0;
    int height = 0;
    double pixelsPerInch = 96;
    // The desktop's logical resolution: the labels' fixed pixel offsets are given at 96 and
    // grow with it, as the font does.
    int logicalPixelsPerInch = 96;
};

// Draws ticks, numbers and the unit caption on a canvas whose font is already set; the
// background fill is the caller's. FH is read from the canvas. A label that would run past the
// far edge across a vertical ruler, or past the end of a horizontal one whose tick lies inside,
// moves back so that it ends at that edge: a cut number reads as a wrong number.
void drawScale(TCanvas &canvas, const ScaleInput &in);

} // namespace zvscale
