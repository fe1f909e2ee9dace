// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lengthgrip.h"

#include "ruler/zvxyrul.h"

#include <QEvent>
#include <QMouseEvent>

TLengthGrip::TLengthGrip(TzvXYRul *ruler, int thickness)
    : QWidget(ruler), m_ruler(ruler), m_thickness(thickness)
{
    setObjectName(QStringLiteral("LengthGrip"));
    setAccessibleName(QStringLiteral("Länge ändern"));
    setAccessibleDescription(
        QStringLiteral("Ziehen mit der linken Maustaste ändert die Länge des Lineals."));
    ruler->installEventFilter(this);
    place();
}

void TLengthGrip::place()
{
    const QSize s = m_ruler->size();
    const bool horizontal = m_ruler->hRuler();
    setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    setGeometry(horizontal ? QRect(s.width() - m_thickness, 0, m_thickness, s.height())
                           : QRect(0, s.height() - m_thickness, s.width(), m_thickness));
    raise();
}

bool TLengthGrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ruler && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void TLengthGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    Q_EMIT pressed(event->globalPosition().toPoint());
}

void TLengthGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !event->buttons().testFlag(Qt::LeftButton)) {
        event->ignore();
        return;
    }
    Q_EMIT dragged(event->globalPosition().toPoint());
}

void TLengthGrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}

void TLengthGrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->ignore();
}
