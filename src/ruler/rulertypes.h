// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ZvRuler {
Q_NAMESPACE

// Where the ticks of a horizontal ruler stand.
enum class TPositionH : quint8 { alhNone, alhBottom, alhTop };
Q_ENUM_NS(TPositionH)

// Where the ticks of a vertical ruler stand.
enum class TPositionV : quint8 { alvNone, alvRight, alvLeft };
Q_ENUM_NS(TPositionV)

// The scale's unit.
enum class TUnits : quint8 { unCM, unInches, unPixel, unPica };
Q_ENUM_NS(TUnits)

// The unit of the offset: 1/10 mm, 1/128 inch, one pixel, 1/144 inch.
enum class TOffsetUnits : quint8 { unMM10, unInch128, unOnePixel, unOnePica };
Q_ENUM_NS(TOffsetUnits)
} // namespace ZvRuler

using ZvRuler::TOffsetUnits;
using ZvRuler::TPositionH;
using ZvRuler::TPositionV;
using ZvRuler::TUnits;
