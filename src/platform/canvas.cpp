// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas.h"

#include <algorithm>
#include <limits>
#include <QImage>
#include <QPainter>

namespace {
int saturatedAdd(int a, int b)
{
    const long long s = static_cast<long long>(a) + b;
    return int(
        std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The half-open span [from, to) or (to, from] of a line that leaves out its end point, as
// first and last pixel, in 64 bits so that no coordinate overflows.
void spanWithoutEnd(long long from, long long to, long long &first, long long &last)
{
    if (to > from) {
        first = from;
        last = to - 1;
    } else {
        first = to + 1;
        last = from;
    }
}

// Room around the font engine's box, in case a glyph's pixels reach beyond it.
constexpr int InkMargin = 2;
// Beyond this a text is not drawn to find its ink; the engine's box stands in for it.
constexpr long long MaxInkArea = 1LL << 18;
} // namespace

namespace zvcanvas {

QRect textInk(const QFont &font, const QFontMetrics &metrics, const QString &text)
{
    // The font engine's boxes are rounded outward, often a pixel wider than the glyphs, and
    // reach the whole cell high; the pixels themselves are found by drawing the text.
    const QRect outer = metrics.boundingRect(text)
                            .united(metrics.tightBoundingRect(text))
                            .translated(0, metrics.ascent())
                            .adjusted(-InkMargin, -InkMargin, InkMargin, InkMargin);
    if (text.isEmpty() || outer.isEmpty())
        return {};
    if (static_cast<long long>(outer.width()) * outer.height() > MaxInkArea)
        return outer.adjusted(InkMargin, InkMargin, -InkMargin, -InkMargin);
    QImage image(outer.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(-outer.x(), metrics.ascent() - outer.y()), text);
    }
    const QRgb ground = qRgb(255, 255, 255);
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == ground)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (row[last] == ground)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(outer.topLeft());
}

} // namespace zvcanvas

void TCanvas::lineTo(int x, int y)
{
    drawLine(m_pen, QPoint(x, y));
    m_pen = QPoint(x, y);
}

void TCanvas::textOut(int x, int y, QStringView text)
{
    const int width = drawText(QPoint(x, y), text);
    m_pen = QPoint(saturatedAdd(x, width), y);
}

void TextLayoutCache::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_texts.clear();
    m_font = font;
}

const TextLayoutCache::Entry &TextLayoutCache::get(const QFontMetrics &metrics, QStringView text)
{
    // Looked up without a copy of the text; only a new entry keeps one.
    auto it = m_texts.find(QString::fromRawData(text.data(), text.size()));
    if (it == m_texts.end()) {
        const QString key = text.toString();
        QStaticText st(key);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), m_font);
        it = m_texts.insert(key, Entry{st, metrics.horizontalAdvance(key),
                                       zvcanvas::textInk(m_font, metrics, key)});
    }
    return *it;
}

QPainterCanvas::QPainterCanvas(QPainter &painter, const QRect &bounds, const QPalette &palette,
                               TextLayoutCache *cache)
    : m_painter(painter), m_bounds(bounds), m_palette(palette), m_fontCache(cache),
      m_metrics(m_font)
{
    // Glyphs of a large font may reach past the control; nothing outside it is drawn.
    m_painter.setClipRect(bounds, Qt::IntersectClip);
}

void QPainterCanvas::setBrushColor(TColor color)
{
    m_brush = zvcolor::toQColor(color, m_palette);
}

void QPainterCanvas::fillRect(const QRect &rect)
{
    const QRect r = rect.intersected(m_bounds);
    if (!r.isEmpty())
        m_painter.fillRect(r, m_brush);
}

void QPainterCanvas::setBrushClear()
{}

void QPainterCanvas::setFont(const TFont &font)
{
    m_font = font.toQFont();
    m_metrics = QFontMetrics(m_font);
    // The cache serves from the first font on; it keeps its texts while the font stays.
    m_cache = m_fontCache;
    if (m_cache)
        m_cache->setFont(m_font);
    m_textColor = zvcolor::toQColor(font.color(), m_palette);
    m_fontHeight = font.height();
    m_painter.setFont(m_font);
    m_painter.setPen(m_textColor);
}

void QPainterCanvas::drawLine(QPoint from, QPoint to)
{
    if (from == to)
        return;
    const QColor black(Qt::black);
    if (from.x() == to.x() || from.y() == to.y()) {
        long long x0 = from.x(), x1 = from.x(), y0 = from.y(), y1 = from.y();
        if (from.x() == to.x())
            spanWithoutEnd(from.y(), to.y(), y0, y1);
        else
            spanWithoutEnd(from.x(), to.x(), x0, x1);
        const long long left = std::max<long long>(x0, m_bounds.left());
        const long long right = std::min<long long>(x1, m_bounds.right());
        const long long top = std::max<long long>(y0, m_bounds.top());
        const long long bottom = std::min<long long>(y1, m_bounds.bottom());
        if (left <= right && top <= bottom)
            m_painter.fillRect(
                QRect(int(left), int(top), int(right - left + 1), int(bottom - top + 1)), black);
        return;
    }
    // Oblique lines never occur on a scale; draw them plainly, shortened by the end point.
    m_painter.save();
    m_painter.setPen(QPen(black, 0));
    m_painter.drawLine(from, to);
    m_painter.restore();
    m_painter.setPen(m_textColor);
}

int QPainterCanvas::textAdvance(QStringView text)
{
    return m_cache ? m_cache->get(m_metrics, text).width
                   : m_metrics.horizontalAdvance(text.toString());
}

QRect QPainterCanvas::textInk(QStringView text)
{
    return m_cache ? m_cache->get(m_metrics, text).ink
                   : zvcanvas::textInk(m_font, m_metrics, text.toString());
}

TCanvas::TextMeasures QPainterCanvas::measureText(QStringView text)
{
    if (!m_cache)
        return TCanvas::measureText(text);
    const TextLayoutCache::Entry &e = m_cache->get(m_metrics, text);
    return {e.width, e.ink};
}

int QPainterCanvas::drawText(QPoint topLeft, QStringView text)
{
    const TextLayoutCache::Entry *cached = m_cache ? &m_cache->get(m_metrics, text) : nullptr;
    const int width = cached ? cached->width : m_metrics.horizontalAdvance(text.toString());
    const long long x = topLeft.x(), y = topLeft.y();
    // A cell entirely outside the bounds is not handed to the painter at all.
    if (x + width < m_bounds.left() || x > m_bounds.right() ||
        y + m_metrics.height() < m_bounds.top() || y > m_bounds.bottom())
        return width;
    if (cached)
        m_painter.drawStaticText(topLeft, cached->layout);
    else
        m_painter.drawText(QPoint(topLeft.x(), topLeft.y() + m_metrics.ascent()), text.toString());
    return width;
}

void QPainterCanvas::drawTextDown(QPoint topLeft, QStringView text)
{
    // Turned clockwise the glyphs' tops face right: the baseline stands a descent in from the
    // cell's left edge.
    m_painter.save();
    m_painter.translate(topLeft.x() + m_metrics.descent(), topLeft.y());
    m_painter.rotate(90);
    m_painter.drawText(QPoint(0, 0), text.toString());
    m_painter.restore();
}
