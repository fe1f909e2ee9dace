// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole numbers the user turns within limits: what a stored value is clamped to on reading, and
// what every holder of the value keeps it within. Free of includes, so that pure rules can name
// a default without the settings file's machinery.
namespace zvsettings {

struct Range
{
    int min;
    int max;
    int fallback;

    constexpr int clamp(int value) const { return value < min ? min : value > max ? max : value; }
};

// Edge finding's tolerance: how far apart two colours must be, in any of red, green and blue, to
// make an edge. About 5 % by default: a white card on a light grey ground (15 apart) still has an
// edge, a photograph's grain of a few levels has none.
inline constexpr Range ToleranceRange{1, 128, 12};
// How many times the loupe magnifies.
inline constexpr Range LoupeFactorRange{2, 16, 8};

} // namespace zvsettings
