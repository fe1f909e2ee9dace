// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Opening a file to read that must be a regular file. What stands at the path is looked at
// before it is opened: opening a FIFO blocks until someone writes to it, and opening a device
// may act on it. It is looked at again once open, as it may have been swapped in between.
namespace zvfile {

enum class Look : quint8 { Regular, Missing, NotRegular, Unreadable };

struct Opened
{
    Look look = Look::Missing;
    int fd = -1;     // open, read-only and close-on-exec, for Look::Regular only
    qint64 size = 0; // its size when it was opened
};

// A link is followed to a regular file; a link that leads nowhere, or a loop of links, is not
// missing but NotRegular: it is not a file the program may replace. The caller closes fd.
Opened openRegularFile(const QByteArray &path);

} // namespace zvfile
