// SPDX-License-Identifier: GPL-3.0-or-later
// A box fitted to what it holds.
#include "measure/edges.h"
#include "measure/edgescan.h"
#include "measure/measurement.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace zvmeasure {

namespace {
// How far past a place the edge rule looks to decide about an edge there: the widest edge and
// the step beside it. A line cut this far beyond a place finds every edge before that place
// exactly as the whole line does.
constexpr int RuleLook = zvedges::MaxEdgeWidth + 2;

// One axis of a box seen along its lines: rows for the left and right sides, columns for the
// top and bottom. `first`/`last` are the box's pixels along the lines, `lineFirst`/`lineLast`
// the lines it spans.
struct Axis
{
    std::function<std::span<const QRgb>(int line, int first, int last)> pixels;
    int lineFirst, lineLast;
    int first, last;
};

// The boundaries before the first and after the last pixel of what the box holds along this
// axis; none where the box holds no edge, and a side that lies across a shape stays.
std::optional<std::pair<int, int>> fitAxis(const Axis &a, int tolerance,
                                           std::span<const QRgb> sideBefore,
                                           std::span<const QRgb> sideAfter,
                                           zvedges::EdgeScanner &scanner)
{
    const bool keepBefore = scanner.fromStart(sideBefore, tolerance, a.lineFirst).has_value();
    const bool keepAfter = scanner.fromStart(sideAfter, tolerance, a.lineFirst).has_value();
    int before = a.last + 1; // the outermost edge found so far from each side
    int after = a.first;
    for (int line = a.lineFirst; line <= a.lineLast; ++line) {
        // Only an edge further out than the one found counts: the walk stops where the rule
        // has seen enough to know.
        if (!keepBefore) {
            const int last = std::min(a.last, before + RuleLook);
            if (const auto edge =
                    scanner.fromStart(a.pixels(line, a.first, last), tolerance, a.first))
                before = std::min(before, a.first + *edge);
            // A whole line without an edge has none seen from its other end either.
            else if (last == a.last)
                continue;
        }
        if (!keepAfter) {
            const int first = std::max(a.first, after - RuleLook);
            if (const auto edge = scanner.fromEnd(a.pixels(line, first, a.last), tolerance, first))
                after = std::max(after, first + *edge);
        }
    }
    const bool foundBefore = !keepBefore && before <= a.last;
    const bool foundAfter = !keepAfter && after > a.first;
    if (!foundBefore && !foundAfter)
        return std::nullopt;
    // A side that found no edge stays.
    if (!foundBefore)
        before = a.first;
    if (!foundAfter)
        after = a.last + 1;
    // One edge seen from both sides, a shape running out of the box: nothing to fit to.
    if (before >= after)
        return std::nullopt;
    return std::make_pair(before, after);
}
} // namespace

QRect fitBox(PictureLines &lines, const QRect &drawn, int tolerance)
{
    const QRect box = drawn.normalized() & lines.rect();
    if (box.isEmpty())
        return drawn.normalized();
    zvedges::EdgeScanner scanner;
    const Axis rows{[&lines](int y, int first, int last) { return lines.row(y, first, last); },
                    box.top(), box.bottom(), box.left(), box.right()};
    // A column is gathered into the lines' one buffer: each side is kept before the next is
    // read.
    std::vector<QRgb> leftSide, rightSide;
    {
        const auto l = lines.column(box.left(), box.top(), box.bottom());
        leftSide.assign(l.begin(), l.end());
        const auto r = lines.column(box.right(), box.top(), box.bottom());
        rightSide.assign(r.begin(), r.end());
    }
    const auto across = fitAxis(rows, tolerance, leftSide, rightSide, scanner);
    const Axis columns{
        [&lines](int x, int first, int last) { return lines.column(x, first, last); }, box.left(),
        box.right(), box.top(), box.bottom()};
    const auto down = fitAxis(columns, tolerance, lines.row(box.top(), box.left(), box.right()),
                              lines.row(box.bottom(), box.left(), box.right()), scanner);
    QRect fitted = box;
    if (across) {
        fitted.setLeft(across->first);
        fitted.setRight(across->second - 1);
    }
    if (down) {
        fitted.setTop(down->first);
        fitted.setBottom(down->second - 1);
    }
    return fitted;
}

} // namespace zvmeasure
