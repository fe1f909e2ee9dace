// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posixfile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvfile {

int openFile(const QByteArray &path, int flags, mode_t mode)
{
    int fd;
    do {
        // The mode counts only where flags may create a file, and the process's umask still
        // applies to it.
        fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool lockWithinTheWait(int fd)
{
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        // EWOULDBLOCK means that someone else holds the lock, which waiting can cure; other errors
        // except EINTR end the wait at once.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(LockPauseMicroseconds);
    }
    return false;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, so the loop goes on from done. A result of 0
        // counts as failure, or the loop might never end.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray directoryOf(const QByteArray &path)
{
    // "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    // Without a slash lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isTemporaryOf(QByteArrayView name, const QByteArray &prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (const char c : name.sliced(prefix.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void removeStaleTemporaries(const QByteArray &dir, const QByteArray &prefix, int staleSeconds)
{
    removeStaleTemporaries(
        dir, [&prefix](QByteArrayView name) { return isTemporaryOf(name, prefix); }, staleSeconds);
}

void removeStaleTemporaries(const QByteArray &dir,
                            const std::function<bool(QByteArrayView name)> &isTemporary,
                            int staleSeconds)
{
    DIR *d = ::opendir(dir.constData());
    if (!d)
        return;
    const int dirFd = ::dirfd(d);
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(d)) {
        if (!isTemporary(QByteArrayView(entry->d_name)))
            continue;
        // O_NONBLOCK keeps a FIFO of that name from blocking the open, and O_NOFOLLOW makes a
        // symbolic link fail it.
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st = {};
        // The lock is tried last, so only a file that passed the other tests is ever locked, and
        // closing the descriptor releases it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > staleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

void syncDirectory(const QByteArray &dir)
{
    const int fd = openFile(dir, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool makeParents(const QByteArray &dir)
{
    struct stat st = {};
    if (::stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    const QByteArray parent = directoryOf(dir);
    // The recursion ends at the first directory that exists, or at "/" or ".", which directoryOf
    // returns unchanged.
    if (parent != dir && !makeParents(parent))
        return false;
    // Another process may create the directory after the stat above, so EEXIST counts as success.
    return ::mkdir(dir.constData(), 0777) == 0 || errno == EEXIST;
}

mode_t newFileMode()
{
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool exists(const QByteArray &path)
{
    struct stat st = {};
    // lstat looks at the link itself, so a dangling link exists too.
    return ::lstat(path.constData(), &st) == 0;
}

bool writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    // Without O_TRUNC the old content stays until the space for the new is claimed.
    const int fd = openFile(target, O_WRONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && bytes.size() > st.st_size) {
        // posix_fallocate returns its error instead of setting errno. EOPNOTSUPP and EINVAL are
        // let pass, as a file system may be unable to reserve space; the write is then tried
        // without it.
        const int rc = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        ok = rc == 0 || rc == EOPNOTSUPP || rc == EINVAL;
    }
    // The file is cut only after the write: 60 bytes written over 100 leave 40 old ones to remove.
    // The first failing step skips those after it.
    ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

QByteArray writeTarget(const QByteArray &path, bool *existsNow)
{
    struct stat st = {};
    *existsNow = false;
    // A missing path is a valid target with existsNow false; any other error gives an empty
    // result.
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? path : QByteArray();
    QByteArray target = path;
    if (S_ISLNK(st.st_mode)) {
        char *resolved = ::realpath(path.constData(), nullptr);
        if (!resolved)
            return {};
        target = QByteArray(resolved);
        std::free(resolved);
        // st still describes the link, so it is read again for the regular-file test below.
        if (::stat(target.constData(), &st) != 0)
            return {};
    }
    if (!S_ISREG(st.st_mode))
        return {};
    *existsNow = true;
    return target;
}

} // namespace zvfile
