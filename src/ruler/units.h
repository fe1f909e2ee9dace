// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lengths per inch, for the scale, the read-out and the calibration alike. The scale forms its
// steps in extended precision (long double) from the values of that precision nearest to 25.4
// and 28.8; everything else works in double.
namespace zvunits {

// Exact, so the metric figures derive from it.
inline constexpr int TenthMillimetresPerInch = 254;
inline constexpr double MillimetresPerInch = TenthMillimetresPerInch / 10.0;
inline constexpr long double MillimetresPerInchExtended = TenthMillimetresPerInch / 10.0L;
inline constexpr double CentimetresPerInch = TenthMillimetresPerInch / 100.0;

// One step of the inch scale.
inline constexpr int SixteenthsPerInch = 16;
// The offset unit unInch128.
inline constexpr int Inch128PerInch = 128;

// The pica scale and the offset unit unOnePica count 144ths of an inch, five to a scale step.
inline constexpr int PicaUnitsPerInch = 144;
inline constexpr int PicaUnitsPerStep = 5;
inline constexpr long double PicaStepsPerInchExtended =
    PicaUnitsPerInch / static_cast<long double>(PicaUnitsPerStep);

static_assert(MillimetresPerInch == 25.4 && CentimetresPerInch == 2.54);
static_assert(MillimetresPerInchExtended == 25.4L && PicaStepsPerInchExtended == 28.8L);

} // namespace zvunits
