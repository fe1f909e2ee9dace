// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/inifilestore.h"
#include "settings/ranges.h"
#include "settings/valuecodec.h"

#include <algorithm>
#include <map>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

// The pieces the settings schema is made of: a row binds one key of a section to a member of a
// plain value struct through the codec of its kind. Reading and writing take the store as an
// argument: a save moment writes over the file as it is then, and each section's binding says
// what of it is its own (Owns, mergeGroup).
namespace zvsettings {

// More lines than this in a list are not read: a hand-made Count must not stall the start.
inline constexpr int MaxListLines = 256;

template <typename Values> struct Row
{
    const char *key;
    ValueKind kind;
    // A missing key reads as the text of the value the struct holds, which keeps that value.
    // True when a value was decoded (from the file or from that text).
    bool (*read)(const IniFileStore &store, const QString &section, const QString &key,
                 Values &values);
    void (*write)(IniFileStore &store, const QString &section, const QString &key,
                  const Values &values);
    // The row's value is the same in both.
    bool (*same)(const Values &a, const Values &b);
    // A row of one key: read from the text the file holds for it (none: the key is missing).
    // Null for a list, which has a section of its own.
    bool (*take)(const std::optional<QString> &text, Values &values);
};

// What a section's binding writes at a save moment, over what the file holds then.
enum class Owns : quint8 {
    // Every row, from this run's values: the values come whole from the program that saved last.
    EveryRow,
    // The rows whose value this run changed; the others stay as the file has them, so two
    // programs sharing the file each keep what the other changed.
    ChangedRows,
};

namespace detail {
template <typename T> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*>
{
    using Class = C;
};
template <auto Member> using ClassOf = typename MemberOf<decltype(Member)>::Class;

// The member a path of member pointers leads to: reach<&Entry::monitor, &MonitorId::name>(e).
template <typename Object> constexpr Object &reach(Object &object)
{
    return object;
}
template <auto First, auto... Rest, typename Object> constexpr auto &reach(Object &object)
{
    return reach<Rest...>(object.*First);
}

// The value of the text the file holds for a key; where it holds none, of the value's own text,
// which keeps the value.
template <typename Codec>
std::optional<typename Codec::Type> decodeText(const std::optional<QString> &text,
                                               const typename Codec::Type &current)
{
    return Codec::decode((text ? *text : Codec::encode(current)).trimmed());
}

template <typename Codec, auto First, auto... Rest>
bool takeField(const std::optional<QString> &text, ClassOf<First> &values)
{
    auto &member = reach<First, Rest...>(values);
    const auto value = decodeText<Codec>(text, member);
    if (value)
        member = *value;
    return value.has_value();
}

template <typename Codec, auto Object, auto Get, auto Set>
bool takePart(const std::optional<QString> &text, ClassOf<Object> &values)
{
    auto &object = values.*Object;
    const auto value = decodeText<Codec>(text, (object.*Get)());
    if (value)
        (object.*Set)(*value);
    return value.has_value();
}

template <typename Codec>
void writeText(IniFileStore &store, const QString &section, const QString &key,
               const typename Codec::Type &value)
{
    store.writeString(section, key, Codec::encode(value).trimmed());
}
} // namespace detail

// A key for a member of the value struct, or a member of a member: field<Line, &Entry::monitor,
// &MonitorId::name>.
template <typename Codec, auto First, auto... Rest>
constexpr Row<detail::ClassOf<First>> field(const char *key)
{
    using Values = detail::ClassOf<First>;
    return {key,
            Codec::kind,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                return detail::takeField<Codec, First, Rest...>(store.value(section, k), v);
            },
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                detail::writeText<Codec>(store, section, k, detail::reach<First, Rest...>(v));
            },
            [](const Values &a, const Values &b) {
                return detail::reach<First, Rest...>(a) == detail::reach<First, Rest...>(b);
            },
            &detail::takeField<Codec, First, Rest...>};
}

// A key for a part of a member that has a getter and a setter (the font's seven parts).
template <typename Codec, auto Object, auto Get, auto Set>
constexpr Row<detail::ClassOf<Object>> part(const char *key)
{
    using Values = detail::ClassOf<Object>;
    return {key,
            Codec::kind,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                return detail::takePart<Codec, Object, Get, Set>(store.value(section, k), v);
            },
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                detail::writeText<Codec>(store, section, k, ((v.*Object).*Get)());
            },
            [](const Values &a, const Values &b) {
                return ((a.*Object).*Get)() == ((b.*Object).*Get)();
            },
            &detail::takePart<Codec, Object, Get, Set>};
}

