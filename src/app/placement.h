// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QRect>

class OuterGeometry;
class ResolutionSource;
class TzvXYRul;

// Where the ruler window lies and how long it is: kept on the monitors as they come and go, moved
// and lengthened by keys within the desktop.
class Placement : public QObject
{
    Q_OBJECT

public:
    // `desktop` is the desktop a length may fill; `minimumLength` the shortest ruler, in pixels
    // of the desktop's resolution.
    Placement(OuterGeometry &outer, const TzvXYRul &ruler, const ResolutionSource &monitors,
              std::function<QRect()> desktop, int minimumLength, QObject *parent = nullptr);

    // Exact moves that never snap, and never so far that less than a square as large as the
    // ruler is thick stays on a monitor.
    void moveBy(int dx, int dy);
    // Changes the length when the arrow runs along the ruler; across it nothing happens.
    void changeLength(Qt::Orientation arrow, int delta);
    // From the minimum length up to the desktop's extent along the ruler.
    void setLength(int length);
    int length() const;
    // A ruler no longer than it is thick shows no scale: it takes `length` along `axis`. A
    // maximised window keeps the size the window system gives it.
    void keepUsableLength(Qt::Orientation axis, int length);
    // After the monitors changed: a ruler left on none comes back onto the nearest one.
    void keepOnMonitors();

private:
    void watchMonitors();
    QList<QRect> monitorRects() const;
    Qt::Orientation axis() const;

    OuterGeometry &m_outer;
    const TzvXYRul &m_ruler;
    const ResolutionSource &m_monitors;
    std::function<QRect()> m_desktop;
    int m_minimumLength;
};
