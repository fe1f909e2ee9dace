// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/measurescenes.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <vector>

namespace zvscenes {

namespace {
// How much of a Gaussian blur of [from, to) reaches each pixel of a line.
std::vector<double> blurredCover(int length, int from, int to, double sigma)
{
    // Entries start at 0 and end between 0 (out of the span's reach) and 1 (the whole reach inside
    // it). `to` is exclusive.
    std::vector<double> cover(std::size_t(length), 0.0);
    // The bell is cut off at four sigmas, where a weight is down to exp(-8), about 0.0003 of the
    // middle one. Sigma 4 reaches 16 pixels, sigma 0.5 reaches 2.
    const int reach = int(std::ceil(4 * sigma));
    // Dividing by the sum of these same sampled weights makes full cover come to 1 despite the
    // cut. Sigma must be above zero: at zero the exponent is 0/0 and the cover NaN.
    double total = 0;
    for (int t = -reach; t <= reach; ++t)
        total += std::exp(-t * t / (2 * sigma * sigma));
    for (int x = 0; x < length; ++x) {
        double c = 0;
        for (int t = -reach; t <= reach; ++t) {
            // With sigma 0.5 the span's first pixel gets about 0.89 and the pixel just before it
            // about 0.11.
            if (x + t >= from && x + t < to)
                c += std::exp(-t * t / (2 * sigma * sigma));
        }
        cover[std::size_t(x)] = c / total;
    }
    return cover;
}
} // namespace

QImage card()
{
    constexpr int Ground = 240, Depth = 80, Drop = 4;
    constexpr double Sigma = 4.0;
    QImage image(400, 300, QImage::Format_RGB32);
    // A Gaussian blur of a rectangle is the product of two one-line blurs, so one line across and
    // one down stand for the whole shadow. QRect::right() is the last column inside, 299 here,
    // hence the + 1 for the exclusive end.
    const auto across = blurredCover(image.width(), Card.left(), Card.right() + 1, Sigma);
    const auto down =
        blurredCover(image.height(), Card.top() + Drop, Card.bottom() + 1 + Drop, Sigma);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Full cover gives 240 - 80 = 160, but that lies under the card. In the first row
            // below it, y = 200, the shadow's middle shows as about 175.
            const int v =
                int(std::lround(Ground - Depth * across[std::size_t(x)] * down[std::size_t(y)]));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    }
    // Painted last, so the card hides the shadow inside its own rectangle and keeps hard edges.
    // The temporary painter ends with the statement, before the image is returned.
    QPainter(&image).fillRect(Card, Qt::white);
    return image;
}

QImage textBlock(bool antiAliased)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the text independent of the screen's resolution.
    font.setPixelSize(15);
    font.setStyleStrategy(antiAliased ? QFont::PreferAntialias : QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    // The point is the start of the baseline, not the top left corner: most of the ink lies above
    // y = 80.
    painter.drawText(QPoint(80, 80), QStringLiteral("Größe und Abstand, gemessen:"));
    painter.drawText(QPoint(80, 100), QStringLiteral("Jede Kante zählt (Tinte), nicht mehr."));
    return image;
}

QRect inkBox(const QImage &picture, QRgb ground, int threshold)
{
    // A null rectangle united with a pixel gives that pixel, so the first hit starts the box. With
    // no hit the result stays null.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // The largest difference of the three channels counts, not their sum: on white, (255,
            // 255, 200) differs by 55. Alpha is ignored.
            const int d =
                std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                          std::abs(qBlue(c) - qBlue(ground))});
            if (d > threshold)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage button()
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 1 wide, so a middle line from 60.5 to 219.5 covers exactly columns 60 to 219.
    painter.setPen(QColor(173, 173, 173));
    painter.setBrush(QColor(225, 225, 225));
    // The pen's middle half a pixel inside the button's outer pixels.
    painter.drawRoundedRect(QRectF(Button).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(ButtonIcon, QColor(30, 110, 200));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(ButtonIcon.right() + 10, 65), QStringLiteral("Öffnen"));
    return image;
}

