// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/programpicture.h"

#include <QFile>
#include <QPixmap>
#include <QtEndian>

namespace zvpicture {

namespace {
constexpr char PicturePath[] = ":/zvruler.bmp";

// The file and info headers of a Windows bitmap; the palette and the rows follow.
constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderSize = 40;

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Reads the one kind of bitmap the program carries (uncompressed, 4 bits a pixel, rows from the
// bottom up) without Qt's image reader, which loads every image format plugin at its first use:
// at start-up that cost more than the rest of the window. Anything else gives a null image.
QImage decodeBitmap(const QByteArray &b)
{
    if (b.size() < FileHeaderSize + InfoHeaderSize || !b.startsWith("BM"))
        return {};
    const qsizetype pixels = u32(b, 10);
    const qint32 width = qint32(u32(b, 18));
    const qint32 height = qint32(u32(b, 22));
    const quint32 colours = u32(b, 46) ? u32(b, 46) : 16;
    if (u32(b, 14) < InfoHeaderSize || u16(b, 28) != 4 || u32(b, 30) != 0 || width <= 0 ||
        width > 1024 || height <= 0 || height > 1024 || colours > 16)
        return {};
    const qsizetype stride = ((qsizetype(width) * 4 + 31) / 32) * 4;
    const qsizetype palette = FileHeaderSize + u32(b, 14);
    if (palette + qsizetype(colours) * 4 > pixels || pixels + stride * height > b.size())
        return {};
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (quint32 i = 0; i < colours; ++i) {
        const auto *c = reinterpret_cast<const uchar *>(b.constData() + palette + 4 * i);
        table.append(qRgb(c[2], c[1], c[0]));
    }
    image.setColorTable(table);
    for (qint32 y = 0; y < height; ++y) {
        const auto *row =
            reinterpret_cast<const uchar *>(b.constData() + pixels) + (height - 1 - y) * stride;
        uchar *line = image.scanLine(y);
        for (qint32 x = 0; x < width; ++x) {
            const uchar index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            if (index >= colours)
                return {};
            line[x] = index;
        }
    }
    return image;
}
} // namespace

QImage storedPicture()
{
    QFile file(QString::fromLatin1(PicturePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeBitmap(file.readAll());
}

QImage programPicture()
{
    QImage image = storedPicture().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(programPicture()));
}

} // namespace zvpicture
