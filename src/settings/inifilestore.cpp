// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inifilestore.h"

#include "platform/errors.h"
#include "platform/nativepath.h"
#include "platform/posixfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zvfile;

namespace {
// How often a save moment runs again on a file that changed under it, at most; after that it
// writes what it has.
constexpr int MaxRounds = 64;
// Before a save runs again on a changed file it waits up to this long, by chance, so that
// programs writing together stop getting in each other's way.
constexpr quint32 MaxBackOffMicroseconds = 20000;

// What stands at the path, and the bytes of a regular file no larger than the limit.
IniFileStore::Source readSettingsFile(const QByteArray &path, QByteArray *out)
{
    using Source = IniFileStore::Source;
    const zvfile::Opened file = zvfile::openRegularFile(path);
    switch (file.look) {
    case zvfile::Look::Missing:
        return Source::Missing;
    case zvfile::Look::NotRegular:
        return Source::NotRegular;
    case zvfile::Look::Unreadable:
        return Source::Unreadable;
    case zvfile::Look::Regular:
        break;
    }
    const int fd = file.fd;
    if (file.size > IniFileStore::MaxFileSize) {
        ::close(fd);
        return Source::TooLarge;
    }
    QByteArray bytes;
    // One byte more than allowed tells a file that grew since fstat.
    bytes.resize(qsizetype(file.size) + 1);
    qsizetype got = 0;
    bool ok = true;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        got += n;
        if (got == bytes.size() && got <= IniFileStore::MaxFileSize)
            bytes.resize(std::min<qsizetype>(IniFileStore::MaxFileSize + 1, bytes.size() * 2));
    }
    ::close(fd);
    if (!ok)
        return Source::Unreadable;
    if (got > IniFileStore::MaxFileSize)
        return Source::TooLarge;
    bytes.truncate(got);
    *out = std::move(bytes);
    return Source::Regular;
}

} // namespace

IniFileStore::IniFileStore(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName), m_path(zvpath::toNative(fileName))
{
    setObjectName(QStringLiteral("OvcIniFileStore"));
}

IniFileStore::~IniFileStore()
{
    unlock();
}

void IniFileStore::ensureLoaded() const
{
    if (!m_loaded)
        load();
}

void IniFileStore::load() const
{
    const bool toldTooLarge = m_loaded && m_source == Source::TooLarge;
    m_loaded = true;
    QByteArray bytes;
    m_source = readSettingsFile(m_path, &bytes);
    m_doc = IniDocument::parse(bytes);
    m_onDisk = std::move(bytes);
    if (m_source == Source::TooLarge && !toldTooLarge)
        std::fprintf(stderr,
                     "zvruler: %s ist größer als %lld Bytes: die Einstellungen werden weder "
                     "gelesen noch gespeichert.\n",
                     m_path.constData(), static_cast<long long>(MaxFileSize));
}

IniFileStore::Source IniFileStore::source() const
{
    ensureLoaded();
    return m_source;
}

QString IniFileStore::readString(const QString &section, const QString &key,
                                 const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue.trimmed());
}

void IniFileStore::failWrite(const QString &reason) const
{
    QString path = zvpath::displayName(m_fileName);
    if (!path.startsWith(u'/')) {
        char *cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            path = QString::fromUtf8(cwd) + u'/' + path;
            std::free(cwd);
        }
    }
    QString message = QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path);
    if (!reason.isEmpty())
        message += QStringLiteral(": ") + reason;
    throw ZvError(message);
}

void IniFileStore::rollBackAndFail(const QString &reason)
{
    m_doc = IniDocument::parse(m_onDisk);
    m_createPending = false;
    failWrite(reason);
}

void IniFileStore::writeString(const QString &section, const QString &key, const QString &value)
{
    update([&] {
        if (m_source == Source::Missing)
            m_createPending = true;
        m_doc.setValue(section, key, value);
    });
}

void IniFileStore::eraseSection(const QString &section)
{
    update([&] { m_doc.eraseSection(section); });
}

std::optional<QString> IniFileStore::value(const QString &section, const QString &key) const
{
    ensureLoaded();
    return m_doc.value(section, key);
}

QList<std::pair<QString, std::optional<QString>>>
IniFileStore::keyValues(const QString &section) const
{
    ensureLoaded();
    return m_doc.keyValues(section);
}

void IniFileStore::replaceKeys(const QString &section,
                               const std::function<bool(QStringView key)> &owned,
                               const QList<std::pair<QString, QString>> &keys)
{
    update([&] { m_doc.replaceKeys(section, owned, keys); });
}

void IniFileStore::update(const std::function<void()> &edits)
{
    if (m_updating) {
        edits();
        return;
    }
    m_updating = true;
    struct Finish
    {
        IniFileStore *store;
        ~Finish()
        {
            store->m_updating = false;
            store->unlock();
        }
    } finish{this};
    lock();
    for (int round = 1;; ++round) {
        if (round > 1)
            ::usleep(useconds_t(QRandomGenerator::system()->bounded(MaxBackOffMicroseconds)));
        // Whatever was written since the last look stays: the writes go on top of it.
        load();
        m_createPending = false;
        try {
            edits();
        } catch (...) {
            m_doc = IniDocument::parse(m_onDisk);
            m_createPending = false;
            throw;
        }
        if (writeNow(round < MaxRounds) == Written::Done)
            return;
        // Someone put another file in place: the next round takes turns on that one.
        if (m_fileLock >= 0)
            ::close(m_fileLock);
        m_fileLock = -1;
        lockFile();
    }
}

