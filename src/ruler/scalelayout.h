// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ruler/rulertypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <vector>

// The scale as data, free of any painter: which ticks, how long, which labels and where they
// stand, worked out from the ruler's settings and the font's measures. The paint draws it; the
// read-out reads where its numbers stand.
namespace zvscale {

// Everything a scale is drawn from but its colours and its font.
struct Scale
{
    TUnits units = TUnits::unPixel;
    TOffsetUnits offsetUnit = TOffsetUnits::unOnePixel;
    std::int32_t offset = 0;
    bool hRuler = true;
    TPositionH positionH = TPositionH::alhBottom;
    TPositionV positionV = TPositionV::alvNone;
    int width = 0;
    int height = 0;
    // What the ruler measures with: the calibration of the monitor that holds its origin, or
    // the desktop's logical resolution. Steps, the offset in pixels and the read-out follow it;
    // it may be fractional.
    double measuringPixelsPerInch = 96;
    // The desktop's logical resolution: the font and the labels' fixed gaps (given at 96) grow
    // with it.
    int logicalPixelsPerInch = 96;

    bool operator==(const Scale &) const = default;
};

struct ScaleTable
{
    double step;     // pixels between two neighbouring ticks
    int minorPeriod; // ticks whose index is a multiple of these are longer
    int middlePeriod;
    int majorPeriod; // and carry a number
    bool hundreds;   // the number is followed by "00"
    const char *caption;
};

// At whole resolutions every result is the same as with an integer.
ScaleTable scaleTable(TUnits units, double measuringPixelsPerInch);

// The offset in pixels, rounded halves to even; saturated to the 32-bit range.
std::int32_t offsetInPixels(TOffsetUnits unit, std::int32_t offset, double measuringPixelsPerInch);

// A text's measures in the scale's font.
struct TextBox
{
    int advance = 0; // how far TextOut moves the pen
    QRect ink;       // the pixels of its glyphs, relative to the top-left corner of its cell
};

// The scale's font, as far as the layout needs it.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    // FH: signed, negative for a font given by its character height.
    virtual int fontHeight() const = 0;
    virtual TextBox measure(QStringView text) = 0;
};

// A label's text, held inline: laying out a scale puts no text on the heap.
class LabelText
{
public:
    static constexpr int Capacity = 20; // any 64-bit number

    LabelText() = default;
    explicit LabelText(std::uint64_t number);
    // Latin-1, cut at Capacity characters.
    explicit LabelText(const char *text);

    QStringView view() const { return QStringView(m_chars.data(), m_size); }
    QString toString() const { return view().toString(); }
    bool operator==(const LabelText &other) const { return view() == other.view(); }

private:
    std::array<char16_t, Capacity> m_chars{};
    int m_size = 0;
};

// What follows a number at the pen on the pixel and pica scales.
inline constexpr QStringView Hundreds = u"00";

struct Tick
{
    int position; // along the axis, offset included
    int length;   // across it, from the tick edge

    bool operator==(const Tick &) const = default;
};

struct Label
{
    std::size_t tick = 0;  // its tick's place in the list, which is also its scale index
    LabelText text;        // the number, or at index 0 the unit caption
    QPoint anchor;         // the top-left corner of the text's cell, as TextOut gets it
    bool hundreds = false; // "00" follows the number at the pen
    QPoint suffixAnchor;   // where the "00" starts: the pen after the number
    int advance = 0;       // from the anchor to the pen behind the last text
    QRect ink;             // the glyphs, "00" included, in ruler coordinates

    bool isCaption() const { return tick == 0; }
};

struct ScaleLayout
{
    bool hRuler = true;
    bool ticksFromFarEdge = false; // the bottom or right edge; otherwise the top or left one
    int width = 0;
    int height = 0;
    std::vector<Tick> ticks; // from index 0 on
    // In drawing order: the caption, then the numbers; one that cannot stand whole is left out.
    std::vector<Label> labels;

    // The tick's line from its edge, as MoveTo and LineTo get it; LineTo leaves out its end.
    QLine line(const Tick &tick) const;
    // The pixels that line covers, empty for a tick of length 0 (some lie outside the ruler).
    QRect linePixels(const Tick &tick) const;
};

// The font's measures come from `metrics`. A cut or crossed number reads as a wrong number, so
// a label stands at its anchor unless its ink would cross an edge of the ruler or its own tick
// line, and then moves only as far as needed:
// - across the scale, back inside; one wider than the ruler cannot stand whole;
// - along it, off its tick line; past an end, it stands mirrored on the other side of its tick
//   (along a horizontal ruler it then ends the label gap before the line), unless it would
//   meet its neighbour there. Along a vertical ruler only the caption does: a number would stand
//   among the ticks on that side and read as another number.
// A label that still cannot stand whole is left out, unless it lies wholly outside where it
// stands, as labels of ticks beyond the ends do: those are clipped away. Coordinates are clamped
// far outside any control, so that none can overflow.
ScaleLayout layoutScale(const Scale &scale, TextMetrics &metrics);

} // namespace zvscale
