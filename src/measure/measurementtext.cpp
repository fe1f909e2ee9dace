// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/measurementtext.h"

#include "measure/readout.h"

#include <cmath>

namespace zvmeasure {

namespace {
// Turns measurements held in pixels into German text: a short label, a spoken sentence and a
// tab-separated table. All three take their numbers from figures(), which converts lengths through
// lengthReading() in the given unit and resolution, so they agree for the same measurement. Angles
// bypass that conversion and get their comma in formatAngle(). Nothing is stored here, so another
// unit takes effect at the next call.
QString number(const MeasureUnit &unit, double pixels)
{
    return lengthReading(unit.units, unit.pixelsPerInch, pixels).number;
}
} // namespace

QString kindName(MeasureKind kind)
{
    switch (kind) {
    case MeasureKind::Abstaende:
        return QStringLiteral("Abstände");
    case MeasureKind::Rahmen:
        return QStringLiteral("Rahmen");
    case MeasureKind::Strecke:
        return QStringLiteral("Strecke");
    }
    return QString();
}

QString formatAngle(double degrees)
{
    // The wrap has to follow the rounding, because rounding itself can reach -180: -179.996
    // becomes -180 and then 180, written "180,00".
    double rounded = std::nearbyint(degrees * 100.0) / 100.0;
    // A segment a hair below the leftward horizontal reads as the leftward horizontal.
    if (rounded <= -180.0)
        rounded += 360.0;
    if (rounded == 0)
        rounded = 0; // no "-0,00"
    return QString::number(rounded, 'f', 2).replace(u'.', u',');
}

Figures figures(const Measurement &m, const MeasureUnit &unit)
{
    Figures f;
    // Only the caption is wanted here, so the length passed is 0.
    f.unit = lengthReading(unit.units, unit.pixelsPerInch, 0).unit;
    if (m.kind == MeasureKind::Strecke) {
        f.width = number(unit, deltaX(m));
        f.height = number(unit, deltaY(m));
        f.length = number(unit, lengthInPixels(m));
        f.angle = formatAngle(angleDegrees(deltaX(m), deltaY(m)));
    } else {
        f.width = number(unit, m.box.width());
        f.height = number(unit, m.box.height());
    }
    return f;
}

QString labelText(const Measurement &m, const MeasureUnit &unit)
{
    const Figures f = figures(m, unit);
    if (m.kind == MeasureKind::Strecke) {
        return QStringLiteral("%1 %2 · Δx %3 · Δy %4 · %5°")
            .arg(f.length, f.unit, f.width, f.height, f.angle);
    }
    return QStringLiteral("%1 × %2 %3").arg(f.width, f.height, f.unit);
}

QString spokenText(const Measurement &m, const MeasureUnit &unit)
{
    const Figures f = figures(m, unit);
    if (m.kind == MeasureKind::Strecke) {
        // The unit is named three times; arg() with several strings fills every place of a number
        // in one pass.
        return QStringLiteral("Strecke, Länge %1 %2, waagrecht %3 %2, senkrecht %4 %2, "
                              "Winkel %5 Grad")
            .arg(f.length, f.unit, f.width, f.height, f.angle);
    }
    return QStringLiteral("%1, Breite %2 %3, Höhe %4 %3")
        .arg(kindName(m.kind), f.width, f.unit, f.height);
}

QString pinTable(const std::vector<Measurement> &pins, const MeasureUnit &unit)
{
    QString table = QStringLiteral("Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n");
    int n = 0;
    for (const Measurement &m : pins) {
        const Figures f = figures(m, unit);
        // A box leaves length and angle empty; join() keeps them as empty cells, so the unit stays
        // in the seventh column.
        const QStringList cells = {
            QString::number(++n), kindName(m.kind), f.width, f.height, f.length, f.angle, f.unit};
        table += cells.join(u'\t') + u'\n';
    }
    return table;
}

} // namespace zvmeasure
