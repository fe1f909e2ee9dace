// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/edges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zvedges {

namespace {
struct Vec
{
    int r, g, b;
};

Vec diff(QRgb to, QRgb from)
{
    return {qRed(to) - qRed(from), qGreen(to) - qGreen(from), qBlue(to) - qBlue(from)};
}

int dot(Vec a, Vec b)
{
    return a.r * b.r + a.g * b.g + a.b * b.b;
}

int size(Vec v)
{
    return std::max({std::abs(v.r), std::abs(v.g), std::abs(v.b)});
}

bool sameColour(QRgb a, QRgb b)
{
    return ((a ^ b) & 0x00FFFFFFu) == 0;
}

// The line seen from the pointer in one direction: pixel 0 is the pointer's, pixel k lies k
// pixels further on (negative k behind it).
class Walk
{
public:
    Walk(std::span<const QRgb> line, int pointer, int direction)
        : m_line(line), m_pointer(pointer), m_direction(direction)
    {}

    bool has(int k) const
    {
        const long long i = (long long)m_pointer + (long long)m_direction * k;
        return i >= 0 && i < (long long)m_line.size();
    }
    QRgb at(int k) const { return m_line[std::size_t(m_pointer + m_direction * k)]; }
    Vec step(int k) const { return diff(at(k + 1), at(k)); }

    // The line's boundary at a place of the walk: place x lies x pixel widths past the start
    // of pixel 0, in the walk's direction.
    double boundary(double x) const { return m_direction > 0 ? m_pointer + x : m_pointer + 1 - x; }
    int end() const { return m_direction > 0 ? int(m_line.size()) : 0; }

    // The edge that starts at pixel k and reaches pixel k + n, if there is one.
    bool edgeAt(int k, int n, int tolerance) const
    {
        const Vec total = diff(at(k + n), at(k));
        if (size(total) <= tolerance)
            return false;
        // One change: every pixel on the way moves toward the far colour.
        for (int j = k; j < k + n; ++j) {
            if (dot(step(j), total) <= 0)
                return false;
        }
        // Steeper than what lies beside it in the same direction: a gradient or a shadow runs on
        // at about its own rate, an edge stands out of it.
        int beside = 0;
        if (has(k - 1)) {
            const Vec s = step(k - 1);
            if (dot(s, total) > 0)
                beside = std::max(beside, size(s));
        }
        if (has(k + n + 1)) {
            const Vec s = step(k + n);
            if (dot(s, total) > 0)
                beside = std::max(beside, size(s));
        }
        return size(total) >= SteepnessRatio * n * beside;
    }

    // Where the eye places an edge of mixed pixels: each pixel between the two colours counts
    // with the side whose colour it is nearer, by its share.
    double place(int k, int n) const
    {
        const Vec total = diff(at(k + n), at(k));
        const double length = dot(total, total);
        double x = k + 1;
        for (int j = 1; j < n; ++j) {
            const double share = std::clamp(dot(diff(at(k + j), at(k)), total) / length, 0.0, 1.0);
            x += 1.0 - share;
        }
        return x;
    }

    // The largest change that starts at pixel j and runs on in direction dir (+1 or -1, along the
    // walk) for up to MaxEdgeWidth pixels, every pixel moving toward the far colour.
    int changeFrom(int j, int dir) const
    {
        int largest = 0;
        for (int m = 1; m <= MaxEdgeWidth && has(j + dir * m); ++m) {
            const Vec total = diff(at(j + dir * m), at(j));
            for (int i = 0; i < m; ++i) {
                if (dot(diff(at(j + dir * (i + 1)), at(j + dir * i)), total) <= 0)
                    return largest;
            }
            largest = std::max(largest, size(total));
        }
        return largest;
    }

