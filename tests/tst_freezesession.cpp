// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/freezesession.h"
#include "measure/standbild.h"
#include "testsupport.h"

#include <memory>
#include <QShortcut>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidget>

// The frozen picture's life as an object of its own, without the ruler window: a plain window
// stands for the ruler, and the picture is taken from an image (offscreen, one 800 x 800 monitor).
class TestFreezeSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void takesThePictureWithTheWindowsHiddenAndShowsItAbove();
    void inputOnThePictureIsHandedOn();
    void oneRequestAtATimeAndNoAnswerAfterTheEnd();
    void aFailureReportsOnceAndBringsTheWindowsBack();

private:
    void makeSession(ScreenAccess::PictureTaker taker);

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_other; // another window of the program
    FreezeSession *m_session = nullptr;
    QList<bool> m_windowShownWhenTaken;
    QList<QRect> m_asked;
    int m_keysAdded = 0;
};

namespace {
const QRect Monitor(0, 0, 800, 800);

QImage picture()
{
    QImage image(Monitor.size(), QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}
} // namespace

void TestFreezeSession::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(100, 100, 422, 27);
    m_window->show();
    m_other = std::make_unique<QWidget>();
    m_other->setGeometry(300, 300, 100, 100);
    m_other->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_windowShownWhenTaken.clear();
    m_asked.clear();
    m_keysAdded = 0;
}

void TestFreezeSession::cleanup()
{
    delete m_session;
    m_session = nullptr;
    m_other.reset();
    m_window.reset();
}

void TestFreezeSession::makeSession(ScreenAccess::PictureTaker taker)
{
    m_session = new FreezeSession(
        *m_window, std::move(taker), [] { return QPoint(150, 110); },
        [this](QWidget &picture) {
            ++m_keysAdded;
            new QShortcut(QKeySequence(Qt::Key_Escape), &picture);
        });
}

void TestFreezeSession::takesThePictureWithTheWindowsHiddenAndShowsItAbove()
{
    makeSession([this](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done) {
        m_asked.append(monitor);
        m_windowShownWhenTaken.append(m_window->isVisible() || m_other->isVisible());
        done(picture(), QString());
    });
    QSignalSpy changed(m_session, &FreezeSession::frozenChanged);
    // Told once the picture is up and the program's windows are back on it.
    connect(m_session, &FreezeSession::frozenChanged, this, [this](bool frozen) {
        if (frozen)
            QVERIFY(m_window->isVisible() && m_other->isVisible() &&
                    m_session->standbild()->isVisible());
    });
    QVERIFY(!m_session->standbild());
    m_session->toggle();
    QTRY_VERIFY(m_session->frozen());
    QCOMPARE(m_asked, QList<QRect>{Monitor});
    QCOMPARE(m_windowShownWhenTaken, QList<bool>{false});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    TStandbild *shown = m_session->standbild();
    QCOMPARE(shown->geometry(), Monitor);
    QCOMPARE(shown->picture(), picture());
    QCOMPARE(m_keysAdded, 1);

    QVERIFY(m_session->escape());
    QVERIFY(!m_session->frozen());
    QVERIFY(!m_session->standbild());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    QVERIFY(!m_session->escape());
    QCOMPARE(changed.size(), 2);
    // Frozen again: one picture window made for the session, its keys added once.
    m_session->toggle();
    QTRY_VERIFY(m_session->frozen());
    m_session->toggle();
    QVERIFY(!m_session->frozen());
    QCOMPARE(m_keysAdded, 2);
}

void TestFreezeSession::inputOnThePictureIsHandedOn()
{
    makeSession([](const QRect &, QObject *, const ScreenAccess::PictureDone &done) {
        done(picture(), QString());
    });
    m_session->toggle();
    QTRY_VERIFY(m_session->frozen());
    TStandbild *shown = m_session->standbild();
    QSignalSpy moved(m_session, &FreezeSession::pointerMoved);
    QSignalSpy pressed(m_session, &FreezeSession::pressed);
    QSignalSpy wheel(m_session, &FreezeSession::wheelTurned);
    QTest::mouseMove(shown, QPoint(500, 330));
    QTRY_COMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toPoint(), QPoint(500, 330));
    QTest::mouseClick(shown, Qt::RightButton, Qt::ShiftModifier, QPoint(40, 50));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(pressed.at(0).at(2).toPoint(), QPoint(40, 50));
    // The wheel in whole notches: two half steps make one.
    const auto turn = [shown](int delta) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(shown, &e);
    };
    turn(60);
    QCOMPARE(wheel.size(), 0);
    turn(60);
    QCOMPARE(wheel.size(), 1);
    QCOMPARE(wheel.at(0).at(0).toInt(), 1);
    QCOMPARE(wheel.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    turn(-360);
    QCOMPARE(wheel.at(1).at(0).toInt(), -3);
}

void TestFreezeSession::oneRequestAtATimeAndNoAnswerAfterTheEnd()
{
    ScreenAccess::PictureDone pending;
    QPointer<QObject> context;
    makeSession([&](const QRect &monitor, QObject *c, ScreenAccess::PictureDone done) {
        m_asked.append(monitor);
        context = c;
        pending = std::move(done);
    });
    m_session->toggle();
    QTRY_COMPARE(m_asked.size(), 1);
    m_session->toggle();
    QTest::qWait(300);
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!m_session->frozen());
    // The answer may come once its session is gone: nothing happens.
    QCOMPARE(context.data(), static_cast<QObject *>(m_session));
    delete m_session;
    m_session = nullptr;
    pending(picture(), QString());
    QCOMPARE(QApplication::topLevelWidgets().size(), 2);
}

void TestFreezeSession::aFailureReportsOnceAndBringsTheWindowsBack()
{
    zvtest::ErrorRecorder errors;
    ScreenAccess::PictureDone pending;
    makeSession([&](const QRect &, QObject *, ScreenAccess::PictureDone done) {
        pending = std::move(done);
    });
    QSignalSpy changed(m_session, &FreezeSession::frozenChanged);
    m_session->toggle();
    QTRY_VERIFY(pending);
    QVERIFY(!m_window->isVisible() && !m_other->isVisible());
    pending(QImage(), QStringLiteral("Verweigert"));
    QCOMPARE(errors.messages(), QStringList{QStringLiteral("Verweigert")});
    QVERIFY(m_window->isVisible() && m_other->isVisible());
    QVERIFY(!m_session->frozen());
    // A second, late answer changes nothing.
    pending(picture(), QString());
    QVERIFY(!m_session->frozen());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(errors.messages().size(), 1);
}

ZV_TEST_MAIN(TestFreezeSession)
#include "tst_freezesession.moc"
