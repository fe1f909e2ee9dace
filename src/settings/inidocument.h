// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// An initialisation file held as its lines. Lookups and edits follow the profile-file rules:
// section and key names match case-blind, values come back trimmed, without one pair of
// enclosing quotes ("..." or '...') and cut to MaxValueLength, an existing key is replaced in
// place, a new key goes after the last key of its section and a new section at the end. Only the
// first section of a name is read and written; erasing a section erases every copy. Inside a
// section a line without '=' (other than a comment) is a key without a value: it reads as
// missing, and writing that key replaces the line. Lines that are not edited keep their bytes,
// line ends included.
//
// Text is decoded line by line: a line that is valid UTF-8 is UTF-8, any other line is taken as
// Windows-1252. A file written on Windows keeps its accented names even after this program has
// added UTF-8 lines to it. Edited and new lines are written as UTF-8. A file with a UTF-16 byte
// order mark is read as UTF-16 and held as UTF-8. LF, CR LF and a lone CR all end a line.
//
// Needs nothing but QtCore.
class IniDocument
{
public:
    static constexpr qsizetype MaxValueLength = 2047;

    IniDocument() = default;
    static IniDocument parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    bool isEmpty() const { return m_lines.isEmpty(); }
    // Read from UTF-16: toBytes() gives the same text in UTF-8, not the bytes read.
    bool isConverted() const { return m_converted; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    // Line breaks in any of the three would split the line; they become blanks.
    void setValue(QStringView section, QStringView key, QStringView value);
    // Removes every section of that name with all its lines; false when there was none.
    bool eraseSection(QStringView section);
    bool hasSection(QStringView section) const;
    // Every key line of the section, in file order: the key as the file spells it and its
    // value as value() reads it (none for a key without one).
    QList<std::pair<QString, std::optional<QString>>> keyValues(QStringView section) const;
    // Takes the section's key lines whose key `owned` accepts out, and puts `keys` in after the
    // section's other keys; a section left with nothing but blank lines goes first, as by
    // eraseSection(), and `keys` then make a new one at the end, as setValue() would. In one pass,
    // however large the section.
    void replaceKeys(QStringView section, const std::function<bool(QStringView key)> &owned,
                     const QList<std::pair<QString, QString>> &keys);

    // Decodes one line's bytes (no line end) by the rule above.
    static QString decodeLine(QByteArrayView bytes);

private:
    enum class Kind : quint8 { Other, Section, Key };
    struct Line
    {
        QByteArray raw; // without its line end
        QByteArray eol; // "\n", "\r\n" or empty on a last line without one
        Kind kind = Kind::Other;
        QString name;              // section name or key, trimmed
        qsizetype valueStart = -1; // key lines: index of the text after '=' in the decoded
                                   // line; -1 for a key without a value
        QString text;              // decoded line
    };

    static Line makeLine(QByteArray raw, QByteArray eol, bool first = false);
    Line keyLine(QStringView key, QStringView value) const;
    static std::optional<QString> valueOf(const Line &line);
    void appendSection(QStringView section, QList<Line> keyLines);
    QByteArray newLineEnd() const;
    // Index range [first, end) of each section of that name: header line and its body.
    QList<std::pair<qsizetype, qsizetype>> sectionRanges(QStringView section) const;
    // The first of them: the one that is read and written.
    std::optional<std::pair<qsizetype, qsizetype>> firstSection(QStringView section) const;
    qsizetype sectionEnd(qsizetype header) const;

    QList<Line> m_lines;
    QByteArray m_newLine = "\n"; // the file's first line end: new lines get the same
    bool m_converted = false;
};
