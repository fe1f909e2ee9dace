// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/screenpixels.h"
#include "features/freezesession.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/waitnote.h"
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
    // Qt Test calls init() before and cleanup() after every test function, and for each row of a
    // table too.
    void init();
    void cleanup();

    void takesThePictureWithTheWindowsHiddenAndShowsItAbove();
    void inputOnThePictureIsTold();
    void oneRequestAtATimeAndNoAnswerAfterTheEnd();
    void aFailureReportsOnceAndBringsTheWindowsBack();
    void waitsWithANoteThenTakesThePictureAgainWithoutIt();
    void aFailureAfterTheNoteIsOneMessage();
    void notePlace_data();
    void notePlace();

private:
    void makeSession(ScreenAccess::PictureTaker taker);

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_other; // another window of the program
    std::unique_ptr<ScreenPixels> m_pixels;
    // A plain pointer because a test may delete the session midway; whoever deletes it must set it
    // to null, as cleanup() deletes it again.
    FreezeSession *m_session = nullptr;
    // One entry for each picture taken: true if either window was still visible at that moment.
    QList<bool> m_windowShownWhenTaken;
    QList<QRect> m_asked;
    int m_keysAdded = 0;
};

namespace {
// Has to equal the offscreen platform's one screen, as the tests compare it with the rectangle the
// session asks for.
const QRect Monitor(0, 0, 800, 800);

// One flat colour; QImage compares by content, so a fresh call serves as the expected value.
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
    // The same test object serves all functions, so records of the previous one would still be
    // here.
    m_windowShownWhenTaken.clear();
    m_asked.clear();
    m_keysAdded = 0;
}

void TestFreezeSession::cleanup()
{
    // The session goes first, since it was given references to the pixels and the window. Deleting
    // null is harmless where a test has already ended the session.
    delete m_session;
    m_session = nullptr;
    m_pixels.reset();
    m_other.reset();
    m_window.reset();
}

void TestFreezeSession::makeSession(ScreenAccess::PictureTaker taker)
{
    m_pixels = std::make_unique<ScreenPixels>();
    // The point lies within m_window, which covers x 100 to 521 and y 100 to 126, and so on
    // Monitor.
    m_session = new FreezeSession(
        *m_window, *m_pixels, std::move(taker), [] { return QPoint(150, 110); },
        [this](QWidget &picture) {
            ++m_keysAdded;
            // The shortcut is a child of the picture window and is deleted along with it.
            new QShortcut(QKeySequence(Qt::Key_Escape), &picture);
        });
}

