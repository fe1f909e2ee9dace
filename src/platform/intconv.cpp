// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/intconv.h"

#include "platform/errors.h"

namespace {
// Reads 32-bit integers from text. After leading spaces parseInteger chooses hex by its prefix,
// with hexValue giving each digit or -1, and signed decimal otherwise. It reports failure as an
// empty optional, which strToInt turns into an exception.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

std::optional<qint32> parseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n)
        return std::nullopt;

    qsizetype hexStart = -1;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')
        hexStart = i + 1;
    else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        hexStart = i + 2;

    if (hexStart >= 0) {
        const qsizetype digits = n - hexStart;
        // Eight digits fill the 32 bits exactly. Leading zeros count too, so "$000000001" is
        // refused.
        if (digits < 1 || digits > 8)
            return std::nullopt;
        quint32 v = 0;
        for (qsizetype k = hexStart; k < n; ++k) {
            const int d = hexValue(text[k]);
            if (d < 0)
                return std::nullopt;
            v = (v << 4) | quint32(d);
        }
        // Taken as a bit pattern: "$FFFFFFFF" gives -1.
        return qint32(v);
    }

    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        v = v * 10 + (u - '0');
        // Allows one more than the largest positive value so that "-2147483648" passes; checking
        // after each digit keeps v from overflowing however long the text is.
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // Refuses 2147483648 without a minus sign, which the loop let through.
    if (v > 2147483647LL)
        return std::nullopt;
    return qint32(v);
}

qint32 strToInt(const QString &text)
{
    if (const auto v = parseInteger(text))
        return *v;
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}
