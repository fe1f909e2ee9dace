// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of the picture file that the desktop portal names, as that
// file: PNG row by row, other formats through Qt. The monitor whose part is read comes from the
// input's length, so that each seed meets several. It checks the reader's promise: no picture, or
// one of the monitor's size in ARGB32; a crash, a leak or undefined behaviour aborts.
#include "capture/picturefile.h"

#include <cstdint>
#include <cstdlib>
#include <QByteArray>
#include <QRect>
#include <sys/mman.h>
#include <unistd.h>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A desktop of two monitors side by side, and a part of it: the whole desktop, each monitor, a
// corner, a single pixel. Small, so that the reader's limit (16 times the monitor) keeps every
// allocation small whatever size a file claims.
struct Layout
{
    QRect desktop;
    QRect monitor;
};
const Layout Layouts[] = {
    {QRect(0, 0, 64, 48), QRect(0, 0, 64, 48)},  {QRect(0, 0, 64, 48), QRect(0, 0, 32, 48)},
    {QRect(0, 0, 64, 48), QRect(32, 0, 32, 48)}, {QRect(-16, -8, 64, 48), QRect(24, 16, 24, 24)},
    {QRect(0, 0, 64, 48), QRect(63, 47, 1, 1)},
};
} // namespace

// Qt's decoders tell every broken file on stderr: millions of lines that hide the fuzzer's own.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file of the input's bytes, reached by a path as the portal's is; memory only.
    static const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    check(fd >= 0);
    check(::ftruncate(fd, 0) == 0);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
        check(n > 0);
        done += size_t(n);
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    const Layout &layout = Layouts[size % (sizeof Layouts / sizeof Layouts[0])];
    const QImage picture = zvfreeze::readMonitorPicture(path, layout.desktop, layout.monitor);
    if (!picture.isNull()) {
        check(picture.size() == layout.monitor.size());
        check(picture.format() == QImage::Format_ARGB32);
    }
    return 0;
}
