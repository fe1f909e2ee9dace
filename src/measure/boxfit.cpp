// SPDX-License-Identifier: GPL-3.0-or-later
// A box fitted to what it holds, stopping where the beams stop.
#include "measure/edges.h"
#include "measure/edgescan.h"
#include "measure/measurement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zvmeasure {

namespace {
// How far past a place the edge rule looks to decide about an edge there.
constexpr int RuleLook = zvedges::MaxEdgeWidth + 2;
// The widest band beside a shape that is not the shape: an outline, or a drop shadow's offset
// with its blur (CSS blurs of up to 4 pixels and offsets of up to 2 leave about 6).
constexpr int MaxBand = 8;

// A pixel's distance from one side of the box along a line, and the line's pixels seen from that
// side.
struct Directed
{
    std::span<const QRgb> line; // the box's pixels along the line
    bool forward;               // the side is the line's start
    QRgb at(int depth) const
    {
        const int n = int(line.size());
        depth = std::clamp(depth, 0, n - 1);
        return line[std::size_t(forward ? depth : n - 1 - depth)];
    }
    int length() const { return int(line.size()); }
};

// The first edge of a line seen from one side: how deep it lies, how high it is, and whether it
// is the outer side of a thin band that leads back (an outline, or a shadow's strip), beyond which
// a beam cast from inside stops.
struct LineEdge
{
    int depth = 0; // pixels outside the edge
    int height = 0;
    std::optional<int> bandEnd; // the depth of the band's inner side
    bool bandOnGround = false;  // inside the band the colour is the ground's again
};

std::optional<int> firstEdge(zvedges::EdgeScanner &scanner, const Directed &d, int from, int to,
                             int tolerance, int origin)
{
    // [from, to) in depths; the scanner walks from the side inward.
    const int n = d.length();
    if (from >= to)
        return std::nullopt;
    if (d.forward) {
        const auto e = scanner.fromStart(d.line.subspan(std::size_t(from), std::size_t(to - from)),
                                         tolerance, origin + from);
        return e ? std::optional<int>(from + *e) : std::nullopt;
    }
    const int first = n - to;
    const auto e = scanner.fromEnd(d.line.subspan(std::size_t(first), std::size_t(to - from)),
                                   tolerance, origin + first);
    return e ? std::optional<int>(n - (first + *e)) : std::nullopt;
}

// How far a colour lies outside the span between two others, in the channel where it lies
// farthest.
int beyond(QRgb x, QRgb a, QRgb b)
{
    const auto outside = [](int v, int p, int q) {
        return std::max({0, std::min(p, q) - v, v - std::max(p, q)});
    };
    return std::max({outside(qRed(x), qRed(a), qRed(b)), outside(qGreen(x), qGreen(a), qGreen(b)),
                     outside(qBlue(x), qBlue(a), qBlue(b))});
}

std::optional<LineEdge> scanLine(zvedges::EdgeScanner &scanner, const Directed &d, int tolerance,
                                 int origin)
{
    const auto depth = firstEdge(scanner, d, 0, d.length(), tolerance, origin);
    if (!depth)
        return std::nullopt;
    LineEdge e;
    e.depth = *depth;
    const QRgb ground = d.at(e.depth - 2);
    e.height = std::max(zvedges::colourDistance(d.at(e.depth - 1), d.at(e.depth)),
                        zvedges::colourDistance(ground, d.at(e.depth + 1)));
    // The band's inner side: the last edge within a band's width behind which the colour is
    // the inside's, the band's own colour lying beyond both the ground's and the inside's, no
    // mix of the two. A shadow's strip may change in steps on the way.
    const int reach = std::min(d.length(), e.depth + MaxBand + RuleLook);
    for (int from = e.depth;;) {
        const auto inner = firstEdge(scanner, d, from, reach, tolerance, origin);
        if (!inner || *inner <= from || *inner - e.depth > MaxBand)
            break;
        from = *inner;
        const QRgb inside = d.at(*inner + 1);
        QRgb band = d.at(e.depth);
        for (int k = e.depth; k < *inner; ++k) {
            if (beyond(d.at(k), ground, inside) > beyond(band, ground, inside))
                band = d.at(k);
        }
        // It stands out by more than half the tolerance, by a third of the change from the
        // ground to the inside at least, and by half the step into it: a compressed picture's
        // fringe beside an edge, or its ringing inside a block, is no band. The step back is no
        // ripple beside the step in: a third of it at least.
        const int out = beyond(band, ground, inside);
        const int back = zvedges::colourDistance(inside, band);
        if (2 * out > tolerance && 2 * out >= e.height &&
            zvedges::RingingRatio * out >= zvedges::colourDistance(ground, inside) &&
            back > tolerance && zvedges::RingingRatio * back >= e.height) {
            e.bandEnd = *inner;
            e.bandOnGround = zvedges::colourDistance(ground, inside) <= tolerance;
        }
    }
    return e;
}

// Where one side of the box goes, from the lines along it that lie in [first, last].
struct SideFit
{
    int depth = 0;
    bool band = false;
    bool bandOnGround = false;
    int plainDepth = 0; // where the side goes when bands do not count
};

std::optional<SideFit> fitSide(const std::vector<std::optional<LineEdge>> &edges, int first,
                               int last)
{
    int strongest = 0;
    for (int l = first; l <= last; ++l) {
        if (edges[std::size_t(l)])
            strongest = std::max(strongest, edges[std::size_t(l)]->height);
    }
    if (strongest == 0)
        return std::nullopt;
    // A faint edge hugging a strong one outside it, a few lines on, is its halo: a compressed
    // picture's ringing, a shadow's fringe. A beam along that line never starts in the shape.
    const auto strong = [&](int l) {
        const auto &e = edges[std::size_t(l)];
        return e && e->height * zvedges::RingingRatio >= strongest;
    };
    std::vector<const LineEdge *> kept;
    for (int l = first; l <= last; ++l) {
        const auto &e = edges[std::size_t(l)];
        if (!e)
            continue;
        bool halo = false;
        if (!strong(l)) {
            for (int k = std::max(first, l - zvedges::RingingReach);
                 k <= std::min(last, l + zvedges::RingingReach) && !halo; ++k)
                halo =
                    strong(k) && edges[std::size_t(k)]->depth <= e->depth + zvedges::RingingReach;
        }
        if (!halo)
            kept.push_back(&*e);
    }
    SideFit fit;
    fit.plainDepth = (*std::min_element(kept.begin(), kept.end(), [](auto *a, auto *b) {
                         return a->depth < b->depth;
                     }))->depth;
    fit.depth = fit.plainDepth;
    // A band along most of the side, its inner side straight: the side goes there, unless
    // something else reaches further out than a band's width.
    std::vector<int> ends;
    for (const LineEdge *e : kept) {
        if (e->bandEnd)
            ends.push_back(*e->bandEnd);
    }
    if (ends.size() * 2 < std::size_t(last - first + 1))
        return fit;
    std::sort(ends.begin(), ends.end());
    int mode = ends.front(), modeCount = 0;
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i;
        while (j < ends.size() && ends[j] <= ends[i] + 1)
            ++j;
        if (int(j - i) > modeCount) {
            modeCount = int(j - i);
            mode = ends[i];
        }
        i = std::max(
            i + 1, std::size_t(std::upper_bound(ends.begin(), ends.end(), ends[i]) - ends.begin()));
    }
    if (std::size_t(modeCount) * 2 < std::size_t(last - first + 1))
        return fit;
    int onGround = 0;
    for (const LineEdge *e : kept) {
        if (e->bandEnd && *e->bandEnd >= mode && *e->bandEnd <= mode + 1)
            onGround += e->bandOnGround;
        else if (e->depth + MaxBand < mode)
            return fit; // more of the shape than a band: it counts whole
    }
    fit.depth = mode;
    fit.band = true;
    fit.bandOnGround = onGround * 2 > modeCount;
    return fit;
}
} // namespace