void TestFreezeSession::takesThePictureWithTheWindowsHiddenAndShowsItAbove()
{
    // This taker answers within the call itself; tests that need time between request and answer
    // keep `done` for later instead.
    makeSession([this](const QRect &monitor, QObject *, const ScreenAccess::PictureDone &done,
                       const ScreenAccess::PictureWaiting &) {
        m_asked.append(monitor);
        m_windowShownWhenTaken.append(m_window->isVisible() || m_other->isVisible());
        done(picture(), QString());
    });
    QSignalSpy changed(m_session, &FreezeSession::frozenChanged);
    QSignalSpy taking(m_session, &FreezeSession::takingPicture);
    // Told once the picture is up and the program's windows are back on it.
    connect(m_session, &FreezeSession::frozenChanged, this, [this](bool frozen) {
        // Checked in the slot because the order matters: by the time the signal comes, all three
        // windows must already be visible. The checks after toggle() could not tell if they had
        // come up later.
        if (frozen)
            QVERIFY(m_window->isVisible() && m_other->isVisible() &&
                    m_session->picture()->isVisible());
    });
    QVERIFY(!m_session->picture());
    QSignalSpy pixelsChanged(m_pixels.get(), &ScreenPixels::changed);
    m_session->toggle();
    // toggle() only starts the freeze, so the test lets the event loop run until the picture is
    // there.
    QTRY_VERIFY(m_session->frozen());
    QCOMPARE(m_asked, QList<QRect>{Monitor});
    // The tools read the picture now, and only the picture.
    QCOMPARE(pixelsChanged.size(), 1);
    QVERIFY(m_pixels->frozen());
    QCOMPARE(m_pixels->picture(), picture());
    QCOMPARE(m_pixels->origin(), Monitor.topLeft());
    // One entry means one picture, and false means that both windows were hidden for it.
    QCOMPARE(m_windowShownWhenTaken, QList<bool>{false});
    // The windows' time off the screen is told before and after, around the picture.
    QCOMPARE(taking.size(), 2);
    QCOMPARE(taking.at(0).at(0).toBool(), true);
    QCOMPARE(taking.at(1).at(0).toBool(), false);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    FrozenPictureWindow *shown = m_session->picture();
    QCOMPARE(shown->geometry(), Monitor);
    QCOMPARE(shown->picture(), picture());
    QCOMPARE(m_keysAdded, 1);

    // escape() tells whether it ended a freeze: true here, and false below, where nothing is
    // frozen and no signal may follow.
    QVERIFY(m_session->escape());
    QVERIFY(!m_session->frozen());
    QVERIFY(!m_session->picture());
    QVERIFY(!m_pixels->frozen());
    // Once for the freeze and once for its end.
    QCOMPARE(pixelsChanged.size(), 2);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    QVERIFY(!m_session->escape());
    QCOMPARE(changed.size(), 2);
    // Frozen again: one picture window made for the session, its keys added once.
    m_session->toggle();
    QTRY_VERIFY(m_session->frozen());
    m_session->toggle();
    QVERIFY(!m_session->frozen());
    // The count runs over both freezes: one call for each picture window, 1 before and 1 now.
    QCOMPARE(m_keysAdded, 2);
}

void TestFreezeSession::inputOnThePictureIsTold()
{
    makeSession([](const QRect &, QObject *, const ScreenAccess::PictureDone &done,
                   const ScreenAccess::PictureWaiting &) { done(picture(), QString()); });
    m_session->toggle();
    QTRY_VERIFY(m_session->frozen());
    FrozenPictureWindow *shown = m_session->picture();
    QSignalSpy moved(shown, &FrozenPictureWindow::pointerMoved);
    QSignalSpy pressed(shown, &FrozenPictureWindow::pressed);
    QSignalSpy wheel(shown, &FrozenPictureWindow::wheelTurned);
    // The monitor starts at (0, 0), so positions in the window and on the screen are the same
    // numbers.
    QTest::mouseMove(shown, QPoint(500, 330));
    QTRY_COMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toPoint(), QPoint(500, 330));
    QTest::mouseClick(shown, Qt::RightButton, Qt::ShiftModifier, QPoint(40, 50));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    // Position is the third argument of the signal; the second is not checked here.
    QCOMPARE(pressed.at(0).at(2).toPoint(), QPoint(40, 50));
    // The wheel in whole notches: two half steps make one.
    const auto turn = [shown](int delta) {
        // The delta is the vertical angle, where 120 units make a notch. 60 alone reports nothing,
        // 60 more completes one step, and -360 is then exactly three steps the other way with
        // nothing left over.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers before it returns, so the spy can be read right after.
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
    // Holds the answer back so that the test chooses when it arrives, even after the session is
    // gone.
    ScreenAccess::PictureDone pending;
    QPointer<QObject> context;
    makeSession([&](const QRect &monitor, QObject *c, ScreenAccess::PictureDone done,
                    const ScreenAccess::PictureWaiting &) {
        m_asked.append(monitor);
        context = c;
        pending = std::move(done);
    });
    m_session->toggle();
    QTRY_COMPARE(m_asked.size(), 1);
    // Asked again while the picture is being taken: nothing begins, so nothing can follow.
    QSignalSpy taking(m_session, &FreezeSession::takingPicture);
    // The first request is still open, as its answer sits in `pending`.
    m_session->toggle();
    QCOMPARE(taking.size(), 0);
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!m_session->frozen());
    // The answer may come once its session is gone: nothing happens.
    QCOMPARE(context.data(), static_cast<QObject *>(m_session));
    delete m_session;
    // Keeps cleanup() from deleting it a second time.
    m_session = nullptr;
    pending(picture(), QString());
    // The two are m_window and m_other: the late answer has left neither a picture window nor a
    // note.
    QCOMPARE(QApplication::topLevelWidgets().size(), 2);
}

