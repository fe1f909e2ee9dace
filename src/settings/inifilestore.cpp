// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inifilestore.h"

#include "platform/errors.h"
#include "platform/nativepath.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long a save moment waits for another program's: 200 x 10 ms.
constexpr int LockAttempts = 200;
constexpr useconds_t LockPauseMicroseconds = 10000;

int openFile(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The rename is durable only once the directory entry itself is on disk.
void syncDirectory(const QByteArray &dir)
{
    const int fd = openFile(dir, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates the missing directories above a file; only plain directories, as mkdir -p.
bool makeParents(const QByteArray &dir)
{
    struct stat st = {};
    if (::stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    const QByteArray parent = directoryOf(dir);
    if (parent != dir && !makeParents(parent))
        return false;
    return ::mkdir(dir.constData(), 0777) == 0 || errno == EEXIST;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool exists(const QByteArray &path)
{
    struct stat st = {};
    return ::lstat(path.constData(), &st) == 0;
}

// Writes an existing regular file in place: the way left where its directory refuses a
// temporary file. Space is claimed first, so a full disk fails before the first byte changes.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    const int fd = openFile(target, O_WRONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && bytes.size() > st.st_size) {
        const int rc = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        ok = rc == 0 || rc == EOPNOTSUPP || rc == EINVAL;
    }
    ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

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

// The file a write must replace: the path itself, or the regular file a link points at.
// Empty when the path is, or leads to, anything but a regular file or nothing.
QByteArray writeTarget(const QByteArray &path, bool *existsNow)
{
    struct stat st = {};
    *existsNow = false;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? path : QByteArray();
    QByteArray target = path;
    if (S_ISLNK(st.st_mode)) {
        char *resolved = ::realpath(path.constData(), nullptr);
        if (!resolved)
            return {};
        target = QByteArray(resolved);
        std::free(resolved);
        if (::stat(target.constData(), &st) != 0)
            return {};
    }
    if (!S_ISREG(st.st_mode))
        return {};
    *existsNow = true;
    return target;
}
} // namespace

IniFileStore::IniFileStore(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName), m_path(zvpath::toNative(fileName))
{
    setObjectName(QStringLiteral("OvcIniFileStore"));
}

IniFileStore::~IniFileStore()
{
    unlockDirectory();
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

void IniFileStore::failWrite() const
{
    QString path = zvpath::displayName(m_fileName);
    if (!path.startsWith(u'/')) {
        char *cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            path = QString::fromUtf8(cwd) + u'/' + path;
            std::free(cwd);
        }
    }
    throw ZvError(QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path));
}

void IniFileStore::rollBackAndFail()
{
    m_doc = IniDocument::parse(m_onDisk);
    m_createPending = false;
    failWrite();
}

void IniFileStore::writeString(const QString &section, const QString &key, const QString &value)
{
    beginUpdate();
    if (m_source == Source::Missing)
        m_createPending = true;
    m_doc.setValue(section, key, value);
    commitUpdate();
}

void IniFileStore::eraseSection(const QString &section)
{
    beginUpdate();
    m_doc.eraseSection(section);
    commitUpdate();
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
    beginUpdate();
    m_doc.replaceKeys(section, owned, keys);
    commitUpdate();
}

void IniFileStore::beginUpdate()
{
    if (m_updateDepth++ > 0)
        return;
    lockDirectory();
    // Whatever was written since the last look stays: the writes go on top of it.
    load();
    m_createPending = false;
}

void IniFileStore::commitUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth > 0)
        return;
    struct Unlock
    {
        IniFileStore *store;
        ~Unlock() { store->unlockDirectory(); }
    } unlock{this};
    writeNow();
}

void IniFileStore::lockDirectory()
{
    if (m_lockFd >= 0)
        return;
    // A directory that is not there yet has no other program in it.
    const int fd = openFile(directoryOf(m_path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    // Another program's save moment takes milliseconds; one that hangs must not stop this one.
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        ::usleep(LockPauseMicroseconds);
    }
    ::close(fd);
}

void IniFileStore::unlockDirectory()
{
    if (m_lockFd < 0)
        return;
    ::close(m_lockFd); // and the lock with it
    m_lockFd = -1;
}

void IniFileStore::writeNow()
{
    if (!m_loaded)
        return;
    // A file that could not be read must not be replaced by one holding only our values, and
    // one that is too large is left alone without a word: the start said so.
    if (m_source == Source::TooLarge)
        return;
    if (m_source == Source::NotRegular || m_source == Source::Unreadable)
        rollBackAndFail();
    const QByteArray bytes = m_doc.toBytes();
    if (!m_createPending && bytes == m_onDisk)
        return;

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

    QByteArray temp = dir + '/' + baseNameOf(target) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (existsNow && (err == EACCES || err == EPERM) && writeInPlace(target, bytes)) {
            m_onDisk = bytes;
            m_createPending = false;
            return;
        }
        rollBackAndFail();
    }
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    if (ok && existsNow && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        rollBackAndFail();
    }
    syncDirectory(dir);
    m_source = Source::Regular;
    m_onDisk = bytes;
    m_createPending = false;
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
