// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <QApplication>
#include <QString>
#include <string>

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

// The application object: holds the title that message boxes and the taskbar show, and reports
// every exception that escapes an event handler in one message box, after which the loop goes on.
class ZvApplication : public QApplication
{
    Q_OBJECT

public:
    using Reporter = std::function<void(const QString &message)>;

    ZvApplication(int &argc, char **argv);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Tests replace the message box with a recorder.
    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    // Shows the message box for an error (or hands it to the reporter).
    void reportError(const QString &message);

    bool notify(QObject *receiver, QEvent *event) override;

    static ZvApplication *instance();

private:
    QString m_title;
    Reporter m_reporter;
};

// Reports through the running ZvApplication; without one, writes to stderr.
void reportError(const QString &message);

// Runs a handler and reports what it throws. Qt's Gui and Widgets libraries are built without
// exception support, so an exception must not unwind through them to QApplication::notify:
// handlers are wrapped where they are connected.
template <typename Handler> void runReporting(Handler &&handler)
{
    try {
        handler();
    } catch (const ZvError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}
