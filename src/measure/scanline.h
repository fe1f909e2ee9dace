// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QPoint>
#include <QRect>
#include <vector>

// Which pixels of the screen edge finding reads: the line through the pointer parallel to the
// ruler, or, over the ruler, the line just beyond its tick edge, so that a ruler laid against
// an object measures it. Free of widgets; places are in device pixels of the desktop.
namespace zvedges {

struct ScanInput
{
    QRect ruler; // the ruler window on the desktop, with its frame where it has one
    bool hRuler = true;
    bool ticksAtFarSide = true; // at the bottom of a horizontal, the right of a vertical ruler
    QPoint pointer;
    std::vector<QRect> monitors;
    // Windows of the program besides the ruler (the loupe): never content.
    std::vector<QRect> own;
};

// A row (horizontal) or a column of one monitor, cut short where a window of the program
// stands on it.
struct ScanLine
{
    bool horizontal = true;
    int across = 0; // the row's y or the column's x
    int first = 0;  // along: the first and the last pixel of the line
    int last = 0;
    int at = 0; // along: the pixel that stands for the pointer

    int length() const { return last - first + 1; }
    QRect rect() const
    {
        return horizontal ? QRect(first, across, length(), 1) : QRect(across, first, 1, length());
    }
    QPoint point() const { return horizontal ? QPoint(at, across) : QPoint(across, at); }

    bool operator==(const ScanLine &) const = default;
};

// None where the line's pixel for the pointer lies on no monitor or under a window of the
// program.
std::optional<ScanLine> scanLine(const ScanInput &in);

} // namespace zvedges
