// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/picturewriter.h"

#include <cerrno>
#include <png.h>
#include <unistd.h>

namespace zvpng {

namespace {
// Encodes a QImage as PNG and sends the bytes to a file descriptor through libpng's write
// callback. writePng prepares the image and the libpng structs, writeRows feeds the rows, and
// writeToDescriptor passes the output on. A failed write leaves its errno in the Sink before
// libpng jumps back to writeRows, and writePng returns that errno to its caller.
struct Sink
{
    int fd;
    int error = 0;
};

void writeToDescriptor(png_structp png, png_bytep data, size_t length)
{
    auto *sink = static_cast<Sink *>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t n = ::write(sink->fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the data, so the loop goes on with the rest. A result of 0
        // counts as EIO, otherwise the loop could spin forever.
        if (n <= 0) {
            sink->error = n < 0 ? errno : EIO;
            // Does not return, so a negative n never reaches the pointer arithmetic below.
            png_error(png, "write");
        }
        data += n;
        length -= size_t(n);
    }
}

struct PngWrite
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

enum class Rows : quint8 { Written, Failed, Cancelled };

// libpng reports errors by a long jump back here: nothing in this function has a destructor.
Rows writeRows(png_structp png, png_infop info, const QImage &picture, WriteProgress *progress,
               int level)
{
    if (setjmp(png_jmpbuf(png)))
        return Rows::Failed;
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    // RGB32: one 32-bit word a pixel, the unused byte on top; libpng strips it.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // A pixel 0xFF112233 lies in memory as 33 22 11 FF: the filler setting drops the FF and
        // the swap writes 11 22 33.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < picture.height(); ++y) {
        // Checked before each row, so a cancelled write leaves an incomplete PNG behind in the
        // descriptor.
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            return Rows::Cancelled;
        png_write_row(png, picture.constScanLine(y));
        if (progress)
            progress->rowsDone.store(y + 1, std::memory_order_relaxed);
    }
    png_write_end(png, nullptr);
    return Rows::Written;
}
} // namespace

int writePng(const QImage &picture, int fd, WriteProgress *progress, int level)
{
    if (picture.isNull())
        return EINVAL;
    // ARGB32 has the same pixel layout as RGB32, so it passes without a conversion; its alpha byte
    // is dropped as filler.
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    Sink sink{fd};
    PngWrite w;
    w.png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info)
        return ENOMEM;
    png_set_write_fn(w.png, &sink, &writeToDescriptor, nullptr);
    switch (writeRows(w.png, w.info, rgb, progress, level)) {
    case Rows::Written:
        return 0;
    case Rows::Cancelled:
        return ECANCELED;
    case Rows::Failed:
        break;
    }
    // No stored errno means that libpng itself failed, not a write.
    return sink.error ? sink.error : ENOMEM;
}

} // namespace zvpng
