// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <span>
#include <vector>

// Measuring on a picture of the screen, free of widgets: the width and height at a point, a box
// fitted to what it holds, a segment with its angle. Every edge is found by the edge rule of
// edge finding, with its tolerance, so that the three agree with it and with one another.
// Places are pixels of the picture; a boundary b lies before pixel b, as in the edge rule.
namespace zvmeasure {

enum class MeasureKind : quint8 { Abstaende, Rahmen, Strecke };

// How near (in pixels, from the middle of the pointer's pixel) an edge must be for a
// segment's end to go to it.
constexpr int SnapReach = 5;

// The rows and columns of a picture as lines for the edge rule. Rows are read where they lie;
// a column is gathered into a buffer that is kept between calls.
class PictureLines
{
public:
    explicit PictureLines(const QImage &picture = QImage());

    const QImage &picture() const { return m_picture; }
    QRect rect() const { return m_picture.rect(); }
    // Pixels first to last of a row or a column, which must lie on the picture.
    std::span<const QRgb> row(int y, int first, int last) const;
    std::span<const QRgb> column(int x, int first, int last);

private:
    QImage m_picture;
    std::vector<QRgb> m_column;
};

// One measurement.
struct Measurement
{
    MeasureKind kind = MeasureKind::Abstaende;
    // Abstände: the pixel the beams start from.
    QPoint pointer;
    // Abstände: the pixels between the edges the four beams reach; Rahmen: the box's pixels.
    QRect box;
    // Strecke: its ends, on the grid of boundaries: an end at (x, y) is the top-left corner
    // of pixel (x, y), so that an end snapped to an edge lies exactly on it.
    QPoint from;
    QPoint to;

    bool operator==(const Measurement &) const = default;
};

// A segment's horizontal and vertical parts. The vertical part counts upward, as the angle
// does: a segment with the parts 300 and 400 rises at 53.13 degrees.
int deltaX(const Measurement &m);
int deltaY(const Measurement &m);
double lengthInPixels(const Measurement &m);
// Against the horizontal, counter-clockwise positive, in (-180, 180]; 0 for a segment without
// length.
double angleDegrees(int dx, int dy);

// Abstände: from the pointer's pixel to the first edge left, right, up and down, or to the
// picture's border where there is none.
Measurement beamsAt(PictureLines &lines, QPoint pixel, int tolerance);

// Each side of the box moves inward to the outermost edge of what the box holds, found from
// that side along every row or column: a soft shadow or a gradient holds no edge, so a box drawn
// around a card fits the card, and one drawn around text fits its ink. A side that cuts
// through a shape (an edge lies along it) stays as drawn, and so do the sides of an axis along
// which the box holds no edge.
QRect fitBox(PictureLines &lines, const QRect &drawn, int tolerance);

// A segment's end near an edge goes onto it, near a corner into it: the nearest edge within
// `reach` across the pointer's column (found along the rows near the pointer), and likewise
// along its row. Without an edge near, the end stays at the pointer's pixel.
QPoint snapEnd(PictureLines &lines, QPoint pixel, int tolerance, int reach = SnapReach);

} // namespace zvmeasure
