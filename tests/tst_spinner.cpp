// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/flatspinner.h"
#include "testsupport.h"

#include <memory>
#include <QLineEdit>
#include <QTimerEvent>

namespace {
// Sizes and points are in the spinner's own coordinates. The 22 rows split at row 11, so y 5 lies
// in the upper half (0 to 10) and y 16 in the lower one (11 to 21). A change of height moves that
// split, and the points and the rows sampled in drawing() depend on it.
constexpr QSize kSpinnerSize(16, 22);
const QPoint kUpperHalf(8, 5);
const QPoint kLowerHalf(8, 16);
const QPoint kOutside(40, 40);

// A window with the spinner bound to a field, another field to hold the focus elsewhere, and a
// clock the test moves by hand.
struct SpinnerHost
{
    // The window is the parent of all three children and deletes them, so the raw pointers must
    // not be deleted by hand. The field covers x 4 to 44 and the spinner starts at x 44.
    SpinnerHost()
    {
        window.resize(120, 60);
        other = new QLineEdit(&window);
        other->setGeometry(60, 4, 50, 21);
        field = new QLineEdit(&window);
        field->setGeometry(4, 4, 41, 21);
        spinner = new FlatSpinner(&window);
        spinner->setGeometry(QRect(QPoint(44, 4), kSpinnerSize));
        spinner->setFocusedControl(field);
        // The lambda reads the member at each call, so a test only assigns to it to move time. It
        // captures this, so the host has to stay at one address for as long as the spinner lives.
        spinner->setClock([this] { return now; });
    }

    // Lets the repeat timer run out at once, as the event loop would after its interval.
    void fireTimer()
    {
        // Sends the timer its own timeout event synchronously, so the effect is visible on return.
        // It does not advance the clock: the caller adds the wait first, or leaves it short on
        // purpose. A failed check here leaves only this helper, not the calling test.
        QTimer *timer = spinner->repeatTimer();
        QVERIFY(timer->isActive());
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }

    QWidget window;
    QLineEdit *other = nullptr;
    QLineEdit *field = nullptr;
    FlatSpinner *spinner = nullptr;
    // In milliseconds, the unit of the timer's intervals that the tests add to it.
    qint64 now = 1000;
};

// As 0xAARRGGBB, so that colours of different specs compare by value.
QRgb pixelAt(const QImage &image, QPoint p)
{
    return image.pixel(p);
}
} // namespace

// Drives a real FlatSpinner with synthetic mouse events and checks the field's text, the repeat
// timer and the drawn pixels. Qt Test calls init() before and cleanup() after each test function
// and each data row, so every case starts with a new host and an idle spinner. Repeats never wait
// for real time: a test moves the host's clock and fires the timer itself.
class TestSpinner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stepsOnce_data();
    void stepsOnce();
    void repeatDelaysShrinkToEveryPass();
    void earlyPassMakesNoStep();
    void pointerOffBothHalvesPausesRepeat();
    void releaseAndHideStopRepeat();
    void pressMovesFocusToField();
    void disabledSpinnerIgnoresMouse();
    void drawing_data();
    void drawing();
    void disabledLooksLikeEnabled();

private:
    std::unique_ptr<SpinnerHost> m_host;
    QLocale m_savedLocale;
};

void TestSpinner::init()
{
    // A default-constructed QLocale is a copy of the current default, which stepsOnce() replaces
    // for the whole process.
    m_savedLocale = QLocale();
    m_host = std::make_unique<SpinnerHost>();
    m_host->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window));
}

// Runs after a failed check too, so neither a held button nor a foreign locale leaks into the next
// case.
void TestSpinner::cleanup()
{
    m_host.reset();
    QLocale::setDefault(m_savedLocale);
}

