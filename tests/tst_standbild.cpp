// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "capture/freezepicture.h"
#include "capture/portalscreenshot.h"
#include "fasttempdir.h"
#include "features/edgefinder.h"
#include "features/freezesession.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "formlookup.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/loupewindow.h"
#include "platform/actions.h"
#include "platform/session.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest/qtestkeyboard.h>
#include <QWheelEvent>

// "Bildschirm einfrieren": where a picture of the desktop lies for a monitor, and the ruler
// window measuring on the frozen picture of its monitor (offscreen, one 800 x 800 monitor).
class TestStandbild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void monitorInPicture_data();
    void monitorInPicture();
    void waylandSession_data();
    void waylandSession();

    void nothingIsMadeUntilFirstUse();
    void freezesTheRulersMonitorWithTheRulerHidden();
    void readsAndFindsEdgesOnThePicture();
    void markerMenuAndWheelOnThePicture();
    void escapeClearsTheMarkerThenLeaves();
    void failureIsReportedOnceAndFreezesNothing();
    void waylandOffersEdgesAndLoupeOnlyOnThePicture();
    void frozenStateIsNotStored();
    void noWindowOfTheProgramIsInThePicture();
    void aHeldKeyTogglesOnce();
    void closingThePictureEndsTheFreeze();

private:
    void showAt(QPoint corner);
    void freeze();
    static QImage scene();
    // The scene as every monitor's picture, and no live screen: as on a Wayland desktop.
    ScreenAccess sceneScreen();
    FrozenPictureWindow *picture() const { return m_form->freezeSession().picture(); }
    bool frozen() const { return m_form->freezeSession().frozen(); }

    TFormLineal *m_form = nullptr;
    QPoint m_pointer;
    QList<QRect> m_asked;
    QList<bool> m_rulerShownWhenTaken;
};

namespace {
const QRgb Background = qRgb(240, 240, 240);
// Below a horizontal ruler at (100, 100), in the picture only: the screen has no such thing.
const QRect Shape(437, 300, 137, 60);
const QRect Offscreen(0, 0, 800, 800);
} // namespace

QImage TestStandbild::scene()
{
    QImage image(800, 800, QImage::Format_ARGB32);
    image.fill(Background);
    QPainter(&image).fillRect(Shape, QColor(48, 96, 192));
    return image;
}

void TestStandbild::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-standbild-config");
}

ScreenAccess TestStandbild::sceneScreen()
{
    ScreenAccess screen;
    screen.takePicture = [this](const QRect &monitor, QObject *,
                                const ScreenAccess::PictureDone &done,
                                const ScreenAccess::PictureWaiting &) {
        m_asked.append(monitor);
        m_rulerShownWhenTaken.append(m_form && m_form->isVisible());
        done(scene(), QString());
    };
    return screen;
}

void TestStandbild::init()
{
    m_asked.clear();
    m_rulerShownWhenTaken.clear();
    m_form = new TFormLineal(96, nullptr, QString(), sceneScreen());
    m_form->readout()->setPointerSource([this] { return m_pointer; });
}

void TestStandbild::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestStandbild::showAt(QPoint corner)
{
    m_form->show();
    m_form->move(corner);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestStandbild::freeze()
{
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(frozen());
}

void TestStandbild::monitorInPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QRect>("expected");
    const QRect one(0, 0, 1920, 1080);
    const QRect two(0, 0, 3840, 1080);
    const QRect right(1920, 0, 1920, 1080);
    QTest::newRow("one monitor, pixel for pixel") << QSize(1920, 1080) << one << one << one;
    QTest::newRow("one monitor scaled 200 %: twice the pixels")
        << QSize(3840, 2160) << one << one << QRect(0, 0, 3840, 2160);
    QTest::newRow("right of two monitors") << QSize(3840, 1080) << two << right << right;
    QTest::newRow("right of two, scaled 125 %")
        << QSize(4800, 1350) << two << right << QRect(2400, 0, 2400, 1350);
    QTest::newRow("a monitor left of the desktop's origin")
        << QSize(3840, 1080) << QRect(-1920, 0, 3840, 1080) << QRect(-1920, 0, 1920, 1080) << one;
    QTest::newRow("the monitor right of the origin, the other left of it")
        << QSize(3840, 1080) << QRect(-1920, 0, 3840, 1080) << one << right;
    QTest::newRow("monitors of different heights: the lower one")
        << QSize(3840, 1440) << QRect(0, 0, 3840, 1440) << one << one;
    QTest::newRow("a picture of that monitor alone") << QSize(1920, 1080) << two << right << one;
    QTest::newRow("no picture") << QSize() << one << one << QRect();
}

