// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

// What identifies a monitor across a restart and a re-plug, as far as the screen reports it.
struct MonitorId
{
    QString name; // the connector, e.g. "DP-1"
    QString manufacturer;
    QString model;
    QString serial;
    QSize pixels;

    bool operator==(const MonitorId &other) const = default;
};
