// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zvfile {

// Why a file could not be written, as a user would put it.
enum class WriteFailure : quint8 {
    None,
    NoPermission,
    ReadOnlyDisk,
    FolderMissing,
    DiskFull,
    NameTooLong,
    NotRegularFile,
    Other
};
WriteFailure failureOf(int error);
// The reason in German, to follow a colon: "der Datenträger ist voll". The number of the system's
// error for Other.
QString failureText(WriteFailure failure, int error);

// A file that takes the place of the one at a path only once it is whole: it is written under a
// temporary name beside the file it replaces, flushed to disk and renamed over it. Until then an
// old file stays as it was, whatever happens to the program. The temporary file is named
// <file name>.zvtmp-XXXXXX (the name shortened where it would be too long) and locked while it
// is written; it goes with this object unless it was committed, and one that a killed program
// left behind in the folder is removed by the next file made there, once StaleTemporarySeconds
// old and locked by no one.
//
// Only a regular file, or a link to one, is replaced; a link keeps pointing at the new file.
// Anything else at the path (a directory, a FIFO, a device, a socket, a link that leads nowhere)
// is never opened: NotRegularFile. An existing file that the user may not write stays as it is,
// even where its folder would let a new one take its place.
class ReplacingFile
{
public:
    static constexpr const char *TemporaryMarker = ".zvtmp-";
    static constexpr int StaleTemporarySeconds = 10;

    // Looks at what stands at the path and makes the temporary file.
    explicit ReplacingFile(const QByteArray &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // The temporary file, open for writing; -1 when it could not be made (see failure()). The
    // descriptor may be written from another thread; the object's calls belong to one.
    int fd() const { return m_fd; }
    QByteArray temporaryPath() const { return m_temporary; }
    WriteFailure failure() const { return m_failure; }
    int error() const { return m_error; }

    // Flushes the file to disk, gives it the old file's mode (a new one the umask's) and renames
    // it over the target. False when a step fails: the temporary file is then gone and the
    // failure set.
    bool commit();
    // Gives up with the error that writing the descriptor met: the temporary file goes.
    void abandon(int error);

    // Whether a directory entry is a temporary file of this kind.
    static bool isTemporaryName(QByteArrayView name);

private:
    void fail(int error);
    void removeTemporary();

    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    bool m_exists = false;
    unsigned m_mode = 0;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    WriteFailure m_failure = WriteFailure::None;
    int m_error = 0;
};

} // namespace zvfile
