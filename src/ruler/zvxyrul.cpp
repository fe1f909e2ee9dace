// SPDX-License-Identifier: GPL-3.0-or-later
#include "ruler/zvxyrul.h"

#include "ruler/scale.h"

#include <cmath>
#include <QMouseEvent>
#include <QPainter>

// Holds the settings of an on-screen ruler, paints it and turns mouse input into signals. The
// setters here ignore an equal value, store a new one and end in Invalidate; the paint event later
// takes a snapshot through scale() and hands it to the scale painter. The logical resolution is
// fixed at construction, while the measuring one only starts equal to it. The closing setPositionH
// call makes a new ruler horizontal, as both positions start as none.
TzvXYRul::TzvXYRul(int pixelsPerInch, QWidget *parent)
    : QWidget(parent), m_logicalPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96),
      m_measuringPixelsPerInch(m_logicalPixelsPerInch), m_font(m_logicalPixelsPerInch)
{
    // Every pixel is painted by us; no background erase, no system fill in between.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_color = zvcolor::clPaleYellow;
    resize(200, 19);
    m_units = TUnits::unCM;
    m_offset = 0;
    m_offsetUnit = TOffsetUnits::unOnePixel;
    m_font.setName(QStringLiteral("Arial"));
    m_font.setSize(8);
    m_font.setColor(zvcolor::clBlue);
    setPositionH(TPositionH::alhBottom);
}

// Callers store every field first, since a directly connected listener runs inside the emit and
// may call scale(). Qt merges pending updates, so requests can outnumber paints.
void TzvXYRul::Invalidate()
{
    ++m_repaintRequests;
    update();
    Q_EMIT scaleChanged();
}

void TzvXYRul::setPositionH(TPositionH value)
{
    if (value == m_positionH)
        return;
    m_positionH = value;
    // Clearing the other position also lets a later setPositionV with its former value pass the
    // equality test and turn the ruler back.
    m_positionV = TPositionV::alvNone;
    m_hRuler = true;
    Invalidate();
}

void TzvXYRul::setPositionV(TPositionV value)
{
    if (value == m_positionV)
        return;
    m_positionV = value;
    m_positionH = TPositionH::alhNone;
    m_hRuler = false;
    Invalidate();
}

void TzvXYRul::setUnits(TUnits value)
{
    if (value == m_units)
        return;
    m_units = value;
    Invalidate();
}

void TzvXYRul::setOffset(qint32 value)
{
    if (value == m_offset)
        return;
    m_offset = value;
    Invalidate();
}

void TzvXYRul::setOffsetUnit(TOffsetUnits value)
{
    if (value == m_offsetUnit)
        return;
    // The offset number is kept, not converted: 128 is one inch in unInch128 but 128/144 of an
    // inch in unOnePica.
    m_offsetUnit = value;
    Invalidate();
}

void TzvXYRul::setPixelsPerInch(double value)
{
    // Negating the comparison refuses NaN as well as zero and negatives; isfinite then stops
    // infinity.
    if (!(value > 0.0) || !std::isfinite(value) || value == m_measuringPixelsPerInch)
        return;
    m_measuringPixelsPerInch = value;
    Invalidate();
}

void TzvXYRul::setColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Invalidate();
}

void TzvXYRul::setRulerFont(const TFont &value)
{
    if (value == m_font)
        return;
    m_font = value;
    Invalidate();
}

zvscale::Scale TzvXYRul::scale() const
{
    zvscale::Scale s;
    s.units = m_units;
    s.offsetUnit = m_offsetUnit;
    s.offset = m_offset;
    s.hRuler = m_hRuler;
    s.positionH = m_positionH;
    s.positionV = m_positionV;
    s.width = width();
    s.height = height();
    s.measuringPixelsPerInch = m_measuringPixelsPerInch;
    s.logicalPixelsPerInch = m_logicalPixelsPerInch;
    return s;
}

void TzvXYRul::Paint(TCanvas &canvas) const
{
    // The fill has to cover the whole control before the scale is drawn, because Qt erases nothing
    // for an opaque widget.
    canvas.setBrushColor(m_color);
    canvas.fillRect(QRect(0, 0, width(), height()));
    canvas.setBrushClear();
    canvas.setFont(m_font);
    zvscale::paintScale(canvas, scale());
}

void TzvXYRul::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter, rect(), palette(), &m_textCache);
    Paint(canvas);
}

void TzvXYRul::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TzvXYRul::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint(),
                      event->globalPosition().toPoint());
}

void TzvXYRul::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that got the press also gets the release, even outside its bounds, so the
    // position is checked.
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
        Q_EMIT rightButtonReleased(event->globalPosition().toPoint());
}

void TzvXYRul::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click toggles first; the press that follows sets the drag anchor again.
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    // Qt sends this event in place of the second press, so listeners would otherwise miss that
    // press, whichever button it was.
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TzvXYRul::wheelEvent(QWheelEvent *event)
{
    if (const int notches = m_wheel.take(*event))
        Q_EMIT wheelTurned(notches, event->modifiers());
}
