// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/valuecodec.h"

#include "platform/intconv.h"

#include <algorithm>
#include <QList>
#include <QRegularExpression>
#include <utility>

namespace zvsettings {

namespace {
// Turns settings values into text and back, with one encoder and one decoder per kind and no state
// kept between calls. Decoders of sets and window positions cut their text with one shared
// splitter, and sets then look up each word through the enum decoder. Most failures come back as
// nullopt, so the caller can tell them from a real value; plain integers fall back to 0 and sets
// drop words they don't know.
bool isSeparator(QChar c, QStringView separators)
{
    return separators.contains(c);
}

// The words are views into the caller's text, not copies, so that text must outlive the list.
QList<QStringView> splitWords(QStringView text, QStringView separators)
{
    QList<QStringView> words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i], separators))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isSeparator(text[i], separators))
            ++i;
        // Separators at the end leave nothing after them: in "[a,b]" the closing bracket is
        // skipped, start equals the text's size, and no empty word is added.
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}
} // namespace

QString encodeBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> decodeBoolean(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString encodeInteger(qint32 value)
{
    return QString::number(value);
}

qint32 decodeInteger(QStringView text)
{
    return parseInteger(text.trimmed()).value_or(0);
}

QString encodeEnum(const QMetaEnum &type, int value)
{
    if (const char *key = type.valueToKey(value))
        return QString::fromLatin1(key);
    return QString::number(value);
}

std::optional<int> decodeEnum(const QMetaEnum &type, QStringView text)
{
    const QStringView t = text.trimmed();
    // Keys are tried in declaration order, so the first match wins.
    for (int i = 0; i < type.keyCount(); ++i) {
        if (t.compare(QLatin1StringView(type.key(i)), Qt::CaseInsensitive) == 0)
            return type.value(i);
    }
    return std::nullopt;
}

QString encodeSet(const QMetaEnum &type, int members)
{
    QList<std::pair<int, const char *>> present;
    for (int i = 0; i < type.keyCount(); ++i) {
        const int v = type.value(i);
        // A key of value 0 would match every set, so it is skipped. A key covering several bits
        // needs all of them: with keys 1, 2 and 4, members 5 writes those of 1 and 4.
        if (v != 0 && (members & v) == v)
            present.append({v, type.key(i)});
    }
    std::sort(present.begin(), present.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < present.size(); ++i) {
        if (i > 0)
            out += u',';
        out += QLatin1StringView(present[i].second);
    }
    return out + u']';
}

int decodeSet(const QMetaEnum &type, QStringView text)
{
    int members = 0;
    for (QStringView word : splitWords(text, u" \t,[]")) {
        if (const auto v = decodeEnum(type, word))
            members |= *v;
    }
    return members;
}

// Widening to 64 bits before adding keeps the sum from overflowing: left 10 and width 100 give
// right 110, where QRect::right() would say 109.
NormalPos NormalPos::of(const QRect &outer)
{
    // Right and bottom lie just outside the rectangle, as the platform's placement gave them.
    return {outer.left(), outer.top(), qint64(outer.left()) + outer.width(),
            qint64(outer.top()) + outer.height()};
}

QString encodeNormalPos(const NormalPos &pos)
{
    QString out;
    for (const std::optional<qint64> &v : {pos.left, pos.top, pos.right, pos.bottom}) {
        if (!v)
            continue;
        // Tests the text rather than a position, since the first numbers may be missing and no
        // comma may lead.
        if (!out.isEmpty())
            out += u',';
        out += QString::number(*v);
    }
    return out;
}

QString encodeNormalPos(const QRect &outer)
{
    return encodeNormalPos(NormalPos::of(outer));
}

NormalPos decodeNormalPos(QStringView text)
{
    NormalPos pos;
    std::optional<qint64> *fields[] = {&pos.left, &pos.top, &pos.right, &pos.bottom};
    const QList<QStringView> words = splitWords(text, u" \t,");
    // Words past the fourth are ignored; with fewer, the remaining fields stay empty.
    for (qsizetype i = 0; i < words.size() && i < 4; ++i) {
        // A word that fails still uses up its place: "10,x,30,40" leaves top empty and right is
        // still 30.
        if (const auto v = parseInteger(words[i]))
            *fields[i] = *v;
    }
    return pos;
}

// Unlike decodeInteger, passes a failed parse on as nullopt instead of turning it into 0.
std::optional<qint32> Number::decode(QStringView text)
{
    return parseInteger(text.trimmed());
}

std::optional<Place::Type> Place::decode(QStringView text)
{
    // No text, no place: the window keeps the one it has.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Text that isn't blank always yields a place, even if none of its words is a number and all
    // four fields are empty.
    return Type(decodeNormalPos(text));
}

QString encodeCount(int count)
{
    return QString::number(count);
}

std::optional<int> decodeCount(QStringView text)
{
    bool ok = false;
    const int count = text.toInt(&ok);
    // Text that is no number, or one beyond the range of int, ends here.
    if (!ok)
        return std::nullopt;
    return count;
}

QString encodePixelSize(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<QSize> decodePixelSize(QStringView text)
{
    // Five digits at most keep both toInt calls below from overflowing; blanks around the x are
    // allowed, as in "3840 x 2160".
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})\\s*x\\s*(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QSize size(m.capturedView(1).toInt(), m.capturedView(2).toInt());
    // The pattern lets zeros through, so "0x1080" is turned away here.
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

QString encodeResolution(double pixelsPerInch)
{
    return QString::number(pixelsPerInch, 'g', 10);
}

std::optional<double> decodeResolution(QStringView text)
{
    // A comma, as a German hand may write it, is read as the decimal point.
    QString t = text.toString();
    // Every comma is replaced: "163,18" reads as 163.18, but "1,234.5" becomes "1.234.5" and fails
    // to parse.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace zvsettings
