// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowframe.h"

#include <algorithm>
#include <QWidget>

namespace zvwindow {

// QRect's right and bottom are inclusive in both rectangles, so no correction is needed: 109 - 104
// gives 5.
QMargins frameMargins(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// An outer width of 3 with margins of 5 and 5 gives 1, not -7.
QSize clientSize(QSize outer, QMargins margins)
{
    return QSize(std::max(1, outer.width() - margins.left() - margins.right()),
                 std::max(1, outer.height() - margins.top() - margins.bottom()));
}

} // namespace zvwindow
