// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/programpicture.h"

#include <QPixmap>

namespace zvpicture {

namespace {
constexpr char PicturePath[] = ":/zvruler.bmp";
}

QImage storedPicture()
{
    return QImage(QString::fromLatin1(PicturePath));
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
