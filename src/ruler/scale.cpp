// SPDX-License-Identifier: GPL-3.0-or-later
#include "ruler/scale.h"

#include "platform/canvas.h"

namespace zvscale {

// Joins the scale's layout to real fonts and a canvas. One measurer asks the canvas, the other
// works from a font alone and caches its results. Painting measures through the canvas, then draws
// the finished layout on that same canvas.
int CanvasTextMetrics::fontHeight() const
{
    return m_canvas.fontHeight();
}

TextBox CanvasTextMetrics::measure(QStringView text)
{
    const TCanvas::TextMeasures m = m_canvas.measureText(text);
    return {m.advance, m.ink};
}

FontTextMetrics::FontTextMetrics(const TFont &font)
    : m_font(font.toQFont()), m_metrics(m_font), m_fontHeight(font.height())
{}

TextBox FontTextMetrics::measure(QStringView text)
{
    // Looked up without a copy of the text; only a new entry keeps one.
    auto it = m_measured.constFind(QString::fromRawData(text.data(), text.size()));
    if (it == m_measured.cend()) {
        // The lookup key only borrowed the caller's characters; the stored key must own its copy,
        // since the cache outlives them.
        const QString s = text.toString();
        it = m_measured.insert(
            s, {m_metrics.horizontalAdvance(s), zvcanvas::textInk(m_font, m_metrics, s)});
    }
    return *it;
}

void drawScale(TCanvas &canvas, const ScaleLayout &layout)
{
    auto label = layout.labels.begin();
    const auto labelsEnd = layout.labels.end();
    for (std::size_t i = 0; i < layout.ticks.size(); ++i) {
        const QLine line = layout.line(layout.ticks[i]);
        canvas.moveTo(line.x1(), line.y1());
        canvas.lineTo(line.x2(), line.y2());
        // One cursor suffices because labels are sorted by tick: with labels at ticks 0 and 20, it
        // waits at the second through ticks 1 to 19.
        for (; label != labelsEnd && label->tick == i; ++label) {
            canvas.textOut(label->anchor.x(), label->anchor.y(), label->text.view());
            if (label->hundreds) {
                const QPoint pen = canvas.penPos();
                canvas.textOut(pen.x(), pen.y(), Hundreds);
            }
        }
    }
}

void paintScale(TCanvas &canvas, const Scale &scale)
{
    CanvasTextMetrics metrics(canvas);
    drawScale(canvas, layoutScale(scale, metrics));
}

} // namespace zvscale