// A key written only where it says something: when its value is not the struct's initial one,
// or when the file already holds a value for it. A file that never had it stays without it.
template <typename Codec, auto Member>
constexpr Row<detail::ClassOf<Member>> fieldOnceSet(const char *key)
{
    using Values = detail::ClassOf<Member>;
    return {key,
            Codec::kind,
            field<Codec, Member>(key).read,
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                if (v.*Member != Values{}.*Member ||
                    !store.readString(section, k, QString()).isEmpty())
                    detail::writeText<Codec>(store, section, k, v.*Member);
            },
            field<Codec, Member>(key).same,
            field<Codec, Member>(key).take};
}

namespace detail {
template <auto Member, Range Limits>
bool takeRanged(const std::optional<QString> &text, ClassOf<Member> &values)
{
    const std::optional<qint32> number = text ? Number::decode(text->trimmed()) : std::nullopt;
    values.*Member = number ? Limits.clamp(*number) : Limits.fallback;
    return true;
}
} // namespace detail

// A whole number within a range: one beyond it reads as the nearer end, a missing or unreadable
// one as the fallback. It is written as it is.
template <auto Member, Range Limits> constexpr Row<detail::ClassOf<Member>> ranged(const char *key)
{
    static_assert(Limits.min <= Limits.fallback && Limits.fallback <= Limits.max);
    using Values = detail::ClassOf<Member>;
    return {key,
            Number::kind,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                return detail::takeRanged<Member, Limits>(store.value(section, k), v);
            },
            field<Number, Member>(key).write,
            field<Number, Member>(key).same,
            &detail::takeRanged<Member, Limits>};
}

// A list of lines in a section of its own, "<section>.<key>": Count, then Item0, Item1, ... with
// each line as it is. A Count that is no number or not above 0 leaves the list as it is; an
// empty list has no section.
template <auto Member> constexpr Row<detail::ClassOf<Member>> lines(const char *key)
{
    using Values = detail::ClassOf<Member>;
    return {key,
            ValueKind::Lines,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                const QString list = section + u'.' + k;
                const qint32 count = decodeInteger(
                    store.readString(list, QStringLiteral("Count"), QStringLiteral("0")));
                if (count <= 0)
                    return false;
                QStringList read;
                for (qint32 i = 0; i < std::min(count, qint32(MaxListLines)); ++i)
                    read.append(store.readString(list, QStringLiteral("Item%1").arg(i), QString()));
                v.*Member = read;
                return true;
            },
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                const QString list = section + u'.' + k;
                const QStringList &all = v.*Member;
                store.eraseSection(list);
                if (all.isEmpty())
                    return;
                store.writeString(list, QStringLiteral("Count"), encodeCount(int(all.size())));
                for (qsizetype i = 0; i < all.size(); ++i)
                    store.writeString(list, QStringLiteral("Item%1").arg(i), all[i]);
            },
            [](const Values &a, const Values &b) { return a.*Member == b.*Member; },
            nullptr};
}

// Rows is an array or a span of Row<Values>.
template <typename Rows, typename Values>
void readRows(const IniFileStore &store, const QString &section, const Rows &rows, Values &values)
{
    for (const Row<Values> &row : rows)
        row.read(store, section, QString::fromLatin1(row.key), values);
}

template <typename Rows, typename Values>
void writeRows(IniFileStore &store, const QString &section, const Rows &rows, const Values &values)
{
    for (const Row<Values> &row : rows)
        row.write(store, section, QString::fromLatin1(row.key), values);
}

// Owns::ChangedRows: the rows whose value differs from base, what this run started from.
template <typename Rows, typename Values>
void writeChangedRows(IniFileStore &store, const QString &section, const Rows &rows,
                      const Values &values, const Values &base)
{
    for (const Row<Values> &row : rows) {
        if (!row.same(values, base))
            row.write(store, section, QString::fromLatin1(row.key), values);
    }
}

// A group of rows repeated once per entry: a count key, then the rows of entry n (from 1) under
// "<prefix><n>.<key>".
template <typename Entry> struct Group
{
    const char *countKey;
    const char *prefix;
    int maxEntries; // a damaged count must not make start-up read for ever
    std::span<const Row<Entry>> rows;

    QString key(int number, const Row<Entry> &row) const
    {
        return QStringLiteral("%1%2.%3")
            .arg(QLatin1StringView(prefix))
            .arg(number)
            .arg(QLatin1StringView(row.key));
    }
};

// The entries the section holds; an entry with a row that does not decode is left out.
template <typename Entry>
QList<Entry> readGroup(const IniFileStore &store, const QString &section, const Group<Entry> &group)
{
    QList<Entry> entries;
    const std::optional<int> count = Count::decode(
        store.readString(section, QString::fromLatin1(group.countKey), Count::encode(0)));
    if (!count)
        return entries;
    for (int n = 1; n <= std::min(*count, group.maxEntries); ++n) {
        Entry entry{};
        bool whole = true;
        for (const Row<Entry> &row : group.rows)
            whole = row.read(store, section, group.key(n, row), entry) && whole;
        if (whole)
            entries.append(entry);
    }
    return entries;
}

