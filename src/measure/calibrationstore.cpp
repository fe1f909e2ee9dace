// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/calibrationstore.h"

#include "measure/calibration.h"
#include "settings/inifilestore.h"
#include "settings/settingsschema.h"

// Keeps one resolution per monitor in a list that is searched in order, filled from the settings
// and merged back into them. restore() sets both the working list and the baseline that save()
// hands to the merge, so it has to run before the changes that are to be saved.
std::optional<double> CalibrationStore::calibration(const MonitorId &monitor) const
{
    for (const Entry &e : m_entries) {
        if (e.monitor == monitor)
            return e.pixelsPerInch;
    }
    // Without a serial number, two monitors of the same model could not be told apart.
    if (monitor.serial.isEmpty())
        return std::nullopt;
    for (const Entry &e : m_entries) {
        const MonitorId &m = e.monitor;
        if (m.serial == monitor.serial && m.manufacturer == monitor.manufacturer &&
            m.model == monitor.model && m.pixels == monitor.pixels)
            return e.pixelsPerInch;
    }
    return std::nullopt;
}

void CalibrationStore::setCalibration(const MonitorId &monitor, std::optional<double> pixelsPerInch)
{
    // The old entry goes before the new value is checked, so an implausible value removes the
    // calibration just as none does.
    m_entries.removeIf([&](const Entry &e) { return e.monitor == monitor; });
    if (pixelsPerInch && zvcalib::plausible(*pixelsPerInch))
        m_entries.append({monitor, zvcalib::normalized(*pixelsPerInch)});
}

void CalibrationStore::restore(const IniFileStore &store)
{
    m_entries.clear();
    const QString section = QString::fromLatin1(zvsettings::KalibrierungSection);
    for (const Entry &e : zvsettings::readGroup(store, section, zvsettings::CalibrationGroup)) {
        // An implausible resolution is damage as well.
        if (!zvcalib::plausible(e.pixelsPerInch))
            continue;
        // A monitor listed twice: the later entry wins, as a later key would.
        setCalibration(e.monitor, zvcalib::normalized(e.pixelsPerInch));
    }
    // Taken after rounding and dropping duplicates, so neither shows up as a difference between
    // the two lists.
    m_restored = m_entries;
}

void CalibrationStore::save(IniFileStore &store) const
{
    zvsettings::mergeGroup(store, QString::fromLatin1(zvsettings::KalibrierungSection),
                           zvsettings::CalibrationGroup, m_restored, m_entries,
                           [](const Entry &a, const Entry &b) { return a.monitor == b.monitor; });
}
