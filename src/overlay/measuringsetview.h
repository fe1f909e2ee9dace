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

    const zvmeasure::SetDrawing &drawing() const { return m_drawing; }
    void setDrawing(const zvmeasure::SetDrawing &drawing);
    // The labels' font: the desktop's, a little larger at a higher resolution.
    const QFont &labelFont() const { return m_font; }

    // The pixels a drawing covers.
    static QRegion area(const zvmeasure::SetDrawing &drawing);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    zvmeasure::SetDrawing m_drawing;
    QFont m_font;
};
