// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/pointerreadout.h"
#include "measure/edges.h"
#include "measure/scanline.h"
#include "settings/ranges.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class LoupeWindow;
class RangedValue;
class ScreenPixels;
class TzvXYRul;

// Edge finding and the loupe on the read-out of one ruler. At every look of the read-out it
// reads the scan line and the loupe's small area from the screen's pixels, finds the edges on
// each side of the pointer and hands the read-out their hairlines and the gap between them.
// While the pointer and the ruler rest it reads nothing.
class EdgeFinder : public QObject
{
    Q_OBJECT

public:
    // Edges are told apart by `tolerance`, which it follows.
    EdgeFinder(TzvXYRul *ruler, PointerReadout *readout, ScreenPixels &pixels,
               RangedValue &tolerance, QObject *parent = nullptr);
    ~EdgeFinder() override;

    bool edgesOn() const { return m_edgesOn; }
    void setEdgesOn(bool on);
    bool loupeOn() const { return m_loupeOn; }
    void setLoupeOn(bool on);

    // Within zvsettings::LoupeFactorRange: whoever sets it keeps it there.
    int loupeFactor() const { return m_factor; }
    void setLoupeFactor(int factor);

    // The monitors' rectangles; tests replace them.
    using Monitors = std::function<std::vector<QRect>()>;
    void setMonitors(Monitors monitors) { m_monitors = std::move(monitors); }

    // The found edge nearest to the pointer at a point of the desktop, along the ruler's axis in
    // ruler pixels; none where no edge was found.
    std::optional<int> nearestEdge(QPoint global);

    // What the last look found, on the desktop: the scan line and its two sides.
    std::optional<zvedges::ScanLine> line() const { return m_line; }
    zvedges::Edges edges() const { return m_edges; }
    LoupeWindow *loupe() const { return m_loupe.get(); }
    // The live value the loupe shows under its pixels: the measuring set's while it measures
    // (on the frozen picture), else the read-out's.
    void setMeasuringReading(const QString &reading);

Q_SIGNALS:
    // The loupe's window moved beside the pointer (on the desktop), or went: empty.
    void loupePlaced(const QRect &loupe);

private:
    struct Key
    {
        QPoint pointer;
        QRect ruler;
        QPoint rulerOrigin;
        bool hRuler = true;
        bool ticksAtFarSide = true;
        int tolerance = 0;
        int factor = 0;
        bool edgesOn = false;
        bool loupeOn = false;
        QRect loupe;
        bool operator==(const Key &) const = default;
    };

    void attach();
    // The screen became a picture, or live again: nothing read before holds.
    void pixelsChanged();
    void showLoupeReading();
    void tellLoupePlace();
    void look(QPoint global);
    std::optional<PointerReadout::EdgeReadout> readout(QPoint global, const zvscale::Scale &scale,
                                                       std::optional<int> marker);
    QPoint loupeCentre(QPoint global) const;
    // Moves the loupe beside the pointer and returns its place; none where it is hidden.
    QRect placeLoupe(QPoint global, const std::vector<QRect> &monitors, const QRect &ruler);
    QRect loupeArea(QPoint global) const;
    void fillLoupe(QPoint global, QImage pixels, const QRect &old, const QRect &at);
    int scaled(int length96) const;

    TzvXYRul *m_ruler;
    QPointer<PointerReadout> m_readout;
    ScreenPixels &m_pixels;
    RangedValue &m_tolerance;
    Monitors m_monitors;
    bool m_edgesOn = false;
    bool m_loupeOn = false;
    int m_factor = zvsettings::LoupeFactorRange.fallback;
    std::unique_ptr<LoupeWindow> m_loupe;
    QString m_readoutReading;
    QString m_measuringReading;
    QRect m_toldLoupe;
    std::optional<Key> m_lastKey;
    std::optional<zvedges::ScanLine> m_line;
    zvedges::Edges m_edges;
};
