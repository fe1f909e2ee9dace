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

QString fromWindows1252(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        s[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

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
        qsizetype n = IniDocument::MaxValueLength;
        // Never leave half of a surrogate pair behind.
        if (value.at(n - 1).isHighSurrogate())
            --n;
        value.truncate(n);
    }
    return value;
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
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

IniDocument::Line IniDocument::makeLine(QByteArray raw, QByteArray eol, bool first)
{
    Line line;
    line.text = decodeLine(raw);
    if (first && line.text.startsWith(QChar::ByteOrderMark))
        line.text.remove(0, 1);
    line.raw = std::move(raw);
    line.eol = std::move(eol);

    const QStringView trimmed = QStringView(line.text).trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed().toString();
        }
        return line;
    }
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return line;
    const qsizetype eq = line.text.indexOf(u'=');
    if (eq < 0)
        return line;
    const QStringView key = QStringView(line.text).left(eq).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = key.toString();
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
        if (end == size) {
            doc.m_lines.append(makeLine(bytes.mid(start), QByteArray(), start == 0));
            break;
        }
        // CR LF, LF and a lone CR each end a line.
        const qsizetype eolLength =
            bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? 2 : 1;
        QByteArray eol = bytes.mid(end, eolLength);
        if (!eolSeen) {
            doc.m_newLine = eol;
            eolSeen = true;
        }
        doc.m_lines.append(makeLine(bytes.mid(start, end - start), std::move(eol), start == 0));
        start = end + eolLength;
    }
    return doc;
}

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

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

QList<std::pair<qsizetype, qsizetype>> IniDocument::sectionRanges(QStringView section) const
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            ranges.append({i, sectionEnd(i)});
    }
    return ranges;
}

bool IniDocument::hasSection(QStringView section) const
{
    return !sectionRanges(section).isEmpty();
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    for (const auto &[first, end] : sectionRanges(section)) {
        for (qsizetype i = first + 1; i < end; ++i) {
            const Line &line = m_lines[i];
            if (line.kind == Kind::Key && sameName(line.name, key))
                return cutValue(QStringView(line.text).mid(line.valueStart).trimmed().toString());
        }
    }
    return std::nullopt;
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    const QString cleanKey = withoutLineBreaks(key).trimmed();
    const QString cleanValue = withoutLineBreaks(value);
    const auto ranges = sectionRanges(section);

    for (const auto &[first, end] : ranges) {
        for (qsizetype i = first + 1; i < end; ++i) {
            Line &line = m_lines[i];
            if (line.kind == Kind::Key && sameName(line.name, cleanKey)) {
                // The key keeps the spelling the file gave it.
                line = makeLine((line.name + u'=' + cleanValue).toUtf8(), line.eol, i == 0);
                return;
            }
        }
    }

    const auto ensureLineEnd = [this](qsizetype index) {
        if (index >= 0 && m_lines[index].eol.isEmpty())
            m_lines[index].eol = newLineEnd();
    };
    Line keyLine = makeLine((cleanKey + u'=' + cleanValue).toUtf8(), newLineEnd());

    if (!ranges.isEmpty()) {
        const auto [first, end] = ranges.first();
        qsizetype after = first;
        for (qsizetype i = first + 1; i < end; ++i) {
            if (m_lines[i].kind == Kind::Key)
                after = i;
        }
        ensureLineEnd(after);
        m_lines.insert(after + 1, std::move(keyLine));
        return;
    }

    if (!m_lines.isEmpty()) {
        ensureLineEnd(m_lines.size() - 1);
        if (!m_lines.last().text.trimmed().isEmpty())
            m_lines.append(makeLine(QByteArray(), newLineEnd()));
    }
    const QString header = u'[' + withoutLineBreaks(section).trimmed() + u']';
    m_lines.append(makeLine(header.toUtf8(), newLineEnd()));
    m_lines.append(std::move(keyLine));
}

bool IniDocument::eraseSection(QStringView section)
{
    const auto ranges = sectionRanges(section);
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it)
        m_lines.remove(it->first, it->second - it->first);
    return !ranges.isEmpty();
}
