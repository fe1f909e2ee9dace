// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvfile {

Opened openRegularFile(const QByteArray &path)
{
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0) {
        const int err = errno;
        struct stat lst = {};
        if (err == ENOENT)
            return {::lstat(path.constData(), &lst) == 0 ? Look::NotRegular : Look::Missing};
        if (err == ENOTDIR)
            return {Look::Missing}; // below a file: nothing can be there
        if (err == ELOOP)
            return {Look::NotRegular};
        return {Look::Unreadable};
    }
    if (!S_ISREG(st.st_mode))
        return {Look::NotRegular};
    int fd;
    do {
        // Non-blocking as well: a FIFO put in its place after the look still does not block.
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {Look::Unreadable};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Look::NotRegular};
    }
    return {Look::Regular, fd, qint64(st.st_size)};
}

} // namespace zvfile
