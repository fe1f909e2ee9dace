// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace zvdesign {
// Scales the rectangles of the controls a .ui design placed inside `root` (every named
// descendant widget) from 96 pixels per inch to the desktop's logical resolution: left, top,
// width and height each rounded halves up. Unchanged at 96.
void scaleDesignedGeometry(QWidget *root, int logicalPixelsPerInch);
} // namespace zvdesign
