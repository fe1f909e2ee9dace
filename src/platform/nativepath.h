// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names on Linux are bytes. Qt decodes them as UTF-8 and turns bytes that are not UTF-8
// into U+FFFD, so such a name cannot be opened again. These two carry a name through a QString
// without loss: a byte that is not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte
// (no valid UTF-8 text decodes to those) and comes back as that byte.
namespace zvpath {
QString fromNative(QByteArrayView bytes);
QByteArray toNative(QStringView name);

// The name for a message: every byte that is not UTF-8 shows as U+FFFD.
QString displayName(QStringView name);

// The directory of the running executable, as the kernel reports its bytes.
QByteArray executableDir();
} // namespace zvpath
