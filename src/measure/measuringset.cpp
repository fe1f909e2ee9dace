// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/measuringset.h"

#include <algorithm>
#include <QStringList>

using namespace zvmeasure;

// Turns pointer events into measurements on one picture and keeps the finished ones as pins.
// pressed() records where a drag starts, pointerMoved() refreshes the current measurement, and
// released() measures once more and may pin the result. An engaged m_press marks a drag under way,
// and measure() relies on it for boxes. Whatever changes the pins or their unit raises m_revision,
// which accessibleText() compares to decide whether its stored text still holds.
MeasuringSet::MeasuringSet(const QImage &picture) : m_lines(picture)
{}

void MeasuringSet::setMode(MeasureKind mode)
{
    // With the press gone, the replay of the last pointer position yields a measurement only for
    // Abstände; the other two wait for a new press.
    m_mode = mode;
    m_press.reset();
    m_current.reset();
    if (m_pointer)
        pointerMoved(*m_pointer);
}

void MeasuringSet::setUnit(const MeasureUnit &unit)
{
    if (unit == m_unit)
        return;
    // Measurements are kept in pixels, so a new unit changes only how the pins read, not the pins;
    // the revision still has to rise for texts built from them.
    m_unit = unit;
    ++m_revision;
}

void MeasuringSet::clearPins()
{
    m_pins.clear();
    ++m_revision;
}

void MeasuringSet::setTolerance(int tolerance)
{
    if (tolerance == m_tolerance)
        return;
    // Existing pins keep the result found with the old tolerance, so the revision stays. During a
    // drag the new value counts from the next pointer event.
    m_tolerance = tolerance;
    if (m_pointer && !m_press)
        pointerMoved(*m_pointer);
}

QPoint MeasuringSet::segmentEnd(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier))
        return pixel;
    return snapEnd(m_lines, pixel, m_tolerance);
}

QPoint MeasuringSet::onPicture(QPoint pixel) const
{
    // An empty picture has its right edge left of its left edge, and std::clamp must not be called
    // with such bounds.
    const QRect all = m_lines.rect();
    if (all.isEmpty())
        return pixel;
    return QPoint(std::clamp(pixel.x(), all.left(), all.right()),
                  std::clamp(pixel.y(), all.top(), all.bottom()));
}

Measurement MeasuringSet::measure(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    Measurement m;
    m.kind = m_mode;
    switch (m_mode) {
    case MeasureKind::Abstaende:
        return beamsAt(m_lines, pixel, m_tolerance);
    case MeasureKind::Rahmen:
        // Needs a press: callers make sure m_press is set before a box is measured.
        m.box = QRect(onPicture(*m_press), onPicture(pixel)).normalized();
        break;
    case MeasureKind::Strecke: {
        m.from = m_start;
        // An end past the picture's last pixel lies on its far border.
        const QPoint at = onPicture(pixel);
        m.to = segmentEnd(at, modifiers);
        // In a picture 800 wide the last pixel is 799; a pointer at 805 is held at 799 and the end
        // then set to 800. If snapping moved the end off 799, the edge it found stays.
        const QRect all = m_lines.rect();
        if (pixel.x() > all.right() && m.to.x() == at.x())
            m.to.rx() = all.right() + 1;
        if (pixel.y() > all.bottom() && m.to.y() == at.y())
            m.to.ry() = all.bottom() + 1;
        break;
    }
    }
    return m;
}

void MeasuringSet::pointerMoved(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    m_pointer = pixel;
    if (m_mode == MeasureKind::Abstaende || m_press)
        m_current = measure(pixel, modifiers);
    else
        m_current.reset();
}

void MeasuringSet::pressed(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    m_pointer = pixel;
    m_press = pixel;
    // The start must be set before measure(), which copies it into the segment.
    if (m_mode == MeasureKind::Strecke)
        m_start = segmentEnd(onPicture(pixel), modifiers);
    m_current = measure(pixel, modifiers);
}

bool MeasuringSet::released(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    if (!m_press)
        return false;
    m_pointer = pixel;
    // Measured before m_press is cleared, since a box still needs the pressed pixel.
    Measurement m = measure(pixel, modifiers);
    const bool moved = pixel != *m_press;
    m_press.reset();
    bool pin = true;
    switch (m_mode) {
    case MeasureKind::Abstaende:
        break;
    case MeasureKind::Rahmen:
        pin = moved;
        // The box is fitted to edges only here, at the release; while it is dragged it shows as
        // drawn.
        if (!modifiers.testFlag(Qt::ShiftModifier))
            m.box = fitBox(m_lines, m.box, m_tolerance);
        break;
    case MeasureKind::Strecke:
        // Two different pixels can snap to the same point, which would leave a segment without
        // length.
        pin = moved && m.from != m.to;
        break;
    }
    if (pin) {
        m_pins.push_back(m);
        ++m_revision;
    }
    // What was drawn is now a pin; Abstände go on measuring at the pointer.
    if (m_mode == MeasureKind::Abstaende)
        m_current = m;
    else
        m_current.reset();
    return pin;
}

void MeasuringSet::pointerLeft()
{
    m_pointer.reset();
    // While a button is held the drag goes on outside the picture, so its measurement stays.
    if (!m_press)
        m_current.reset();
}

bool MeasuringSet::cancelDrag()
{
    if (!m_press)
        return false;
    // The release that follows finds no press and pins nothing.
    m_press.reset();
    // Abstände go on measuring at the pointer; nothing else is drawn without a press.
    if (m_mode != MeasureKind::Abstaende)
        m_current.reset();
    return true;
}

bool MeasuringSet::removeLastPin()
{
    if (m_pins.empty())
        return false;
    m_pins.pop_back();
    ++m_revision;
    return true;
}

bool MeasuringSet::removePin(std::size_t index)
{
    if (index >= m_pins.size())
        return false;
    // Later pins move down one place, and so do the numbers shown for them.
    m_pins.erase(m_pins.begin() + std::ptrdiff_t(index));
    ++m_revision;
    return true;
}

QString MeasuringSet::accessibleText() const
{
    // The stored revision starts at ~0u and the counter at 0, so the first call builds the text.
    // The current measurement changes with the pointer and is worded anew at each call.
    if (m_spokenRevision != m_revision) {
        QStringList parts;
        for (std::size_t i = 0; i < m_pins.size(); ++i)
            parts.append(QStringLiteral("Gemerkt %1: %2")
                             .arg(QString::number(i + 1), spokenText(m_pins[i], m_unit)));
        m_spokenPins = parts.join(QStringLiteral(". "));
        m_spokenRevision = m_revision;
    }
    QString now = m_current ? QStringLiteral("Jetzt: ") + spokenText(*m_current, m_unit)
                            : QStringLiteral("Messen mit %1").arg(kindName(m_mode));
    return m_spokenPins.isEmpty() ? now : now + QStringLiteral(". ") + m_spokenPins;
}
