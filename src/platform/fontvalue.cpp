// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontvalue.h"

#include "platform/mathutil.h"

#include <algorithm>

namespace {
// Beyond this a glyph is larger than any screen; keeps the font engine out of pathological sizes.
constexpr int MaxPixelSize = 4096;
} // namespace

// A resolution of zero or less becomes 96, so size() never divides by zero.
TFont::TFont(int pixelsPerInch) : m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96)
{
    setSize(8);
}

void TFont::setName(const QString &name)
{
    if (name.isEmpty())
        return;
    m_name = name.left(MaxNameLength);
}

// Negated before saturating: the negation of a saturated INT_MIN would overflow.
int TFont::size() const
{
    // A negative height gives a positive size: -11 at 96 ppi is 8.25, so 8. A positive cell height
    // gives a negative size.
    return zvmath::saturate32(-zvmath::mulDivWide(m_height, 72, m_pixelsPerInch));
}

void TFont::setSize(int points)
{
    // 8 points at 96 ppi are 10.67 pixels, stored as -11; the minus sign marks a character height.
    m_height = zvmath::saturate32(-zvmath::mulDivWide(points, m_pixelsPerInch, 72));
}

QFont TFont::toQFont() const
{
    QFont f(m_name);
    // Widened first, because INT_MIN cannot be negated in 32 bits. A height of 0 ends up as 1
    // pixel, since Qt refuses pixel sizes below 1.
    const long long h = m_height;
    const int px = int(std::clamp<long long>(h < 0 ? -h : h, 1, MaxPixelSize));
    f.setPixelSize(px);
    f.setBold(m_style.testFlag(fsBold));
    f.setItalic(m_style.testFlag(fsItalic));
    f.setUnderline(m_style.testFlag(fsUnderline));
    f.setStrikeOut(m_style.testFlag(fsStrikeOut));
    if (m_pitch == fpFixed)
        f.setFixedPitch(true);
    return f;
}

void TFont::assignQFont(const QFont &font)
{
    setName(font.family());
    // Qt returns -1 here for a font set in points; its size is then rounded, 10.5 to 10, and
    // converted at this font's own resolution. With neither size the height stays.
    if (font.pixelSize() > 0)
        m_height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        setSize(zvmath::roundHalfEven(font.pointSizeF()));
    TFontStyles s;
    s.setFlag(fsBold, font.bold());
    s.setFlag(fsItalic, font.italic());
    s.setFlag(fsUnderline, font.underline());
    s.setFlag(fsStrikeOut, font.strikeOut());
    m_style = s;
}

bool TFont::operator==(const TFont &o) const
{
    return m_pixelsPerInch == o.m_pixelsPerInch && m_charset == o.m_charset &&
           m_color == o.m_color && m_height == o.m_height && m_name == o.m_name &&
           m_pitch == o.m_pitch && m_style == o.m_style;
}
