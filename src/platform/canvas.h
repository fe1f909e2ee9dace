// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/colorvalue.h"
#include "platform/fontvalue.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QStringView>

class QPainter;

// A drawing surface with a pen position: MoveTo sets it, LineTo draws up to but not including
// its end point and moves there, TextOut draws a text with its cell's top-left corner at (x, y)
// and leaves the pen behind the text. Coordinates saturate instead of overflowing.
class TCanvas
{
public:
    virtual ~TCanvas() = default;

    virtual void setBrushColor(TColor color) = 0;
    // Fills solidly with the brush colour, whatever the brush style was.
    virtual void fillRect(const QRect &rect) = 0;
    // Text drawn afterwards has a transparent background.
    virtual void setBrushClear() = 0;
    virtual void setFont(const TFont &font) = 0;
    virtual int fontHeight() const = 0;
    // How far TextOut moves the pen.
    virtual int textAdvance(QStringView text) = 0;
    // The pixels the text's glyphs cover, relative to the top-left corner of its cell.
    virtual QRect textInk(QStringView text) = 0;

    struct TextMeasures
    {
        int advance;
        QRect ink;
    };
    // Both above at once; a canvas that keeps its texts' measures answers in one look.
    virtual TextMeasures measureText(QStringView text)
    {
        return {textAdvance(text), textInk(text)};
    }

    void moveTo(int x, int y) { m_pen = QPoint(x, y); }
    void lineTo(int x, int y);
    QPoint penPos() const { return m_pen; }
    void textOut(int x, int y, QStringView text);
    // The text turned a quarter clockwise, reading downward, with the turned cell's top-left
    // corner at (x, y); the pen stays where it is.
    void textOutDown(int x, int y, QStringView text) { drawTextDown(QPoint(x, y), text); }

protected:
    virtual void drawLine(QPoint from, QPoint to) = 0;
    // Draws the text and returns its width in the canvas font.
    virtual int drawText(QPoint topLeft, QStringView text) = 0;
    virtual void drawTextDown(QPoint, QStringView) {}

private:
    QPoint m_pen;
};

namespace zvcanvas {
// TCanvas::textInk for a text in a font whose metrics are given: the pixels it covers when
// drawn on an opaque ground, as the ruler is.
QRect textInk(const QFont &font, const QFontMetrics &metrics, const QString &text);
} // namespace zvcanvas

// Laid-out texts kept between paints, so digits are not shaped afresh at every paint.
class TextLayoutCache
{
public:
    struct Entry
    {
        QStaticText layout;
        int width;
        QRect ink;
    };
    // Forgets every text when the font is another.
    void setFont(const QFont &font);
    // The text in the font set last, whose metrics these are.
    const Entry &get(const QFontMetrics &metrics, QStringView text);

private:
    QFont m_font;
    QHash<QString, Entry> m_texts;
};

// Draws on a QPainter: 1-pixel solid black pen, axis-parallel lines as one-pixel spans.
// Everything is clipped to `bounds` in integers before it reaches the painter.
class QPainterCanvas : public TCanvas
{
public:
    QPainterCanvas(QPainter &painter, const QRect &bounds, const QPalette &palette,
                   TextLayoutCache *cache = nullptr);

    void setBrushColor(TColor color) override;
    void fillRect(const QRect &rect) override;
    void setBrushClear() override;
    void setFont(const TFont &font) override;
    int fontHeight() const override { return m_fontHeight; }
    int textAdvance(QStringView text) override;
    QRect textInk(QStringView text) override;
    TextMeasures measureText(QStringView text) override;

protected:
    void drawLine(QPoint from, QPoint to) override;
    int drawText(QPoint topLeft, QStringView text) override;
    void drawTextDown(QPoint topLeft, QStringView text) override;

private:
    QPainter &m_painter;
    QRect m_bounds;
    QPalette m_palette;
    TextLayoutCache *m_fontCache;
    TextLayoutCache *m_cache = nullptr;
    QColor m_brush;
    QColor m_textColor;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_fontHeight = 0;
};
