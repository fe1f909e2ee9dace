// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wheel.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

// A window over one whole monitor that shows a picture of it taken a moment ago. Over it every
// pointer event on that monitor reaches the program, whatever other program the picture shows:
// on a Wayland desktop the only way to follow the pointer there.
class FrozenPictureWindow : public QWidget
{
    Q_OBJECT

public:
    FrozenPictureWindow();

    // Covers the monitor (device pixels of the desktop) with the picture, one pixel for one.
    void showPicture(const QImage &picture, const QRect &monitor);
    const QImage &picture() const { return m_picture; }
    QRect monitor() const { return m_monitor; }

Q_SIGNALS:
    void pointerMoved(QPoint global, Qt::KeyboardModifiers modifiers);
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global);
    void pointerLeft();
    // Whole notches of the wheel; none is sent for less.
    void wheelTurned(int notches, Qt::KeyboardModifiers modifiers);
    // The window system, or a key, asked to close the picture; it stays until its owner ends it.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QImage m_picture;
    QRect m_monitor;
    WheelNotches m_wheel;
};
