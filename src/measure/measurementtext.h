// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/measurement.h"
#include "ruler/rulertypes.h"

#include <QString>
#include <QStringList>
#include <vector>

// A measurement's numbers as the read-out writes them: in the ruler's unit at the measuring
// resolution of the picture's monitor, with a decimal comma.
namespace zvmeasure {

struct MeasureUnit
{
    TUnits units = TUnits::unPixel;
    double pixelsPerInch = 96;

    bool operator==(const MeasureUnit &) const = default;
};

// "Abstände", "Rahmen", "Strecke".
QString kindName(MeasureKind kind);

// The columns of a measurement: width or Δx, height or Δy, and for a segment its length and
// angle (degrees, two decimals, without the sign °); each number without its unit.
struct Figures
{
    QString width;
    QString height;
    QString length;
    QString angle;
    QString unit; // the caption the scale shows: "cm", "Inch", "pix", "pica"

    bool operator==(const Figures &) const = default;
};
Figures figures(const Measurement &m, const MeasureUnit &unit);

// Degrees with two decimals and a comma, in (-180, 180] also after rounding.
QString formatAngle(double degrees);

// What the label beside the pointer says: "137 × 100 pix" for a width and a height,
// "500 pix · Δx 300 · Δy 400 · 53,13°" for a segment.
QString labelText(const Measurement &m, const MeasureUnit &unit);
// The same in words, for a screen reader.
QString spokenText(const Measurement &m, const MeasureUnit &unit);

// The pins as a table that pastes into a spreadsheet: a header line, then one line per pin,
// cells separated by tabs, every line ended by a line feed.
QString pinTable(const std::vector<Measurement> &pins, const MeasureUnit &unit);

} // namespace zvmeasure
