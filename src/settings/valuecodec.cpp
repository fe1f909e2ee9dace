// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/valuecodec.h"

#include "platform/intconv.h"

#include <algorithm>
#include <QList>
#include <utility>

namespace zvsettings {

namespace {
bool isSeparator(QChar c, QStringView separators)
{
    return separators.contains(c);
}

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

QString encodeNormalPos(const QRect &outer)
{
    // Right and bottom lie just outside the rectangle, as the platform's placement gave them.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(outer.left())
        .arg(outer.top())
        .arg(qint64(outer.left()) + outer.width())
        .arg(qint64(outer.top()) + outer.height());
}

NormalPos decodeNormalPos(QStringView text)
{
    NormalPos pos;
    std::optional<qint32> *fields[] = {&pos.left, &pos.top, &pos.right, &pos.bottom};
    const QList<QStringView> words = splitWords(text, u" \t,");
    for (qsizetype i = 0; i < words.size() && i < 4; ++i)
        *fields[i] = parseInteger(words[i]);
    return pos;
}

} // namespace zvsettings