// Where expected equals text, the row demands that input which is not a plain number in that
// locale is left alone, not cleared or set to 0.
void TestSpinner::stepsOnce_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0 up") << "C"
                          << "0" << true << "1";
    QTest::newRow("0 down gives -1") << "C"
                                     << "0" << false << "-1";
    QTest::newRow("-1 up gives 0 without sign") << "C"
                                                << "-1" << true << "0";
    QTest::newRow("-1 down") << "C"
                             << "-1" << false << "-2";
    // The result no longer fits a 32-bit int, so the step must not wrap round to the negative end.
    QTest::newRow("past the 32-bit maximum") << "C"
                                             << "2147483647" << true << "2147483648";
    QTest::newRow("past the 32-bit minimum") << "C"
                                             << "-2147483648" << false << "-2147483649";
    QTest::newRow("fraction, C locale") << "C"
                                        << "1.5" << true << "2.5";
    QTest::newRow("fraction, German comma") << "de_DE"
                                            << "1,5" << true << "2,5";
    QTest::newRow("German, no binary noise") << "de_DE"
                                             << "0,1" << false << "-0,9";
    QTest::newRow("German, point is no decimal separator") << "de_DE"
                                                           << "1.5" << true << "1.5";
    // Read as a German number this would be one thousand; the row wants it untouched, not turned
    // into 1001.
    QTest::newRow("German, group separator refused") << "de_DE"
                                                     << "1.000" << true << "1.000";
    QTest::newRow("C, comma refused") << "C"
                                      << "1,5" << true << "1,5";
    QTest::newRow("letters unchanged") << "C"
                                       << "abc" << true << "abc";
    QTest::newRow("letters unchanged downwards") << "C"
                                                 << "abc" << false << "abc";
    QTest::newRow("empty unchanged") << "C"
                                     << "" << true << "";
    QTest::newRow("number then letters unchanged") << "C"
                                                   << "12a" << true << "12a";
    // Number parsers commonly accept this word, so it needs a row of its own beside the plain
    // letters.
    QTest::newRow("infinity unchanged") << "C"
                                        << "inf" << true << "inf";
    // The exact sum 1.1234567890123456 has 17 digits; rounded to 15 it ends in 235.
    QTest::newRow("15 significant digits") << "C"
                                           << "0.1234567890123456" << true << "1.12345678901235";
    // The sum 1000000000000000 has 16 digits, one more than the 15 that are shown, hence the
    // exponent.
    QTest::newRow("large numbers in exponent form") << "C"
                                                    << "999999999999999" << true << "1e+15";
}

void TestSpinner::stepsOnce()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, expected);

    // init() has already built the host, so the step has to honour the default locale as it is at
    // the press.
    QLocale::setDefault(QLocale(locale));
    m_host->field->setText(text);
    const QPoint at = up ? kUpperHalf : kLowerHalf;
    QTest::mousePress(m_host->spinner, Qt::LeftButton, {}, at);
    // The text is compared only after the release, so a second step made by the release would fail
    // the row.
    QTest::mouseRelease(m_host->spinner, Qt::LeftButton, {}, at);
    QCOMPARE(m_host->field->text(), expected);
}

void TestSpinner::repeatDelaysShrinkToEveryPass()
{
    SpinnerHost &h = *m_host;
    h.field->setText(QStringLiteral("0"));
    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(h.field->text(), QStringLiteral("1"));

    // Acceleration 5: each step shortens the next wait by 50 ms, down to none.
    const QList<int> expected{500, 450, 400, 350, 300, 250, 200, 150, 100, 50, 0, 0, 0};
    QList<int> waits;
    for (int i = 0; i < expected.size(); ++i) {
        // Read before the pass, because the step made in it sets the next wait.
        const int wait = h.spinner->repeatTimer()->interval();
        waits.append(wait);
        h.now += wait;
        h.fireTimer();
        // The press made 1, so pass 0 gives 2 and the last of the 13 passes gives 14.
        QCOMPARE(h.field->text(), QString::number(i + 2));
    }
    QCOMPARE(waits, expected);
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kUpperHalf);
}

