// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/inidocument.h"

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>

// The settings file. It is read on the first read, and read again at the start of every save
// moment (update(), or a single write outside of one): the writes in between edit what the file
// holds at that moment, and the result reaches the file in one write, if it changes it. So lines
// that someone else wrote while the program ran stay, and a binding writes only what it owns.
// Reads between save moments come from the copy read last.
//
// Only a regular file, or a link to one, is read or written. Anything else (a directory, a
// FIFO, a device, a socket, a dangling link or a loop of links) is never opened: the program
// starts on its design values and a write throws. A file larger than MaxFileSize is not read
// and never replaced (one message on stderr, again only when it grew past the limit since it was
// last read); a save whose result would be larger writes nothing and throws, since no start
// would read it. A write replaces the file atomically and durably (temporary file beside it,
// flushed to disk, renamed over it; a link keeps pointing at it). Where no temporary file can be
// made beside it (a directory the user may not write), an existing file is written in place. A
// write that fails throws ZvError "nach <path> kann nicht geschrieben werden" and leaves the file
// and the copy in memory as they were.
//
// Two programs sharing the file take turns: a save moment holds a lock on the file's directory
// (flock, which makes no file of its own) and one on the file itself from its read to its write.
// A lock held longer than two seconds is not waited for: a program that hangs with the
// directory's still leaves rulers taking turns on the file's. Against a program that writes
// without them (an editor, or one more that hangs), the file is compared with what was read just
// before the rename, and when it changed the save moment runs again on what it holds now.
//
// A temporary file is named <file name>.zvtmp-XXXXXX and locked (flock) while it is written. One
// that a killed save left behind (older than StaleTemporarySeconds, owned by this user, locked
// by no one) is removed by the next write.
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
    // What a temporary file's name adds to the file's, before six letters or digits.
    static constexpr const char *TemporaryMarker = ".zvtmp-";
    // A save takes milliseconds; a temporary file this old belongs to none that still runs.
    static constexpr int StaleTemporarySeconds = 10;

    explicit IniFileStore(const QString &fileName, QObject *parent = nullptr);
    ~IniFileStore() override;

    QString fileName() const { return m_fileName; }

    // The stored value, trimmed, or the default when file, section or key are missing.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);
    // The stored value, trimmed; none when file, section or key are missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // IniDocument::keyValues and IniDocument::replaceKeys, on the file.
    QList<std::pair<QString, std::optional<QString>>> keyValues(const QString &section) const;
    void replaceKeys(const QString &section, const std::function<bool(QStringView key)> &owned,
                     const QList<std::pair<QString, QString>> &keys);

    // A save moment: reads the file as it is now, runs `edits` (which write through this store)
    // and brings the result to the file in one write, if it changes it. When the file changed
    // meanwhile, `edits` run again on what it holds then: they must write the same whenever they
    // run. Inside edits, update() just runs its own. Throws when the write fails (or when edits
    // throw); the copy in memory then goes back to what the file held.
    void update(const std::function<void()> &edits);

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
    enum class Written : quint8 { Done, ChangedMeanwhile };

    void ensureLoaded() const;
    void load() const;
    Written writeNow(bool checkFirst);
    bool unchangedSinceRead() const;
    [[noreturn]] void failWrite(const QString &reason = QString()) const;
    [[noreturn]] void rollBackAndFail(const QString &reason = QString());
    void lock();
    void lockFile();
    void unlock();

    QString m_fileName;
    QByteArray m_path; // the bytes the file system sees
    mutable bool m_loaded = false;
    mutable Source m_source = Source::Missing;
    mutable IniDocument m_doc;
    mutable QByteArray m_onDisk; // what the file held when read or last written
    bool m_createPending = false;
    bool m_updating = false;
    int m_directoryLock = -1;
    int m_fileLock = -1;
};
