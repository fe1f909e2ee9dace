// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class Placement;
class TzvXYRul;

// The last few pixels at the ruler's far end: they show the resize cursor, and a left drag
// that starts there changes the ruler's length by as much as the pointer moved along it. Every
// other button and the double click go through to the ruler.
class LengthGrip : public QWidget
{
    Q_OBJECT

public:
    LengthGrip(TzvXYRul *ruler, Placement &placement, int thickness);

    // Follows the ruler's size and orientation.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TzvXYRul *m_ruler;
    Placement &m_placement;
    int m_thickness;
    bool m_dragging = false;
    QPoint m_pressedAt; // on the desktop
    int m_pressedLength = 0;
};
