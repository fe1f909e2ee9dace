// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recordingcanvas.h"

#include <algorithm>
#include <iterator>

RecordingCanvas::RecordingCanvas(WidthFunction width) : m_width(std::move(width))
{
    // Calling an empty std::function throws, so a default takes its place: "abc" is 18 pixels
    // wide.
    if (!m_width)
        m_width = [](QStringView t) { return int(t.size()) * charWidth; };
}

void RecordingCanvas::setBrushColor(TColor color)
{
    m_calls.push_back({Op::BrushColor, {}, {}, {}, color, {}});
}

void RecordingCanvas::fillRect(const QRect &rect)
{
    m_calls.push_back({Op::FillRect, {}, {}, {}, 0, rect});
}

void RecordingCanvas::setBrushClear()
{
    m_calls.push_back({Op::BrushClear, {}, {}, {}, 0, {}});
}

void RecordingCanvas::setFont(const TFont &font)
{
    // Kept because fontHeight() and textInk() answer from the font set last. The recorded call
    // holds only name and colour, so a change of size alone does not show in it.
    m_font = font;
    m_calls.push_back({Op::Font, {}, {}, font.name(), font.color(), {}});
}

std::vector<RecordingCanvas::Call> RecordingCanvas::calls(Op op) const
{
    std::vector<Call> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [op](const Call &c) { return c.op == op; });
    return out;
}

void RecordingCanvas::drawLine(QPoint from, QPoint to)
{
    m_calls.push_back({Op::Line, from, to, {}, 0, {}});
}

int RecordingCanvas::drawText(QPoint topLeft, QStringView text)
{
    // The view may not outlive the call, so the text is copied.
    m_calls.push_back({Op::Text, topLeft, {}, text.toString(), 0, {}});
    // The same function answers textAdvance(), so measured and drawn widths agree.
    return m_width(text);
}

void RecordingCanvas::drawTextDown(QPoint topLeft, QStringView text)
{
    m_calls.push_back({Op::TextDown, topLeft, {}, text.toString(), 0, {}});
}
