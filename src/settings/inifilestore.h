// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/inidocument.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The settings file. It is read once, on the first read, and kept in memory; reads come from
// there. Writes edit the copy in memory. Between beginUpdate() and commitUpdate() they go to the
// file in one write; outside of that each write goes to the file at once.
//
// Only a regular file, or a link to one, is read or written. Anything else (a directory, a
// FIFO, a device, a socket, a dangling link or a loop of links) is never opened: the program
// starts on its design values and a write throws. A file larger than MaxFileSize is not read
// and never replaced (one message on stderr). A write replaces the file atomically and durably
// (temporary file beside it, flushed to disk, renamed over it; a link keeps pointing at it).
// Where no temporary file can be made beside it (a directory the user may not write), an
// existing file is written in place. A write that fails throws ZvError "nach <path> kann nicht
// geschrieben werden" and leaves the file and the copy in memory as they were.
//
// The file name is a QString in the form of zvpath::fromNative: file names that are not UTF-8
// reach the file system byte for byte.
class IniFileStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString IniFileName READ fileName)

public:
    static constexpr const char *DefaultFileName = "zvruler.ini";
    // Far above any real settings file; bounds what a damaged or endless file can cost.
    static constexpr qint64 MaxFileSize = qint64(1) << 20;

    explicit IniFileStore(const QString &fileName, QObject *parent = nullptr);

    QString fileName() const { return m_fileName; }

    // The stored value, trimmed, or the default when file, section or key are missing.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);

    // A save moment: the writes in between reach the file in one write, if they change it.
    // commitUpdate() throws when that write fails; the copy in memory then goes back to what the
    // file holds, so a later save moment writes its values in its own order.
    void beginUpdate();
    void commitUpdate();

    // Where the file stands, for the program's location rules and tests.
    enum class Source : quint8 { Missing, Regular, NotRegular, TooLarge, Unreadable };
    Source source() const;

    // zvruler.ini beside the executable when it is there. Otherwise, for an installed copy (one
    // with <exe dir>/../share/zvruler/installed), zvruler/zvruler.ini in the per-user
    // configuration directory ($XDG_CONFIG_HOME or ~/.config). Any other copy is portable: beside
    // the executable, unless that directory may not be written and the configuration directory
    // is known. Names in the form of zvpath::fromNative.
    static QString locate(const QString &executableDir, const QString &configDir);
    static QString defaultFileName();

private:
    void ensureLoaded() const;
    void writeNow();
    [[noreturn]] void failWrite() const;
    [[noreturn]] void rollBackAndFail();

    QString m_fileName;
    QByteArray m_path; // the bytes the file system sees
    mutable bool m_loaded = false;
    mutable Source m_source = Source::Missing;
    mutable IniDocument m_doc;
    mutable QByteArray m_onDisk; // what the file held when read or last written
    bool m_createPending = false;
    int m_updateDepth = 0;
};
