// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/setdrawing.h"

#include <QColor>
#include <QFont>
#include <QImage>

class MeasuringSet;
class QPainter;

// Draws what the measuring set laid out, on the frozen picture's view and on the saved picture.
namespace zvmeasure {

// Lines in a vivid colour with a light seam on each side: seen on light and on dark pictures.
inline const QColor MeasureColour = QColor(230, 0, 126);
inline const QColor SeamColour = QColor(255, 255, 255, 210);

void paintDrawing(QPainter &painter, const SetDrawing &drawing, const QFont &font);
// The picture with the pins drawn on it, as it is saved.
QImage pictureWithPins(const MeasuringSet &set, const QFont &font, int gap = 16);

} // namespace zvmeasure
