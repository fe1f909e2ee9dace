// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/labelplace.h"

#include <algorithm>

namespace zvmeasure {

namespace {
// The grid that finds the boxes near a place: about a label's size.
constexpr int Cell = 64;
// Space kept between two labels.
constexpr int Spacing = 2;
// How far a label steps away from its place before it gives up.
constexpr int Steps = 16;
// Label widths that placeApart moves outward, counting the first place: 0, 1 and 2.
constexpr int Columns = 3;
} // namespace

LabelSpace::LabelSpace(const QRect &area) : m_area(area)
{
    // Rounded up so that the cells cover the whole area: a width of 200 gives (200 + 63) / 64 = 4
    // columns. At least one column and row remain even for an empty area, as the clamp in forCells
    // needs a valid range.
    m_columns = std::max(1, (area.width() + Cell - 1) / Cell);
    m_rows = std::max(1, (area.height() + Cell - 1) / Cell);
    m_cells.resize(std::size_t(m_columns) * std::size_t(m_rows));
}

// Calls `f` with the row-by-row index of each cell that `box` touches. Places off the area fall
// into the border cells; as add and free both go through here, two boxes that overlap share a cell
// wherever they lie.
template <typename F> void LabelSpace::forCells(const QRect &box, F &&f) const
{
    const auto cell = [this](int p, int origin, int count) {
        return std::clamp((p - origin) / Cell, 0, count - 1);
    };
    const int x0 = cell(box.left(), m_area.left(), m_columns);
    const int x1 = cell(box.right(), m_area.left(), m_columns);
    const int y0 = cell(box.top(), m_area.top(), m_rows);
    const int y1 = cell(box.bottom(), m_area.top(), m_rows);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            f(std::size_t(y) * std::size_t(m_columns) + std::size_t(x));
    }
}

void LabelSpace::add(const QRect &box)
{
    if (box.isEmpty())
        return;
    // The box is filed in every cell it touches, so free needs to look only at the cells under its
    // own box. With the area starting at 0, a box from x 60 to 130 lies in columns 0 to 2.
    forCells(box, [this, &box](std::size_t i) { m_cells[i].push_back(box); });
}

bool LabelSpace::free(const QRect &box) const
{
    // Only the asked box is widened, so the spacing counts once: beside a box whose right is 99, a
    // left of 101 is refused and 102 is free.
    const QRect kept = box.adjusted(-Spacing, -Spacing, Spacing, Spacing);
    bool clear = true;
    forCells(kept, [this, &kept, &clear](std::size_t i) {
        for (const QRect &taken : m_cells[i])
            clear = clear && !taken.intersects(kept);
    });
    return clear;
}

QRect placeBeside(QPoint anchor, QSize size, const QRect &area, int gap)
{
    const int right = anchor.x() + gap;
    // The + 1 mirrors the right side, since a box's last pixel is its start plus its width less
    // one: anchor 100, gap 10 and width 40 give 51 to 90, ten away as 110 is.
    const int left = anchor.x() - gap - size.width() + 1;
    const int below = anchor.y() + gap;
    const int above = anchor.y() - gap - size.height() + 1;
    const QRect corners[] = {QRect(QPoint(right, below), size), QRect(QPoint(left, below), size),
                             QRect(QPoint(right, above), size), QRect(QPoint(left, above), size)};
    for (const QRect &r : corners) {
        if (area.contains(r))
            return r;
    }
    // Where the label is longer than the area, the upper bound is raised to `first`, which keeps
    // the clamp valid and aligns the label with the area's start.
    const auto onArea = [&area](int from, int length, int first, int last) {
        return std::clamp(from, first, std::max(first, last - length + 1));
    };
    // Below or above with the box slid along, or beside with the box slid up or down: either
    // way it stays clear of the anchor's square.
    for (const int y : {below, above}) {
        if (y >= area.top() && y + size.height() - 1 <= area.bottom())
            return QRect(QPoint(onArea(right, size.width(), area.left(), area.right()), y), size);
    }
    for (const int x : {right, left}) {
        if (x >= area.left() && x + size.width() - 1 <= area.right())
            return QRect(QPoint(x, onArea(below, size.height(), area.top(), area.bottom())), size);
    }
    // Neither axis has room beside the anchor, so both are clamped and the box may cover it.
    return QRect(QPoint(onArea(right, size.width(), area.left(), area.right()),
                        onArea(below, size.height(), area.top(), area.bottom())),
                 size);
}

// Tries the nearest places first: all four corners at each step, all steps of a column, then the
// next column. The box found is not added to any space; the caller has to do that before placing
// the next label. With nothing in `taken`, the first place wholly on the area wins.
PlacedLabel placeApart(QPoint anchor, QSize size, const QRect &area, int gap,
                       std::initializer_list<const LabelSpace *> taken)
{
    const int right = anchor.x() + gap;
    const int left = anchor.x() - gap - size.width() + 1;
    const int below = anchor.y() + gap;
    const int above = anchor.y() - gap - size.height() + 1;
    struct Corner
    {
        QPoint at;
        int outX; // which way is away from the anchor
        int outY;
    };
    const Corner corners[] = {{{right, below}, 1, 1},
                              {{left, below}, -1, 1},
                              {{right, above}, 1, -1},
                              {{left, above}, -1, -1}};
    // The spacing is part of the step, so that labels stacked from one corner pass the test in
    // free: with height 20, a label at 110 to 129 is followed by one at 132.
    const int stepY = size.height() + Spacing;
    const int stepX = size.width() + Spacing;
    for (int column = 0; column < Columns; ++column) {
        for (int step = 0; step <= Steps; ++step) {
            for (const Corner &c : corners) {
                const QRect box(c.at + QPoint(c.outX * column * stepX, c.outY * step * stepY),
                                size);
                if (area.contains(box) &&
                    std::all_of(taken.begin(), taken.end(),
                                [&box](const LabelSpace *t) { return t->free(box); }))
                    return {box, column > 0 || step > 0};
            }
        }
    }
    // No room anywhere near: the usual place, over what lies there.
    return {placeBeside(anchor, size, area, gap), false};
}

QLine leaderTo(QPoint anchor, const QRect &box)
{
    // Each axis is clamped by itself, which gives a side's point or a corner; an anchor inside the
    // box gives a line without length. The box must not be empty, or the clamp's bounds cross.
    const QPoint nearest(std::clamp(anchor.x(), box.left(), box.right()),
                         std::clamp(anchor.y(), box.top(), box.bottom()));
    return QLine(anchor, nearest);
}

} // namespace zvmeasure
