// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fontvalue.h"
#include "ruler/scalelayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

class TCanvas;

// The scale in a real font: its layout measured in a canvas's font or in a font alone, and
// drawn on a canvas.
namespace zvscale {

// Measures in the font a canvas has been given: what it will draw is what was measured.
class CanvasTextMetrics final : public TextMetrics
{
public:
    explicit CanvasTextMetrics(TCanvas &canvas) : m_canvas(canvas) {}
    int fontHeight() const override;
    TextBox measure(QStringView text) override;

private:
    TCanvas &m_canvas;
};

// Measures in a font without a canvas, as a canvas given that font would. Each text is
// measured once: finding its ink means drawing it.
class FontTextMetrics final : public TextMetrics
{
public:
    explicit FontTextMetrics(const TFont &font);
    int fontHeight() const override { return m_fontHeight; }
    TextBox measure(QStringView text) override;
    // Ascent and descent: the height of a text's cell.
    int cellHeight() const { return m_metrics.height(); }

private:
    QFont m_font;
    QFontMetrics m_metrics;
    int m_fontHeight;
    QHash<QString, TextBox> m_measured;
};

// Draws the ticks and labels in their order, each label after its tick, "00" at the pen the
// number left. The fill and the font are the caller's.
void drawScale(TCanvas &canvas, const ScaleLayout &layout);

// Lays the scale out in the canvas's font, which must be set, and draws it.
void paintScale(TCanvas &canvas, const Scale &scale);

} // namespace zvscale