void TestStandbild::monitorInPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, desktop);
    QFETCH(QRect, monitor);
    QTEST(zvfreeze::monitorInPicture(picture, desktop, monitor), "expected");
}

void TestStandbild::waylandSession_data()
{
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("X11 session") << QByteArray("x11") << QByteArray() << QStringList{"DP-1"}
                                 << false;
    QTest::newRow("nothing said, monitors of X")
        << QByteArray() << QByteArray() << QStringList{"HDMI-1", "eDP-1"} << false;
    QTest::newRow("session type wayland")
        << QByteArray("wayland") << QByteArray() << QStringList{"DP-1"} << true;
    QTest::newRow("a Wayland display")
        << QByteArray("tty") << QByteArray("wayland-0") << QStringList() << true;
    QTest::newRow("XWayland's monitors, no environment")
        << QByteArray() << QByteArray() << QStringList{"XWAYLAND0", "XWAYLAND1"} << true;
}

void TestStandbild::waylandSession()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QStringList, screens);
    QTEST(zvsession::isWayland(sessionType, waylandDisplay, screens), "wayland");
}

void TestStandbild::nothingIsMadeUntilFirstUse()
{
    showAt(QPoint(100, 100));
    QVERIFY(!picture());
    QVERIFY(!frozen());
    QVERIFY(!m_form->findChild<PortalScreenshot *>());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrozenPictureWindow *>(w));
    QVERIFY(m_asked.isEmpty());
    TAction *einfrieren = zvtest::action(*m_form, "ActionEinfrieren");
    QVERIFY(einfrieren);
    QVERIFY(!einfrieren->checked());
}

void TestStandbild::freezesTheRulersMonitorWithTheRulerHidden()
{
    showAt(QPoint(100, 100));
    freeze();
    QCOMPARE(m_asked, QList<QRect>({Offscreen}));
    // Taken with the ruler off the screen, shown with the ruler back on it.
    QCOMPARE(m_rulerShownWhenTaken, QList<bool>({false}));
    QVERIFY(m_form->isVisible());
    FrozenPictureWindow *shown = picture();
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->geometry(), Offscreen);
    QCOMPARE(shown->picture(), scene());
    QCOMPARE(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixel(500, 330),
             qRgb(48, 96, 192));
    QVERIFY(zvtest::action(*m_form, "ActionEinfrieren")->checked());
    QVERIFY(zvtest::item(*m_form, "Einfrieren")->checked());
    // Ctrl+B again: the live screen, and the picture's memory is gone.
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!frozen());
    QVERIFY(!picture());
    QVERIFY(!zvtest::item(*m_form, "Einfrieren")->checked());
    QCOMPARE(m_asked.size(), 1);
}

void TestStandbild::readsAndFindsEdgesOnThePicture()
{
    showAt(QPoint(100, 100));
    freeze();
    m_form->MesslinieClick();
    // The pointer over the picture: every move there reaches the read-out.
    m_pointer = QPoint(500, 330);
    QTest::mouseMove(picture(), m_pointer);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("400 pix"));
    // Edge finding reads the picture, which only the frozen screen shows; the picture's window
    // is the content, not one of the program's windows.
    QVERIFY(zvtest::action(*m_form, "ActionKanten")->checked() == false);
    QTest::keyClick(m_form, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(zvtest::item(*m_form, "Kanten")->checked());
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("137 pix"));
    QCOMPARE(m_form->readout()->overlay()->picture().edges, (std::vector<int>{337, 474}));
    // What is copied is what the label beside the pointer shows: the measuring set's width and
    // height there, which the gap between the edges agrees with.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("137 × 60 pix"));
    // The loupe shows the picture's pixels.
    QTest::keyClick(m_form, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(zvtest::item(*m_form, "Lupe")->checked());
    QTRY_VERIFY(m_form->edgeFinder().loupe() && m_form->edgeFinder().loupe()->isVisible());
}

