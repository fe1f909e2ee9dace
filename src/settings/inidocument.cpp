// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inidocument.h"

#include <algorithm>
#include <QStringDecoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes stay C1
// controls, as browsers decode them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The fallback for lines that are not UTF-8. Each byte gives exactly one character, so it cannot
// fail: 0x80 takes entry 0 of the table, U+20AC, and 0xE9 stays U+00E9.
QString fromWindows1252(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed; without the cast the bytes from 0x80 up would be negative and
        // miss the range test.
        const auto b = static_cast<unsigned char>(bytes[i]);
        s[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

// Each break character becomes one blank, so CR LF leaves two and the length stays the same.
QString withoutLineBreaks(QStringView text)
{
    QString s = text.toString();
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

QString cutValue(QString value)
{
    if (value.size() > IniDocument::MaxValueLength) {
        // The last unit kept is at index 2046. If that is the first half of a pair, the pair goes
        // whole and 2046 units remain.
        qsizetype n = IniDocument::MaxValueLength;
        // Never leave half of a surrogate pair behind.
        if (value.at(n - 1).isHighSurrogate())
            --n;
        value.truncate(n);
    }
    return value;
}

// The profile functions drop one pair of quotes around a value, of either kind.
QStringView withoutEnclosingQuotes(QStringView value)
{
    // The size test keeps a lone quote from counting as both its own opening and closing one. A
    // value of two quotes becomes empty.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

bool sameName(QStringView a, QStringView b)
{
    // Qt folds case one code unit at a time, so equal names have equal lengths; the size test
    // spares a large file's many other sections the full comparison.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

QString IniDocument::decodeLine(QByteArrayView bytes)
{
    // Nearly every line is ASCII, which needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(bytes);
    // A byte order mark is text here; only the file's first line drops it (parse).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder is stateless, so a sequence cut off at the end of the line counts as an error
    // instead of waiting for more bytes. One bad sequence sends the whole line to Windows-1252.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

// Sorts one line into section, key or other. Parsed and edited lines both come through here, which
// keeps kind, name and valueStart in step with the raw bytes.
IniDocument::Line IniDocument::makeLine(QByteArray raw, QByteArray eol, bool first)
{
    Line line;
    line.text = decodeLine(raw);
    // Only the decoded text loses the mark, so that the first header or key is recognised; raw
    // keeps it and toBytes() writes it back.
    if (first && line.text.startsWith(QChar::ByteOrderMark))
        line.text.remove(0, 1);
    line.raw = std::move(raw);
    line.eol = std::move(eol);

    const QStringView trimmed = QStringView(line.text).trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        // Text after the bracket is ignored. A line that opens a bracket without closing it falls
        // through and is treated as a key line.
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed().toString();
            return line;
        }
    }
    // These stay Kind::Other: lookups pass over them and toBytes() still writes them. A semicolon
    // further along a line is ordinary text and remains part of the value.
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return line;
    // The first sign divides the line, so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = line.text.indexOf(u'=');
    if (eq < 0) {
        // The whole line is a key, without a value.
        line.kind = Kind::Key;
        line.name = trimmed.toString();
        return line;
    }
    const QStringView key = QStringView(line.text).left(eq).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = key.toString();
    // Counted in the untrimmed text, which valueOf() slices. In "  a = 1" the sign is at index 4,
    // so the value starts at 5 and is trimmed later.
    line.valueStart = eq + 1;
    return line;
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    // A UTF-16 file (Notepad's "Unicode") is read through its byte order mark and held, and
    // written back, as UTF-8.
    const bool littleEndian = bytes.startsWith("\xff\xfe");
    if (littleEndian || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        // Goes one level deep only: UTF-8 output never contains the bytes 0xFE or 0xFF, so the
        // inner call cannot take this branch again.
        IniDocument doc = parse(text.toUtf8());
        doc.m_converted = true;
        return doc;
    }

    IniDocument doc;
    doc.m_lines.reserve(bytes.count('\n') + 1);
    bool eolSeen = false;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        // A last line without a line end keeps an empty eol. A file that does end in a line break
        // leaves the loop at start == size, so no extra empty line is added.
        if (end == size) {
            doc.m_lines.append(makeLine(bytes.mid(start), QByteArray(), start == 0));
            break;
        }
        // CR LF, LF and a lone CR each end a line.
        const qsizetype eolLength =
            bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? 2 : 1;
        QByteArray eol = bytes.mid(end, eolLength);
        // The first line end found sets the style for all new lines, even in a file that mixes
        // styles. A file without one keeps the default "\n".
        if (!eolSeen) {
            doc.m_newLine = eol;
            eolSeen = true;
        }
        doc.m_lines.append(makeLine(bytes.mid(start, end - start), std::move(eol), start == 0));
        start = end + eolLength;
    }
    return doc;
}

// Without edits or a conversion this gives back exactly the bytes parsed. IniFileStore::writeNow()
// relies on that when it compares the result with the file's bytes to skip a write.
QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += line.raw;
        out += line.eol;
    }
    return out;
}

QByteArray IniDocument::newLineEnd() const
{
    return m_newLine;
}

// Expects the index of a header line and starts one past it, as the header would otherwise end its
// own section. The last section ends at m_lines.size().
qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// The ranges come in ascending order and do not overlap, which eraseSection() needs.
QList<std::pair<qsizetype, qsizetype>> IniDocument::sectionRanges(QStringView section) const
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            ranges.append({i, sectionEnd(i)});
    }
    return ranges;
}

std::optional<std::pair<qsizetype, qsizetype>> IniDocument::firstSection(QStringView section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return std::pair{i, sectionEnd(i)};
    }
    return std::nullopt;
}

bool IniDocument::hasSection(QStringView section) const
{
    return firstSection(section).has_value();
}

