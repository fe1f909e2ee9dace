// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/measurement.h"
#include "measure/measurementtext.h"
#include "settings/ranges.h"

#include <optional>
#include <QImage>
#include <QPoint>
#include <vector>

// The measuring set on a frozen picture: the way of measuring (1 Abstände, 2 Rahmen,
// 3 Strecke), the measurement under way and the pins kept, numbered from 1. It is data: the
// picture's window hands it the pointer, in pixels of the picture, and draws what it holds.
class MeasuringSet
{
public:
    explicit MeasuringSet(const QImage &picture = QImage());

    const QImage &picture() const { return m_lines.picture(); }

    zvmeasure::MeasureKind mode() const { return m_mode; }
    // Drops a measurement under way; the pins stay.
    void setMode(zvmeasure::MeasureKind mode);

    int tolerance() const { return m_tolerance; }
    // Edge finding's tolerance, in its range; the live measurement follows at once.
    void setTolerance(int tolerance);
    const zvmeasure::MeasureUnit &unit() const { return m_unit; }
    void setUnit(const zvmeasure::MeasureUnit &unit);

    // The pointer, in pixels of the picture. Shift held keeps a box as drawn and a segment's
    // end where the pointer is.
    void pointerMoved(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressed(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Pins what the press began: Abstände at a click, a box or a segment where the pointer
    // moved between press and release. Returns whether a pin was added.
    bool released(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The pointer left the picture: the live measurement goes.
    void pointerLeft();
    // Drops what the held button began (a box or a segment being drawn, a click not yet let go),
    // as if the press had not been; whether there was one.
    bool cancelDrag();

    std::optional<QPoint> pointer() const { return m_pointer; }
    bool dragging() const { return m_press.has_value(); }
    // What is measured now, if anything: the beams at the pointer, the box or the segment
    // being drawn.
    const std::optional<zvmeasure::Measurement> &current() const { return m_current; }

    const std::vector<zvmeasure::Measurement> &pins() const { return m_pins; }
    // Returns whether there was one.
    bool removeLastPin();
    bool removePin(std::size_t index);
    void clearPins();
    // Counts every change of the pins or of how they read: what was laid out for them holds
    // while it stays.
    unsigned pinsRevision() const { return m_revision; }

    // What Ctrl+Shift+C copies when there are pins.
    QString pinTable() const { return zvmeasure::pinTable(m_pins, m_unit); }
    // The current measurement and each pin, in words.
    QString accessibleText() const;

private:
    zvmeasure::Measurement measure(QPoint pixel, Qt::KeyboardModifiers modifiers);
    // Nothing is measured off the picture: a box's corner or a segment's end dragged beyond it
    // stays on its border.
    QPoint onPicture(QPoint pixel) const;
    QPoint segmentEnd(QPoint pixel, Qt::KeyboardModifiers modifiers);

    zvmeasure::PictureLines m_lines;
    zvmeasure::MeasureKind m_mode = zvmeasure::MeasureKind::Abstaende;
    int m_tolerance = zvsettings::ToleranceRange.fallback;
    zvmeasure::MeasureUnit m_unit;
    std::optional<QPoint> m_pointer;
    std::optional<QPoint> m_press; // the pixel pressed on
    QPoint m_start;                // a segment's first end, snapped at the press
    std::optional<zvmeasure::Measurement> m_current;
    std::vector<zvmeasure::Measurement> m_pins;
    unsigned m_revision = 0;
    // The pins in words, made again only when they change.
    mutable QString m_spokenPins;
    mutable unsigned m_spokenRevision = ~0u;
};
