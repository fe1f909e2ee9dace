// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pngwriter.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <QFile>
#include <vector>

namespace zvtest {
namespace {
// libpng jumps back here on an error: nothing with a destructor lives in this frame.
bool writeRows(png_structp png, png_infop info, FILE *file, QSize size, bool interlaced,
               const PngRow &row, QRgb *pixels, png_bytep bytes)
{
    // setjmp returns 0 when called and nonzero when libpng jumps back, so it has to come before
    // the calls that may fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Adam7 takes seven passes, and each wants every row again. `row` is then called seven times
    // for the same y and must give the same pixels each time.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < size.height(); ++y) {
            row(y, pixels);
            for (int x = 0; x < size.width(); ++x) {
                // QRgb packs its channels into one integer, while PNG wants the bytes in the order
                // red, green, blue, alpha.
                const QRgb p = pixels[x];
                png_bytep to = bytes + 4 * x;
                to[0] = png_byte(qRed(p));
                to[1] = png_byte(qGreen(p));
                to[2] = png_byte(qBlue(p));
                to[3] = png_byte(qAlpha(p));
            }
            png_write_row(png, bytes);
        }
    }
    png_write_end(png, nullptr);
    return true;
}
} // namespace

bool writePng(const QString &path, QSize size, const PngRow &row, bool interlaced)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    // Without handlers of our own, libpng's default error handler prints a message and jumps to
    // the setjmp in writeRows.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The buffers belong to this frame, which the jump does not skip, so they are freed after an
    // error too.
    std::vector<QRgb> pixels(size_t(size.width()));
    std::vector<png_byte> bytes(size_t(size.width()) * 4);
    const bool ok =
        info && writeRows(png, info, file, size, interlaced, row, pixels.data(), bytes.data());
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even when writing failed. Its own failure
    // counts as well, since the last buffered bytes may go out only here.
    return std::fclose(file) == 0 && ok;
}

} // namespace zvtest
