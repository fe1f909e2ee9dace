// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// Where the measuring set's labels go, so that none hides another: each beside what it labels
// where there is room, else stepped away from it with a thin leader back.
namespace zvmeasure {

// The boxes taken so far on a picture, looked up by area.
class LabelSpace
{
public:
    explicit LabelSpace(const QRect &area);
    void add(const QRect &box);
    // Whether `box` keeps a pixel's distance from every box taken.
    bool free(const QRect &box) const;

private:
    template <typename F> void forCells(const QRect &box, F &&f) const;

    QRect m_area;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::vector<QRect>> m_cells;
};

// A box of `size` beside `anchor`, `gap` away from it on both axes: below and right where it
// fits wholly on `area`, else in the next corner that does, else pushed onto the area on the
// side that keeps it clear of the anchor. Never over the square of `gap` around the anchor
// where the area has room for it.
QRect placeBeside(QPoint anchor, QSize size, const QRect &area, int gap);

struct PlacedLabel
{
    QRect box;
    bool aside = false; // away from its usual place: a leader shows what it belongs to

    bool operator==(const PlacedLabel &) const = default;
};

// A box of `size` beside `anchor`, `gap` away on both axes, in the first free corner (below right,
// below left, above right, above left) that lies wholly on `area`; where none is free, stepped
// away from the anchor a label's height at a time, then a label's width further out; where
// nothing is free at all, where the first corner would be.
PlacedLabel placeApart(QPoint anchor, QSize size, const QRect &area, int gap,
                       std::initializer_list<const LabelSpace *> taken);

// A line from `anchor` to the nearest point of `box`.
QLine leaderTo(QPoint anchor, const QRect &box);

} // namespace zvmeasure
