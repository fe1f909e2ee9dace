// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lengthgrip.h"

#include "app/placement.h"
#include "ruler/zvxyrul.h"

#include <QEvent>
#include <QMouseEvent>

// A thin strip laid over the far end of the ruler turns a left drag into a new ruler length. An
// event filter on the ruler calls place() at each resize, so the strip stays at the end. A press
// stores the pointer and the length, and later moves are computed from these two.
LengthGrip::LengthGrip(TzvXYRul *ruler, Placement &placement, int thickness)
    : QWidget(ruler), m_ruler(ruler), m_placement(placement), m_thickness(thickness)
{
    setObjectName(QStringLiteral("LengthGrip"));
    setAccessibleName(QStringLiteral("Länge ändern"));
    setAccessibleDescription(
        QStringLiteral("Ziehen mit der linken Maustaste ändert die Länge des Lineals."));
    ruler->installEventFilter(this);
    place();
}

void LengthGrip::place()
{
    const QSize s = m_ruler->size();
    const bool horizontal = m_ruler->hRuler();
    setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    // With a ruler 422 wide and a thickness of 6, the strip covers x = 416 to 421.
    setGeometry(horizontal ? QRect(s.width() - m_thickness, 0, m_thickness, s.height())
                           : QRect(0, s.height() - m_thickness, s.width(), m_thickness));
    raise();
}

bool LengthGrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ruler && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void LengthGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    // Global, because the strip moves with the ruler's end and local positions would shift during
    // the drag.
    m_pressedAt = event->globalPosition().toPoint();
    m_pressedLength = m_placement.length();
}

void LengthGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !event->buttons().testFlag(Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - m_pressedAt;
    // Pressed at length 400 and moved 25 along the ruler, this asks for 425, however many move
    // events came between.
    m_placement.setLength(m_pressedLength + (m_ruler->hRuler() ? moved.x() : moved.y()));
}

void LengthGrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    // An ignored mouse event goes on to the parent, the ruler.
    event->ignore();
}

void LengthGrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->ignore();
}
