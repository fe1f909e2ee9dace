// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"

#include <cstdio>
#include <QCoreApplication>

// Sends errors to the application object when it implements ErrorReporter, looked up afresh at
// each call, and to stderr otherwise. The reporter receives the message as given; the stderr paths
// pass it through errorBoxText first.
QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void reportError(const QString &message)
{
    // The cast of a null instance gives null, so an error without an application object also
    // reaches stderr.
    if (auto *reporter = dynamic_cast<ErrorReporter *>(QCoreApplication::instance())) {
        reporter->reportError(message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(errorBoxText(message)));
}

int reportChannel()
{
    if (const auto *reporter = dynamic_cast<const ErrorReporter *>(QCoreApplication::instance()))
        return reporter->reportChannel();
    return 0;
}

void writeErrorToStderr(const QString &message)
{
    std::fprintf(stderr, "zvruler: %s\n", errorBoxText(message).toLocal8Bit().constData());
    std::fflush(stderr);
}
