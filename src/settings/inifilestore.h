// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class IniDocument;

// The settings file. Every read parses the file afresh and every write goes to it at once, so
// two running copies each write their own values. A write replaces the file atomically and
// durably (temporary file beside it, flushed to disk, renamed over it): an interrupted write
// leaves the old file or the new one, never a mixture. A write that fails throws ZvError
// "nach <path> kann nicht geschrieben werden".
class IniFileStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString IniFileName READ fileName)

public:
    static constexpr const char *DefaultFileName = "zvruler.ini";

    explicit IniFileStore(const QString &fileName, QObject *parent = nullptr);

    QString fileName() const { return m_fileName; }

    // The stored value, trimmed, or the default when file, section or key are missing.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);

    // zvruler.ini beside the executable. Where that file does not exist and the directory may
    // not be written (an installation below /usr), zvruler/zvruler.ini in the per-user
    // configuration directory (QStandardPaths::GenericConfigLocation: $XDG_CONFIG_HOME or
    // ~/.config) instead; the first write creates its directory.
    static QString locate(const QString &executableDir, const QString &configDir);
    static QString defaultFileName();

private:
    IniDocument load(bool *readable) const;
    void store(const IniDocument &doc);
    [[noreturn]] void failWrite() const;

    QString m_fileName;
};
