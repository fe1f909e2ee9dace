// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/frozenpicturewindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

FrozenPictureWindow::FrozenPictureWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Standbild"));
    setWindowTitle(QStringLiteral("Bildschirm eingefroren"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Eingefrorener Bildschirm"));
    setAccessibleDescription(QStringLiteral("Ein Bild des Bildschirms, auf dem das Lineal misst; "
                                            "Strg+B oder Escape beendet es"));
}

void FrozenPictureWindow::showPicture(const QImage &picture, const QRect &monitor)
{
    m_picture = picture;
    m_monitor = monitor;
    setGeometry(monitor);
    // A window manager puts a full-screen window over panels and docks, on its own monitor.
    setWindowState(Qt::WindowFullScreen);
    show();
    update();
}

void FrozenPictureWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // What is drawn over the picture repaints thin strips of it at each move: only those.
    for (const QRect &r : event->region())
        painter.drawImage(r.topLeft(), m_picture, r);
    // Black only where the picture does not reach.
    for (const QRect &r : event->region().subtracted(m_picture.rect()))
        painter.fillRect(r, Qt::black);
}

void FrozenPictureWindow::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT pointerMoved(event->globalPosition().toPoint(), event->modifiers());
}

void FrozenPictureWindow::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT pressed(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void FrozenPictureWindow::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT released(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void FrozenPictureWindow::leaveEvent(QEvent *)
{
    Q_EMIT pointerLeft();
}

void FrozenPictureWindow::wheelEvent(QWheelEvent *event)
{
    if (const int notches = m_wheel.take(*event))
        Q_EMIT wheelTurned(notches, event->modifiers());
}

void FrozenPictureWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    Q_EMIT closeRequested();
}
