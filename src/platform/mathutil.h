// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zvmath {

// Nearest integer, halves to the even neighbour, saturated to the 32-bit range so that
// extreme offsets and lengths stay defined.
inline std::int32_t roundHalfEven(long double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0L)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0L)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::nearbyint(v)); // default rounding mode: to even
}

// base + v to the nearest integer, halves to the even neighbour, exactly as if the sum were
// formed in extended precision, but without it: the hot path of every tick.
inline std::int64_t roundSumHalfEven(std::int64_t base, double v)
{
    const double whole = std::floor(v);
    const double fraction = v - whole; // exact for any finite double
    std::int64_t n = base + static_cast<std::int64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (n & 1) != 0))
        ++n;
    return n;
}

inline std::int32_t saturate32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// a * b / c rounded half away from zero, not saturated; c must not be 0. Any 32-bit inputs fit:
// the product is at most 2^62 in size, so the result can also be negated without overflow.
inline std::int64_t mulDivWide(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int64_t p = std::int64_t(a) * b;
    std::int64_t q = p / c;
    const std::int64_t r = p % c;
    const std::int64_t absR2 = (r < 0 ? -r : r) * 2;
    const std::int64_t absC = c < 0 ? -std::int64_t(c) : c;
    if (absR2 >= absC)
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return q;
}

} // namespace zvmath
