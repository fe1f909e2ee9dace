// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/calibration.h"

#include <optional>
#include <QWidget>

class QPainter;

// The bar whose length the user matches against an object held to the glass, marked in the
// object's unit, with a handle at its end. The end follows the mouse; the arrow keys lengthen
// and shorten it by 1 pixel, with Shift by 10. Its area has one width from the start, so
// nothing moves under the pointer while the bar grows or shrinks.
class CalibrationBar : public QWidget
{
    Q_OBJECT

public:
    // Lengths in pixels at 96 pixels per inch; they grow with the desktop's resolution.
    static constexpr int Margin = 12; // before the bar's start and after its longest end
    static constexpr int Thickness = 36;
    static constexpr int HandleWidth = 7;
    // How close to the end a press grabs the end instead of putting it under the pointer.
    static constexpr int GrabDistance = 8;
    // Pixels of the glass: the bar stands for a length, whatever the desktop's resolution.
    static constexpr int MinLength = 20;

    CalibrationBar(int logicalPixelsPerInch, int width, QWidget *parent = nullptr);

    int length() const { return m_length; }
    int maxLength() const { return width() - 2 * m_margin; }
    // Sets the length the resolution gives, within what the area holds; no signal.
    void setLength(int length);
    // What the ticks count: the card's millimetres or `count` centimetres or inches.
    void setScale(zvcalib::Reference reference, int count);
    int endX() const { return m_margin + m_length; }

    QSize sizeHint() const override { return {width(), m_thickness}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user changed the length.
    void lengthEdited(int length);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void edit(int length);
    void paintTicks(QPainter &p, QRect bar);

    int m_margin;
    int m_thickness;
    int m_handleWidth;
    int m_grabDistance;
    int m_inset; // between the widget's edges and the bar's
    int m_length = 100;
    zvcalib::Reference m_reference = zvcalib::Reference::BankCard;
    int m_count = 1;
    std::optional<int> m_grab; // pointer minus end while the end is dragged
};
