// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <cstdlib>
#include <functional>
#include <vector>

// Records every call, for tests that read what a paint drew.
class RecordingCanvas : public TCanvas
{
public:
    enum class Op { BrushColor, FillRect, BrushClear, Font, Line, Text, TextDown };
    struct Call
    {
        Op op;
        QPoint a;
        QPoint b;
        QString text;
        TColor color = 0;
        QRect rect;

        bool operator==(const Call &) const = default;
    };
    using WidthFunction = std::function<int(QStringView)>;

    // Texts are `charWidth` pixels per character wide unless a width function is given.
    explicit RecordingCanvas(WidthFunction width = {});

    void setBrushColor(TColor color) override;
    void fillRect(const QRect &rect) override;
    void setBrushClear() override;
    void setFont(const TFont &font) override;
    int fontHeight() const override { return m_font.height(); }
    int textAdvance(QStringView text) override { return m_width(text); }
    // As wide as the text, its ink filling the cell the font's height high.
    QRect textInk(QStringView text) override
    {
        return QRect(0, 0, m_width(text), std::abs(m_font.height()));
    }

    const std::vector<Call> &calls() const { return m_calls; }
    std::vector<Call> calls(Op op) const;

    static constexpr int charWidth = 6;

protected:
    void drawLine(QPoint from, QPoint to) override;
    int drawText(QPoint topLeft, QStringView text) override;
    void drawTextDown(QPoint topLeft, QStringView text) override;

private:
    WidthFunction m_width;
    TFont m_font;
    std::vector<Call> m_calls;
};
