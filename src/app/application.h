// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <functional>
#include <QApplication>
#include <QPointer>
#include <QString>

// The application object: holds the title that message boxes and the taskbar show, and reports
// every exception that escapes an event handler in one message box, after which the loop goes on.
// The box opens on the monitor that holds the anchor's top-left corner (the ruler's origin),
// sized for that monitor's resolution.
class ZvApplication : public QApplication, public ErrorReporter
{
    Q_OBJECT

public:
    using Reporter = std::function<void(const QString &message)>;

    ZvApplication(int &argc, char **argv);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    void setMessageAnchor(QWidget *anchor) { m_anchor = anchor; }

    // Tests replace the message box with a recorder; after a signal, stderr takes its place.
    void setReporter(Reporter reporter)
    {
        m_reporter = std::move(reporter);
        ++m_channel;
    }
    int reportChannel() const override { return m_channel; }

    // Shows the message box for an error (or hands it to the reporter).
    void reportError(const QString &message) override;

    bool notify(QObject *receiver, QEvent *event) override;

    static ZvApplication *instance();

private:
    QString m_title;
    QPointer<QWidget> m_anchor;
    Reporter m_reporter;
    int m_channel = 0;
};
