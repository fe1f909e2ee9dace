// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/setpainter.h"

#include "measure/measuringset.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

namespace zvmeasure {

namespace {
// Paints laid-out measurements: lines, frames, marks, labels with leaders, and a strip of hints.
// paintDrawings does the work layer by layer, going through the given drawings within each layer,
// so that overlapping drawings look like one. An optional region leaves out what a repaint does
// not touch, and an optional TextCache supplies texts already laid out. paintDrawing hands on a
// single drawing; pictureWithPins lays out a set and paints it on a copy of its picture.
const QColor LabelGround = QColor(255, 255, 255);
const QColor LabelInk = QColor(0, 0, 0);
const QColor HintGround = QColor(0, 0, 0, 190);
const QColor HintInk = QColor(255, 255, 255);
const QColor HintCurrent = QColor(255, 214, 0);

// The seam on each side of a line, where the line is straight across or down; a slanted
// line gets a wide pen instead.
void paintSeam(QPainter &painter, const QLine &line)
{
    // The seam is a band three pixels thick: for a line at y 10 it fills rows 9 to 11, and
    // paintLine later covers row 10. The ends are sorted because a line may run in either
    // direction. A single point also comes this way.
    if (line.dy() == 0) {
        painter.fillRect(QRect(QPoint(std::min(line.x1(), line.x2()), line.y1() - 1),
                               QPoint(std::max(line.x1(), line.x2()), line.y1() + 1)),
                         SeamColour);
    } else if (line.dx() == 0) {
        painter.fillRect(QRect(QPoint(line.x1() - 1, std::min(line.y1(), line.y2())),
                               QPoint(line.x1() + 1, std::max(line.y1(), line.y2()))),
                         SeamColour);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Three wide under paintLine's 1.5 leaves 0.75 of seam on each side.
        painter.setPen(QPen(SeamColour, 3.0, Qt::SolidLine, Qt::RoundCap));
        // Half a pixel moves the smoothed line from the pixels' corners to their centres.
        painter.drawLine(QLineF(line).translated(0.5, 0.5));
        painter.restore();
    }
}

void paintLine(QPainter &painter, const QLine &line)
{
    // Straight lines are filled rectangles with both ends included: from x 3 to 7 is five pixels.
    if (line.dx() == 0 || line.dy() == 0) {
        painter.fillRect(
            QRect(QPoint(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2())),
                  QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2()))),
            MeasureColour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(MeasureColour, 1.5));
    painter.drawLine(QLineF(line).translated(0.5, 0.5));
    painter.restore();
}

// The four one-pixel sides of a rectangle.
void fillOutline(QPainter &painter, const QRect &r, const QColor &colour)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}
// A text with the top of its line at `top`, from the cache where there is one.
void drawTextAt(QPainter &painter, QPoint top, const QString &text, const QFontMetrics &metrics,
                const QFont &font, TextCache *texts)
{
    // drawStaticText takes the top of the text and drawText its baseline, so only the latter adds
    // the ascent.
    if (texts)
        painter.drawStaticText(top, texts->text(text, font));
    else
        painter.drawText(top + QPoint(0, metrics.ascent()), text);
}

void paintHint(QPainter &painter, const SetDrawing &d, const QFontMetrics &metrics,
               const QFont &font, TextCache *texts, const QRegion *only)
{
    painter.fillRect(d.hintBox, HintGround);
    QPoint pen = d.hintBox.topLeft() + QPoint(LabelInset, LabelInset);
    for (int i = 0; i < d.hintParts.size(); ++i) {
        // The separator belongs to the part before it, so it shares that part's colour and counts
        // in its advance.
        const QString part =
            i + 1 < d.hintParts.size() ? d.hintParts[i] + hintSeparator() : d.hintParts[i];
        const int advance = metrics.horizontalAdvance(part);
        // A line crossing the hint repaints a strip of it: only the parts there.
        if (!only ||
            only->intersects(QRect(pen.x(), d.hintBox.top(), advance, d.hintBox.height()))) {
            painter.setPen(i == d.hintCurrent ? HintCurrent : HintInk);
            drawTextAt(painter, pen, part, metrics, font, texts);
        }
        // Moves on past parts that were not drawn too, or the later ones would slide left.
        pen.rx() += advance;
    }
}

} // namespace

