// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/resolutionsource.h"

#include "platform/randr.h"

#include <limits>
#include <QGuiApplication>
#include <QScreen>

ResolutionSource::ResolutionSource(double logicalPixelsPerInch,
                                   const CalibrationStore &calibrations, MonitorsProvider monitors)
    : m_logical(logicalPixelsPerInch), m_calibrations(calibrations), m_monitors(std::move(monitors))
{}

std::optional<Monitor> ResolutionSource::monitorAt(QPoint point) const
{
    const QList<Monitor> all = monitors();
    const Monitor *nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const Monitor &m : all) {
        if (m.geometry.contains(point))
            return m;
        const qint64 dx = qint64(point.x()) - qBound(qint64(m.geometry.left()), qint64(point.x()),
                                                     qint64(m.geometry.right()));
        const qint64 dy = qint64(point.y()) - qBound(qint64(m.geometry.top()), qint64(point.y()),
                                                     qint64(m.geometry.bottom()));
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &m;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

std::optional<Monitor> ResolutionSource::monitorWithSizeAt(QPoint point) const
{
    std::optional<Monitor> monitor = monitorAt(point);
    if (!monitor || !monitor->physicalSize.isEmpty())
        return monitor;
    QSizeF mm = zvrandr::reportedSize(monitor->id.name);
    // The output's millimetres stand as the panel is built; a monitor turned on its side has
    // its pixels the other way round.
    if ((mm.width() > mm.height()) != (monitor->id.pixels.width() > monitor->id.pixels.height()))
        mm.transpose();
    monitor->physicalSize = mm;
    return monitor;
}

double ResolutionSource::resolutionOf(const Monitor &monitor) const
{
    return m_calibrations.calibration(monitor.id).value_or(m_logical);
}

double ResolutionSource::resolutionAt(QPoint point) const
{
    // Asked at every move of the ruler: without a calibration every monitor has the desktop's
    // value, and the monitors need not be listed.
    if (m_calibrations.isEmpty())
        return m_logical;
    const std::optional<Monitor> monitor = monitorAt(point);
    return monitor ? resolutionOf(*monitor) : m_logical;
}

QList<Monitor> ResolutionSource::desktopMonitors()
{
    QList<Monitor> result;
    for (const QScreen *screen : QGuiApplication::screens()) {
        Monitor m;
        // Kept to one line without blanks at the ends, as the settings file gives them back.
        m.id.name = screen->name().simplified();
        m.id.manufacturer = screen->manufacturer().simplified();
        m.id.model = screen->model().simplified();
        m.id.serial = screen->serialNumber().simplified();
        m.geometry = screen->geometry();
        m.id.pixels = m.geometry.size();
        // QScreen::physicalSize() is never empty: where the monitor reports nothing Qt fills in
        // a guess, which must not pass for a measurement. The reported size costs round trips
        // to the X server and is asked for where it is needed.
        result.append(m);
    }
    return result;
}