void TestSpinner::earlyPassMakesNoStep()
{
    SpinnerHost &h = *m_host;
    h.spinner->setAcceleration(1);
    h.field->setText(QStringLiteral("10"));
    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kLowerHalf);
    QCOMPARE(h.field->text(), QStringLiteral("9"));

    // One millisecond short of the first wait of 500: the pass must not step, but set the timer to
    // the 1 ms that remains.
    h.now += 499;
    h.fireTimer();
    QCOMPARE(h.field->text(), QStringLiteral("9"));
    QCOMPARE(h.spinner->repeatTimer()->interval(), 1);

    h.now += 1;
    h.fireTimer();
    QCOMPARE(h.field->text(), QStringLiteral("8"));
    // Acceleration 1: 10 ms less after each step.
    QCOMPARE(h.spinner->repeatTimer()->interval(), 490);
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kLowerHalf);
}

void TestSpinner::pointerOffBothHalvesPausesRepeat()
{
    SpinnerHost &h = *m_host;
    h.field->setText(QStringLiteral("0"));
    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::Up);

    QTest::mouseMove(h.spinner, kOutside);
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::None);
    h.now += 2000;
    // fireTimer() requires a running timer, so leaving the spinner does not stop it at once. The
    // pass that finds no half under the pointer makes no step and stops it.
    h.fireTimer();
    QCOMPARE(h.field->text(), QStringLiteral("1"));
    QVERIFY(!h.spinner->repeatTimer()->isActive());

    // Back over the lower half after the wait ran out: the next pass steps down at once.
    QTest::mouseMove(h.spinner, kLowerHalf);
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::Down);
    QCOMPARE(h.spinner->repeatTimer()->interval(), 0);
    h.fireTimer();
    QCOMPARE(h.field->text(), QStringLiteral("0"));
    // 500 less 50, as after any first repeat: the time spent outside neither shortened the wait
    // further nor reset it.
    QCOMPARE(h.spinner->repeatTimer()->interval(), 450);
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kLowerHalf);
}

void TestSpinner::releaseAndHideStopRepeat()
{
    SpinnerHost &h = *m_host;
    h.field->setText(QStringLiteral("0"));
    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QVERIFY(!h.spinner->repeatTimer()->isActive());
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::None);

    // A release that never arrives (window hidden while held) must not leave it stepping.
    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    // The first click made 1 and this press 2; hiding must add nothing.
    QCOMPARE(h.field->text(), QStringLiteral("2"));
    h.window.hide();
    QVERIFY(!h.spinner->repeatTimer()->isActive());
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::None);
    QCOMPARE(h.field->text(), QStringLiteral("2"));
}

void TestSpinner::pressMovesFocusToField()
{
    SpinnerHost &h = *m_host;
    // QApplication::focusWidget() names a widget only while its window is active, so the test
    // waits for that first.
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    // Focus starts on the other field, so that finding it on the bound one proves the press moved
    // it.
    h.other->setFocus();
    QCOMPARE(QApplication::focusWidget(), h.other);

    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(QApplication::focusWidget(), h.field);
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(QApplication::focusWidget(), h.field);
    QCOMPARE(h.spinner->focusPolicy(), Qt::NoFocus);
}

void TestSpinner::disabledSpinnerIgnoresMouse()
{
    SpinnerHost &h = *m_host;
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    h.other->setFocus();
    h.field->setText(QStringLiteral("50"));
    h.spinner->setEnabled(false);

    QTest::mousePress(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(h.spinner->pressedHalf(), FlatSpinner::Half::None);
    QVERIFY(!h.spinner->repeatTimer()->isActive());
    QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, kUpperHalf);
    QCOMPARE(h.field->text(), QStringLiteral("50"));
    QCOMPARE(QApplication::focusWidget(), h.other);
}

void TestSpinner::drawing_data()
{
    // A null point stands for no press, so (0, 0) cannot serve as a press position here.
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<bool>("upperPressed");
    QTest::addColumn<bool>("lowerPressed");

    QTest::newRow("both raised") << QPoint() << false << false;
    QTest::newRow("upper pressed") << kUpperHalf << true << false;
    QTest::newRow("lower pressed") << kLowerHalf << false << true;
}

