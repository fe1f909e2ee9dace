// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/calibration.h"

#include "ruler/units.h"

#include <cmath>
#include <QLocale>

namespace zvcalib {

using zvunits::MillimetresPerInch;

double referenceInches(Reference reference, int count)
{
    switch (reference) {
    case Reference::BankCard:
        return BankCardWidthMm / MillimetresPerInch;
    case Reference::RulerCentimetres:
        return count * 10.0 / MillimetresPerInch;
    case Reference::RulerInches:
        return count;
    }
    return 1.0;
}

double fromLength(double pixels, double inches)
{
    if (!(pixels > 0.0) || !(inches > 0.0) || !std::isfinite(pixels) || !std::isfinite(inches))
        return 0.0;
    return pixels / inches;
}

double fromDiagonal(QSize pixels, double diagonalInches)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return 0.0;
    return fromLength(std::hypot(double(pixels.width()), double(pixels.height())), diagonalInches);
}

double fromPhysicalSize(QSize pixels, QSizeF millimetres)
{
    if (!(millimetres.width() > 0.0) || !(millimetres.height() > 0.0))
        return 0.0;
    return fromDiagonal(pixels,
                        std::hypot(millimetres.width(), millimetres.height()) / MillimetresPerInch);
}

int lengthInPixels(double pixelsPerInch, double inches)
{
    return int(std::lround(pixelsPerInch * inches));
}

bool plausible(double pixelsPerInch)
{
    return std::isfinite(pixelsPerInch) && pixelsPerInch >= MinPixelsPerInch &&
           pixelsPerInch <= MaxPixelsPerInch;
}

double normalized(double pixelsPerInch)
{
    return std::round(pixelsPerInch * 100.0) / 100.0;
}

QString formatPixelsPerInch(double pixelsPerInch)
{
    const double value = normalized(pixelsPerInch);
    if (value == std::round(value))
        return QString::number(qint64(value));
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = german.toString(value, 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace zvcalib
