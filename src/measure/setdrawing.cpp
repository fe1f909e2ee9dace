// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/setdrawing.h"

#include "measure/measurementtext.h"
#include "measure/measuringset.h"

#include <algorithm>
#include <cmath>
#include <QFontMetrics>

namespace zvmeasure {

namespace {
// Half the length of the bar across a beam's end.
constexpr int MarkReach = 3;

QStringList hintParts()
{
    return {QStringLiteral("Eingefroren"), QStringLiteral("1 Abstände"),
            QStringLiteral("2 Rahmen"),    QStringLiteral("3 Strecke"),
            QStringLiteral("Entf löscht"), QStringLiteral("Strg+Umschalt+C kopiert"),
            QStringLiteral("Esc beendet")};
}

// The kinds count from the part after the opening one, so the value 0 gives part 1, "1 Abstände".
// The order of MeasureKind and that of hintParts() must change together, or the wrong part stands
// out.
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
        // Each bar is 2 * 3 + 1 = 7 pixels long and centred on its beam: with the pointer at y =
        // 50 the bars at the left and right ends cover rows 47 to 53. Near the border the area
        // trims them.
        for (const QRect &mark : {QRect(b.left(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(b.right(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(p.x() - MarkReach, b.top(), 2 * MarkReach + 1, 1),
                                  QRect(p.x() - MarkReach, b.bottom(), 2 * MarkReach + 1, 1)})
            d.marks.push_back(mark & area);
        return p;
    }
    case MeasureKind::Rahmen:
        d.frames.push_back(m.box);
        // bottomRight() is the last pixel inside the box; one further is the corner of the
        // outline, which runs outside it.
        return m.box.bottomRight() + QPoint(1, 1);
    case MeasureKind::Strecke:
        d.lines.emplace_back(m.from, m.to);
        for (const QPoint end : {m.from, m.to})
            d.marks.push_back(QRect(end - QPoint(1, 1), QSize(3, 3)) & area);
        return m.to;
    }
    return m.pointer;
}

} // namespace

QString hintSeparator()
{
    return QStringLiteral(" · ");
}

QString SetDrawing::hintText() const
{
    return hintParts.join(hintSeparator());
}

// Measures from the pointer to the nearest point of each candidate box, so a pointer inside a box
// has distance 0. Only a strictly greater distance replaces the best one, so a tie goes to the
// earlier corner, bottom left first.
QRect placeHint(QPoint pointer, QSize size, const QRect &area, int margin)
{
    const int left = area.left() + margin;
    // The + 1 is there because right() is itself the last pixel inside. With an area from 0 to
    // 999, a margin of 8 and a width of 100, the box runs from 892 to 991 and leaves 8 pixels
    // free.
    const int right = area.right() - margin - size.width() + 1;
    const int top = area.top() + margin;
    const int bottom = area.bottom() - margin - size.height() + 1;
    const QRect corners[] = {QRect(QPoint(left, bottom), size), QRect(QPoint(right, bottom), size),
                             QRect(QPoint(left, top), size), QRect(QPoint(right, top), size)};
    const auto distance = [pointer](const QRect &r) {
        // Held as long long so that the squares below do not overflow an int.
        const long long dx = std::max({r.left() - pointer.x(), pointer.x() - r.right(), 0});
        const long long dy = std::max({r.top() - pointer.y(), pointer.y() - r.bottom(), 0});
        return dx * dx + dy * dy;
    };
    const QRect *best = &corners[0];
    for (const QRect &r : corners) {
        if (distance(r) > distance(*best))
            best = &r;
    }
    return *best;
}

// The height comes from the font, not from the text, so all labels in one font are equally high.
QSize labelSize(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text) + 2 * LabelInset,
                 metrics.height() + 2 * LabelInset);
}

namespace {
// Places the label clear of the spaces in `taken` but does not enter its box in them; layoutPin()
// does that for the pins. A leader is drawn only when the label was set aside.
void addLabel(SetDrawing &d, const DrawingInput &in, QPoint anchor, const QString &text, int pin,
              std::initializer_list<const LabelSpace *> taken)
{
    const PlacedLabel placed = placeApart(anchor, in.labelSize(text), in.area, in.gap, taken);
    DrawnLabel l{placed.box, text, pin, std::nullopt};
    if (placed.aside)
        l.leader = leaderTo(anchor, placed.box);
    d.labels.push_back(std::move(l));
}
} // namespace

namespace {
void layoutPin(PinsLayout &p, const DrawingInput &in, std::size_t index)
{
    const MeasuringSet &set = *in.set;
    const Measurement &pin = set.pins()[index];
    const QPoint anchor = addShape(p.drawing, pin, in.area);
    // Pins are numbered from 1 in the text and from 0 in the label. Both values go into one arg()
    // call, so a percent sign in the measurement's text is not read as a placeholder.
    addLabel(p.drawing, in, anchor,
             QStringLiteral("%1: %2").arg(QString::number(index + 1), labelText(pin, set.unit())),
             int(index), {&p.taken});
    // Entered before the next pin is laid out, whose label has to avoid this one; the result
    // therefore depends on the order of the pins.
    p.taken.add(p.drawing.labels.back().box);
}
} // namespace