bool IniFileStore::unchangedSinceRead() const
{
    QByteArray bytes;
    const Source now = readSettingsFile(m_path, &bytes);
    return now == m_source && bytes == m_onDisk;
}

void IniFileStore::lock()
{
    // The directory's lock: one for all programs sharing the file, also while it is not there.
    // A directory that is not there yet has no other program in it.
    if (m_directoryLock < 0) {
        const int fd = openFile(directoryOf(m_path), O_RDONLY | O_DIRECTORY);
        if (fd >= 0 && lockWithinTheWait(fd))
            m_directoryLock = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    lockFile();
}

void IniFileStore::lockFile()
{
    // The file's own, so that rulers take turns even when a program that hangs holds the
    // directory's. Each save puts a new file in its place: a lock counts only on the file that
    // the name still leads to once it is had.
    for (int attempt = 0; m_fileLock < 0 && attempt < LockAttempts; ++attempt) {
        struct stat st = {};
        if (::stat(m_path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return;
        const int fd = openFile(m_path, O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        if (!lockWithinTheWait(fd)) {
            ::close(fd);
            return;
        }
        struct stat held = {};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &st) == 0 &&
            held.st_dev == st.st_dev && held.st_ino == st.st_ino)
            m_fileLock = fd;
        else
            ::close(fd);
    }
}

void IniFileStore::unlock()
{
    // Closing a descriptor ends its lock.
    for (int *fd : {&m_fileLock, &m_directoryLock}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

IniFileStore::Written IniFileStore::writeNow(bool checkFirst)
{
    // A file that could not be read must not be replaced by one holding only our values, and
    // one that is too large is left alone without a word: the start said so.
    if (m_source == Source::TooLarge)
        return Written::Done;
    if (m_source == Source::NotRegular || m_source == Source::Unreadable)
        rollBackAndFail();
    const QByteArray bytes = m_doc.toBytes();
    if (!m_createPending && bytes == m_onDisk)
        return Written::Done;
    // No start would read it, and every later save would leave it as it is.
    if (bytes.size() > MaxFileSize)
        rollBackAndFail(QStringLiteral("die Datei würde größer als %1 Bytes").arg(MaxFileSize));

    bool existsNow = false;
    const QByteArray target = writeTarget(m_path, &existsNow);
    if (target.isEmpty())
        rollBackAndFail();
    const QByteArray dir = directoryOf(target);
    if (!existsNow && !makeParents(dir))
        rollBackAndFail();
    // A file the user made read-only stays as it is, even where its directory would let a new
    // one take its place.
    if (existsNow && ::access(target.constData(), W_OK) != 0)
        rollBackAndFail();

    mode_t mode = newFileMode();
    struct stat st = {};
    if (existsNow && ::stat(target.constData(), &st) == 0)
        mode = st.st_mode & 07777;

    const QByteArray base = baseNameOf(target);
    removeStaleTemporaries(dir, base + TemporaryMarker, StaleTemporarySeconds);
    QByteArray temp = dir + '/' + base + TemporaryMarker + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (!existsNow || (err != EACCES && err != EPERM))
            rollBackAndFail();
        if (checkFirst && !unchangedSinceRead())
            return Written::ChangedMeanwhile;
        if (!writeInPlace(target, bytes))
            rollBackAndFail();
        m_onDisk = bytes;
        m_createPending = false;
        return Written::Done;
    }
    // Ours while it is written: the stale-file sweep of another save leaves it alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    if (ok && existsNow && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && checkFirst && !unchangedSinceRead()) {
        ::unlink(temp.constData());
        return Written::ChangedMeanwhile;
    }
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        rollBackAndFail();
    }
    syncDirectory(dir);
    m_source = Source::Regular;
    m_onDisk = bytes;
    m_createPending = false;
    return Written::Done;
}

QString IniFileStore::locate(const QString &executableDir, const QString &configDir)
{
    const QByteArray dir = zvpath::toNative(executableDir);
    const QByteArray besideExe = dir + '/' + DefaultFileName;
    const QByteArray inConfig = zvpath::toNative(configDir) + "/zvruler/" + DefaultFileName;
    if (exists(besideExe) || configDir.isEmpty())
        return zvpath::fromNative(besideExe);
    if (exists(dir + "/../share/zvruler/installed"))
        return zvpath::fromNative(inConfig);
    return zvpath::fromNative(::access(dir.constData(), W_OK) == 0 ? besideExe : inConfig);
}

QString IniFileStore::defaultFileName()
{
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (!config.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        config = home.startsWith('/') ? home + "/.config"
                                      : QFile::encodeName(QStandardPaths::writableLocation(
                                            QStandardPaths::GenericConfigLocation));
    }
    return locate(zvpath::fromNative(zvpath::executableDir()), zvpath::fromNative(config));
}
