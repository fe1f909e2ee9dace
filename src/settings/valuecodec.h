// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QMetaEnum>
#include <QRect>
#include <QString>
#include <QStringView>

// How each kind of value is written to the settings file and read back. Decoders take the text
// as the file gives it; nullopt means "keep the value the property has".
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

// The window's normal rectangle as "left,top,right,bottom" (right and bottom exclusive).
QString encodeNormalPos(const QRect &outer);
struct NormalPos
{
    std::optional<qint32> left, top, right, bottom;
};
// Words split at runs of commas and blanks; a word that is not a number stays empty.
NormalPos decodeNormalPos(QStringView text);

} // namespace zvsettings
