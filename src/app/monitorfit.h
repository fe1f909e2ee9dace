// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where the ruler may stand and how long it may be, given the monitors: pure rules over
// rectangles, in desktop pixels, with the ruler's outer rectangle. `along` is the ruler's axis.
namespace zvfit {

// After the monitors changed: a ruler with no part on any monitor comes onto the nearest one,
// at the nearest place there, as long as it was where the monitor is long enough, and shorter
// where it is not; a ruler still partly on a monitor stays where it is. No monitors: unchanged.
QRect ontoMonitors(const QRect &ruler, const QList<QRect> &monitors, Qt::Orientation along);

// A ruler shows "enough" when the monitors hold a piece of it as long as it is thick, across its
// whole thickness: it can be seen and grabbed.
bool showsEnough(const QRect &ruler, const QList<QRect> &monitors, Qt::Orientation along);

// The part of a key move (dx or dy, up to its full step) the ruler may make: as far as it still
// shows enough; one that shows too little already may go as far as it shows no less. No
// monitors: the whole step.
QPoint limitedMove(const QRect &ruler, QPoint step, const QList<QRect> &monitors,
                   Qt::Orientation along);

// The length a key or the grip gives: never below minimum, and never longer than maximum (the
// desktop along the ruler) by growing; a ruler already longer may still get shorter.
int limitedLength(int requested, int current, int minimum, int maximum);

} // namespace zvfit
