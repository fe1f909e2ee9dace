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

QRegion MeasuringSetView::area(const SetDrawing &d)
{
    QRegion r;
    // The seams reach a pixel beyond each line, a slanted line's wide pen half a pixel more.
    for (const QLine &l : d.lines)
        r += QRect(l.p1(), l.p2()).normalized().adjusted(-2, -2, 2, 2);
    for (const QRect &f : d.frames) {
        const QRect outer = f.adjusted(-2, -2, 2, 2);
        r += QRegion(outer).subtracted(f);
    }
    for (const QRect &m : d.marks)
        r += m.adjusted(-1, -1, 1, 1);
    for (const DrawnLabel &l : d.labels) {
        r += l.box;
        if (l.leader)
            r += QRect(l.leader->p1(), l.leader->p2()).normalized().adjusted(-2, -2, 2, 2);
    }
    if (!d.hintParts.isEmpty())
        r += d.hintBox;
    return r;
}

void MeasuringSetView::setDrawing(const SetDrawing &drawing)
{
    if (drawing == m_drawing)
        return;
    const QRegion dirty = area(m_drawing) + area(drawing);
    m_drawing = drawing;
    update(dirty);
}

void MeasuringSetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDrawing(painter, m_drawing, m_font);
}
