// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/loupewindow.h"

#include "measure/loupe.h"

#include <algorithm>
#include <QPainter>

namespace {
// Draws a small area of pixels magnified, with the found edges, the pointer's pixel and a line of
// text below. setView() prepares a copy of the pixels with the hidden ones covered; paintEvent()
// draws that copy but takes factor, centre and edges from the view, so the two must stay in step.
// The reading is set separately, and both setters only request a repaint.
const QColor FrameColour(64, 64, 64);
const QColor EdgeColour(204, 0, 204); // as on the scale
} // namespace

LoupeWindow::LoupeWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Lupe"));
    setWindowTitle(QStringLiteral("Lupe"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt clears nothing beforehand with this attribute, so paintEvent() has to fill the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Lupe"));
    setAccessibleDescription(QStringLiteral("Die Bildpunkte um den Mauszeiger, vergrößert"));
}

void LoupeWindow::setView(LoupeView view)
{
    m_view = std::move(view);
    // The loops below write whole QRgb values and need 32-bit pixels. Writing through scanLine()
    // detaches the copy, so the view's own pixels stay as they were read.
    m_shown = m_view.pixels.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < m_shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
        for (int x = 0; x < m_shown.width(); ++x) {
            // Any pixel that is not fully opaque counts as hidden, not only a fully transparent
            // one.
            if (qAlpha(line[x]) != 255)
                line[x] = HiddenColour;
        }
    }
    for (const QRect &r : m_view.hidden) {
        // Clipped so that the fill stays within the rows; a rectangle wholly outside leaves
        // nothing to loop over.
        const QRect cut = r.intersected(m_shown.rect());
        for (int y = cut.top(); y <= cut.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
            std::fill(line + cut.left(), line + cut.right() + 1, HiddenColour);
        }
    }
    update();
}

void LoupeWindow::setReading(const QString &reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    update();
}

void LoupeWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int b = zvloupe::Border;
    const int f = m_view.factor;
    painter.fillRect(rect(), FrameColour);
    if (m_shown.isNull())
        return;
    const QRect inner(b, b, m_shown.width() * f, m_shown.height() * f);
    // The strip below the pixels: light text on the frame's dark grey.
    const QRect strip(b, inner.bottom() + 1, inner.width(), height() - inner.bottom() - 1 - b);
    if (!m_reading.isEmpty() && strip.height() > 0) {
        QFont font = painter.font();
        // Two thirds of the strip's height, so 18 pixels give a 12-pixel font; the lower bound is
        // needed because a strip of 1 pixel would give 0, which is no valid size.
        font.setPixelSize(std::max(1, strip.height() * 2 / 3));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QString text =
            painter.fontMetrics().elidedText(m_reading, Qt::ElideRight, strip.width());
        painter.drawText(strip, Qt::AlignCenter, text);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(inner, m_shown);
    for (const int edge : m_view.edges) {
        // An edge at 0 or at the far end has no shown pixel on one side. Edge 5 at factor 8 is
        // drawn 39 and 40 pixels into the image: the last column or row of pixel 4 and the first
        // of pixel 5.
        if (edge <= 0 || edge >= (m_view.horizontal ? m_shown.width() : m_shown.height()))
            continue;
        // Two pixels wide, on the boundary between the magnified pixels.
        if (m_view.horizontal)
            painter.fillRect(QRect(b + edge * f - 1, b, 2, inner.height()), EdgeColour);
        else
            painter.fillRect(QRect(b, b + edge * f - 1, inner.width(), 2), EdgeColour);
    }
    // The pointer's pixel: framed black and white, to show on any colour.
    const QRect cell(b + m_view.centre.x() * f, b + m_view.centre.y() * f, f, f);
    painter.setPen(Qt::black);
    // A one-pixel pen makes drawRect() cover one pixel more than the rectangle's width and height.
    // The black ring thus lies directly around the cell and the white one around that, and the
    // cell's own colour stays uncovered.
    painter.drawRect(cell.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::white);
    painter.drawRect(cell.adjusted(-2, -2, 1, 1));
}
