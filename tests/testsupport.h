// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/application.h"

#include <QStringList>
#include <QTest>

// Runs a Qt Test class inside the program's own application object, so that exceptions from
// event handlers are reported as the program reports them. In the shared executable of unit
// tests the class gets an entry point of its own instead, which that executable's main calls
// by the test's name.
#ifdef ZV_TEST_ENTRY
#define ZV_TEST_MAIN(TestClass)                                                                    \
    int ZV_TEST_ENTRY(int argc, char **argv)                                                       \
    {                                                                                              \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#else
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
#endif

// The same on the offscreen monitors that a file of tests/data lists (its name, such as
// "twoscreens.json"): the platform is chosen before the application exists.
#define ZV_TEST_MAIN_ON_SCREENS(TestClass, screensFile)                                            \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        zvtest::useScreens(screensFile);                                                           \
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
// The offscreen platform with the monitors a file of tests/data lists.
void useScreens(const char *screensFile);
// A text file as UTF-8, its line ends as line feeds; empty where it cannot be read.
QString readText(const QString &path);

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
