// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QRgb>
#include <span>
#include <vector>

namespace zvedges {

// The first edge from one end of a line, exactly where the edge rule finds it walking from that
// end (findEdges from the first pixel, or from the last), for long lines of which most holds no
// edge: a box's rows and columns. An edge needs two pixels at most three apart that differ by
// more than the tolerance; such pixels are marked in one pass of plain byte arithmetic, which
// the compiler turns into vector instructions, and the rule walks only the stretches around
// them. `origin` is the place of the line's first pixel, as for findEdges.
class EdgeScanner
{
public:
    // The boundary (0 to the line's length) of the first edge walking forward from pixel 0.
    std::optional<int> fromStart(std::span<const QRgb> line, int tolerance, int origin = 0);
    // The boundary of the first edge walking backward from the last pixel.
    std::optional<int> fromEnd(std::span<const QRgb> line, int tolerance, int origin = 0);

private:
    std::vector<unsigned char> m_marks; // kept from line to line
};

} // namespace zvedges
