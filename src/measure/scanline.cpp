// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/scanline.h"

#include <algorithm>

namespace zvedges {

// Picks one reference pixel, finds the monitor that holds it, starts with that monitor's full row
// or column and then shortens it on either side at each window of the program that crosses it.
// Every window is tested against the same reference pixel, so the order of the windows does not
// change the result.
std::optional<ScanLine> scanLine(const ScanInput &in)
{
    ScanLine line;
    line.horizontal = in.hRuler;
    QPoint point = in.pointer;
    if (in.ruler.contains(in.pointer)) {
        // Over the ruler its own pixels are no content: the line beyond the tick edge.
        if (in.hRuler)
            point.setY(in.ticksAtFarSide ? in.ruler.bottom() + 1 : in.ruler.top() - 1);
        else
            point.setX(in.ticksAtFarSide ? in.ruler.right() + 1 : in.ruler.left() - 1);
    }
    const auto monitor = std::find_if(in.monitors.begin(), in.monitors.end(),
                                      [point](const QRect &m) { return m.contains(point); });
    if (monitor == in.monitors.end())
        return std::nullopt;
    line.across = in.hRuler ? point.y() : point.x();
    line.at = in.hRuler ? point.x() : point.y();
    line.first = in.hRuler ? monitor->left() : monitor->top();
    line.last = in.hRuler ? monitor->right() : monitor->bottom();

    std::vector<QRect> own = in.own;
    own.push_back(in.ruler);
    for (const QRect &r : own) {
        // An empty rectangle covers no pixel, so it must not cut the line.
        if (r.isEmpty())
            continue;
        const int acrossFirst = in.hRuler ? r.top() : r.left();
        const int acrossLast = in.hRuler ? r.bottom() : r.right();
        if (line.across < acrossFirst || line.across > acrossLast)
            continue;
        const int alongFirst = in.hRuler ? r.left() : r.top();
        const int alongLast = in.hRuler ? r.right() : r.bottom();
        // With a monitor from 0 to 1919 and the pointer at 500, a window at 100 to 199 moves
        // `first` to 200 and one at 800 to 899 moves `last` to 799; max and min keep the tightest
        // cut.
        if (alongLast < line.at)
            line.first = std::max(line.first, alongLast + 1);
        else if (alongFirst > line.at)
            line.last = std::min(line.last, alongFirst - 1);
        else
            return std::nullopt;
    }
    return line;
}

} // namespace zvedges
