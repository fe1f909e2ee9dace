// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/inifilestore.h"
#include "settings/valuecodec.h"

#include <algorithm>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

// The pieces the settings schema is made of: a row binds one key of a section to a member of a
// plain value struct through the codec of its kind. Reading and writing take the store as an
// argument, so the values can be applied to whatever document the store holds.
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

// What the file holds for the key, trimmed; the value's own text where it holds nothing.
template <typename Codec>
QString readText(const IniFileStore &store, const QString &section, const QString &key,
                 const typename Codec::Type &current)
{
    return store.readString(section, key, Codec::encode(current).trimmed()).trimmed();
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
    return {key, Codec::kind,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                auto &member = detail::reach<First, Rest...>(v);
                const auto value =
                    Codec::decode(detail::readText<Codec>(store, section, k, member));
                if (value)
                    member = *value;
                return value.has_value();
            },
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                detail::writeText<Codec>(store, section, k, detail::reach<First, Rest...>(v));
            }};
}

// A key for a part of a member that has a getter and a setter (the font's seven parts).
template <typename Codec, auto Object, auto Get, auto Set>
constexpr Row<detail::ClassOf<Object>> part(const char *key)
{
    using Values = detail::ClassOf<Object>;
    return {key, Codec::kind,
            [](const IniFileStore &store, const QString &section, const QString &k, Values &v) {
                auto &object = v.*Object;
                const auto value =
                    Codec::decode(detail::readText<Codec>(store, section, k, (object.*Get)()));
                if (value)
                    (object.*Set)(*value);
                return value.has_value();
            },
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                detail::writeText<Codec>(store, section, k, ((v.*Object).*Get)());
            }};
}

// A key written only where it says something: when its value is not the struct's initial one,
// or when the file already holds a value for it. A file that never had it stays without it.
template <typename Codec, auto Member>
constexpr Row<detail::ClassOf<Member>> fieldOnceSet(const char *key)
{
    using Values = detail::ClassOf<Member>;
    return {key, Codec::kind, field<Codec, Member>(key).read,
            [](IniFileStore &store, const QString &section, const QString &k, const Values &v) {
                if (v.*Member != Values{}.*Member ||
                    !store.readString(section, k, QString()).isEmpty())
                    detail::writeText<Codec>(store, section, k, v.*Member);
            }};
}

// A list of lines in a section of its own, "<section>.<key>": Count, then Item0, Item1, ... with
// each line as it is. A Count that is no number or not above 0 leaves the list as it is; an
// empty list has no section.
template <auto Member> constexpr Row<detail::ClassOf<Member>> lines(const char *key)
{
    using Values = detail::ClassOf<Member>;
    return {key, ValueKind::Lines,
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
            }};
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

// Rewrites the section: erased, and written again only when there are entries.
template <typename Entry>
void writeGroup(IniFileStore &store, const QString &section, const Group<Entry> &group,
                const QList<Entry> &entries)
{
    store.eraseSection(section);
    if (entries.isEmpty())
        return;
    store.writeString(section, QString::fromLatin1(group.countKey),
                      Count::encode(int(entries.size())));
    int n = 0;
    for (const Entry &entry : entries) {
        ++n;
        for (const Row<Entry> &row : group.rows)
            row.write(store, section, group.key(n, row), entry);
    }
}

} // namespace zvsettings