    // How many pixels on from pixel `from` (in direction dir) a change of at least `least`
    // starts before the colour settles; -1 when none does within RingingReach.
    int strongChangeAhead(int from, int dir, int least) const
    {
        QRgb runStart = at(from);
        int near = 1;  // pixels within SettledSlack of runStart
        int exact = 1; // pixels of exactly one colour
        int j = from;
        for (int d = 0; d < RingingReach && has(j); ++d, j += dir) {
            if (d > 0) {
                exact = sameColour(at(j), at(j - dir)) ? exact + 1 : 1;
                if (size(diff(at(j), runStart)) <= SettledSlack) {
                    ++near;
                } else {
                    runStart = at(j);
                    near = 1;
                }
                if (exact >= 2 || near >= SettledPixels)
                    return -1;
            }
            if (changeFrom(j, dir) >= least)
                return d;
        }
        return -1;
    }

    // Whether the colour holds from pixel `from` on in direction dir: two pixels of exactly one
    // colour, or SettledPixels within SettledSlack.
    bool settledFrom(int from, int dir) const
    {
        if (!has(from + dir))
            return true;
        if (sameColour(at(from), at(from + dir)))
            return true;
        for (int i = 1; i < SettledPixels; ++i) {
            if (!has(from + dir * i))
                return true;
            if (size(diff(at(from + dir * i), at(from))) > SettledSlack)
                return false;
        }
        return true;
    }

    // Whether the change from pixel k to k + n is the ringing beside a larger edge: from it, in
    // either direction, a change RingingRatio times as large starts before the colour settles.
    // Not a thin line: a change from a settled colour whose far pixel is where the large change
    // starts.
    bool ringing(int k, int n) const
    {
        const int least = RingingRatio * size(diff(at(k + n), at(k)));
        for (const int dir : {1, -1}) {
            const int near = dir > 0 ? k : k + n;
            const int far = dir > 0 ? k + n : k;
            const int d = strongChangeAhead(far, dir, least);
            if (d < 0 || (d == 0 && thinLine(near, far, dir)))
                continue;
            return true;
        }
        return false;
    }

    // A line one pixel wide: from a colour that holds, the far pixel lies beyond both sides'
    // colours, the way back the large change goes (a compressed picture's fringe turns aside).
    bool thinLine(int near, int far, int dir) const
    {
        if (!settledFrom(near, -dir) || !has(far + dir))
            return false;
        const Vec in = diff(at(far), at(near));
        const Vec out = diff(at(far + dir), at(far));
        const double cosine = dot(in, out) / std::sqrt(double(dot(in, in)) * double(dot(out, out)));
        return cosine <= -ThinLineCosine;
    }

private:
    std::span<const QRgb> m_line;
    int m_pointer;
    int m_direction;
};

Side walkTo(std::span<const QRgb> line, int pointer, int direction, int tolerance, int origin)
{
    const Walk walk(line, pointer, direction);
    for (int k = 0; walk.has(k + 1); ++k) {
        if (sameColour(walk.at(k), walk.at(k + 1)))
            continue;
        for (int n = 1; n <= MaxEdgeWidth && walk.has(k + n); ++n) {
            if (walk.edgeAt(k, n, tolerance)) {
                if (walk.ringing(k, n))
                    break; // the walk goes on to the edge it belongs to
                // Halves to even, as everywhere on the ruler, at the place on the screen.
                const double at = origin + walk.boundary(walk.place(k, n));
                return {int(std::nearbyint(at)) - origin, true};
            }
        }
    }
    return {walk.end(), false};
}
} // namespace

int colourDistance(QRgb a, QRgb b)
{
    return size(diff(a, b));
}

Edges findEdges(std::span<const QRgb> line, int pointer, int tolerance, int origin)
{
    if (pointer < 0 || pointer >= int(line.size()))
        return {{0, false}, {int(line.size()), false}};
    return {walkTo(line, pointer, -1, tolerance, origin),
            walkTo(line, pointer, 1, tolerance, origin)};
}

} // namespace zvedges