// "a" without a sign gives no value, while "a=" gives an empty string. Trimming comes before the
// quotes are dropped, so blanks inside quotes survive, and the length limit does not count the
// quotes.
std::optional<QString> IniDocument::valueOf(const Line &line)
{
    if (line.valueStart < 0)
        return std::nullopt;
    const QStringView text = QStringView(line.text).mid(line.valueStart).trimmed();
    return cutValue(withoutEnclosingQuotes(text).toString());
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const auto range = firstSection(section);
    if (!range)
        return std::nullopt;
    // The first line with the name decides, even when it has no value; a later duplicate is not
    // consulted.
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Key && sameName(line.name, key))
            return valueOf(line);
    }
    return std::nullopt;
}

// A key that occurs twice is listed twice, unlike in value(). A missing section gives an empty
// list.
QList<std::pair<QString, std::optional<QString>>> IniDocument::keyValues(QStringView section) const
{
    QList<std::pair<QString, std::optional<QString>>> pairs;
    if (const auto range = firstSection(section)) {
        for (qsizetype i = range->first + 1; i < range->second; ++i) {
            if (m_lines[i].kind == Kind::Key)
                pairs.append({m_lines[i].name, valueOf(m_lines[i])});
        }
    }
    return pairs;
}

void IniDocument::replaceKeys(QStringView section,
                              const std::function<bool(QStringView key)> &owned,
                              const QList<std::pair<QString, QString>> &keys)
{
    const auto range = firstSection(section);
    QList<Line> newLines;
    newLines.reserve(keys.size());
    for (const auto &[key, value] : keys)
        newLines.append(keyLine(key, value));
    if (!range) {
        if (!newLines.isEmpty())
            appendSection(section, std::move(newLines));
        return;
    }

    const auto [first, end] = *range;
    QList<Line> lines;
    lines.reserve(m_lines.size() + newLines.size());
    // An index into the new list, not into m_lines, since dropped keys shift the positions.
    qsizetype after = -1; // where the new keys go: after the section's last remaining key
    bool blank = true;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const bool inside = i > first && i < end;
        if (inside && m_lines[i].kind == Kind::Key && owned(m_lines[i].name))
            continue;
        // Anything that remains and is not blank, a comment included, keeps the section where it
        // is.
        if (inside)
            blank = blank && isBlank(m_lines[i].text);
        // Taken before the append, so it is the index this line is about to get. Starting at the
        // header makes it valid even when no key remains.
        if (i == first || (inside && m_lines[i].kind == Kind::Key))
            after = lines.size();
        // The line is moved from here, so its kind, name and text must be read before this point.
        lines.append(std::move(m_lines[i]));
    }
    m_lines = std::move(lines);
    // Must follow the assignment above, because eraseSection() searches m_lines. It also removes
    // later sections of the same name.
    if (blank) {
        eraseSection(section);
        if (!newLines.isEmpty())
            appendSection(section, std::move(newLines));
        return;
    }
    if (newLines.isEmpty())
        return;
    // Only the file's last line can lack a line end; without one the first new key would run on in
    // the same line.
    if (m_lines[after].eol.isEmpty())
        m_lines[after].eol = newLineEnd();
    m_lines = m_lines.first(after + 1) + newLines + m_lines.sliced(after + 1);
}

// Builds the text and has makeLine() read it back, so a new line is classified by the same rules
// as one from the file.
IniDocument::Line IniDocument::keyLine(QStringView key, QStringView value) const
{
    return makeLine((withoutLineBreaks(key).trimmed() + u'=' + withoutLineBreaks(value)).toUtf8(),
                    newLineEnd());
}

void IniDocument::appendSection(QStringView section, QList<Line> keyLines)
{
    if (!m_lines.isEmpty()) {
        if (m_lines.last().eol.isEmpty())
            m_lines.last().eol = newLineEnd();
        // Puts one blank line before the new header unless the file already ends in one. In an
        // empty document the header comes first.
        if (!m_lines.last().text.trimmed().isEmpty())
            m_lines.append(makeLine(QByteArray(), newLineEnd()));
    }
    const QString header = u'[' + withoutLineBreaks(section).trimmed() + u']';
    m_lines.append(makeLine(header.toUtf8(), newLineEnd()));
    m_lines.append(std::move(keyLines));
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    const QString cleanKey = withoutLineBreaks(key).trimmed();
    const QString cleanValue = withoutLineBreaks(value);
    const auto range = firstSection(section);
    if (!range) {
        appendSection(section, {keyLine(cleanKey, cleanValue)});
        return;
    }

    const auto [first, end] = *range;
    // Starts at the header, so in a section without keys the new key goes directly below it, ahead
    // of any comments.
    qsizetype after = first;
    for (qsizetype i = first + 1; i < end; ++i) {
        Line &line = m_lines[i];
        if (line.kind != Kind::Key)
            continue;
        // Also matches a key without a value, which thereby gains one. Only the first match is
        // replaced, the same one value() reads, and it keeps its own line end.
        if (sameName(line.name, cleanKey)) {
            // The key keeps the spelling the file gave it.
            line = makeLine((line.name + u'=' + cleanValue).toUtf8(), line.eol);
            return;
        }
        after = i;
    }
    if (m_lines[after].eol.isEmpty())
        m_lines[after].eol = newLineEnd();
    m_lines.insert(after + 1, keyLine(cleanKey, cleanValue));
}

bool IniDocument::eraseSection(QStringView section)
{
    const auto ranges = sectionRanges(section);
    // From the back, so that each removal leaves the earlier indexes valid: with ranges [2, 5) and
    // [8, 10), removing the first one first would shift the second to [5, 7).
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it)
        m_lines.remove(it->first, it->second - it->first);
    return !ranges.isEmpty();
}
