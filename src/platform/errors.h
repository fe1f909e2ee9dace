// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <QString>
#include <string>
#include <utility>

// An error the program reports to the user; its message is German and shown as it stands.
class ZvError : public std::exception
{
public:
    explicit ZvError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toStdString())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A text that is not the number it should be.
class EConvertError : public ZvError
{
public:
    using ZvError::ZvError;
};

// The message box text for an error: a full stop is appended when the last character sorts
// after ".".
QString errorBoxText(const QString &message);

// Whoever shows errors to the user: the application object implements it.
class ErrorReporter
{
public:
    virtual void reportError(const QString &message) = 0;
    // Changes whenever reports start going elsewhere (from message boxes to stderr).
    virtual int reportChannel() const = 0;

protected:
    ~ErrorReporter() = default;
};

// Reports through the running application when it is an ErrorReporter; otherwise writes to
// stderr.
void reportError(const QString &message);

// The running application's reportChannel(); 0 where it has none.
int reportChannel();

// "zvruler: <message>." on stderr: for errors no one is there to see in a message box.
void writeErrorToStderr(const QString &message);

// Reports an error and swallows what reporting it throws: a close must go on even when the
// message cannot be shown.
inline void reportErrorSafely(const QString &message) noexcept
{
    try {
        reportError(message);
    } catch (...) {
    }
}

// Runs a handler and reports what it throws. Qt's Gui and Widgets libraries are built without
// exception support: an exception unwinding through them to QApplication::notify skips their
// clean-ups, so handlers are wrapped where they are connected.
template <typename Handler> void runReporting(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const ZvError &e) {
        reportErrorSafely(e.message());
    } catch (const std::exception &e) {
        reportErrorSafely(QString::fromLocal8Bit(e.what()));
    }
}

// A handler for a signal connection, reporting what it throws.
template <typename Handler> auto reportingErrors(Handler handler)
{
    return [handler = std::move(handler)]() { runReporting(handler); };
}
