// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "platform/colorvalue.h"
#include "platform/fontvalue.h"
#include "platform/wheel.h"
#include "ruler/rulertypes.h"
#include "ruler/scalelayout.h"

#include <QWidget>

class TCanvas;

// The measuring scale: holds the scale's settings and paints it over the whole control.
// Setters store, keep the orientation rules, and ask for a repaint only when the value changes.
class TzvXYRul : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Width READ width WRITE setWidthProperty)
    Q_PROPERTY(int Height READ height WRITE setHeightProperty)
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(TFont Font READ rulerFont WRITE setRulerFont)
    Q_PROPERTY(ZvRuler::TPositionH PositionH READ positionH WRITE setPositionH)
    Q_PROPERTY(ZvRuler::TPositionV PositionV READ positionV WRITE setPositionV)
    Q_PROPERTY(bool HRuler READ hRuler)
    Q_PROPERTY(ZvRuler::TUnits Units READ units WRITE setUnits)
    Q_PROPERTY(int Offset READ offset WRITE setOffset)
    Q_PROPERTY(ZvRuler::TOffsetUnits OffsetUnit READ offsetUnit WRITE setOffsetUnit)

public:
    TzvXYRul(int pixelsPerInch, QWidget *parent = nullptr);

    // The desktop's resolution, which sizes, the font and the labels' offsets follow.
    int logicalPixelsPerInch() const { return m_logicalPixelsPerInch; }
    // The resolution the scale measures with: the calibration of the monitor that holds the
    // scale's origin, or the desktop's logical resolution the ruler was made with. Ticks, the
    // offset and the read-out follow it; the font keeps the logical one.
    double pixelsPerInch() const { return m_measuringPixelsPerInch; }
    void setPixelsPerInch(double value);

    TPositionH positionH() const { return m_positionH; }
    void setPositionH(TPositionH value);
    TPositionV positionV() const { return m_positionV; }
    void setPositionV(TPositionV value);
    bool hRuler() const { return m_hRuler; }
    TUnits units() const { return m_units; }
    void setUnits(TUnits value);
    qint32 offset() const { return m_offset; }
    void setOffset(qint32 value);
    TOffsetUnits offsetUnit() const { return m_offsetUnit; }
    void setOffsetUnit(TOffsetUnits value);

    TColor color() const { return m_color; }
    void setColor(TColor value);
    const TFont &rulerFont() const { return m_font; }
    void setRulerFont(const TFont &value);

    // Under a layout these change nothing lasting; they exist so the size can be read and
    // written by name.
    void setWidthProperty(int w) { resize(w, height()); }
    void setHeightProperty(int h) { resize(width(), h); }

    // The scale as it is drawn now: properties, size and both resolutions.
    zvscale::Scale scale() const;
    // Draws the whole scale on a canvas of this control's size.
    void Paint(TCanvas &canvas) const;

    // How often a repaint was requested; lets tests see that unchanged values cost nothing.
    int repaintRequests() const { return m_repaintRequests; }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos,
                    QPoint globalPos);
    // Of the left button only.
    void doubleClicked();
    void rightButtonReleased(QPoint globalPos);
    // Whole notches of the wheel; none is sent for less.
    void wheelTurned(int notches, Qt::KeyboardModifiers modifiers);
    // A property that the scale is drawn from changed.
    void scaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Invalidate();

    int m_logicalPixelsPerInch;
    double m_measuringPixelsPerInch;
    TPositionH m_positionH = TPositionH::alhNone;
    TPositionV m_positionV = TPositionV::alvNone;
    bool m_hRuler = false;
    TUnits m_units = TUnits::unCM;
    qint32 m_offset = 0;
    TOffsetUnits m_offsetUnit = TOffsetUnits::unMM10;
    TColor m_color = zvcolor::clWindow;
    TFont m_font;
    int m_repaintRequests = 0;
    TextLayoutCache m_textCache;
    WheelNotches m_wheel;
};