// The reference points into the hash, so use it before the next call, which may clear or rearrange
// the entries.
const QStaticText &TextCache::text(const QString &text, const QFont &font)
{
    // Layouts hold for one font only, so another font empties the cache. The size limit keeps
    // changing texts from piling up: the cache can reach 4097 entries, and the next call clears
    // it.
    if (font != m_font || m_texts.size() > 4096) {
        m_texts.clear();
        m_font = font;
    }
    auto known = m_texts.find(text);
    if (known == m_texts.end()) {
        QStaticText laidOut(text);
        // Otherwise Qt might take a text with markup characters for rich text.
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        known = m_texts.insert(text, laidOut);
    }
    return *known;
}

void paintDrawing(QPainter &painter, const SetDrawing &d, const QFont &font, const QRegion *only,
                  TextCache *texts)
{
    paintDrawings(painter, {&d}, font, only, texts);
}

void paintDrawings(QPainter &painter, std::initializer_list<const SetDrawing *> drawings,
                   const QFont &font, const QRegion *only, TextCache *texts)
{
    // Among many pins a repaint touches few: what lies outside it is passed over.
    const auto shown = [only](const QRect &bounds) { return !only || only->intersects(bounds); };
    // Normalized because a line may run left or up. The two extra pixels take in the seam and the
    // wide slanted pen.
    const auto lineBounds = [](const QLine &l) {
        return QRect(l.p1(), l.p2()).normalized().adjusted(-2, -2, 2, 2);
    };
    // Seams first, then lines, then labels, over every drawing: no line crosses a label.
    for (const SetDrawing *d : drawings) {
        for (const QLine &line : d->lines) {
            if (shown(lineBounds(line)))
                paintSeam(painter, line);
        }
        // A frame is drawn outside its rectangle, leaving the framed pixels visible: for columns
        // 10 to 19 the line takes 9 and 20, the seam 8 and 21.
        for (const QRect &frame : d->frames) {
            if (shown(frame.adjusted(-2, -2, 2, 2)))
                fillOutline(painter, frame.adjusted(-2, -2, 2, 2), SeamColour);
        }
        for (const QRect &mark : d->marks) {
            if (shown(mark.adjusted(-1, -1, 1, 1)))
                painter.fillRect(mark.adjusted(-1, -1, 1, 1), SeamColour);
        }
    }
    for (const SetDrawing *d : drawings) {
        for (const QLine &line : d->lines) {
            if (shown(lineBounds(line)))
                paintLine(painter, line);
        }
        for (const QRect &frame : d->frames) {
            if (shown(frame.adjusted(-2, -2, 2, 2)))
                fillOutline(painter, frame.adjusted(-1, -1, 1, 1), MeasureColour);
        }
        for (const QRect &mark : d->marks) {
            if (shown(mark))
                painter.fillRect(mark, MeasureColour);
        }
    }
    // Painter, metrics and cached texts must share this font, since positions come from the
    // metrics and the glyphs from the painter.
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Leaders under every label, so that none crosses another's text.
    for (const SetDrawing *d : drawings) {
        // Seams of all the drawing's leaders come before their lines, so that no seam cuts through
        // a neighbouring leader.
        for (const DrawnLabel &l : d->labels) {
            if (l.leader && shown(lineBounds(*l.leader)))
                paintSeam(painter, *l.leader);
        }
        for (const DrawnLabel &l : d->labels) {
            if (l.leader && shown(lineBounds(*l.leader)))
                paintLine(painter, *l.leader);
        }
    }
    for (const SetDrawing *d : drawings) {
        for (const DrawnLabel &l : d->labels) {
            if (!shown(l.box))
                continue;
            // The opaque ground hides the part of a leader that runs under the box.
            painter.fillRect(l.box, LabelGround);
            fillOutline(painter, l.box, MeasureColour);
            painter.setPen(LabelInk);
            drawTextAt(painter, l.box.topLeft() + QPoint(LabelInset, LabelInset), l.text, metrics,
                       font, texts);
        }
    }
    // Hints come last and lie over the labels of every drawing.
    for (const SetDrawing *d : drawings) {
        if (!d->hintParts.isEmpty() && shown(d->hintBox))
            paintHint(painter, *d, metrics, font, texts, only);
    }
}

QImage pictureWithPins(const MeasuringSet &set, const QFont &font, int gap)
{
    // Painting on this image leaves the set's own picture unchanged, even where the format already
    // matches, because QImage copies shared pixels before writing.
    QImage image = set.picture().convertToFormat(QImage::Format_RGB32);
    DrawingInput in;
    in.set = &set;
    in.area = image.rect();
    // Holds the font by reference, which is enough as the layout is finished within this function.
    in.labelSize = [&font](const QString &text) { return labelSize(font, text); };
    in.gap = gap;
    in.live = false;
    QPainter painter(&image);
    paintDrawing(painter, layoutDrawing(in), font);
    return image;
}

} // namespace zvmeasure
