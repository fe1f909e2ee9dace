// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

// Turning what the user matched or typed into pixels per inch. No widgets here.
namespace zvcalib {

// ISO/IEC 7810 ID-1: every bank card is this wide.
constexpr double BankCardWidthMm = 85.60;

// Resolutions outside this range are no monitor's; the dialog keeps within it and the settings
// file's values outside it are ignored.
constexpr double MinPixelsPerInch = 20.0;
constexpr double MaxPixelsPerInch = 2000.0;

// What the bar on the screen is held against.
enum class Reference : quint8 { BankCard, RulerCentimetres, RulerInches };

// The longest stretches of a ruler the dialog offers.
constexpr int MaxCentimetres = 30;
constexpr int MaxInches = 12;
// The ticks along the bar leave out a level whose neighbours would stand closer than this.
constexpr int MinTickSpacing = 3;

// The reference's length in inches; `count` centimetres or inches of a ruler, unused for the card.
double referenceInches(Reference reference, int count);

// A bar of `pixels` that matches `inches` on the glass. 0 for a length that is no length.
double fromLength(double pixels, double inches);
// A monitor whose pixel size spans the given diagonal. 0 when either is no size.
double fromDiagonal(QSize pixels, double diagonalInches);
// A monitor of the given pixel size and physical size in millimetres. One value for both
// directions: the diagonals' ratio. 0 when either is no size.
double fromPhysicalSize(QSize pixels, QSizeF millimetres);

// The bar's length in whole pixels for a resolution.
int lengthInPixels(double pixelsPerInch, double inches);

// The largest count of centimetres or inches whose bar is at most `maxPixels` long at that
// resolution, up to the longest the dialog offers; for the card 1 when it fits. 0: none fits.
int largestFitting(Reference reference, double pixelsPerInch, int maxPixels);

// A tick on the bar, `x` pixels from its start. Level 0 marks a whole centimetre or inch and
// carries its number; 1 the half; 2 the quarter inch; 3 the millimetre or eighth inch.
struct BarTick
{
    int x;
    int level;
    int number; // 0 where the tick has none

    bool operator==(const BarTick &other) const = default;
};
// The ticks of the reference's own unit on a bar of `lengthPixels` that stands for it: the
// card is marked in millimetres from its left edge, a ruler in its unit.
QList<BarTick> barTicks(Reference reference, int count, int lengthPixels);

bool plausible(double pixelsPerInch);
// Kept to a hundredth: what the settings file holds is what the ruler measures with.
double normalized(double pixelsPerInch);

// "96" or "95,54": German decimals, no trailing zeros.
QString formatPixelsPerInch(double pixelsPerInch);

} // namespace zvcalib