void TestStandbild::markerMenuAndWheelOnThePicture()
{
    showAt(QPoint(100, 100));
    freeze();
    m_form->pixelTools().toggleEdges();
    FrozenPictureWindow *shown = picture();
    // Shift+click on the picture: the marker on the shape's nearest edge, 337 on the scale.
    m_pointer = QPoint(440, 330);
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ShiftModifier, m_pointer);
    QCOMPARE(m_form->readout()->marker(), std::optional<int>(337));
    m_pointer = QPoint(600, 330);
    m_form->readout()->update();
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("+137 pix"));
    // The wheel over the picture turns the tolerance, as over the ruler.
    const int tolerance = m_form->tolerance().value();
    QWheelEvent wheel(QPointF(600, 330), QPointF(600, 330), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown, &wheel);
    QCOMPARE(m_form->tolerance().value(), tolerance + 2);
    // The right button opens the menu, where the entry ends the frozen picture.
    QTest::mouseClick(shown, Qt::RightButton, Qt::NoModifier, QPoint(600, 500));
    QTRY_VERIFY(m_form->popupMenu()->isVisible());
    m_form->popupMenu()->hide();
}

void TestStandbild::escapeClearsTheMarkerThenLeaves()
{
    showAt(QPoint(100, 100));
    freeze();
    m_form->MesslinieClick();
    m_pointer = QPoint(300, 330);
    QTest::mouseClick(picture(), Qt::LeftButton, Qt::ShiftModifier, m_pointer);
    QCOMPARE(m_form->readout()->marker(), std::optional<int>(200));
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(!m_form->readout()->marker());
    QVERIFY(frozen());
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(!frozen());
    QVERIFY(!picture());
    QVERIFY(!zvtest::action(*m_form, "ActionEinfrieren")->checked());
    // Not frozen, Escape does nothing more.
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->readout()->active());
}

void TestStandbild::failureIsReportedOnceAndFreezesNothing()
{
    zvtest::ErrorRecorder errors;
    ScreenAccess::PictureDone pending;
    ScreenAccess screen;
    screen.takePicture = [&](const QRect &monitor, QObject *, ScreenAccess::PictureDone done,
                             const ScreenAccess::PictureWaiting &) {
        m_asked.append(monitor);
        pending = std::move(done);
    };
    delete m_form;
    m_form = new TFormLineal(96, nullptr, QString(), screen);
    showAt(QPoint(100, 100));
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QTRY_COMPARE(m_asked.size(), 1);
    QVERIFY(!m_form->isVisible());
    // Asked again while the picture is being taken: nothing begins, still one request.
    QSignalSpy taking(&m_form->freezeSession(), &FreezeSession::takingPicture);
    m_form->freezeSession().toggle();
    QCOMPARE(taking.size(), 0);
    QCOMPARE(m_asked.size(), 1);
    const QString message = PortalScreenshot::message(PortalScreenshot::Failure::Refused);
    pending(QImage(), message);
    QCOMPARE(errors.messages(), QStringList{message});
    QVERIFY(m_form->isVisible());
    QVERIFY(!frozen());
    QVERIFY(!picture());
    QVERIFY(!zvtest::action(*m_form, "ActionEinfrieren")->checked());
    // A late second answer changes nothing.
    pending(scene(), QString());
    QVERIFY(!frozen());
    QCOMPARE(errors.messages().size(), 1);
}

void TestStandbild::waylandOffersEdgesAndLoupeOnlyOnThePicture()
{
    const auto messlinieTip = [](const TFormLineal &form) {
        return zvtest::item(form, "Messlinie")->menuAction()->statusTip();
    };
    QVERIFY(!messlinieTip(*m_form).contains(QStringLiteral("Wayland")));

    // The session is looked at once, when the screen access is made.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    ScreenAccess screen = ScreenAccess::forThisSession();
    qunsetenv("WAYLAND_DISPLAY");
    screen.takePicture = sceneScreen().takePicture;
    TFormLineal form(96, nullptr, QString(), screen);
    form.readout()->setPointerSource([this] { return m_pointer; });
    form.show();
    form.move(100, 100);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The read-out's tip says where it cannot follow the pointer.
    QVERIFY2(messlinieTip(form).contains(QStringLiteral("nur auf dem eingefrorenen Bildschirm")),
             qPrintable(messlinieTip(form)));
    QAction *kanten = zvtest::item(form, "Kanten")->menuAction();
    QVERIFY(!kanten->isEnabled());
    QVERIFY2(kanten->statusTip().contains(QStringLiteral("Strg+B")),
             qPrintable(kanten->statusTip()));

    QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(form.freezeSession().frozen());
    QVERIFY(kanten->isEnabled());
    m_pointer = QPoint(500, 330);
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(form.readout()->overlay()->picture().text, QStringLiteral("137 pix"));

    // Live again: neither is offered, and nothing is read.
    QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!form.freezeSession().frozen());
    QVERIFY(!kanten->isEnabled());
    QVERIFY(!zvtest::item(form, "Kanten")->checked());
    QVERIFY(form.readout()->overlay()->picture().edges.empty());
    QCOMPARE(form.readout()->overlay()->picture().text, QStringLiteral("400 pix"));
    // The next picture brings edge finding back.
    QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(form.freezeSession().frozen());
    QVERIFY(zvtest::item(form, "Kanten")->checked());
    QCOMPARE(form.readout()->overlay()->picture().text, QStringLiteral("137 pix"));
}