void TestFreezeSession::aFailureReportsOnceAndBringsTheWindowsBack()
{
    zvtest::ErrorRecorder errors;
    ScreenAccess::PictureDone pending;
    makeSession([&](const QRect &, QObject *, ScreenAccess::PictureDone done,
                    const ScreenAccess::PictureWaiting &) { pending = std::move(done); });
    QSignalSpy changed(m_session, &FreezeSession::frozenChanged);
    QSignalSpy taking(m_session, &FreezeSession::takingPicture);
    m_session->toggle();
    // An empty std::function counts as false, so this waits until the taker has been called.
    QTRY_VERIFY(pending);
    QCOMPARE(taking.size(), 1);
    QVERIFY(!m_window->isVisible() && !m_other->isVisible());
    // An empty image with a message is how a taker reports failure.
    pending(QImage(), QStringLiteral("Verweigert"));
    QCOMPARE(errors.messages(), QStringList{QStringLiteral("Verweigert")});
    QVERIFY(m_window->isVisible() && m_other->isVisible());
    QVERIFY(!m_session->frozen());
    QCOMPARE(taking.size(), 2);
    QCOMPARE(taking.at(1).at(0).toBool(), false);
    // A second, late answer changes nothing.
    pending(picture(), QString());
    QVERIFY(!m_session->frozen());
    // The session never became frozen, so there is no change to tell, neither for the failure nor
    // for the late picture.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(errors.messages().size(), 1);
}

void TestFreezeSession::waitsWithANoteThenTakesThePictureAgainWithoutIt()
{
    zvtest::ErrorRecorder errors;
    ScreenAccess::PictureDone pending;
    ScreenAccess::PictureWaiting tellWaiting;
    // Records at each request whether the note existed, as it would otherwise end up in the
    // picture.
    QList<bool> noteShownWhenTaken;
    makeSession([&](const QRect &, QObject *, ScreenAccess::PictureDone done,
                    ScreenAccess::PictureWaiting waiting) {
        noteShownWhenTaken.append(m_session->waitNote() != nullptr);
        pending = std::move(done);
        tellWaiting = std::move(waiting);
    });
    QSignalSpy taking(m_session, &FreezeSession::takingPicture);
    m_session->toggle();
    QTRY_COMPARE(noteShownWhenTaken.size(), 1);
    // The desktop asks the user: a note beside the hidden ruler, and no message box.
    tellWaiting();
    const WaitNote *note = m_session->waitNote();
    // The note must be up as soon as tellWaiting() returns; nothing waits for it here.
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Warte auf die Erlaubnis des Desktops …"));
    QVERIFY(!note->geometry().intersects(m_window->frameGeometry()));
    QVERIFY(Monitor.contains(note->geometry()));
    QVERIFY(!m_window->isVisible());
    QVERIFY(errors.messages().isEmpty());

    // Allowed: that picture may show the note. It is not shown; the next is taken without it.
    QImage withNote = picture();
    // Red, so that it cannot be mistaken for the green picture() that must be shown in the end.
    withNote.fill(Qt::red);
    pending(withNote, QString());
    QVERIFY(!m_session->waitNote());
    QVERIFY(!m_session->frozen());
    // The second request replaces `pending` and `tellWaiting`, so from here on both belong to the
    // new picture.
    QTRY_COMPARE(noteShownWhenTaken.size(), 2);
    QCOMPARE(noteShownWhenTaken, (QList<bool>{false, false}));
    // That one waits no more for a note of its own.
    tellWaiting();
    QVERIFY(!m_session->waitNote());
    pending(picture(), QString());
    // Unlike the first answer, this one freezes at once.
    QVERIFY(m_session->frozen());
    QCOMPARE(m_session->picture()->picture(), picture());
    QVERIFY(errors.messages().isEmpty());
    // The windows were off the screen once, for both pictures.
    QCOMPARE(taking.size(), 2);

    // The next freeze waits with a note again where the desktop asks again.
    QVERIFY(m_session->escape());
    m_session->toggle();
    QTRY_COMPARE(noteShownWhenTaken.size(), 3);
    tellWaiting();
    // The rule of one note holds for a single freeze only and starts anew with the next. This
    // third request stays unanswered, and cleanup() ends the session while it waits.
    QVERIFY(m_session->waitNote());
}

