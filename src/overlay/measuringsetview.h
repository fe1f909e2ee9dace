// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/setpainter.h"

#include <QFont>
#include <QRegion>
#include <QWidget>

// Lies over the frozen picture and draws the measuring set on it; the mouse goes through it to
// the picture. It draws what it is handed and repaints only what changed.
class MeasuringSetView : public QWidget
{
    Q_OBJECT

public:
    explicit MeasuringSetView(QWidget *picture);

    // The pins, which change at a click, and the live part, which changes at every move: each
    // repaints only itself.
    void setPins(const zvmeasure::SetDrawing &pins);
    void setLive(const zvmeasure::SetDrawing &live);
    const zvmeasure::SetDrawing &pins() const { return m_pins; }
    const zvmeasure::SetDrawing &live() const { return m_live; }
    // Both, as drawn.
    zvmeasure::SetDrawing drawing() const;
    // The labels' font: the desktop's, a little larger at a higher resolution.
    const QFont &labelFont() const { return m_font; }

    // The pixels a drawing covers, and those that differ between two drawings.
    static QRegion area(const zvmeasure::SetDrawing &drawing);
    static QRegion changedArea(const zvmeasure::SetDrawing &was, const zvmeasure::SetDrawing &now);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    zvmeasure::SetDrawing m_pins;
    zvmeasure::SetDrawing m_live;
    QFont m_font;
    zvmeasure::TextCache m_texts;
};
