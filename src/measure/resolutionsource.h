// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/calibrationstore.h"

#include <functional>
#include <optional>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSizeF>

// One monitor of the desktop, as the resolution source sees it.
struct Monitor
{
    MonitorId id;
    QRect geometry; // in device pixels on the desktop
    // Millimetres as the monitor reports them; empty when it reports none or nobody asked.
    QSizeF physicalSize;
};

// Answers "how many pixels make an inch here": the calibration of the monitor at that point of
// the desktop, otherwise the desktop's logical resolution. The monitors are asked for each
// time, so a monitor plugged in while the program runs counts at once; tests hand in fixed ones.
class ResolutionSource
{
public:
    using MonitorsProvider = std::function<QList<Monitor>()>;

    ResolutionSource(double logicalPixelsPerInch, const CalibrationStore &calibrations,
                     MonitorsProvider monitors = &desktopMonitors);

    void setMonitorsProvider(MonitorsProvider monitors) { m_monitors = std::move(monitors); }

    double logicalPixelsPerInch() const { return m_logical; }
    QList<Monitor> monitors() const { return m_monitors ? m_monitors() : QList<Monitor>(); }
    // The monitor that holds the point, or the nearest one when none does (a window may stand
    // partly off the desktop); none on a desktop without monitors.
    std::optional<Monitor> monitorAt(QPoint point) const;
    // The same with the size the monitor reports, where the provider left it out; asks the
    // windowing system, so for the calibration dialog, not for every move.
    std::optional<Monitor> monitorWithSizeAt(QPoint point) const;
    double resolutionOf(const Monitor &monitor) const;
    double resolutionAt(QPoint point) const;

    // The application's screens, without their physical size.
    static QList<Monitor> desktopMonitors();

private:
    double m_logical;
    const CalibrationStore &m_calibrations;
    MonitorsProvider m_monitors;
};
