// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/labelplace.h"
#include "measure/measurement.h"

#include <functional>
#include <optional>
#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class MeasuringSet;

// What the measuring set draws on the picture, worked out before it is drawn: lines, outlines,
// labels and the line that names the keys, in pixels of the picture.
namespace zvmeasure {

struct DrawnLabel
{
    QRect box;
    QString text;
    int pin = -1; // the pin it belongs to, from 0; -1: the live measurement's
    // Where it had to stand away from what it labels, a thin line back to it.
    std::optional<QLine> leader;

    bool operator==(const DrawnLabel &) const = default;
};

struct SetDrawing
{
    std::vector<QLine> lines;  // one pixel wide, both ends included
    std::vector<QRect> frames; // a box's outline, drawn on the pixels just outside it
    std::vector<QRect> marks;  // the ends of beams and segments
    std::vector<DrawnLabel> labels;
    // The line that says the picture is frozen and names the keys: its parts, the one that
    // names the way of measuring in use stands out.
    QRect hintBox;
    QStringList hintParts;
    int hintCurrent = -1;

    QString hintText() const;
    bool operator==(const SetDrawing &) const = default;
};

struct DrawingInput
{
    const MeasuringSet *set = nullptr;
    QRect area; // the picture's rectangle: everything drawn stays on it
    // A label's box for its text: the text and its padding.
    std::function<QSize(const QString &)> labelSize;
    int gap = 16; // between the pointer and a label: clear of the pointer's cross
    // The live measurement, its label and the hint line; off for the saved picture, which
    // shows the pins alone.
    bool live = true;
    // What the live label stays off besides the pins' labels: the loupe's window over the
    // picture.
    std::vector<QRect> keepClear;
};
// The pins' labels stand apart from one another; the live label stands apart from them, from the
// hint line and from what it is to keep clear of.
SetDrawing layoutDrawing(const DrawingInput &in);

// The two parts of it. The pins' part holds for as long as the pins, their unit, the area and the
// labels' font stay: it is laid out once, not at every move of the pointer.
struct PinsLayout
{
    SetDrawing drawing;
    LabelSpace taken;
};
PinsLayout layoutPins(const DrawingInput &in);
// The set's last pin added to a layout of the ones before it: a new pin costs one label's place.
void layoutLastPin(PinsLayout &layout, const DrawingInput &in);
// The live measurement, its label and the hint line, its label clear of the pins' labels.
SetDrawing layoutLive(const DrawingInput &in, const LabelSpace &pinLabels);
// Both in one.
void append(SetDrawing &to, const SetDrawing &more);

// The pin at a point of the picture: the last one whose label holds it or whose lines pass within
// `reach` of it.
std::optional<std::size_t> pinAt(const SetDrawing &drawing, const std::vector<Measurement> &pins,
                                 QPoint point, int reach);

// The hint's box at the corner of `area` (`margin` inside) farthest from the pointer.
QRect placeHint(QPoint pointer, QSize size, const QRect &area, int margin);

// Padding inside a label's box, each side.
constexpr int LabelInset = 3;
QSize labelSize(const QFont &font, const QString &text);
// Between the parts of the hint line.
QString hintSeparator();

} // namespace zvmeasure