PinsLayout layoutPins(const DrawingInput &in)
{
    PinsLayout p{{}, LabelSpace(in.area)};
    for (std::size_t i = 0; i < in.set->pins().size(); ++i)
        layoutPin(p, in, i);
    return p;
}

// `layout` must hold exactly the pins before the last one, which is not checked: a second call for
// the same pin would add its shape and label again. Without pins nothing happens.
void layoutLastPin(PinsLayout &layout, const DrawingInput &in)
{
    if (!in.set->pins().empty())
        layoutPin(layout, in, in.set->pins().size() - 1);
}

SetDrawing layoutLive(const DrawingInput &in, const LabelSpace &pinLabels)
{
    SetDrawing d;
    if (!in.live)
        return d;
    const MeasuringSet &set = *in.set;
    d.hintParts = hintParts();
    d.hintCurrent = hintPartOf(set.mode());
    const QSize hint = in.labelSize(d.hintText());
    // With no pointer known, the top right corner stands in for it, which normally sends the hint
    // to the bottom left.
    const QPoint pointer = set.pointer().value_or(in.area.topRight());
    d.hintBox = placeHint(pointer, hint, in.area, in.gap / 2);
    if (const auto &current = set.current()) {
        LabelSpace clear(in.area);
        clear.add(d.hintBox);
        for (const QRect &r : in.keepClear)
            clear.add(r);
        const QPoint anchor = addShape(d, *current, in.area);
        // The label stands by the pointer where there is one, else by the shape's anchor. The -1
        // makes pinAt() pass over it.
        addLabel(d, in, set.pointer().value_or(anchor), labelText(*current, set.unit()), -1,
                 {&pinLabels, &clear});
    }
    return d;
}

// Pin numbers in the labels are taken over unchanged. The hint is replaced only if `more` has one,
// so appending an empty drawing leaves the hint in `to` as it was.
void append(SetDrawing &to, const SetDrawing &more)
{
    to.lines.insert(to.lines.end(), more.lines.begin(), more.lines.end());
    to.frames.insert(to.frames.end(), more.frames.begin(), more.frames.end());
    to.marks.insert(to.marks.end(), more.marks.begin(), more.marks.end());
    to.labels.insert(to.labels.end(), more.labels.begin(), more.labels.end());
    if (!more.hintParts.isEmpty()) {
        to.hintBox = more.hintBox;
        to.hintParts = more.hintParts;
        to.hintCurrent = more.hintCurrent;
    }
}

SetDrawing layoutDrawing(const DrawingInput &in)
{
    PinsLayout pins = layoutPins(in);
    append(pins.drawing, layoutLive(in, pins.taken));
    // The move is spelled out because a member of a local variable is not moved on return by
    // itself.
    return std::move(pins.drawing);
}

namespace {
// Projects the point onto the line and clamps the position to the segment, so past an end the
// distance is to that end. For a segment from (0, 0) to (10, 0) and the point (13, 4), t falls
// from 1.3 to 1 and the result is 5. A segment of no length keeps t at 0, which avoids a division
// by zero.
int distanceToSegment(QPoint p, QLine line)
{
    const double dx = line.dx(), dy = line.dy();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    if (lengthSquared > 0)
        t = std::clamp(((p.x() - line.x1()) * dx + (p.y() - line.y1()) * dy) / lengthSquared, 0.0,
                       1.0);
    return int(std::lround(std::hypot(line.x1() + t * dx - p.x(), line.y1() + t * dy - p.y())));
}

bool near(const Measurement &m, QPoint p, int reach)
{
    switch (m.kind) {
    case MeasureKind::Abstaende: {
        const QRect b = m.box;
        return distanceToSegment(p, QLine(b.left(), m.pointer.y(), b.right(), m.pointer.y())) <=
                   reach ||
               distanceToSegment(p, QLine(m.pointer.x(), b.top(), m.pointer.x(), b.bottom())) <=
                   reach;
    }
    case MeasureKind::Rahmen: {
        // A ring around the outline, which lies one pixel outside the box. For a box over columns
        // 10 to 19 and a reach of 2, the columns 7 to 11 and 18 to 22 hit, while the middle of the
        // box does not.
        const QRect outer = m.box.adjusted(-1 - reach, -1 - reach, 1 + reach, 1 + reach);
        const QRect inner = m.box.adjusted(reach, reach, -reach, -reach);
        return outer.contains(p) && !inner.contains(p);
    }
    case MeasureKind::Strecke:
        return distanceToSegment(p, QLine(m.from, m.to)) <= reach;
    }
    return false;
}
} // namespace

std::optional<std::size_t> pinAt(const SetDrawing &drawing, const std::vector<Measurement> &pins,
                                 QPoint point, int reach)
{
    // Labels come before all lines, so a label lying over another pin's line wins. Both loops run
    // backwards to prefer the later pin, and a label whose number is not in `pins` is skipped.
    for (auto l = drawing.labels.rbegin(); l != drawing.labels.rend(); ++l) {
        if (l->pin >= 0 && std::size_t(l->pin) < pins.size() && l->box.contains(point))
            return std::size_t(l->pin);
    }
    // The index is compared before it is lowered, so the unsigned count stops after 0 and an empty
    // list is not entered.
    for (std::size_t i = pins.size(); i-- > 0;) {
        if (near(pins[i], point, reach))
            return i;
    }
    return std::nullopt;
}

} // namespace zvmeasure
