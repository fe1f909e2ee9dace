// SPDX-License-Identifier: GPL-3.0-or-later
// Where the ruler window lies and how long it is: kept on the monitors as they come and go, moved
// and lengthened by keys within the desktop.
#include "app/lineal.h"

#include "app/monitorfit.h"
#include "platform/errors.h"

#include <limits>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

void TFormLineal::watchMonitors()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Once the change is through: a screen that goes may still be listed while it is announced.
    const auto afterChange = [this] {
        QTimer::singleShot(0, this, [this] { runReporting([this] { keepOnMonitors(); }); });
    };
    const auto watch = [this, afterChange](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, afterChange);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(app, &QGuiApplication::screenAdded, this, [watch, afterChange](QScreen *screen) {
        watch(screen);
        afterChange();
    });
    connect(app, &QGuiApplication::screenRemoved, this, afterChange);
}

QList<QRect> TFormLineal::monitorRects() const
{
    QList<QRect> rects;
    for (const Monitor &m : m_resolution.monitors())
        rects.append(m.geometry);
    return rects;
}

Qt::Orientation TFormLineal::axis() const
{
    return zvXYRul1->hRuler() ? Qt::Horizontal : Qt::Vertical;
}

void TFormLineal::keepOnMonitors()
{
    // A maximised window is the window system's to place.
    if (m_outer.keepsSystemSize())
        return;
    const QRect outer = m_outer.rect();
    const QRect placed = zvfit::ontoMonitors(outer, monitorRects(), axis());
    if (placed == outer)
        return;
    if (axis() == Qt::Horizontal)
        setFormWidth(placed.width());
    else
        setFormHeight(placed.height());
    m_outer.moveTo(placed.topLeft());
}

void TFormLineal::moveBy(int dx, int dy)
{
    const QRect outer = m_outer.rect();
    m_outer.moveTo(outer.topLeft() +
                   zvfit::limitedMove(outer, QPoint(dx, dy), monitorRects(), axis()));
}

int TFormLineal::length() const
{
    return zvXYRul1->hRuler() ? formWidth() : formHeight();
}

void TFormLineal::setLength(int newLength)
{
    // Beyond the desktop there is nothing to measure, and a length near the window system's
    // limit would not come back from the file.
    const QRect desktop = m_desktop();
    const int extent = zvXYRul1->hRuler() ? desktop.width() : desktop.height();
    const int len = zvfit::limitedLength(newLength, length(), scaled(MinimumLength),
                                         extent > 0 ? extent : std::numeric_limits<int>::max());
    if (zvXYRul1->hRuler())
        setFormWidth(len);
    else
        setFormHeight(len);
}

void TFormLineal::changeLength(Qt::Orientation arrow, int delta)
{
    if ((arrow == Qt::Horizontal) == zvXYRul1->hRuler())
        setLength(length() + delta);
}
