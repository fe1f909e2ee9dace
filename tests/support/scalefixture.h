// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ruler/scalelayout.h"
#include "support/recordingcanvas.h"

#include <memory>
#include <QString>

// A font of fixed widths, so that the scale's layout is tested without a font engine, and
// scales in the ruler's six states by name.
namespace zvtest {

// 6 pixels a character; the glyphs stand from 1 pixel in, in rows 3 to 10 of the cell. An
// overhang lets the last glyph reach past the advance, as italics do.
constexpr int FixedCharWidth = 6;
zvscale::TextBox fixedTextBox(QStringView text, int overhang = 0);

class FixedMetrics : public zvscale::TextMetrics
{
public:
    explicit FixedMetrics(int fontHeight = -11, int overhang = 0)
        : m_fontHeight(fontHeight), m_overhang(overhang)
    {}
    int fontHeight() const override { return m_fontHeight; }
    zvscale::TextBox measure(QStringView text) override { return fixedTextBox(text, m_overhang); }

private:
    int m_fontHeight;
    int m_overhang;
};

// The same font on a recording canvas, set up with the given height.
class FixedCanvas : public RecordingCanvas
{
public:
    FixedCanvas(int fontHeight, int overhang);
    QRect textInk(QStringView text) override { return fixedTextBox(text, m_overhang).ink; }

private:
    int m_overhang;
};

// A scale at the given measuring resolution in one of the states "H-bottom", "H-top", "H-none",
// "V-right", "V-left", "V-none"; `length` along the axis, `cross` across it.
zvscale::Scale scaleInState(TUnits units, const QString &state, int length, int cross = 27,
                            double pixelsPerInch = 96);

// Test data columns "units" (int) and "state" with a row for every unit in each of the six states.
void addUnitStateRows();

// Rows that the layout's test checks as data and the paint's test as the lines and texts it
// draws; both run every row.

// Where ticks stand on a 422-pixel horizontal ruler with ticks from the bottom: columns "units"
// (int), "ppi" (double, measuring), "offsetUnit" (int), "offset" (int), "indices" and
// "positions" (QList<int>).
void addTickPositionRows();

// How long ticks 0 to 20 are, the same on a horizontal and a vertical ruler: columns "units"
// (int), "cross" (int, the ruler's size across) and "lengths" (QList<int>).
void addTickLengthRows();

// The caption and the first number of a 422-pixel ruler of 27 across: columns "units" (int),
// "state", "fontHeight" (int), "logicalPpi" (int), "font" (see fontCanvas), "tick" (int, the
// number's tick), "line" (QLine, that tick's), "number" and "caption" (QPoint, the anchors).
void addAnchorRows();

// A recording canvas in the font an anchor row names: "fixed" is FixedCanvas; "cell" measures
// as a plain RecordingCanvas does, its ink filling the text's cell.
std::unique_ptr<RecordingCanvas> fontCanvas(const QString &font, int fontHeight);

} // namespace zvtest
