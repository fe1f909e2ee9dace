// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/readout.h"
#include "platform/colorvalue.h"
#include "platform/fontvalue.h"

#include <optional>
#include <QWidget>
#include <vector>

class TCanvas;
class TzvXYRul;

namespace zvmeasure {

// Everything the overlay draws, worked out before it is drawn.
struct OverlayPicture
{
    bool hRuler = true;
    std::optional<int> hairline; // along the axis, in ruler pixels
    std::optional<int> marker;
    QString text;
    LabelPlacement label;
    // Edge finding: the found edges along the axis, and the label as a screen reader says it.
    std::vector<int> edges;
    QString accessibleText;

    bool operator==(const OverlayPicture &) const = default;
};

// The marker is a line one pixel wide, exact to the pixel, and a flag at each long edge of the
// ruler pointing at it, outlined in a colour that stands apart from the ruler's: seen at a
// glance among the ticks on any background.
struct MarkerLook
{
    TColor outline = 0x00000000;
    int flag = 5; // the flags' height; each is twice as wide, less one
};
// Black on a light ruler, white on a dark one.
TColor outlineFor(const QColor &background);
// The pixels the marker's flags take at each edge, around its line.
QRect markerArea(bool hRuler, int at, QSize size, const MarkerLook &look);

// Shows a hint beside the ruler, on the side away from its ticks: it covers neither the read-out's
// label nor what lies just beyond the tick edge, where edge finding looks.
void showHintBesideRuler(const TzvXYRul &ruler, QPoint pointer, const QString &text,
                         int msecs = -1);

// Draws the picture on a canvas of the ruler's size, in the given label font.
void drawOverlay(TCanvas &canvas, const OverlayPicture &picture, QSize size, const TFont &font,
                 const MarkerLook &look = {});

} // namespace zvmeasure

// Lies over the ruler and draws the read-out; the mouse goes through it to the ruler.
class ReadoutOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit ReadoutOverlay(TzvXYRul *ruler);

    const zvmeasure::OverlayPicture &picture() const { return m_picture; }
    // Repaints only what changed: the old and the new hairlines and labels.
    void setPicture(const zvmeasure::OverlayPicture &picture);
    TFont labelFont() const;
    zvmeasure::MarkerLook markerLook() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion area(const zvmeasure::OverlayPicture &picture) const;

    TzvXYRul *m_ruler;
    zvmeasure::OverlayPicture m_picture;
    QString m_plainDescription;
};