namespace detail {
// A key of a group's entry, "<prefix><n>.<name>": n (from 1, no leading zeros) and name.
std::optional<std::pair<int, QString>> groupKeyParts(QStringView key, QLatin1StringView prefix);
} // namespace detail

// Writes the group over what the section holds now, entry by entry: an entry this run changed
// (against base, what it started from) goes to the end with this run's values, one it removed
// goes, and every other entry stays with the texts the file has for it, also one that cannot be
// read or lies beyond maxEntries. Entries are told apart by sameEntry (a calibration: by its
// monitor). The section is then written as the group writes it, numbered from 1: anew at the end
// of the file, or, where it holds lines of someone else, after them. The group's rows are rows of
// one key each.
template <typename Entry, typename SameEntry>
void mergeGroup(IniFileStore &store, const QString &section, const Group<Entry> &group,
                const QList<Entry> &base, const QList<Entry> &mine, SameEntry sameEntry)
{
    using Texts = QList<std::pair<QString, std::optional<QString>>>; // after "<prefix><n>."
    const QLatin1StringView prefix(group.prefix);
    const QString countKey = QString::fromLatin1(group.countKey);
    const auto named = [](const Texts &texts, QStringView name) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto &t) {
            return t.first.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const auto isRowKey = [&](QStringView name) {
        return std::any_of(group.rows.begin(), group.rows.end(), [&](const Row<Entry> &row) {
            return name.compare(QLatin1StringView(row.key), Qt::CaseInsensitive) == 0;
        });
    };

    // The file's entries in the order of their numbers; the first line of a key counts.
    std::map<int, Texts> byNumber;
    for (const auto &[key, value] : store.keyValues(section)) {
        const auto parts = detail::groupKeyParts(key, prefix);
        if (!parts)
            continue;
        Texts &texts = byNumber[parts->first];
        if (named(texts, parts->second) == texts.end())
            texts.append({parts->second, value});
    }
    struct Stored
    {
        Texts texts;
        std::optional<Entry> entry; // when every row reads
    };
    QList<Stored> stored;
    for (auto &[number, texts] : byNumber) {
        Entry entry{};
        bool whole = true;
        for (const Row<Entry> &row : group.rows) {
            const auto text = named(texts, QString::fromLatin1(row.key));
            whole = row.take(text == texts.end() ? std::nullopt : text->second, entry) && whole;
        }
        stored.append({std::move(texts), whole ? std::optional<Entry>(entry) : std::nullopt});
    }

    // Takes the file's entries for e out; what they hold beyond the rows goes with e.
    const auto takeOut = [&](const Entry &e) {
        Texts extra;
        stored.removeIf([&](const Stored &s) {
            if (!s.entry || !sameEntry(*s.entry, e))
                return false;
            if (extra.isEmpty()) {
                for (const auto &text : s.texts) {
                    if (!isRowKey(text.first))
                        extra.append(text);
                }
            }
            return true;
        });
        return extra;
    };
    const auto find = [&](const QList<Entry> &list, const Entry &e) -> const Entry * {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Entry &other) { return sameEntry(other, e); });
        return it == list.end() ? nullptr : &*it;
    };
    QList<std::pair<const Entry *, Texts>> changed;
    for (const Entry &e : mine) {
        const Entry *before = find(base, e);
        if (!before || !(*before == e))
            changed.append({&e, takeOut(e)});
    }
    for (const Entry &e : base) {
        if (!find(mine, e))
            takeOut(e);
    }

    // The kept entries in one go, however many; then this run's, key by key.
    QList<std::pair<QString, QString>> keys;
    const qsizetype total = stored.size() + changed.size();
    if (total > 0)
        keys.append({countKey, Count::encode(int(total))});
    int n = 0;
    const auto key = [&](const QString &name) {
        return QStringLiteral("%1%2.%3").arg(prefix).arg(n).arg(name);
    };
    for (const Stored &s : std::as_const(stored)) {
        ++n;
        for (const auto &[name, text] : s.texts)
            keys.append({key(name), text.value_or(QString())});
    }
    store.replaceKeys(
        section,
        [&](QStringView k) {
            return k.compare(countKey, Qt::CaseInsensitive) == 0 ||
                   detail::groupKeyParts(k, prefix).has_value();
        },
        keys);
    for (const auto &[entry, extra] : std::as_const(changed)) {
        ++n;
        for (const Row<Entry> &row : group.rows)
            row.write(store, section, group.key(n, row), *entry);
        for (const auto &[name, text] : extra)
            store.writeString(section, key(name), text.value_or(QString()));
    }
}

} // namespace zvsettings
