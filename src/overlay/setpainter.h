// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/setdrawing.h"

#include <initializer_list>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QStaticText>

class MeasuringSet;
class QPainter;

// Draws what the measuring set laid out, on the frozen picture's view and on the saved picture.
namespace zvmeasure {

// Lines in a vivid colour with a light seam on each side: seen on light and on dark pictures.
inline const QColor MeasureColour = QColor(230, 0, 126);
inline const QColor SeamColour = QColor(255, 255, 255, 210);

// Texts laid out once and drawn again from that: shaping a text is the dearest part of drawing a
// label, and the labels and the line of keys are drawn again at most moves. Drawn from here, a
// text has the same pixels as drawn afresh.
class TextCache
{
public:
    const QStaticText &text(const QString &text, const QFont &font);

private:
    QFont m_font;
    QHash<QString, QStaticText> m_texts;
};

// Where `only` is given, what lies wholly outside it is not drawn; texts come from `texts` where
// it is given.
void paintDrawing(QPainter &painter, const SetDrawing &drawing, const QFont &font,
                  const QRegion *only = nullptr, TextCache *texts = nullptr);
// Several drawings as one: each layer of all of them before the next.
void paintDrawings(QPainter &painter, std::initializer_list<const SetDrawing *> drawings,
                   const QFont &font, const QRegion *only = nullptr, TextCache *texts = nullptr);
// The picture with the pins drawn on it, as it is saved.
QImage pictureWithPins(const MeasuringSet &set, const QFont &font, int gap = 16);

} // namespace zvmeasure
