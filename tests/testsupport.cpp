// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

namespace zvtest {

void prepareEnvironment()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

ErrorRecorder::ErrorRecorder()
{
    ZvApplication::instance()->setReporter(
        [this](const QString &message) { m_messages.append(message); });
}

ErrorRecorder::~ErrorRecorder()
{
    ZvApplication::instance()->setReporter({});
}

} // namespace zvtest