QRect fitBox(PictureLines &lines, const QRect &drawn, int tolerance)
{
    const QRect box = drawn.normalized() & lines.rect();
    if (box.isEmpty())
        return drawn.normalized();
    zvedges::EdgeScanner scanner;
    // The sides: left and right along the rows, top and bottom along the columns.
    struct Side
    {
        bool rows;
        bool forward;
        bool keep = false; // it cuts through a shape: an edge lies along it
        std::vector<std::optional<LineEdge>> edges;
    };
    std::array<Side, 4> sides{{{true, true, false, {}},
                               {true, false, false, {}},
                               {false, true, false, {}},
                               {false, false, false, {}}}};
    for (Side &s : sides) {
        const int count = s.rows ? box.height() : box.width();
        s.edges.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            std::span<const QRgb> line =
                s.rows ? lines.row(box.top() + i, box.left(), box.right())
                       : lines.column(box.left() + i, box.top(), box.bottom());
            s.edges[std::size_t(i)] =
                scanLine(scanner, {line, s.forward}, tolerance, s.rows ? box.left() : box.top());
        }
        std::vector<QRgb> along;
        if (s.rows) {
            const auto c =
                lines.column(s.forward ? box.left() : box.right(), box.top(), box.bottom());
            along.assign(c.begin(), c.end());
        } else {
            const auto r = lines.row(s.forward ? box.top() : box.bottom(), box.left(), box.right());
            along.assign(r.begin(), r.end());
        }
        s.keep = scanner.fromStart(along, tolerance, s.rows ? box.top() : box.left()).has_value();
    }

    // Each side goes to the edges of what lies between the other two sides: a shadow's strip
    // below a card is no part of the card's left or right side. Settles in a few rounds.
    QRect fitted = box;
    for (int round = 0; round < 4; ++round) {
        std::array<std::optional<SideFit>, 4> fits;
        for (std::size_t i = 0; i < 4; ++i) {
            const Side &s = sides[i];
            if (s.keep)
                continue;
            const int first = s.rows ? fitted.top() - box.top() : fitted.left() - box.left();
            const int last = s.rows ? fitted.bottom() - box.top() : fitted.right() - box.left();
            fits[i] = fitSide(s.edges, first, last);
        }
        // An outline on one ground, such as a button's border or a frame, counts only where it
        // goes all round what the box holds; a glyph's stem beside a plain ground is ink.
        bool allBands = true;
        for (std::size_t i = 0; i < 4; ++i)
            allBands &= !fits[i] || fits[i]->band;
        const auto depthOf = [&](std::size_t i) {
            const SideFit &f = *fits[i];
            return f.band && f.bandOnGround && !allBands ? f.plainDepth : f.depth;
        };
        QRect next = box;
        for (const bool rows : {true, false}) {
            const std::size_t a = rows ? 0 : 2, b = a + 1;
            const int start = rows ? box.left() : box.top();
            const int end = rows ? box.right() + 1 : box.bottom() + 1;
            if (!fits[a] && !fits[b])
                continue; // no edge along this axis: as drawn
            int before = fits[a] ? start + depthOf(a) : start;
            int after = fits[b] ? end - depthOf(b) : end;
            // One shape running out of the box, or nothing left between the sides.
            if (before >= after)
                continue;
            if (rows) {
                next.setLeft(before);
                next.setRight(after - 1);
            } else {
                next.setTop(before);
                next.setBottom(after - 1);
            }
        }
        if (next == fitted)
            break;
        fitted = next;
    }
    return fitted;
}

} // namespace zvmeasure
