// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/measuringsetview.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>

using namespace zvmeasure;

MeasuringSetView::MeasuringSetView(QWidget *picture)
    : QWidget(picture), m_font(QApplication::font())
{
    setObjectName(QStringLiteral("Messbild"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture->rect());
    show();
}

namespace {
// The pixels each kind of item covers: the seams reach a pixel beyond each line, a slanted
// line's wide pen half a pixel more.
QRegion areaOf(const QLine &l)
{
    return QRect(l.p1(), l.p2()).normalized().adjusted(-2, -2, 2, 2);
}

QRegion areaOf(const QRect &frame, bool isFrame)
{
    if (!isFrame)
        return frame.adjusted(-1, -1, 1, 1);
    const QRect outer = frame.adjusted(-2, -2, 2, 2);
    return QRegion(outer).subtracted(frame);
}

QRegion areaOf(const DrawnLabel &l)
{
    QRegion r(l.box);
    if (l.leader)
        r += areaOf(*l.leader);
    return r;
}

// The items of two lists that are not the same at the same place, from the first that differs
// on: a drawing that only grew, or changed its last items, repaints only those.
template <typename T, typename Area>
void addChanged(QRegion &r, const std::vector<T> &was, const std::vector<T> &now, Area area)
{
    std::size_t same = 0;
    while (same < was.size() && same < now.size() && was[same] == now[same])
        ++same;
    for (std::size_t i = same; i < was.size(); ++i)
        r += area(was[i]);
    for (std::size_t i = same; i < now.size(); ++i)
        r += area(now[i]);
}
} // namespace

QRegion MeasuringSetView::area(const SetDrawing &d)
{
    return changedArea(SetDrawing(), d);
}

QRegion MeasuringSetView::changedArea(const SetDrawing &was, const SetDrawing &now)
{
    QRegion r;
    addChanged(r, was.lines, now.lines, [](const QLine &l) { return areaOf(l); });
    addChanged(r, was.frames, now.frames, [](const QRect &f) { return areaOf(f, true); });
    addChanged(r, was.marks, now.marks, [](const QRect &m) { return areaOf(m, false); });
    addChanged(r, was.labels, now.labels, [](const DrawnLabel &l) { return areaOf(l); });
    if (was.hintBox != now.hintBox || was.hintParts != now.hintParts ||
        was.hintCurrent != now.hintCurrent) {
        if (!was.hintParts.isEmpty())
            r += was.hintBox;
        if (!now.hintParts.isEmpty())
            r += now.hintBox;
    }
    return r;
}

void MeasuringSetView::setPins(const SetDrawing &pins)
{
    if (pins == m_pins)
        return;
    const QRegion dirty = changedArea(m_pins, pins);
    m_pins = pins;
    update(dirty);
}

void MeasuringSetView::setLive(const SetDrawing &live)
{
    if (live == m_live)
        return;
    const QRegion dirty = changedArea(m_live, live);
    m_live = live;
    update(dirty);
}

SetDrawing MeasuringSetView::drawing() const
{
    SetDrawing both = m_pins;
    append(both, m_live);
    return both;
}

void MeasuringSetView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &dirty = event->region();
    paintDrawings(painter, {&m_pins, &m_live}, m_font, &dirty, &m_texts);
}
