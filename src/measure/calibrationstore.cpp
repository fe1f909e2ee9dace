// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/calibrationstore.h"

#include "measure/calibration.h"
#include "settings/inifilestore.h"

#include <algorithm>
#include <QRegularExpression>

namespace {
const QString CountKey = QStringLiteral("Anzahl");

QString key(int number, const char *field)
{
    return QStringLiteral("Monitor%1.%2").arg(number).arg(QLatin1String(field));
}

std::optional<QSize> decodePixels(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})\\s*x\\s*(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

std::optional<double> decodeResolution(QString text)
{
    // A comma, as a German hand may write it, is read as the decimal point.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !zvcalib::plausible(value))
        return std::nullopt;
    return zvcalib::normalized(value);
}
} // namespace

std::optional<double> CalibrationStore::calibration(const MonitorId &monitor) const
{
    for (const Entry &e : m_entries) {
        if (e.monitor == monitor)
            return e.pixelsPerInch;
    }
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
    m_entries.removeIf([&](const Entry &e) { return e.monitor == monitor; });
    if (pixelsPerInch && zvcalib::plausible(*pixelsPerInch))
        m_entries.append({monitor, zvcalib::normalized(*pixelsPerInch)});
}

void CalibrationStore::restore(const IniFileStore &store)
{
    m_entries.clear();
    const QString section = QString::fromLatin1(Section);
    bool ok = false;
    const int count = store.readString(section, CountKey, QStringLiteral("0")).toInt(&ok);
    if (!ok)
        return;
    for (int i = 1; i <= std::min(count, MaxEntries); ++i) {
        const auto pixels = decodePixels(store.readString(section, key(i, "Pixel"), QString()));
        const auto ppi =
            decodeResolution(store.readString(section, key(i, "PixelsPerInch"), QString()));
        if (!pixels || !ppi)
            continue;
        MonitorId id;
        id.name = store.readString(section, key(i, "Name"), QString());
        id.manufacturer = store.readString(section, key(i, "Hersteller"), QString());
        id.model = store.readString(section, key(i, "Modell"), QString());
        id.serial = store.readString(section, key(i, "Seriennummer"), QString());
        id.pixels = *pixels;
        // A monitor listed twice: the later entry wins, as a later key would.
        setCalibration(id, *ppi);
    }
}

void CalibrationStore::save(IniFileStore &store) const
{
    const QString section = QString::fromLatin1(Section);
    store.eraseSection(section);
    if (m_entries.isEmpty())
        return;
    store.writeString(section, CountKey, QString::number(m_entries.size()));
    int i = 0;
    for (const Entry &e : m_entries) {
        ++i;
        // One line each: a line break in a name must not break the file.
        store.writeString(section, key(i, "Name"), e.monitor.name.simplified());
        store.writeString(section, key(i, "Hersteller"), e.monitor.manufacturer.simplified());
        store.writeString(section, key(i, "Modell"), e.monitor.model.simplified());
        store.writeString(section, key(i, "Seriennummer"), e.monitor.serial.simplified());
        store.writeString(
            section, key(i, "Pixel"),
            QStringLiteral("%1x%2").arg(e.monitor.pixels.width()).arg(e.monitor.pixels.height()));
        store.writeString(section, key(i, "PixelsPerInch"),
                          QString::number(e.pixelsPerInch, 'g', 10));
    }
}
