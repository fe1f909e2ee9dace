// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/measuringsetpaint.h"

#include "measure/measurementtext.h"
#include "measure/measuringset.h"

#include <algorithm>
#include <cmath>
#include <QFontMetrics>
#include <QPainter>

namespace zvmeasure {

namespace {
// Lays out and paints the measurements of a MeasuringSet: lines, frames, end marks, labels and a
// hint bar. layoutDrawing() turns the set into a SetDrawing of plain rectangles, lines and texts,
// using the placing functions to keep boxes on the area, and paintDrawing() then draws that
// without looking at the set again. pictureWithPins() runs the same two steps on a copy of the
// picture, with the pins alone. Text sizes come from a function in the input, which has to agree
// with the insets used when painting.
const QColor LabelGround = QColor(255, 255, 255);
const QColor LabelInk = QColor(0, 0, 0);
const QColor HintGround = QColor(0, 0, 0, 190);
const QColor HintInk = QColor(255, 255, 255);
const QColor HintCurrent = QColor(255, 214, 0);
const QString HintSeparator = QStringLiteral(" · ");
// Half the length of the bar across a beam's end.
constexpr int MarkReach = 3;

QStringList hintParts()
{
    // The three ways of measuring must stay at places 1 to 3, in the order of MeasureKind, because
    // hintPartOf() computes the highlighted part from the enum value.
    return {QStringLiteral("Eingefroren"), QStringLiteral("1 Abstände"),
            QStringLiteral("2 Rahmen"),    QStringLiteral("3 Strecke"),
            QStringLiteral("Entf löscht"), QStringLiteral("Strg+Umschalt+C kopiert"),
            QStringLiteral("Esc beendet")};
}

int hintPartOf(MeasureKind kind)
{
    return 1 + int(kind);
}

// Where a measurement's own label goes beside it, and what it draws.
QPoint addShape(SetDrawing &d, const Measurement &m, const QRect &area)
{
    switch (m.kind) {
    case MeasureKind::Abstaende: {
        const QPoint p = m.pointer;
        const QRect b = m.box;
        d.lines.emplace_back(QPoint(b.left(), p.y()), QPoint(b.right(), p.y()));
        d.lines.emplace_back(QPoint(p.x(), b.top()), QPoint(p.x(), b.bottom()));
        // Each bar is 2 * 3 + 1 = 7 pixels long and centred on the beam. Cutting it to the area
        // keeps it from sticking out where a beam ends near the border.
        for (const QRect &mark : {QRect(b.left(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(b.right(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(p.x() - MarkReach, b.top(), 2 * MarkReach + 1, 1),
                                  QRect(p.x() - MarkReach, b.bottom(), 2 * MarkReach + 1, 1)})
            d.marks.push_back(mark & area);
        return p;
    }
    case MeasureKind::Rahmen:
        d.frames.push_back(m.box);
        // One pixel outside the box diagonally, so the label starts from beyond the measured
        // pixels.
        return m.box.bottomRight() + QPoint(1, 1);
    case MeasureKind::Strecke:
        d.lines.emplace_back(m.from, m.to);
        // A 3 by 3 square around each end. A segment may end one past the last pixel: with an area
        // 800 wide and an end at 800, the square spans 799 to 801 and only column 799 is left.
        for (const QPoint end : {m.from, m.to})
            d.marks.push_back(QRect(end - QPoint(1, 1), QSize(3, 3)) & area);
        return m.to;
    }
    return m.pointer;
}

// The seam on each side of a line, where the line is straight across or down; a slanted
// line gets a wide pen instead.
void paintSeam(QPainter &painter, const QLine &line)
{
    // Three pixels thick, with the line's own row in the middle; paintLine() covers that row later
    // and leaves one seam pixel on either side. min and max are needed because a line may run in
    // either direction.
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
        // Antialiased coordinates lie on pixel corners, so half a pixel is added to run through
        // pixel centres. paintLine() shifts by the same amount, which keeps line and seam aligned.
        painter.drawLine(QLineF(line).translated(0.5, 0.5));
        painter.restore();
    }
}

void paintLine(QPainter &painter, const QLine &line)
{
    // Straight lines are filled as rectangles one pixel thick, which includes both end pixels and
    // stays sharp without antialiasing.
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

QString SetDrawing::hintText() const
{
    return hintParts.join(HintSeparator);
}

QRect placeBeside(QPoint anchor, QSize size, const QRect &area, int gap)
{
    // The gap is kept on either side: with the anchor at 100, a gap of 10 and a width of 50, the
    // box starts at 110 on the right, or at 41 on the left so that its last pixel is 90.
    const int right = anchor.x() + gap;
    const int left = anchor.x() - gap - size.width() + 1;
    const int below = anchor.y() + gap;
    const int above = anchor.y() - gap - size.height() + 1;
    const QRect corners[] = {QRect(QPoint(right, below), size), QRect(QPoint(left, below), size),
                             QRect(QPoint(right, above), size), QRect(QPoint(left, above), size)};
    // The order is the preference: below right first, then below left, above right and above left.
    for (const QRect &r : corners) {
        if (area.contains(r))
            return r;
    }
    // Slides a box of the given length back between first and last: from 110 with length 50 in 0
    // to 99 gives 50. The inner max keeps the upper bound from dropping under the lower one, so a
    // box longer than the area starts at its first pixel.
    const auto onArea = [&area](int from, int length, int first, int last) {
        return std::clamp(from, first, std::max(first, last - length + 1));
    };
    // Below or above with the box slid along, or beside with the box slid up or down: either
    // way it stays clear of the anchor's square.
    for (const int y : {below, above}) {
        if (y >= area.top() && y + size.height() - 1 <= area.bottom())
            return QRect(QPoint(onArea(right, size.width(), area.left(), area.right()), y), size);
    }
    for (const int x : {right, left}) {
        if (x >= area.left() && x + size.width() - 1 <= area.right())
            return QRect(QPoint(x, onArea(below, size.height(), area.top(), area.bottom())), size);
    }
    // No side has room, so the box is pushed onto the area and may cover the anchor.
    return QRect(QPoint(onArea(right, size.width(), area.left(), area.right()),
                        onArea(below, size.height(), area.top(), area.bottom())),
                 size);
}

QRect placeHint(QPoint pointer, QSize size, const QRect &area, int margin)
{
    const int left = area.left() + margin;
    const int right = area.right() - margin - size.width() + 1;
    const int top = area.top() + margin;
    const int bottom = area.bottom() - margin - size.height() + 1;
    const QRect corners[] = {QRect(QPoint(left, bottom), size), QRect(QPoint(right, bottom), size),
                             QRect(QPoint(left, top), size), QRect(QPoint(right, top), size)};
    // Squared distance from the pointer to the nearest point of the box, 0 when the pointer is
    // inside it. The squares are taken in long long so that large coordinates don't overflow an
    // int.
    const auto distance = [pointer](const QRect &r) {
        const long long dx = std::max({r.left() - pointer.x(), pointer.x() - r.right(), 0});
        const long long dy = std::max({r.top() - pointer.y(), pointer.y() - r.bottom(), 0});
        return dx * dx + dy * dy;
    };
    const QRect *best = &corners[0];
    for (const QRect &r : corners) {
        // Only a strictly greater distance wins, so a tie keeps the earlier corner, with bottom
        // left first.
        if (distance(r) > distance(*best))
            best = &r;
    }
    return *best;
}

QSize labelSize(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    // The inset counts on both sides; paintDrawing() starts its text one inset in from the top
    // left, so the two must change together.
    return QSize(metrics.horizontalAdvance(text) + 2 * LabelInset,
                 metrics.height() + 2 * LabelInset);
}

SetDrawing layoutDrawing(const DrawingInput &in)
{
    // The input needs a set that isn't null and a callable labelSize. Pins come first and are
    // numbered from 1 in the order they are kept.
    SetDrawing d;
    const MeasuringSet &set = *in.set;
    const auto label = [&](QPoint anchor, const QString &text) {
        d.labels.push_back({placeBeside(anchor, in.labelSize(text), in.area, in.gap), text});
    };
    int n = 0;
    for (const Measurement &pin : set.pins()) {
        const QPoint anchor = addShape(d, pin, in.area);
        label(anchor,
              QStringLiteral("%1: %2").arg(QString::number(++n), labelText(pin, set.unit())));
    }
    // Leaving here keeps hintParts empty, which paintDrawing() takes as the sign to draw no hint
    // bar.
    if (!in.live)
        return d;
    if (const auto &current = set.current()) {
        const QPoint anchor = addShape(d, *current, in.area);
        // The live label follows the pointer; if the pointer has left during a drag, it falls back
        // to the shape's own anchor.
        label(set.pointer().value_or(anchor), labelText(*current, set.unit()));
    }
    d.hintParts = hintParts();
    d.hintCurrent = hintPartOf(set.mode());
    const QSize hint = in.labelSize(d.hintText());
    // Without a pointer the top right corner stands in for it, which sends a hint that fits to the
    // bottom left.
    const QPoint pointer = set.pointer().value_or(in.area.topRight());
    d.hintBox = placeHint(pointer, hint, in.area, in.gap / 2);
    return d;
}

void paintDrawing(QPainter &painter, const SetDrawing &d, const QFont &font)
{
    // The seams of all shapes go down before any coloured line, so where two measurements cross,
    // the seam of one can't cut through the line of the other.
    for (const QLine &line : d.lines)
        paintSeam(painter, line);
    // Frames lie outside the box, the coloured outline one pixel out and the seam two, so the
    // measured pixels along its border stay visible.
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
    for (const DrawnLabel &l : d.labels) {
        painter.fillRect(l.box, LabelGround);
        fillOutline(painter, l.box, MeasureColour);
        painter.setPen(LabelInk);
        // drawText() takes the baseline, hence the ascent on top of the inset.
        painter.drawText(l.box.topLeft() + QPoint(LabelInset, LabelInset + metrics.ascent()),
                         l.text);
    }
    if (d.hintParts.isEmpty())
        return;
    painter.fillRect(d.hintBox, HintGround);
    QPoint pen = d.hintBox.topLeft() + QPoint(LabelInset, LabelInset + metrics.ascent());
    for (int i = 0; i < d.hintParts.size(); ++i) {
        // The separator is drawn with the part before it, so the pieces add up to exactly
        // hintText(), the string the hint box was measured for.
        const QString part =
            i + 1 < d.hintParts.size() ? d.hintParts[i] + HintSeparator : d.hintParts[i];
        painter.setPen(i == d.hintCurrent ? HintCurrent : HintInk);
        painter.drawText(pen, part);
        pen.rx() += metrics.horizontalAdvance(part);
    }
}

QImage pictureWithPins(const MeasuringSet &set, const QFont &font, int gap)
{
    // The conversion gives an image of its own to paint on, so the set's picture stays unmarked.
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
