// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/application.h"

#include <QStringList>
#include <QTest>

// Runs a Qt Test class inside the program's own application object, so that exceptions from
// event handlers are reported as the program reports them.
#define ZV_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        zvtest::prepareEnvironment();                                                              \
        ZvApplication app(argc, argv);                                                             \
        app.setTitle(QStringLiteral("Zelv Lineal"));                                               \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

namespace zvtest {
// Geometry in device pixels and the offscreen platform unless the caller chose otherwise.
void prepareEnvironment();

// Collects what the application would show in error message boxes.
class ErrorRecorder
{
public:
    ErrorRecorder();
    ~ErrorRecorder();
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};
} // namespace zvtest
