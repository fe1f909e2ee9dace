// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

bool plausible(double pixelsPerInch);
// Kept to a hundredth: what the settings file holds is what the ruler measures with.
double normalized(double pixelsPerInch);

// "96" or "95,54": German decimals, no trailing zeros.
QString formatPixelsPerInch(double pixelsPerInch);

} // namespace zvcalib
