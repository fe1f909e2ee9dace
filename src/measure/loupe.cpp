// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/loupe.h"

#include <algorithm>
#include <array>

namespace zvloupe {

namespace {
QRect transposed(const QRect &r)
{
    // Built from position and size, so that swapping twice gives the first rectangle back;
    // placeLoupe relies on this.
    return QRect(r.y(), r.x(), r.height(), r.width());
}

QPoint transposed(QPoint p)
{
    return QPoint(p.y(), p.x());
}

// For a horizontal scan line; a vertical one is the same with x and y swapped.
QRect placeAcrossRow(const PlaceInput &in)
{
    const QSize size = in.size;
    QRect keep = in.source.united(QRect(in.pointer, QSize(1, 1)));
    // Stretches the kept rows to the scan line, which may lie outside the source: rows 90 to 110
    // with the line at 130 become 90 to 130, and with a gap of 16 the window below starts at 147.
    keep = keep.united(QRect(keep.left(), in.lineAcross, 1, 1));
    const int left = std::clamp(in.pointer.x() + in.gap, in.monitor.left(),
                                std::max(in.monitor.left(), in.monitor.right() - size.width() + 1));
    const auto clearOfDialogs = [&in](const QRect &r) {
        return std::none_of(in.dialogs.begin(), in.dialogs.end(),
                            [&r](const QRect &d) { return d.intersects(r); });
    };
    const auto fits = [&](const QRect &r) { return in.monitor.contains(r) && clearOfDialogs(r); };

    const std::array<QRect, 2> beside = {
        QRect(QPoint(left, keep.bottom() + 1 + in.gap), size),
        QRect(QPoint(left, keep.top() - in.gap - size.height()), size),
    };
    // First choice: below, then above, pushed past the ruler where it would overlap it. `r` is a
    // copy, so the next loop still has the places as they were before the push.
    for (int i = 0; i < 2; ++i) {
        QRect r = beside[i];
        if (r.intersects(in.ruler)) {
            if (i == 0)
                r.moveTop(std::max(r.top(), in.ruler.bottom() + 1 + in.gap));
            else
                r.moveBottom(std::min(r.bottom(), in.ruler.top() - 1 - in.gap));
        }
        if (fits(r))
            return r;
    }
    // Second choice: the same two places, now allowed to cover the ruler but still not a dialog.
    for (const QRect &r : beside) {
        if (fits(r))
            return r;
    }
    // A monitor too low for it: beside the pointer along the line; the line then stops at it.
    const int top = std::clamp(in.pointer.y() - size.height() / 2, in.monitor.top(),
                               std::max(in.monitor.top(), in.monitor.bottom() - size.height() + 1));
    // Right of the source first, then left. The window is centred on the pointer's row as far as
    // the monitor allows, so it can lie across the scan line.
    const std::array<QRect, 2> along = {
        QRect(QPoint(keep.right() + 1 + in.gap, top), size),
        QRect(QPoint(keep.left() - in.gap - size.width(), top), size),
    };
    for (const QRect &r : along) {
        if (fits(r))
            return r;
    }
    // Only the dialogs are tested here; a null rectangle tells the caller that there is no place
    // to show the window.
    const QRect last(QPoint(left, top), size);
    return clearOfDialogs(last) ? last : QRect();
}
} // namespace

QRect sourceArea(QPoint centre, int factor, int viewSize)
{
    // An odd side keeps `centre` in the middle: factor 8 and view size 144 give a reach of 9,
    // hence 19 pixels a side.
    const int r = reach(factor, viewSize);
    return QRect(centre - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
}

QSize windowSize(int factor, int viewSize)
{
    // Follows from the whole pixels shown, not from `viewSize` itself: 19 pixels at factor 8 and
    // two borders make 154.
    const int side = (2 * reach(factor, viewSize) + 1) * factor + 2 * Border;
    return QSize(side, side);
}

QRect placeLoupe(const PlaceInput &in)
{
    if (in.horizontalLine)
        return placeAcrossRow(in);
    // A vertical line is solved as a horizontal one in swapped coordinates, so "below" turns into
    // right and "above" into left. `lineAcross` is copied as it is, being the column already.
    PlaceInput t = in;
    t.pointer = transposed(in.pointer);
    t.source = transposed(in.source);
    t.size = in.size.transposed();
    t.monitor = transposed(in.monitor);
    t.ruler = transposed(in.ruler);
    for (QRect &d : t.dialogs)
        d = transposed(d);
    const QRect placed = placeAcrossRow(t);
    return placed.isNull() ? QRect() : transposed(placed);
}

} // namespace zvloupe
