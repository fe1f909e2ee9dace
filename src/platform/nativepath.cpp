// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/nativepath.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace {
// A byte b that is not UTF-8 is held as 0xDC00 + b, so 0xFF becomes U+DCFF. Bytes below 0x80 are
// valid UTF-8 on their own, so escapes start at U+DC80.
constexpr char16_t EscapeBase = 0xDC00;

bool isEscape(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// Length of the valid UTF-8 sequence at i, or 0 when the byte there starts none.
qsizetype utf8SequenceAt(QByteArrayView b, qsizetype i, char32_t *out)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(b[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        *out = c;
        return 1;
    }
    qsizetype n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms of ASCII, so they count as no start at all.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > b.size())
        return 0;
    for (qsizetype k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 decodes to 0, below its min of 0x800, and is refused as overlong. ED B2 80 would
    // give U+DC80; refusing surrogates keeps it from being mistaken for the escape of a single
    // byte 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *out = cp;
    return n;
}
} // namespace

namespace zvpath {

QString fromNative(QByteArrayView bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const qsizetype n = utf8SequenceAt(bytes, i, &cp);
        if (n == 0) {
            s += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            // Only the one byte is given up, and decoding resumes right behind it: C3 41 becomes
            // U+DCC3 and then "A".
            ++i;
            continue;
        }
        if (cp > 0xFFFF) {
            s += QChar(QChar::highSurrogate(cp));
            s += QChar(QChar::lowSurrogate(cp));
        } else {
            s += QChar(char16_t(cp));
        }
        i += n;
    }
    return s;
}

QByteArray toNative(QStringView name)
{
    QByteArray out;
    out.reserve(name.size());
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += name.mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // The second half of a real pair can look like an escape: U+1F480 is D83D DC80. Only a low
        // surrogate without a high one before it stands for a byte.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (isEscape(c) && !paired) {
            flush(i);
            out += char(c.unicode() - EscapeBase);
            runStart = i + 1;
        }
    }
    flush(name.size());
    return out;
}

QString displayName(QStringView name)
{
    return QString::fromUtf8(toNative(name));
}

QByteArray executableDir()
{
    QByteArray buf(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), size_t(buf.size()));
    // readlink cuts a long path without an error, so a result that fills the buffer may be
    // incomplete and Qt's answer is taken instead.
    if (n > 0 && n < buf.size()) {
        buf.truncate(n);
        const qsizetype slash = buf.lastIndexOf('/');
        if (slash == 0)
            return QByteArray("/");
        if (slash > 0)
            return buf.left(slash);
    }
    return QFile::encodeName(QCoreApplication::applicationDirPath());
}

} // namespace zvpath