void TestFreezeSession::aFailureAfterTheNoteIsOneMessage()
{
    zvtest::ErrorRecorder errors;
    ScreenAccess::PictureDone pending;
    ScreenAccess::PictureWaiting tellWaiting;
    int asked = 0;
    makeSession([&](const QRect &, QObject *, ScreenAccess::PictureDone done,
                    ScreenAccess::PictureWaiting waiting) {
        // Counts the requests: a picture that came after a note is taken a second time, but a
        // failure must not be.
        ++asked;
        pending = std::move(done);
        tellWaiting = std::move(waiting);
    });
    m_session->toggle();
    QTRY_VERIFY(pending);
    tellWaiting();
    QVERIFY(m_session->waitNote());
    pending(QImage(), QStringLiteral("Verweigert"));
    QVERIFY(!m_session->waitNote());
    QCOMPARE(errors.messages(), QStringList{QStringLiteral("Verweigert")});
    QVERIFY(m_window->isVisible() && m_other->isVisible());
    QVERIFY(!m_session->frozen());
    // Done with it: no picture is asked for again later.
    QVERIFY(!m_session->taking());
    QCOMPARE(asked, 1);
}

void TestFreezeSession::notePlace_data()
{
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QPoint>("expected");
    const QRect left(0, 0, 800, 800);
    // The note is 200 x 30 and keeps 4 pixels away from the ruler: the ruler ends at 100 + 27 =
    // 127, so the note starts at 131, level with the ruler's left edge.
    QTest::newRow("below the ruler") << QRect(100, 100, 422, 27) << left << QPoint(100, 131);
    // Below, it would start at 804, off the monitor, so it goes above: 780 - 4 - 30 = 746.
    QTest::newRow("above it, at the monitor's bottom")
        << QRect(100, 780, 422, 20) << left << QPoint(100, 746);
    // From x 700 it would reach 900, so it moves left until it ends at the monitor's edge: 800 -
    // 200 = 600.
    QTest::newRow("within the monitor, at its right edge")
        << QRect(700, 100, 100, 27) << left << QPoint(600, 131);
    // Both limits at once: the ruler reaches down to 800, so y is 200 - 34 = 166, and x is again
    // 600.
    QTest::newRow("a vertical ruler at the bottom right")
        << QRect(773, 200, 27, 600) << left << QPoint(600, 166);
    // The monitor spans x 800 to 1600, so x is 1600 - 200 = 1400. The ruler starts above the
    // monitor and ends at 7, which puts the note at 11.
    QTest::newRow("on a monitor right of another")
        << QRect(1500, -20, 200, 27) << QRect(800, 0, 800, 600) << QPoint(1400, 11);
}

void TestFreezeSession::notePlace()
{
    QFETCH(QRect, ruler);
    QFETCH(QRect, monitor);
    // QTEST compares with the named column of the current row. The place depends on the three
    // arguments alone, so no session is made.
    QTEST(WaitNote::place(QSize(200, 30), ruler, monitor), "expected");
}

ZV_TEST_MAIN(TestFreezeSession)
#include "tst_freezesession.moc"
