// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replacingfile.h"

#include "platform/posixfile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvfile {

namespace {
// No errno has this value: what stands at the path is not a file that may be replaced.
constexpr int NotRegular = -1;
// What mkostemp puts in place of XXXXXX.
constexpr qsizetype RandomLetters = 6;
} // namespace

// NotRegular shares the int with the errno values, so one error number carries both kinds of
// failure.
WriteFailure failureOf(int error)
{
    switch (error) {
    case 0:
        return WriteFailure::None;
    case NotRegular:
        return WriteFailure::NotRegularFile;
    case EACCES:
    case EPERM:
        return WriteFailure::NoPermission;
    case EROFS:
        return WriteFailure::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::FolderMissing;
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::DiskFull;
    case ENAMETOOLONG:
        return WriteFailure::NameTooLong;
    default:
        return WriteFailure::Other;
    }
}

// The error number is used for Other only; the other reasons have a fixed text.
QString failureText(WriteFailure failure, int error)
{
    switch (failure) {
    case WriteFailure::None:
        return QString();
    case WriteFailure::NoPermission:
        return QStringLiteral("keine Berechtigung, dort zu schreiben");
    case WriteFailure::ReadOnlyDisk:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case WriteFailure::FolderMissing:
        return QStringLiteral("den Ordner gibt es nicht (mehr)");
    case WriteFailure::DiskFull:
        return QStringLiteral("der Datenträger ist voll");
    case WriteFailure::NameTooLong:
        return QStringLiteral("der Name ist zu lang");
    case WriteFailure::NotRegularFile:
        return QStringLiteral("dort steht keine gewöhnliche Datei, sondern zum Beispiel ein "
                              "Ordner, eine Pipe oder ein Gerät");
    case WriteFailure::Other:
        break;
    }
    return QStringLiteral("Fehler %1 des Systems (%2)")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Each failure leaves m_fd at -1 and the reason set, so callers must look at fd() or failure()
// before writing.
ReplacingFile::ReplacingFile(const QByteArray &path)
{
    if (path.isEmpty()) {
        fail(ENOENT);
        return;
    }
    m_target = writeTarget(path, &m_exists);
    if (m_target.isEmpty()) {
        struct stat st = {};
        // lstat looks at the entry itself: if that works, something stands there that cannot be
        // replaced, otherwise its errno is the reason.
        fail(::lstat(path.constData(), &st) != 0 ? errno : NotRegular);
        return;
    }
    if (m_exists) {
        struct stat st = {};
        // Renaming needs rights to the folder only, so the file's own write permission has to be
        // asked for here.
        if (::access(m_target.constData(), W_OK) != 0 || ::stat(m_target.constData(), &st) != 0) {
            fail(errno);
            return;
        }
        // Keeps the permission, setuid, setgid and sticky bits and drops the file type: 0100644
        // becomes 0644.
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else {
        m_mode = newFileMode();
    }
    const QByteArray dir = directoryOf(m_target);
    removeStaleTemporaries(dir, &ReplacingFile::isTemporaryName, StaleTemporarySeconds);
    // A name that just fits leaves no room for the marker: the temporary file's is shortened.
    QByteArray base = baseNameOf(m_target);
    // With a NAME_MAX of 255, 255 - 7 - 6 leaves 242 bytes of the name.
    base.truncate(NAME_MAX - qsizetype(std::strlen(TemporaryMarker)) - RandomLetters);
    // It must be in the target's folder, as rename() does not work across file systems.
    m_temporary = dir + '/' + base + TemporaryMarker + QByteArray(RandomLetters, 'X');
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        // The errno is saved before other calls can change it, and the name is cleared so that
        // fail() unlinks nothing.
        const int err = errno;
        m_temporary.clear();
        fail(err);
        return;
    }
    // Ours while it is written: the stale-file sweep of another write leaves it alone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
}

ReplacingFile::~ReplacingFile()
{
    removeTemporary();
}

// The tail is 7 + 6 = 13 bytes, and at least one byte must precede it.
bool ReplacingFile::isTemporaryName(QByteArrayView name)
{
    const qsizetype tail = qsizetype(std::strlen(TemporaryMarker)) + RandomLetters;
    return name.size() > tail &&
           isTemporaryOf(name.sliced(name.size() - tail), QByteArray(TemporaryMarker));
}

// The order matters: the data is flushed before the rename, so that a crash does not leave the
// target's name on an incomplete file.
bool ReplacingFile::commit()
{
    if (m_fd < 0)
        return false;
    int err = 0;
    if (::fsync(m_fd) != 0 || ::fchmod(m_fd, mode_t(m_mode)) != 0)
        err = errno;
    // For a new file m_uid and m_gid are still 0, hence the test of m_exists. A refused change of
    // owner does not fail the commit.
    if (!err && m_exists && (m_uid != ::geteuid() || m_gid != ::getegid()))
        (void)!::fchown(m_fd, uid_t(m_uid), gid_t(m_gid));
    // Some file systems tell a full disk only when the file is closed.
    if (::close(m_fd) != 0 && !err)
        err = errno;
    // Forgotten even if close() failed: the number may soon belong to another file, which
    // removeTemporary() would close.
    m_fd = -1;
    if (!err && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        err = errno;
    if (err) {
        fail(err);
        return false;
    }
    // The name is gone after the rename; clearing it leaves the destructor nothing to unlink.
    m_temporary.clear();
    syncDirectory(directoryOf(m_target));
    return true;
}

// The error must not be 0, which would read as no failure.
void ReplacingFile::abandon(int error)
{
    fail(error);
}

void ReplacingFile::fail(int error)
{
    m_error = error;
    m_failure = failureOf(error);
    removeTemporary();
}

// Resets both members, so that a repeated call, as from the destructor after fail(), does nothing.
void ReplacingFile::removeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

} // namespace zvfile
