// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QList>
#include <QSize>
#include <QString>

class IniFileStore;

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

// The user's calibrations, one resolution per monitor, kept in a section of their own
// (zvsettings::CalibrationGroup). Calibrations of monitors that are not connected stay in the
// file.
class CalibrationStore
{
public:
    // A damaged count must not make start-up read for ever.
    static constexpr int MaxEntries = 64;

    struct Entry
    {
        MonitorId monitor;
        double pixelsPerInch = 0.0;
    };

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
    // Rewrites the section; a file without calibrations gets no section.
    void save(IniFileStore &store) const;

private:
    QList<Entry> m_entries;
};
