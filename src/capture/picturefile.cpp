// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/picturefile.h"

#include "capture/freezepicture.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <QFile>
#include <QImageReader>
#include <unistd.h>
#include <vector>

namespace {
// A picture part larger than this many times its monitor is no picture of it: never allocated.
constexpr qint64 MaxPixelsPerMonitorPixel = 16;

bool plausible(const QRect &part, const QRect &monitor)
{
    return !part.isEmpty() && qint64(part.width()) * part.height() <=
                                  MaxPixelsPerMonitorPixel * monitor.width() * monitor.height();
}

enum class Png : quint8 { Read, NotForThisReader, Broken };

struct PngFile
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// libpng reports errors by a long jump to its set-jump point: these two hold nothing with a
// destructor, and their callers make everything that has one before calling them.
bool readHeader(png_structp png, png_infop info, FILE *file)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // QImage::Format_ARGB32: one 32-bit word a pixel, alpha in its top byte.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    png_read_update_info(png, info);
    return true;
}

bool readRows(png_structp png, uchar *row, uchar *out, qsizetype outStride, const QRect &part)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y <= part.bottom(); ++y) {
        png_read_row(png, row, nullptr);
        if (y >= part.top())
            std::memcpy(out + (y - part.top()) * outStride, row + qsizetype(part.left()) * 4,
                        size_t(part.width()) * 4);
    }
    return true;
}

// Row by row, keeping only the monitor's part: the whole desktop's picture is never held.
Png readPngPart(FILE *file, const QRect &desktop, const QRect &monitor, QImage *out)
{
    png_byte signature[8] = {};
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return Png::NotForThisReader;
    PngFile f;
    // Errors jump back to readHeader or readRows; neither they nor warnings are printed.
    f.png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    f.info = f.png ? png_create_info_struct(f.png) : nullptr;
    if (!f.info || !readHeader(f.png, f.info, file))
        return Png::Broken;
    // Interlaced rows come in passes over the whole picture: left to the general reader.
    if (png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE)
        return Png::NotForThisReader;
    const QSize size(int(png_get_image_width(f.png, f.info)),
                     int(png_get_image_height(f.png, f.info)));
    if (png_get_rowbytes(f.png, f.info) != size_t(size.width()) * 4)
        return Png::Broken;
    const QRect part = zvfreeze::monitorInPicture(size, desktop, monitor);
    if (!plausible(part, monitor))
        return Png::Broken;
    QImage picture(part.size(), QImage::Format_ARGB32);
    if (picture.isNull())
        return Png::Broken;
    std::vector<uchar> row(size_t(size.width()) * 4);
    if (!readRows(f.png, row.data(), picture.bits(), picture.bytesPerLine(), part))
        return Png::Broken;
    *out = std::move(picture);
    return Png::Read;
}

// Any format Qt reads: the clip is decoded alone where the format allows it, otherwise the
// whole picture, in both cases within what the part needs.
QImage readPartWithQt(QIODevice *device, const QRect &desktop, const QRect &monitor)
{
    QImageReader reader(device);
    const QRect part = zvfreeze::monitorInPicture(reader.size(), desktop, monitor);
    if (!plausible(part, monitor))
        return QImage();
    reader.setClipRect(part);
    // Qt refuses images above its allocation limit (128 MB in Qt 6.4: a desktop of 33.5 million
    // pixels); the part may need more.
    const int depth = reader.imageFormat() == QImage::Format_Invalid
                          ? 64
                          : QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const qint64 megabytes =
        ((qint64(part.width()) * part.height() * std::max(depth, 32) / 8) >> 20) + 1;
    if (megabytes > reader.allocationLimit())
        reader.setAllocationLimit(int(std::min<qint64>(megabytes, INT_MAX)));
    return reader.read();
}
} // namespace

namespace zvfreeze {

QImage readMonitorPicture(const QByteArray &path, const QRect &desktop, const QRect &monitor)
{
    const zvfile::Opened opened = zvfile::openRegularFile(path);
    if (opened.look != zvfile::Look::Regular)
        return QImage();
    FILE *stream = ::fdopen(opened.fd, "rb");
    if (!stream) {
        ::close(opened.fd);
        return QImage();
    }
    const std::unique_ptr<FILE, int (*)(FILE *)> closer(stream, &std::fclose);
    QImage picture;
    switch (readPngPart(stream, desktop, monitor, &picture)) {
    case Png::Read:
        break;
    case Png::Broken:
        return QImage();
    case Png::NotForThisReader: {
        std::rewind(stream);
        QFile file;
        if (!file.open(stream, QIODevice::ReadOnly))
            return QImage();
        picture = readPartWithQt(&file, desktop, monitor);
        break;
    }
    }
    if (picture.isNull())
        return QImage();
    // The pixel sources share the picture only in this format; RGB32 turns into it in place.
    picture.convertTo(QImage::Format_ARGB32);
    if (picture.size() != monitor.size()) {
        // What the monitor shows, pixel for pixel, from a picture taken at another scale.
        picture = picture.scaled(monitor.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

} // namespace zvfreeze