QImage frame()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // An outline drawn with a 1-px pen covers one column and one row more than its rectangle's
    // size. Taking one off puts the black pixels on Frame's own outermost ones, 50 to 169 across
    // and 50 to 129 down.
    painter.drawRect(Frame.adjusted(0, 0, -1, -1));
    return image;
}

QImage gradient()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Multiplied before dividing, as whole numbers would otherwise give 0 in all rows but the
        // last. It runs from 30 in row 0 over 125 in row 150 to 220 in row 299.
        const int v = 30 + 190 * y / (image.height() - 1);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(v, v, v + 10));
    }
    QPainter(&image).fillRect(GradientShape, QColor(255, 200, 0));
    return image;
}

QImage jpegBlock(const QRect &block, int quality)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter(&image).fillRect(block, QColor(48, 96, 192));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage back;
    // A null image tells the caller that the JPEG could not be written or read back.
    if (!image.save(&buffer, "JPG", quality) || !back.loadFromData(bytes, "JPG"))
        return QImage();
    return back.convertToFormat(QImage::Format_RGB32);
}

QImage shadowedCard(int offset, double sigma, int depth)
{
    constexpr int Ground = 235;
    QImage image(400, 300, QImage::Format_RGB32);
    const auto across = blurredCover(image.width(), Card.left(), Card.right() + 1, sigma);
    const auto down =
        blurredCover(image.height(), Card.top() + offset, Card.bottom() + 1 + offset, sigma);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // `depth` may be at most 235, the ground's own level, or the grey could fall below
            // zero.
            const int v =
                int(std::lround(Ground - depth * across[std::size_t(x)] * down[std::size_t(y)]));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    }
    QPainter(&image).fillRect(Card, Qt::white);
    return image;
}

QImage pushButton()
{
    const QColor ground(246, 245, 244);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(ground);
    // The faint shadow: the button's shape one pixel lower, 7 % black, blurred a little.
    const auto across = blurredCover(image.width(), PushButton.left() + 1, PushButton.right(), 0.5);
    // The shadow covers rows 41 to 73, so only row 73 lies wholly below the button, whose last row
    // is 72. There the cover is about 0.89 and a ground of 246 turns into 231.
    const auto down =
        blurredCover(image.height(), PushButton.top() + 1, PushButton.bottom() + 2, 0.5);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double a = 0.07 * across[std::size_t(x)] * down[std::size_t(y)];
            const auto mix = [a](int c) { return int(std::lround(c * (1 - a))); };
            image.setPixel(x, y, qRgb(mix(ground.red()), mix(ground.green()), mix(ground.blue())));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, PushButton.top(), 0, PushButton.bottom());
    fill.setColorAt(0, QColor(246, 245, 244));
    // The fill stays flat for nine tenths of the height, to about y = 69, and darkens only in the
    // last rows.
    fill.setColorAt(0.9, QColor(246, 245, 244));
    fill.setColorAt(1, QColor(237, 235, 233));
    // The border comes from three filled shapes laid over each other, so their order matters. The
    // second is a row shorter and leaves the darker colour in row 72, the third is a pixel smaller
    // all round and leaves the border visible.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(191, 184, 177)); // the border, darker at the bottom
    painter.drawRoundedRect(QRectF(PushButton), 5, 5);
    painter.setBrush(QColor(205, 199, 194));
    painter.drawRoundedRect(QRectF(PushButton).adjusted(0, 0, 0, -1), 5, 5);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(PushButton).adjusted(1, 1, -1, -1), 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Row 41, the first inside the border, from x = 64 to 199. It has to follow the fill, which
    // would cover it.
    painter.fillRect(QRect(PushButton.left() + 4, PushButton.top() + 1, PushButton.width() - 8, 1),
                     Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(46, 52, 54));
    painter.drawText(PushButton, Qt::AlignCenter, QStringLiteral("Öffnen"));
    return image;
}

} // namespace zvscenes
