// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zvtest {
// The settings store flushes every write to disk; on a RAM disk that costs nothing, so tests
// that write the file often stay fast.
inline std::unique_ptr<QTemporaryDir> fastTemporaryDir()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zvtest-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}
} // namespace zvtest
