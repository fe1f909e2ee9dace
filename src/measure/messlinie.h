// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/readout.h"
#include "platform/colorvalue.h"
#include "platform/fontvalue.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QTimer>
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
class TReadoutOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit TReadoutOverlay(TzvXYRul *ruler);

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

// The pointer read-out over one ruler: a hairline at the pointer's place along the scale, a
// label with the reading there, and an optional marker from which the label measures instead.
// Beside the ruler the pointer sends no events, so while the read-out is on a timer asks for
// its position, often while it moves and ever less often while it rests. Off, it costs nothing.
class TMesslinie : public QObject
{
    Q_OBJECT

public:
    explicit TMesslinie(TzvXYRul *ruler, QObject *parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    // Paused, an active read-out looks at nothing and shows nothing new (while the screen's
    // picture is taken, nothing of the program may come back on it); it looks again when
    // resumed.
    void setPaused(bool paused);

    // The pointer's place on the desktop; tests replace it.
    using PointerSource = std::function<QPoint()>;
    void setPointerSource(PointerSource source) { m_pointer = std::move(source); }

    // Edge finding's part of the picture: at each look, the edges found for the pointer at a
    // point of the desktop and the text in place of the reading; none: the plain reading.
    struct EdgeReadout
    {
        std::vector<int> edges; // along the axis, in ruler pixels
        QString text;
        QString accessibleText;
    };
    using EdgeSource = std::function<std::optional<EdgeReadout>(
        QPoint global, const zvscale::Scale &scale, std::optional<int> marker)>;
    void setEdgeSource(EdgeSource source) { m_edgeSource = std::move(source); }

    // Sets the marker at a point of the ruler (the click's), or clears it where one is set.
    void toggleMarker(QPoint rulerLocal);
    void clearMarker();
    std::optional<int> marker() const { return m_marker; }

    // The reading shown at the pointer now: number and unit.
    QString text() const;
    void copyToClipboard() const;

Q_SIGNALS:
    // The label's text changed, or went with the read-out.
    void readingChanged(const QString &reading);

public:
    // Looks at the pointer now; the ruler's own mouse moves and the window's moves call it.
    void update();

    TReadoutOverlay *overlay() const { return m_overlay; }
    int pollInterval() const { return m_poll.interval(); }
    bool polling() const { return m_poll.isActive(); }

    // Polling while the pointer moves (about one frame) and the longest wait while it rests.
    static constexpr int MovingInterval = 16;
    static constexpr int RestingInterval = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    zvmeasure::OverlayPicture pictureAt(QPoint rulerLocal) const;

    TzvXYRul *m_ruler;
    TReadoutOverlay *m_overlay;
    QTimer m_poll;
    PointerSource m_pointer;
    EdgeSource m_edgeSource;
    bool m_active = false;
    bool m_paused = false;
    std::optional<int> m_marker;
    std::optional<QPoint> m_lastLocal;
    // Where a vertical ruler's numbers stand. Finding their ink means drawing them, so they are
    // laid out again only when the scale or its font changes, not at every poll.
    struct RulerLayout
    {
        zvscale::Scale scale;
        TFont font;
        zvscale::ScaleLayout layout;
    };
    mutable std::optional<RulerLayout> m_rulerLayout;
};
