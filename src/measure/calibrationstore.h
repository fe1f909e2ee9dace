// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/monitorid.h"
#include "settings/settingsschema.h"

#include <optional>
#include <QList>
#include <QSize>
#include <QString>

class IniFileStore;

// The user's calibrations, one resolution per monitor, kept in a section of their own
// (zvsettings::CalibrationGroup). Calibrations of monitors that are not connected stay in the
// file, and so do those another copy of the program wrote while this one ran.
class CalibrationStore
{
public:
    static constexpr int MaxEntries = zvsettings::MaxCalibrations;

    using Entry = zvsettings::CalibrationEntry;

    // The calibration for a monitor: the same monitor, or the same make, model and serial
    // number on another connector.
    std::optional<double> calibration(const MonitorId &monitor) const;
    // None removes the calibration. Values are kept to a hundredth; implausible ones are
    // not kept.
    void setCalibration(const MonitorId &monitor, std::optional<double> pixelsPerInch);
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Replaces the entries with the file's. Damaged entries are left out without a word.
    void restore(const IniFileStore &store);
    // Writes the calibrations this run changed over what the file holds now, monitor by
    // monitor; the file's other entries stay, damaged ones included. A file without
    // calibrations gets no section.
    void save(IniFileStore &store) const;

private:
    QList<Entry> m_entries;
    QList<Entry> m_restored; // what the file gave at the start: the changes are against it
};
