// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/placement.h"

#include "app/monitorfit.h"
#include "measure/resolutionsource.h"
#include "platform/errors.h"
#include "platform/outergeometry.h"
#include "ruler/zvxyrul.h"

#include <limits>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Fits the window's outer rectangle to the monitors and its length to the desktop. Screen signals
// lead to keepOnMonitors by way of a timer, while moveBy and changeLength act directly. Each reads
// the current geometry, lets zvfit compute the allowed result and writes that back through
// m_outer. The outer geometry, ruler and monitors are held by reference, so they must outlive this
// object.
Placement::Placement(OuterGeometry &outer, const TzvXYRul &ruler, const ResolutionSource &monitors,
                     std::function<QRect()> desktop, int minimumLength, QObject *parent)
    : QObject(parent), m_outer(outer), m_ruler(ruler), m_monitors(monitors),
      m_desktop(std::move(desktop)), m_minimumLength(minimumLength)
{
    watchMonitors();
}

void Placement::watchMonitors()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The screens are watched only if the QGuiApplication exists before this object is
    // constructed.
    if (!app)
        return;
    // Once the change is through: a screen that goes may still be listed while it is announced.
    const auto afterChange = [this] {
        // With `this` as the timer's context, a pending run is dropped when the object is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { runReporting([this] { keepOnMonitors(); }); });
    };
    const auto watch = [this, afterChange](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, afterChange);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    // The loop above reaches only the screens present now; a later one needs its own
    // geometryChanged connection.
    connect(app, &QGuiApplication::screenAdded, this, [watch, afterChange](QScreen *screen) {
        watch(screen);
        afterChange();
    });
    connect(app, &QGuiApplication::screenRemoved, this, afterChange);
}

QList<QRect> Placement::monitorRects() const
{
    QList<QRect> rects;
    for (const Monitor &m : m_monitors.monitors())
        rects.append(m.geometry);
    return rects;
}

Qt::Orientation Placement::axis() const
{
    return m_ruler.hRuler() ? Qt::Horizontal : Qt::Vertical;
}

void Placement::keepOnMonitors()
{
    // A maximised window is the window system's to place.
    if (m_outer.keepsSystemSize())
        return;
    const QRect outer = m_outer.rect();
    const QRect placed = zvfit::ontoMonitors(outer, monitorRects(), axis());
    if (placed == outer)
        return;
    // Only the length is written back, never the thickness, and it is set before the move.
    if (axis() == Qt::Horizontal)
        m_outer.setWidth(placed.width());
    else
        m_outer.setHeight(placed.height());
    m_outer.moveTo(placed.topLeft());
}

void Placement::moveBy(int dx, int dy)
{
    const QRect outer = m_outer.rect();
    m_outer.moveTo(outer.topLeft() +
                   zvfit::limitedMove(outer, QPoint(dx, dy), monitorRects(), axis()));
}

int Placement::length() const
{
    return m_ruler.hRuler() ? m_outer.width() : m_outer.height();
}

void Placement::setLength(int newLength)
{
    // Beyond the desktop there is nothing to measure, and a length near the window system's
    // limit would not come back from the file.
    const QRect desktop = m_desktop();
    const int extent = m_ruler.hRuler() ? desktop.width() : desktop.height();
    // An empty desktop has extent 0, which would be no usable upper bound, so the largest int is
    // passed instead.
    const int len = zvfit::limitedLength(newLength, length(), m_minimumLength,
                                         extent > 0 ? extent : std::numeric_limits<int>::max());
    if (m_ruler.hRuler())
        m_outer.setWidth(len);
    else
        m_outer.setHeight(len);
}

void Placement::changeLength(Qt::Orientation arrow, int delta)
{
    if ((arrow == Qt::Horizontal) == m_ruler.hRuler())
        setLength(length() + delta);
}

void Placement::keepUsableLength(Qt::Orientation axis, int length)
{
    if (m_outer.keepsSystemSize())
        return;
    if (axis == Qt::Vertical) {
        // With axis Vertical, a 600 by 40 window gets `length` as its height and keeps its width
        // of 600; at height 700 it stays as it is. Equal sides count as too short.
        if (m_outer.height() <= m_outer.width())
            m_outer.setHeight(length);
    } else if (m_outer.width() <= m_outer.height()) {
        m_outer.setWidth(length);
    }
}
