// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/colorvalue.h"

#include <QFont>
#include <QMetaType>
#include <QObject>
#include <QString>

// The font as designs and the settings file describe it: a face name, a height in pixels
// (negative: character height without internal leading) that goes with a size in points at the
// screen's pixels per inch, a colour, a character set, a pitch and a style set.
class TFont
{
    Q_GADGET
    Q_PROPERTY(int Charset READ charset WRITE setCharset)
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(TFontPitch Pitch READ pitch WRITE setPitch)
    Q_PROPERTY(int Size READ size WRITE setSize)
    Q_PROPERTY(TFontStyles Style READ style WRITE setStyle)

public:
    enum TFontPitch : quint8 { fpDefault, fpVariable, fpFixed };
    Q_ENUM(TFontPitch)
    enum TFontStyle : quint8 { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    static constexpr int DefaultCharset = 1;
    static constexpr int MaxNameLength = 31;

    explicit TFont(int pixelsPerInch = 96);

    int pixelsPerInch() const { return m_pixelsPerInch; }

    int charset() const { return m_charset; }
    void setCharset(int charset) { m_charset = charset & 0xFF; }
    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    QString name() const { return m_name; }
    // An empty name keeps the old one; a longer one is cut to what a Windows LOGFONT face name
    // holds, so files written there read the same.
    void setName(const QString &name);
    TFontPitch pitch() const { return m_pitch; }
    void setPitch(TFontPitch pitch) { m_pitch = pitch; }
    int size() const;
    void setSize(int points);
    TFontStyles style() const { return m_style; }
    void setStyle(TFontStyles style) { m_style = style; }

    // The font to draw with; a cell height (positive) and a character height (negative) both
    // become a pixel size.
    QFont toQFont() const;
    // Takes face, pixel size and style of a toolkit font; keeps colour and character set.
    void assignQFont(const QFont &font);

    bool operator==(const TFont &other) const;
    bool operator!=(const TFont &other) const { return !(*this == other); }

private:
    int m_pixelsPerInch;
    int m_charset = DefaultCharset;
    TColor m_color = zvcolor::clWindowText;
    int m_height = 0;
    QString m_name = QStringLiteral("MS Sans Serif");
    TFontPitch m_pitch = fpDefault;
    TFontStyles m_style;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)
