// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/calibration.h"

#include "ruler/units.h"

#include <cmath>
#include <QLocale>

namespace zvcalib {

using zvunits::MillimetresPerInch;

// Converts between lengths, pixel counts and pixels per inch, and lays out the ticks of the bar
// held against a reference. The physical size is reduced to a diagonal and the diagonal to a
// length, so fromLength() does the division for all three. In the other direction lengthInPixels()
// gives the bar's length, which largestFitting() tests against the room there is. The functions
// share no state.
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
    // The negated comparisons also catch NaN, for which every ordering test is false; infinities
    // need the separate check.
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

int largestFitting(Reference reference, double pixelsPerInch, int maxPixels)
{
    const int longest = reference == Reference::BankCard      ? 1
                        : reference == Reference::RulerInches ? MaxInches
                                                              : MaxCentimetres;
    // Bars grow with the count, so the first fit from the top is the largest. At 96 pixels per
    // inch and 1000 pixels, 27 cm needs 1020 and 26 cm needs 983: the result is 26.
    for (int count = longest; count > 0; --count) {
        if (lengthInPixels(pixelsPerInch, referenceInches(reference, count)) <= maxPixels)
            return count;
    }
    return 0;
}

QList<BarTick> barTicks(Reference reference, int count, int lengthPixels)
{
    // The stretch in its finest division, and how many of those make levels 0, 1 and 2.
    double divisions = 0.0;
    int perWhole = 10;
    int perHalf = 5;
    // Zero means no quarter level; the test in the loop keeps it from becoming a divisor.
    int perQuarter = 0;
    switch (reference) {
    case Reference::BankCard:
        divisions = BankCardWidthMm;
        break;
    case Reference::RulerCentimetres:
        divisions = count * 10.0;
        break;
    case Reference::RulerInches:
        divisions = count * 8.0;
        perWhole = 8;
        perHalf = 4;
        perQuarter = 2;
        break;
    }
    QList<BarTick> ticks;
    if (!(divisions > 0.0) || lengthPixels <= 0)
        return ticks;
    const double step = lengthPixels / divisions;
    // At 72 pixels per inch a 10 cm bar is 283 pixels, 2.83 per millimetre: the millimetre ticks
    // go, the halves 14 pixels apart stay.
    auto shown = [step](int per) { return per > 0 && step * per >= MinTickSpacing; };
    // The card's 85.6 divisions are cut to 85, so its last tick falls short of the bar's end.
    for (int i = 0; i <= int(divisions); ++i) {
        int level = 3;
        if (i % perWhole == 0)
            level = 0;
        else if (i % perHalf == 0)
            level = 1;
        else if (perQuarter > 0 && i % perQuarter == 0)
            level = 2;
        const int per = level == 0 ? perWhole : level == 1 ? perHalf : level == 2 ? perQuarter : 1;
        if (level > 0 && !shown(per))
            continue;
        // Each place is rounded from i * step, so rounding errors don't add up along the bar.
        ticks.append({int(std::lround(i * step)), level, level == 0 ? i / perWhole : 0});
    }
    return ticks;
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
    // Tested after rounding, so 96.004 gives "96".
    if (value == std::round(value))
        return QString::number(qint64(value));
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = german.toString(value, 'f', 2);
    // One zero at most can trail, as whole values have already returned: "95,50" becomes "95,5".
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace zvcalib
