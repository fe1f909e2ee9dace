// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/schemarows.h"

namespace zvsettings::detail {

// Splits a key at the first dot after the prefix, matched case-blind: "Monitor12.Pixel" gives 12
// and "Pixel". mergeGroup takes a key that yields nothing as no entry's.
std::optional<std::pair<int, QString>> groupKeyParts(QStringView key, QLatin1StringView prefix)
{
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView rest = key.sliced(prefix.size());
    const qsizetype dot = rest.indexOf(u'.');
    // Refuses "Monitor.Name" (no number) and "Monitor1." (no name); digits.front() below needs at
    // least one character.
    if (dot <= 0 || dot == rest.size() - 1)
        return std::nullopt;
    const QStringView digits = rest.first(dot);
    // The number as the group writes it: "Monitor01" is someone else's key.
    if (digits.front() == u'0' ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int number = digits.toInt(&ok);
    // Digits alone can still exceed an int, as 99999999999 does.
    if (!ok)
        return std::nullopt;
    return std::pair{number, rest.sliced(dot + 1).toString()};
}

} // namespace zvsettings::detail
