// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QFile>

namespace zvtest {

// Sets up the surroundings of a test; the environment must be ready before the application exists,
// with useScreens ahead of prepareEnvironment, which keeps a platform already chosen.
void prepareEnvironment()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void useScreens(const char *screensFile)
{
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QByteArray(ZV_TEST_DATA_DIR) + '/' + screensFile);
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).remove(u'\r') : QString();
}

ErrorRecorder::ErrorRecorder()
{
    ZvApplication::instance()->setReporter(
        [this](const QString &message) { m_messages.append(message); });
}

ErrorRecorder::~ErrorRecorder()
{
    // The reporter holds this object's address, so it must go before the message list does.
    ZvApplication::instance()->setReporter({});
}

} // namespace zvtest
