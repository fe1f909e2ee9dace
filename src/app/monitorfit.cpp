// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/monitorfit.h"

#include <algorithm>
#include <limits>
#include <QRegion>

namespace zvfit {
namespace {
// In 64 bits: rectangles near the ends of the 32-bit range must not overflow.
qint64 gap(qint64 aFrom, qint64 aTo, qint64 bFrom, qint64 bTo)
{
    // The ends are exclusive, so ranges that touch or overlap give 0. With 0 to 100 and 130 to 200
    // the candidates are 0, 30 and -200, which makes 30.
    return std::max<qint64>({0, bFrom - aTo, aFrom - bTo});
}

// Stays squared: ontoMonitors just compares the results, and the order is the same without the
// root. The far ends are left + width, since QRect::right() lies one pixel short of that.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx =
        gap(a.left(), qint64(a.left()) + a.width(), b.left(), qint64(b.left()) + b.width());
    const qint64 dy =
        gap(a.top(), qint64(a.top()) + a.height(), b.top(), qint64(b.top()) + b.height());
    return dx * dx + dy * dy;
}

// Swaps the axes, so that longestWholeRun needs code for a horizontal ruler alone. Applying it
// twice gives the rectangle back.
QRect transposed(const QRect &r)
{
    return QRect(r.y(), r.x(), r.height(), r.width());
}

// What the monitors show of the ruler, turned so that the ruler runs along x.
QList<QRect> shownParts(const QRect &ruler, const QList<QRect> &monitors, Qt::Orientation along)
{
    // A region joins the monitors first, so a place shown by two overlapping ones counts once. Its
    // rectangles never overlap, which lets area() simply add them up.
    QRegion desktop;
    for (const QRect &m : monitors)
        desktop += m;
    QList<QRect> parts;
    for (const QRect &r : desktop.intersected(ruler))
        parts.append(along == Qt::Horizontal ? r : transposed(r));
    return parts;
}

qint64 area(const QList<QRect> &parts)
{
    qint64 sum = 0;
    for (const QRect &r : parts)
        sum += qint64(r.width()) * r.height();
    return sum;
}

// The longest run along the ruler of places where the monitors show its whole thickness.
int longestWholeRun(const QRect &ruler, const QList<QRect> &parts, Qt::Orientation along)
{
    // Must be turned the same way as shownParts turned the parts, or the two would not share axes.
    const QRect r = along == Qt::Horizontal ? ruler : transposed(ruler);
    // The ends of the parts cut the ruler's length into stretches within which coverage cannot
    // change. Parts from 0 to 100 and 60 to 150 give the edges 0, 60, 100, 150 and so three
    // stretches.
    QList<int> edges;
    for (const QRect &p : parts)
        edges << p.left() << p.left() + p.width();
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    int best = 0;
    int run = 0;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const int from = edges[i];
        const int to = edges[i + 1];
        // The spans across the ruler that cover this stretch, joined.
        QList<std::pair<int, int>> spans;
        for (const QRect &p : parts) {
            // No part ends inside a stretch, so a part spans it completely or does not touch it.
            if (p.left() <= from && p.left() + p.width() >= to)
                spans.append({p.top(), p.top() + p.height()});
        }
        // Sorted by their tops, the spans can be joined in one pass. For a ruler from 0 to 40,
        // spans 0 to 20 and 20 to 40 reach 40, which is whole; with 0 to 20 and 25 to 40 the pass
        // stops at 20, because 25 lies beyond what is covered.
        std::sort(spans.begin(), spans.end());
        int covered = r.top();
        for (const auto &[top, bottom] : spans) {
            if (top > covered)
                break;
            covered = std::max(covered, bottom);
        }
        // Neighbouring stretches meet at their common edge: a run goes on while each is whole.
        run = covered >= r.top() + r.height() ? run + (to - from) : 0;
        best = std::max(best, run);
    }
    return best;
}

int thickness(const QRect &ruler, Qt::Orientation along)
{
    return along == Qt::Horizontal ? ruler.height() : ruler.width();
}
} // namespace

// Empty monitors are skipped, and of two equally near ones the first in the list wins. The length
// along the axis is cut before the place is worked out, because the clamping needs the final size.
// The thickness is never changed.
QRect ontoMonitors(const QRect &ruler, const QList<QRect> &monitors, Qt::Orientation along)
{
    const QRect *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &m : monitors) {
        if (m.isEmpty())
            continue;
        if (m.intersects(ruler))
            return ruler;
        const qint64 d = distance(ruler, m);
        if (d < best) {
            best = d;
            nearest = &m;
        }
    }
    if (!nearest)
        return ruler;
    const QRect &m = *nearest;
    QRect placed = ruler;
    if (along == Qt::Horizontal)
        placed.setWidth(std::min(ruler.width(), m.width()));
    else
        placed.setHeight(std::min(ruler.height(), m.height()));
    // A ruler at x 2500, 500 wide, goes to 1420 on a monitor from 0 to 1920. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow; a ruler
    // thicker than the monitor then starts at its left or top edge.
    const int x =
        std::clamp(ruler.x(), m.left(), std::max(m.left(), m.left() + m.width() - placed.width()));
    const int y =
        std::clamp(ruler.y(), m.top(), std::max(m.top(), m.top() + m.height() - placed.height()));
    placed.moveTo(x, y);
    return placed;
}

bool showsEnough(const QRect &ruler, const QList<QRect> &monitors, Qt::Orientation along)
{
    return longestWholeRun(ruler, shownParts(ruler, monitors, along), along) >=
           thickness(ruler, along);
}

// Tries the full step first and then ever shorter ones, so the first allowed place is the
// farthest. Places in between are not checked: a step may cross a gap between monitors if it ends
// well.
QPoint limitedMove(const QRect &ruler, QPoint step, const QList<QRect> &monitors,
                   Qt::Orientation along)
{
    if (monitors.isEmpty())
        return step;
    const bool enoughNow = showsEnough(ruler, monitors, along);
    const qint64 shownNow = area(shownParts(ruler, monitors, along));
    // With the longer component as the count, neighbouring tries differ by at most one pixel in x
    // and y. A zero step skips the loop.
    const int n = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int k = n; k > 0; --k) {
        const QPoint part(step.x() * k / n, step.y() * k / n);
        const QRect moved = ruler.translated(part);
        // A ruler that shows too little is judged by its visible area instead; by the first rule
        // it could be stuck where it is.
        const bool allowed = enoughNow ? showsEnough(moved, monitors, along)
                                       : area(shownParts(moved, monitors, along)) >= shownNow;
        if (allowed)
            return part;
    }
    return QPoint(0, 0);
}

int limitedLength(int requested, int current, int minimum, int maximum)
{
    // With current 3000 and maximum 1920, a request for 3100 stays at 3000, while one for 2900 is
    // granted although it is above the maximum.
    if (requested <= current)
        return std::max(requested, minimum);
    return std::max({current, std::min(requested, maximum), minimum});
}

} // namespace zvfit
