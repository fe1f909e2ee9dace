// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file's parser and editor and to the value decoders, and
// checks the promises they make: an untouched file comes back byte for byte (a UTF-16 one as
// UTF-8), a written value reads back, an erased section is gone, every decoded value encodes to
// text that decodes to it (a resolution: to text that decodes).
#include "platform/mathutil.h"
#include "ruler/rulertypes.h"
#include "settings/inidocument.h"
#include "settings/valuecodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <QByteArray>
#include <QMetaEnum>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Names the program writes are plain; here any text that cannot open a section, a comment or
// end a key.
QString cleanName(QStringView text, const char *fallback)
{
    const QStringView head = text.left(12);
    QString name;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const QChar c = head[i];
        // The cut may have split a surrogate pair at either end: half a character is no name.
        if (c.isHighSurrogate() && (i + 1 == head.size() || !head[i + 1].isLowSurrogate()))
            continue;
        if (c.isLowSurrogate() && (i == 0 || !head[i - 1].isHighSurrogate()))
            continue;
        if (!QStringView(u"[];#=\r\n").contains(c))
            name += c;
    }
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith(QChar::ByteOrderMark))
        return QString::fromLatin1(fallback);
    return name;
}

QString expectedRead(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    value = value.trimmed();
    // One pair of matching enclosing quotes is dropped on read, as Windows' profile functions do.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

void checkRead(const IniDocument &doc, const QString &section, const QString &key,
               const QString &written)
{
    const auto got = doc.value(section, key);
    check(got.has_value());
    const QString want = expectedRead(written);
    check(got->size() <= IniDocument::MaxValueLength);
    check(want.startsWith(*got));
    check(got->size() >= std::min<qsizetype>(want.size(), IniDocument::MaxValueLength - 1));
}

void fuzzDecoders(const QString &text)
{
    if (const auto b = zvsettings::decodeBoolean(text))
        check(zvsettings::decodeBoolean(zvsettings::encodeBoolean(*b)) == *b);
    const qint32 i = zvsettings::decodeInteger(text);
    check(zvsettings::decodeInteger(zvsettings::encodeInteger(i)) == i);

    const QMetaEnum enums[] = {QMetaEnum::fromType<TUnits>(), QMetaEnum::fromType<TPositionH>(),
                               QMetaEnum::fromType<Qt::Alignment>()};
    for (const QMetaEnum &e : enums) {
        if (const auto v = zvsettings::decodeEnum(e, text))
            check(zvsettings::decodeEnum(e, zvsettings::encodeEnum(e, *v)) == *v);
        const int set = zvsettings::decodeSet(e, text);
        check(zvsettings::decodeSet(e, zvsettings::encodeSet(e, set)) == set);
    }
    // The font's size/height rule with this number against a resolution from the same text:
    // defined for every pair (UBSan aborts otherwise).
    const qint32 ppi = std::max<qint32>(1, zvsettings::decodeInteger(text.mid(1)) & 0x7FFFFFFF);
    for (const std::int64_t wide : {zvmath::mulDivWide(i, ppi, 72), zvmath::mulDivWide(i, 72, ppi)})
        check(zvmath::saturate32(-wide) == -std::clamp<std::int64_t>(wide, -INT32_MAX, INT32_MAX) ||
              wide > INT32_MAX);
    const zvsettings::NormalPos pos = zvsettings::decodeNormalPos(text);
    if (pos.left && pos.top) {
        // Built from corners: QRect(x, y, 1, 1) overflows at INT_MAX.
        const QPoint corner(int(*pos.left), int(*pos.top));
        const zvsettings::NormalPos back =
            zvsettings::decodeNormalPos(zvsettings::encodeNormalPos(QRect(corner, corner)));
        check(back.left == pos.left && back.top == pos.top);
    }
    // A place read back without gaps writes the same numbers.
    if (const auto place = zvsettings::Place::decode(text); place && *place) {
        const zvsettings::NormalPos &p = **place;
        const bool gapless = (p.left || !p.top) && (p.top || !p.right) && (p.right || !p.bottom);
        if (gapless)
            check(zvsettings::decodeNormalPos(zvsettings::encodeNormalPos(p)) == p);
    }
    if (const auto n = zvsettings::decodeCount(text))
        check(zvsettings::decodeCount(zvsettings::encodeCount(*n)) == n);
    if (const auto size = zvsettings::decodePixelSize(text))
        check(zvsettings::decodePixelSize(zvsettings::encodePixelSize(*size)) == size);
    if (const auto r = zvsettings::decodeResolution(text); r && std::isfinite(*r))
        check(zvsettings::decodeResolution(zvsettings::encodeResolution(*r)).has_value());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniDocument original = IniDocument::parse(bytes);
    if (original.isConverted()) {
        // UTF-16 comes back as UTF-8, and that as itself.
        const QByteArray utf8 = original.toBytes();
        const IniDocument again = IniDocument::parse(utf8);
        check(!again.isConverted());
        check(again.toBytes() == utf8);
    } else {
        check(original.toBytes() == bytes);
    }

    const QString text = IniDocument::decodeLine(bytes);
    fuzzDecoders(text);

    const QString section = cleanName(text, "Lineal");
    const QString key = cleanName(QStringView(text).mid(3), "Flags");
    const auto other = original.value(u"Lineal", u"Flags");
    const bool otherIsTarget = section.compare(u"Lineal", Qt::CaseInsensitive) == 0 &&
                               key.compare(u"Flags", Qt::CaseInsensitive) == 0;

    IniDocument edited = IniDocument::parse(bytes);
    edited.setValue(section, key, text);
    checkRead(edited, section, key, text);
    const IniDocument reread = IniDocument::parse(edited.toBytes());
    checkRead(reread, section, key, text);
    if (!otherIsTarget)
        check(reread.value(u"Lineal", u"Flags") == other);

    IniDocument erased = IniDocument::parse(edited.toBytes());
    check(erased.eraseSection(section));
    const IniDocument erasedReread = IniDocument::parse(erased.toBytes());
    check(!erasedReread.hasSection(section));
    check(!erasedReread.value(section, key).has_value());
    if (section.compare(u"Lineal", Qt::CaseInsensitive) != 0)
        check(erasedReread.value(u"Lineal", u"Flags") == other);
    return 0;
}
