// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QtGlobal>

class QPalette;

// A colour in the 0x00BBGGRR form the settings file and the designs use; with the high bit set
// the low byte names a system colour, looked up in the palette when drawing.
using TColor = qint32;

namespace zvcolor {
constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clPaleYellow = 0x0080FFFF;
constexpr TColor clSystemBit = TColor(0x80000000u);
constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clBtnShadow = TColor(0x80000010u);

constexpr TColor fromRgb(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr bool isSystemColor(TColor c)
{
    return c < 0;
}

// Plain colours map directly; system colours through the palette (the application's when none is
// given). Bits 24..30 of a plain colour are ignored, as Windows ignores them in a COLORREF.
QColor toQColor(TColor c);
QColor toQColor(TColor c, const QPalette &palette);
TColor fromQColor(const QColor &c);
} // namespace zvcolor