void TestStandbild::frozenStateIsNotStored()
{
    const auto dir = zvtest::fastTemporaryDir();
    const QString path = dir->filePath("zvruler.ini");
    {
        TFormLineal form(96, nullptr, path, sceneScreen());
        form.show();
        form.freezeSession().toggle();
        QTRY_VERIFY(form.freezeSession().frozen());
        form.close();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(!text.contains(QStringLiteral("Einfrieren"), Qt::CaseInsensitive) &&
                 !text.contains(QStringLiteral("Standbild"), Qt::CaseInsensitive),
             qPrintable(text));
    TFormLineal again(96, nullptr, path);
    again.show();
    QVERIFY(!again.freezeSession().frozen());
    QVERIFY(!again.freezeSession().picture());
}

void TestStandbild::noWindowOfTheProgramIsInThePicture()
{
    // Edge finding and the loupe on a live screen, the pointer moving while the picture waits
    // for the screen to settle: the loupe, hidden for the picture, stays hidden until it is
    // taken.
    QStringList shownWhenTaken;
    ScreenAccess screen;
    screen.livePixels = [] { return std::make_unique<ImagePixelSource>(scene()); };
    screen.takePicture = [&](const QRect &, QObject *, const ScreenAccess::PictureDone &done,
                             const ScreenAccess::PictureWaiting &) {
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                shownWhenTaken.append(QString::fromLatin1(w->metaObject()->className()));
        }
        done(scene(), QString());
    };
    delete m_form;
    m_form = new TFormLineal(96, nullptr, QString(), screen);
    m_form->readout()->setPointerSource([this] { return m_pointer; });
    showAt(QPoint(100, 100));
    m_pointer = QPoint(500, 330);
    m_form->pixelTools().toggleEdges();
    m_form->pixelTools().toggleLoupe();
    QVERIFY(m_form->edgeFinder().loupe()->isVisible());
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    for (int i = 0; i < 30 && !frozen(); ++i) {
        m_pointer += QPoint(3, 0);
        QTest::qWait(10);
    }
    QTRY_VERIFY(frozen());
    QCOMPARE(shownWhenTaken, QStringList());
    // Frozen, the loupe is back and measures on the picture.
    QTRY_VERIFY(m_form->edgeFinder().loupe()->isVisible());
}

void TestStandbild::aHeldKeyTogglesOnce()
{
    // Ctrl+B held down (or a key press whose release the window system never saw, as automation
    // tools leave one): the keyboard repeats it at every window of the program that has the focus.
    showAt(QPoint(100, 100));
    freeze();
    const QPointer<FrozenPictureWindow> shown = picture();
    const auto repeat = [](QWidget *to) {
        if (!to)
            return;
        qt_handleKeyEvent(to->windowHandle(), QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier,
                          QString(), true);
        qt_handleKeyEvent(to->windowHandle(), QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier,
                          QString(), true);
    };
    for (int i = 0; i < 3; ++i) {
        repeat(shown);
        repeat(m_form);
    }
    QVERIFY(frozen());
    QCOMPARE(picture(), shown.data());
    QCOMPARE(m_asked.size(), 1);
    // Pressed anew, it ends the freeze.
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!frozen());
}

void TestStandbild::closingThePictureEndsTheFreeze()
{
    // The window manager's close, or Alt+F4 on the picture: the freeze ends as by Escape, and the
    // ruler is no longer kept above a picture that is gone.
    zvtest::action(*m_form, "ActionVordergrund")->Execute();
    QVERIFY(!m_form->stayOnTop());
    showAt(QPoint(100, 100));
    freeze();
    QVERIFY(m_form->stayOnTop());
    picture()->close();
    QTRY_VERIFY(!frozen());
    QVERIFY(!picture());
    QVERIFY(!zvtest::action(*m_form, "ActionEinfrieren")->checked());
    QVERIFY(!m_form->stayOnTop());
    // Frozen again as usual.
    freeze();
    QVERIFY(picture()->isVisible());
}

ZV_TEST_MAIN(TestStandbild)
#include "tst_standbild.moc"
