// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The loupe's geometry, free of widgets: which pixels it shows and where its window stands.
namespace zvloupe {

// Sizes at 96 pixels per inch; they grow with the desktop's resolution.
constexpr int ViewSize = 144; // about the magnified picture's side
constexpr int Gap = 16;       // between the window and the pointer, the scan line, the ruler
constexpr int Border = 1;
constexpr int ReadingStrip = 18; // below the magnified pixels: the current reading

// Pixels shown on each side of the centre pixel, so that the centre pixel is the middle one.
constexpr int reach(int factor, int viewSize)
{
    return viewSize / factor / 2 > 0 ? viewSize / factor / 2 : 1;
}
// The square of the desktop that the loupe shows around its centre pixel.
QRect sourceArea(QPoint centre, int factor, int viewSize);
// The window: the magnified area and its border.
QSize windowSize(int factor, int viewSize);

struct PlaceInput
{
    QPoint pointer;
    QRect source; // what the loupe shows
    bool horizontalLine = true;
    int lineAcross = 0; // the scan line's row (its column when vertical)
    QSize size;         // the window's
    QRect monitor;      // the pointer's
    QRect ruler;
    int gap = Gap;
    std::vector<QRect> dialogs; // the program's own windows beside the ruler: never covered
};

// Near the pointer, wholly on its monitor, never under the pointer, and clear of the scan line,
// of the pixels it shows and, where there is room, of the ruler: beyond the scan line, below or
// right first. Never over one of the program's dialogs: null where no place is clear of them.
QRect placeLoupe(const PlaceInput &in);

} // namespace zvloupe