void TestSpinner::drawing()
{
    QFETCH(QPoint, pressAt);
    QFETCH(bool, upperPressed);
    QFETCH(bool, lowerPressed);

    SpinnerHost &h = *m_host;
    if (!pressAt.isNull())
        QTest::mousePress(h.spinner, Qt::LeftButton, {}, pressAt);
    // Grabbed while the button is still down, since the release raises the half again.
    const QImage image = h.spinner->grab().toImage();
    if (!pressAt.isNull())
        QTest::mouseRelease(h.spinner, Qt::LeftButton, {}, pressAt);

    const QPalette &pal = h.spinner->palette();
    const QRgb light = zvcolor::toQColor(zvcolor::clWhite, pal).rgb();
    const QRgb dark = zvcolor::toQColor(zvcolor::clBtnShadow, pal).rgb();
    const QRgb face = zvcolor::toQColor(zvcolor::clBtnFace, pal).rgb();
    const QRgb black = qRgb(0, 0, 0);
    const int w = kSpinnerSize.width();
    const int mid = kSpinnerSize.height() / 2;

    // Both rows are inclusive: 0 to 10 for the upper half, 11 to 21 for the lower.
    struct Half
    {
        int top;
        int bottom;
        bool pressed;
    };
    for (const Half half : {Half{0, mid - 1, upperPressed}, Half{mid, 21, lowerPressed}}) {
        // A raised half is light at the top and left and dark at the bottom and right; pressing
        // swaps the two. The samples lie 3 pixels in from the corners, where the colours meet.
        const QRgb topLeft = half.pressed ? dark : light;
        const QRgb bottomRight = half.pressed ? light : dark;
        QCOMPARE(pixelAt(image, {3, half.top}), topLeft);
        QCOMPARE(pixelAt(image, {0, half.top + 3}), topLeft);
        QCOMPARE(pixelAt(image, {3, half.bottom}), bottomRight);
        QCOMPARE(pixelAt(image, {w - 1, half.top + 3}), bottomRight);
        QCOMPARE(pixelAt(image, {2, half.top + 2}), face);
    }
    // The up arrow's tip is its top row, the down arrow's its bottom row; both centred.
    const int arrowTopUp = (mid - 4) / 2;
    // The top row is (11 - 4) / 2 = 3, so the arrow fills rows 3 to 6, from one pixel at x 7 to
    // seven at x 4 to 10. The same positions hold for every row of data, so a pressed arrow must
    // not shift.
    QCOMPARE(pixelAt(image, {7, arrowTopUp}), black);
    QCOMPARE(pixelAt(image, {6, arrowTopUp}), face);
    QCOMPARE(pixelAt(image, {4, arrowTopUp + 3}), black);
    QCOMPARE(pixelAt(image, {10, arrowTopUp + 3}), black);
    QCOMPARE(pixelAt(image, {11, arrowTopUp + 3}), face);
    // 11 + (22 - 11 - 4) / 2 = 14, so this arrow fills rows 14 to 17 with its tip in row 17.
    const int arrowTopDown = mid + (22 - mid - 4) / 2;
    QCOMPARE(pixelAt(image, {4, arrowTopDown}), black);
    QCOMPARE(pixelAt(image, {10, arrowTopDown}), black);
    QCOMPARE(pixelAt(image, {7, arrowTopDown + 3}), black);
    QCOMPARE(pixelAt(image, {6, arrowTopDown + 3}), face);
}

void TestSpinner::disabledLooksLikeEnabled()
{
    SpinnerHost &h = *m_host;
    const QImage enabled = h.spinner->grab().toImage();
    h.spinner->setEnabled(false);
    const QImage disabled = h.spinner->grab().toImage();
    // Compares every pixel, so greying any part of a disabled spinner fails.
    QCOMPARE(disabled, enabled);
}

ZV_TEST_MAIN(TestSpinner)
#include "tst_spinner.moc"
