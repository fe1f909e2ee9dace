// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QByteArray>
#include <QByteArrayView>
#include <sys/types.h>

// The program's dealings with the file system where a file must never be left half-written (the
// settings file, a saved picture), in POSIX calls on the bytes of a path: a name that is not
// UTF-8 is reached as it is, and a file is looked at before it is opened.
namespace zvfile {

// How long a lock is waited for: 200 x 10 ms.
constexpr int LockAttempts = 200;
constexpr useconds_t LockPauseMicroseconds = 10000;

// open() with O_CLOEXEC and O_NOCTTY, again after EINTR.
int openFile(const QByteArray &path, int flags, mode_t mode = 0);
// flock within the wait: another program's save moment takes milliseconds; one that hangs must
// not stop this one.
bool lockWithinTheWait(int fd);
bool writeAll(int fd, const QByteArray &bytes);
QByteArray directoryOf(const QByteArray &path);
QByteArray baseNameOf(const QByteArray &path);
bool exists(const QByteArray &path);
mode_t newFileMode();

// Creates the missing directories above a file; only plain directories, as mkdir -p.
bool makeParents(const QByteArray &dir);
// The rename is durable only once the directory entry itself is on disk.
void syncDirectory(const QByteArray &dir);
// Writes an existing regular file in place: the way left where its directory refuses a
// temporary file. Space is claimed first, so a full disk fails before the first byte changes.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes);
// The file a write must replace: the path itself, or the regular file a link points at.
// Empty when the path is, or leads to, anything but a regular file or nothing.
QByteArray writeTarget(const QByteArray &path, bool *existsNow);

// `prefix` and six letters or digits: the name mkostemp gives a file made from prefix + XXXXXX.
bool isTemporaryOf(QByteArrayView name, const QByteArray &prefix);
// Removes such files of the directory that a killed save left behind: regular files of this
// user, last written more than staleSeconds ago, that no one holds a lock on. One that a save
// is writing now is locked by it, or too young to tell: it stays.
void removeStaleTemporaries(const QByteArray &dir, const QByteArray &prefix, int staleSeconds);
// The same for every name that isTemporary accepts.
void removeStaleTemporaries(const QByteArray &dir,
                            const std::function<bool(QByteArrayView name)> &isTemporary,
                            int staleSeconds);

} // namespace zvfile
