// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/setpainter.h"

#include "measure/measuringset.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

namespace zvmeasure {

namespace {
const QColor LabelGround = QColor(255, 255, 255);
const QColor LabelInk = QColor(0, 0, 0);
const QColor HintGround = QColor(0, 0, 0, 190);
const QColor HintInk = QColor(255, 255, 255);
const QColor HintCurrent = QColor(255, 214, 0);

// The seam on each side of a line, where the line is straight across or down; a slanted
// line gets a wide pen instead.
void paintSeam(QPainter &painter, const QLine &line)
{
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
        painter.setPen(QPen(SeamColour, 3.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QLineF(line).translated(0.5, 0.5));
        painter.restore();
    }
}

void paintLine(QPainter &painter, const QLine &line)
{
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
} // namespace

void paintDrawing(QPainter &painter, const SetDrawing &d, const QFont &font)
{
    for (const QLine &line : d.lines)
        paintSeam(painter, line);
    for (const QRect &frame : d.frames)
        fillOutline(painter, frame.adjusted(-2, -2, 2, 2), SeamColour);
    for (const QRect &mark : d.marks)
        painter.fillRect(mark.adjusted(-1, -1, 1, 1), SeamColour);

    for (const QLine &line : d.lines)
        paintLine(painter, line);
    for (const QRect &frame : d.frames)
        fillOutline(painter, frame.adjusted(-1, -1, 1, 1), MeasureColour);
    for (const QRect &mark : d.marks)
        painter.fillRect(mark, MeasureColour);

    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Leaders under every label, so that none crosses another's text.
    for (const DrawnLabel &l : d.labels) {
        if (l.leader)
            paintSeam(painter, *l.leader);
    }
    for (const DrawnLabel &l : d.labels) {
        if (l.leader)
            paintLine(painter, *l.leader);
    }
    for (const DrawnLabel &l : d.labels) {
        painter.fillRect(l.box, LabelGround);
        fillOutline(painter, l.box, MeasureColour);
        painter.setPen(LabelInk);
        painter.drawText(l.box.topLeft() + QPoint(LabelInset, LabelInset + metrics.ascent()),
                         l.text);
    }
    if (d.hintParts.isEmpty())
        return;
    painter.fillRect(d.hintBox, HintGround);
    QPoint pen = d.hintBox.topLeft() + QPoint(LabelInset, LabelInset + metrics.ascent());
    for (int i = 0; i < d.hintParts.size(); ++i) {
        const QString part =
            i + 1 < d.hintParts.size() ? d.hintParts[i] + hintSeparator() : d.hintParts[i];
        painter.setPen(i == d.hintCurrent ? HintCurrent : HintInk);
        painter.drawText(pen, part);
        pen.rx() += metrics.horizontalAdvance(part);
    }
}

QImage pictureWithPins(const MeasuringSet &set, const QFont &font, int gap)
{
    QImage image = set.picture().convertToFormat(QImage::Format_RGB32);
    DrawingInput in;
    in.set = &set;
    in.area = image.rect();
    in.labelSize = [&font](const QString &text) { return labelSize(font, text); };
    in.gap = gap;
    in.live = false;
    QPainter painter(&image);
    paintDrawing(painter, layoutDrawing(in), font);
    return image;
}

} // namespace zvmeasure
