// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about.h"
#include "platform/screen.h"
#include "testsupport.h"

#include <QLabel>
#include <QScreen>

// Runs on an offscreen desktop of two 1920 x 1080 monitors side by side at 120 pixels per inch,
// so it brings its own main.
class TestAboutTwoScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopIsTwoScreens();
    void centredAcrossBothScreens();
};

void TestAboutTwoScreens::desktopIsTwoScreens()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(zvscreen::virtualDesktop(), QRect(0, 0, 3840, 1080));
}

void TestAboutTwoScreens::centredAcrossBothScreens()
{
    TAboutBox1 box(zvscreen::readPixelsPerInch());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("120"));
    // No frame on this desktop: the outer size is the client size, 305 x 213 grown by 120 / 96.
    QCOMPARE(box.frameGeometry(), QRect(1729, 407, 381, 266));
    QVERIFY(box.frameGeometry().contains(QPoint(1919, 500)));
    QVERIFY(box.frameGeometry().contains(QPoint(1920, 500)));
}

ZV_TEST_MAIN_ON_SCREENS(TestAboutTwoScreens, "twoscreens.json")

#include "tst_about_twoscreens.moc"
