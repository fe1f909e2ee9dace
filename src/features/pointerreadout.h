// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/readoutoverlay.h"
#include "ruler/scalelayout.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QTimer>
#include <vector>

class FreezeSession;
class TzvXYRul;

// The pointer read-out over one ruler: a hairline at the pointer's place along the scale, a
// label with the reading there, and an optional marker from which the label measures instead,
// set by Shift+left click. Beside the ruler the pointer sends no events, so while the read-out
// is on a timer asks for its position, often while it moves and ever less often while it rests.
// Off, it costs nothing.
class PointerReadout : public QObject
{
    Q_OBJECT

public:
    explicit PointerReadout(TzvXYRul *ruler, QObject *parent = nullptr);
    // Also follows the pointer over the frozen picture, and looks at nothing while the picture
    // is taken.
    PointerReadout(TzvXYRul *ruler, FreezeSession &freeze, QObject *parent = nullptr);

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
    // The found edge nearest to a point of the desktop, along the axis in ruler pixels.
    using NearestEdge = std::function<std::optional<int>(QPoint global)>;
    void setEdgeSource(EdgeSource source, NearestEdge nearest)
    {
        m_edgeSource = std::move(source);
        m_nearestEdge = std::move(nearest);
    }

    // Sets the marker at a point of the ruler (the click's), or clears it where one is set.
    void toggleMarker(QPoint rulerLocal);
    // The same for a click at a point of the desktop: while edges are found, the marker goes on
    // the found edge nearest to it.
    void toggleMarkerAt(QPoint global);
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
    // The pointer moved to a point of the desktop over a window of the program's own.
    void pointerAt(QPoint global);

    ReadoutOverlay *overlay() const { return m_overlay; }
    int pollInterval() const { return m_poll.interval(); }
    bool polling() const { return m_poll.isActive(); }

    // Polling while the pointer moves (about one frame) and the longest wait while it rests.
    static constexpr int MovingInterval = 16;
    static constexpr int RestingInterval = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void lookAt(QPoint rulerLocal);
    zvmeasure::OverlayPicture pictureAt(QPoint rulerLocal) const;

    TzvXYRul *m_ruler;
    ReadoutOverlay *m_overlay;
    QTimer m_poll;
    PointerSource m_pointer;
    EdgeSource m_edgeSource;
    NearestEdge m_nearestEdge;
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
