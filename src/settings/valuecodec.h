// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QMetaEnum>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

// How each kind of value is written to the settings file and read back: one encoder and one
// decoder per kind. Decoders take the text as the file gives it; nullopt means "keep the value".
namespace zvsettings {

QString encodeBoolean(bool value);
// "True" or "False" in any letter case.
std::optional<bool> decodeBoolean(QStringView text);

QString encodeInteger(qint32 value);
// The program's integer rule after trimming; anything else, the empty text included, gives 0.
qint32 decodeInteger(QStringView text);

// The value's identifier (a value without one: its number).
QString encodeEnum(const QMetaEnum &type, int value);
// An identifier of the type in any letter case.
std::optional<int> decodeEnum(const QMetaEnum &type, QStringView text);

// "[a,b]" with the members in ascending order of their values, "[]" for none.
QString encodeSet(const QMetaEnum &type, int members);
// Words split at runs of blanks, commas and brackets; words that name no member are ignored.
int decodeSet(const QMetaEnum &type, QStringView text);

// The window's normal rectangle: left, top, right and bottom (right and bottom exclusive, so
// they may lie one past the 32-bit range).
struct NormalPos
{
    std::optional<qint64> left, top, right, bottom;

    static NormalPos of(const QRect &outer);
    bool operator==(const NormalPos &) const = default;
};
// "left,top,right,bottom"; a missing number is left out.
QString encodeNormalPos(const NormalPos &pos);
QString encodeNormalPos(const QRect &outer);
// Words split at runs of commas and blanks; a word that is not a number stays empty.
NormalPos decodeNormalPos(QStringView text);

// A count in plain decimal, as a calibration section keeps it.
QString encodeCount(int count);
std::optional<int> decodeCount(QStringView text);

// A monitor's size in pixels, "3840x2160"; both positive, at most five digits each.
QString encodePixelSize(const QSize &size);
std::optional<QSize> decodePixelSize(QStringView text);

// A resolution with ten significant digits; a decimal comma is read as the point.
QString encodeResolution(double pixelsPerInch);
std::optional<double> decodeResolution(QStringView text);

// The kinds as the schema's rows name them: the C++ type and its encoder and decoder.
enum class ValueKind : quint8 {
    Boolean,     // True, False
    Integer,     // signed decimal; other text gives 0
    Colour,      // as Integer: 0x00BBGGRR, a system colour negative
    Number,      // signed decimal; other text keeps the value
    Enumeration, // an identifier of the type
    Set,         // [member,member]
    Text,        // as it is
    Line,        // one line: runs of blanks and line breaks become one blank
    Place,       // left,top,right,bottom
    Count,       // plain decimal
    PixelSize,   // 3840x2160
    Resolution,  // 163.18
    Lines,       // a list section of its own: Count, Item0, Item1, ...
};

struct Boolean
{
    using Type = bool;
    static constexpr ValueKind kind = ValueKind::Boolean;
    static QString encode(bool v) { return encodeBoolean(v); }
    static std::optional<bool> decode(QStringView t) { return decodeBoolean(t); }
};

struct Integer
{
    using Type = qint32;
    static constexpr ValueKind kind = ValueKind::Integer;
    static QString encode(qint32 v) { return encodeInteger(v); }
    static std::optional<qint32> decode(QStringView t) { return decodeInteger(t); }
};

struct Colour : Integer
{
    static constexpr ValueKind kind = ValueKind::Colour;
};

struct Number
{
    using Type = qint32;
    static constexpr ValueKind kind = ValueKind::Number;
    static QString encode(qint32 v) { return encodeInteger(v); }
    static std::optional<qint32> decode(QStringView t);
};

template <typename E> struct Enumeration
{
    using Type = E;
    static constexpr ValueKind kind = ValueKind::Enumeration;
    static QString encode(E v) { return encodeEnum(QMetaEnum::fromType<E>(), int(v)); }
    static std::optional<E> decode(QStringView t)
    {
        if (const auto v = decodeEnum(QMetaEnum::fromType<E>(), t))
            return E(*v);
        return std::nullopt;
    }
};

// F is a QFlags type.
template <typename F> struct Set
{
    using Type = F;
    static constexpr ValueKind kind = ValueKind::Set;
    static QString encode(F v) { return encodeSet(QMetaEnum::fromType<F>(), int(v)); }
    static std::optional<F> decode(QStringView t)
    {
        return F::fromInt(decodeSet(QMetaEnum::fromType<F>(), t));
    }
};

struct Text
{
    using Type = QString;
    static constexpr ValueKind kind = ValueKind::Text;
    static QString encode(const QString &v) { return v; }
    static std::optional<QString> decode(QStringView t) { return t.toString(); }
};

struct Line
{
    using Type = QString;
    static constexpr ValueKind kind = ValueKind::Line;
    // A line break in a name must not break the file.
    static QString encode(const QString &v) { return v.simplified(); }
    static std::optional<QString> decode(QStringView t) { return t.toString(); }
};

// No place (nullopt) is the empty text.
struct Place
{
    using Type = std::optional<NormalPos>;
    static constexpr ValueKind kind = ValueKind::Place;
    static QString encode(const Type &v) { return v ? encodeNormalPos(*v) : QString(); }
    static std::optional<Type> decode(QStringView t);
};

struct Count
{
    using Type = int;
    static constexpr ValueKind kind = ValueKind::Count;
    static QString encode(int v) { return encodeCount(v); }
    static std::optional<int> decode(QStringView t) { return decodeCount(t); }
};

struct PixelSize
{
    using Type = QSize;
    static constexpr ValueKind kind = ValueKind::PixelSize;
    static QString encode(const QSize &v) { return encodePixelSize(v); }
    static std::optional<QSize> decode(QStringView t) { return decodePixelSize(t); }
};

struct Resolution
{
    using Type = double;
    static constexpr ValueKind kind = ValueKind::Resolution;
    static QString encode(double v) { return encodeResolution(v); }
    static std::optional<double> decode(QStringView t) { return decodeResolution(t); }
};

} // namespace zvsettings
