// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class TzvXYRul;

// The last few pixels at the ruler's far end: they show the resize cursor, and a left drag
// that starts there reports the pointer so the window can change its length. Every other
// button and the double click go through to the ruler.
class TLengthGrip : public QWidget
{
    Q_OBJECT

public:
    TLengthGrip(TzvXYRul *ruler, int thickness);

    // Follows the ruler's size and orientation.
    void place();

Q_SIGNALS:
    void pressed(QPoint globalPos);
    void dragged(QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TzvXYRul *m_ruler;
    int m_thickness;
    bool m_dragging = false;
};
