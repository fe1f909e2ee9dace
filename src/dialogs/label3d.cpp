// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/label3d.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

namespace {
// Draws a text as a stack of copies, each one pixel further right and down, topped by a face with
// a vertical gradient. Painting takes the glyph outlines from textPath(), which wraps the text and
// caches the result until the text, font, depth or width changes. The colour setters only repaint,
// since colours do not affect the outlines.
QColor blend(const QColor &from, const QColor &to, double t)
{
    // int() cuts towards zero, so the half takes the sign of the difference: 0 to 255 at 0.5 gives
    // 128, 255 to 0 gives 127.
    auto mix = [t](int a, int b) { return a + int((b - a) * t + (b >= a ? 0.5 : -0.5)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// Copies deeper than this would only smear the lettering across the dialog.
constexpr int MaxDepth = 64;
} // namespace

// No background of its own: the parent shows around and between the letters.
Label3D::Label3D(QWidget *parent) : QWidget(parent)
{}

void Label3D::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    invalidate();
}

void Label3D::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void Label3D::setHighlightColor(const QColor &color)
{
    if (color == m_highlightColor)
        return;
    m_highlightColor = color;
    update();
}

void Label3D::setGradientColor(const QColor &color)
{
    if (color == m_gradientColor)
        return;
    m_gradientColor = color;
    update();
}

void Label3D::setDepth(int depth)
{
    // Clamped before the comparison, so 100 on a depth already at 64 changes nothing.
    depth = std::clamp(depth, 0, MaxDepth);
    if (depth == m_depth)
        return;
    m_depth = depth;
    updateGeometry();
    invalidate();
}

QColor Label3D::copyColor(int n) const
{
    // A depth of 1 would divide by zero below.
    if (m_depth <= 1)
        return m_highlightColor;
    // At depth 5, copy 0 has the highlight colour, copy 2 the midpoint and copy 4 the text colour.
    return blend(m_highlightColor, m_textColor,
                 double(std::clamp(n, 0, m_depth - 1)) / (m_depth - 1));
}

QSize Label3D::sizeHint() const
{
    // Measures the text unwrapped; the depth is added because the face is shifted that far right
    // and down.
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + m_depth,
                 int(std::ceil(fm.height())) + m_depth);
}

QPainterPath Label3D::textPath()
{
    if (m_pathValid && m_pathWidth == width())
        return m_path;
    m_path = QPainterPath();
    m_pathWidth = width();
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    // Leaves room for the shifted face, and stays at 1 when the widget is no wider than the depth.
    const qreal lineWidth = std::max(1, width() - m_depth);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QString part = m_text.mid(line.textStart(), line.textLength());
        // addText() takes the baseline, so the ascent is added to the line's top.
        m_path.addText(QPointF(0, line.y() + line.ascent()), font(), part);
    }
    m_pathValid = true;
    return m_path;
}

void Label3D::paintEvent(QPaintEvent *)
{
    const QPainterPath path = textPath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Back to front: later copies cover earlier ones, and the face comes last.
    for (int n = 0; n < m_depth; ++n)
        painter.fillPath(path.translated(n, n), copyColor(n));
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, m_gradientColor);
    face.setColorAt(1, m_textColor);
    painter.fillPath(path.translated(m_depth, m_depth), face);
}

void Label3D::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        invalidate();
    }
}

void Label3D::invalidate()
{
    m_pathValid = false;
    update();
}
