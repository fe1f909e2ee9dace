// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/setdrawing.h"

#include "measure/measurementtext.h"
#include "measure/measuringset.h"

#include <algorithm>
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
        for (const QRect &mark : {QRect(b.left(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(b.right(), p.y() - MarkReach, 1, 2 * MarkReach + 1),
                                  QRect(p.x() - MarkReach, b.top(), 2 * MarkReach + 1, 1),
                                  QRect(p.x() - MarkReach, b.bottom(), 2 * MarkReach + 1, 1)})
            d.marks.push_back(mark & area);
        return p;
    }
    case MeasureKind::Rahmen:
        d.frames.push_back(m.box);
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

QRect placeBeside(QPoint anchor, QSize size, const QRect &area, int gap)
{
    const int right = anchor.x() + gap;
    const int left = anchor.x() - gap - size.width() + 1;
    const int below = anchor.y() + gap;
    const int above = anchor.y() - gap - size.height() + 1;
    const QRect corners[] = {QRect(QPoint(right, below), size), QRect(QPoint(left, below), size),
                             QRect(QPoint(right, above), size), QRect(QPoint(left, above), size)};
    for (const QRect &r : corners) {
        if (area.contains(r))
            return r;
    }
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
    const auto distance = [pointer](const QRect &r) {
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

QSize labelSize(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text) + 2 * LabelInset,
                 metrics.height() + 2 * LabelInset);
}

SetDrawing layoutDrawing(const DrawingInput &in)
{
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
    if (!in.live)
        return d;
    if (const auto &current = set.current()) {
        const QPoint anchor = addShape(d, *current, in.area);
        label(set.pointer().value_or(anchor), labelText(*current, set.unit()));
    }
    d.hintParts = hintParts();
    d.hintCurrent = hintPartOf(set.mode());
    const QSize hint = in.labelSize(d.hintText());
    const QPoint pointer = set.pointer().value_or(in.area.topRight());
    d.hintBox = placeHint(pointer, hint, in.area, in.gap / 2);
    return d;
}

} // namespace zvmeasure
