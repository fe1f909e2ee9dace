// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "app/placement.h"
#include "dialogs/about.h"
#include "dialogs/offset.h"
#include "fasttempdir.h"
#include "features/pointerreadout.h"
#include "formlookup.h"
#include "platform/actions.h"
#include "ruler/scale.h"
#include "testsupport.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QWindow>

// The ruler window beyond its menu's commands: the pointer read-out and its marker, the keys
// that move and size the ruler, the resize zone, accessible names and the read-out's setting.
class TestMesslinie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this once before the first test, and runs init and cleanup around each test and
    // each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void offByDefaultCostsNothing();
    void ctrlMFollowsPointerBesideRuler_data();
    void ctrlMFollowsPointerBesideRuler();
    void pollingBacksOffWhileResting();
    void verticalLabelFollowsScale();
    void markerMeasuresDistance();
    void copiesReading();
    void hintStaysOffTheLabel_data();
    void hintStaysOffTheLabel();
    void plainPressStillDrags();
    void keys_data();
    void keys();
    void keysOpenMenuAtCorner_data();
    void keysOpenMenuAtCorner();
    void resizeZone_data();
    void resizeZone();
    void accessibleNames();
    void settingStoredInItsOwnSection();

private:
    // Shows the ruler with its corner at (100, 100) and waits until the window is active. Tests
    // that compare positions without moving the window themselves count on that corner.
    void showActive();
    void leftPress(QPoint windowLocal, Qt::KeyboardModifiers modifiers = {});
    // The window's place on the screen, frame included. Several tests compare its size with the
    // ruler's own, so the window must not be larger than the ruler it holds.
    QRect outer() const { return m_form->frameGeometry(); }

    // Built in init and deleted in cleanup, so no test or data row sees the units, direction or
    // marker another one left behind.
    TFormLineal *m_form = nullptr;
    // The pointer's position in screen coordinates, as the read-out gets to see it. It keeps its
    // value from one test to the next, so a test that checks a reading sets it first.
    QPoint m_pointer;
};

void TestMesslinie::initTestCase()
{
    // Must come before any form is built: it sends settings looked up under the XDG configuration
    // directory to a place below the temporary directory.
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-messlinie-config");
}

void TestMesslinie::init()
{
    // The readings expected in inches and centimetres work out at 96 pixels to the inch, which
    // ties them to this argument.
    m_form = new TFormLineal(96);
    // The source reads m_pointer anew at each call, so assigning to m_pointer moves the pointer
    // for the read-out without any mouse event. That keeps the readings independent of where the
    // real pointer is.
    m_form->readout()->setPointerSource([this] { return m_pointer; });
}

void TestMesslinie::cleanup()
{
    // Runs after a failed test as well, so no window or running poll is left over for the next
    // one.
    delete m_form;
    m_form = nullptr;
}

void TestMesslinie::showActive()
{
    m_form->show();
    m_form->move(100, 100);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

// Leaves the button held, so that a following mouseMove is a drag. The caller sends the release.
void TestMesslinie::leftPress(QPoint windowLocal, Qt::KeyboardModifiers modifiers)
{
    // Through the window, so the event reaches whichever child lies at the point.
    QTest::mousePress(m_form->windowHandle(), Qt::LeftButton, modifiers, windowLocal);
}

void TestMesslinie::offByDefaultCostsNothing()
{
    showActive();
    PointerReadout *m = m_form->readout();
    QVERIFY(!m->active());
    QVERIFY(!zvtest::item(*m_form, "Messlinie")->checked());
    QVERIFY(!m->polling());
    // Without mouse tracking, Qt sends a widget move events only while a button is held, so the
    // read-out adds no event traffic while it is off.
    QVERIFY(!m_form->ruler()->hasMouseTracking());
    QVERIFY(!m->overlay()->isVisible());
    // Read-out keys do nothing while it is off, and its copy entry says so.
    QVERIFY(!zvtest::item(*m_form, "MesswertKopieren")->menuAction()->isEnabled());
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!m->polling());
    // With the read-out on, the same Shift+click would set a marker at 50.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 10));
    QVERIFY(!m->marker());
}

void TestMesslinie::ctrlMFollowsPointerBesideRuler_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QPoint>("pointer"); // relative to the ruler's corner
    QTest::addColumn<int>("hairline");
    QTest::addColumn<QString>("text");
    // The reading is the coordinate along the ruler, whatever the distance across it: x when
    // horizontal, so (137, 200) reads 137, and y when vertical, so (150, 222) reads 222.
    QTest::newRow("horizontal, pointer below") << false << QPoint(137, 200) << 137 << "137 pix";
    QTest::newRow("horizontal, pointer above") << false << QPoint(60, -50) << 60 << "60 pix";
    QTest::newRow("horizontal, pointer on it") << false << QPoint(300, 10) << 300 << "300 pix";
    QTest::newRow("vertical, pointer to the right") << true << QPoint(150, 222) << 222 << "222 pix";
    // Left of the ruler's corner the reading goes negative; it is neither cut to 0 nor hidden.
    QTest::newRow("horizontal, before the origin") << false << QPoint(-20, 40) << -20 << "-20 pix";
}

void TestMesslinie::ctrlMFollowsPointerBesideRuler()
{
    QFETCH(bool, vertical);
    QFETCH(QPoint, pointer);
    showActive();
    if (vertical)
        m_form->VertikalClick();
    // Mapped after the turn and set before Ctrl+M, so that the first look the read-out takes
    // already finds the pointer there.
    m_pointer = m_form->ruler()->mapToGlobal(pointer);
    QTest::keyClick(m_form, Qt::Key_M, Qt::ControlModifier);
    PointerReadout *m = m_form->readout();
    QVERIFY(m->active());
    QVERIFY(zvtest::item(*m_form, "Messlinie")->checked());
    QVERIFY(m->polling());
    QVERIFY(m->overlay()->isVisible());
    // Nothing waits before this check: switching on has to fill the picture itself, not leave it
    // to the first timer tick. The hairline is optional and is dereferenced here, so it must have
    // been set by then.
    QTEST(*m->overlay()->picture().hairline, "hairline");
    QTEST(m->overlay()->picture().text, "text");
    QCOMPARE(m->overlay()->picture().hRuler, !vertical);
    // Off again: no timer, no tracking, nothing drawn.
    QTest::keyClick(m_form, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!m->active());
    QVERIFY(!m->polling());
    QVERIFY(!m_form->ruler()->hasMouseTracking());
    QVERIFY(!m->overlay()->isVisible());
}

void TestMesslinie::pollingBacksOffWhileResting()
{
    showActive();
    PointerReadout *m = m_form->readout();
    m_pointer = m_form->ruler()->mapToGlobal(QPoint(10, 100));
    m_form->MesslinieClick();
    // Switching on starts at the short interval. With m_pointer left alone, the wait in the next
    // check lasts until the polling has slowed to the resting one.
    QCOMPARE(m->pollInterval(), PointerReadout::MovingInterval);
    QTRY_COMPARE(m->pollInterval(), PointerReadout::RestingInterval);
    // The pointer moves beside the ruler: the next look finds it and looks often again.
    m_pointer += QPoint(25, 0);
    // The pointer was 10 along the ruler and moved by 25, so the hairline belongs at 35. Only a
    // poll can notice this, hence the waiting form of the check.
    QTRY_COMPARE(*m->overlay()->picture().hairline, 35);
    // Checked right after the hairline has moved, before the polling has had time to slow down
    // fully again.
    QVERIFY(m->pollInterval() < PointerReadout::RestingInterval);
    // A move of the window counts as well, at once.
    m_form->placement().moveBy(5, 0);
    // The pointer rests while the window goes 5 to the right, so the hairline falls from 35 to 30.
    // The plain comparison does not wait, so the move itself must refresh the picture.
    QCOMPARE(*m->overlay()->picture().hairline, 30);
    // A unit or offset changed under a resting pointer shows at once.
    QTRY_COMPARE(m->pollInterval(), PointerReadout::RestingInterval);
    // 30 pixels at 96 to the inch are 0.3125 inch, shown with two decimals and a decimal comma.
    m_form->InchesClick();
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("0,31 Inch"));
    // An offset of -96 adds 96 pixels to the reading: (30 + 96) / 96 = 1.3125, shown as 1,31.
    m_form->ruler()->setOffset(-96);
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("1,31 Inch"));
}

// A vertical ruler's label keeps clear of the numbers; those are kept between polls and follow
// a change of the scale at once.
void TestMesslinie::verticalLabelFollowsScale()
{
    showActive();
    m_form->VertikalClick();
    TzvXYRul *ruler = m_form->ruler();
    PointerReadout *m = m_form->readout();
    ruler->setUnits(TUnits::unCM);
    // A copy, which the later change of units leaves as it is. The second scale differs from it in
    // the units alone, so any difference in label placement comes from the numbers.
    zvscale::Scale cm = ruler->scale();
    zvscale::Scale pixels = cm;
    pixels.units = TUnits::unPixel;
    // The label for the reading on `scale`, among the numbers of `numbers`, freshly laid out.
    auto placement = [&](const zvscale::Scale &scale, const zvscale::Scale &numbers, int at) {
        // The numbers are laid out with the ruler's font, while the label's size is measured with
        // the label's own font. Mixing up the two would give sizes the overlay does not use.
        zvscale::FontTextMetrics metrics(ruler->rulerFont());
        const zvscale::ScaleLayout layout = zvscale::layoutScale(numbers, metrics);
        const QFontMetrics font(m->overlay()->labelFont().toQFont());
        zvmeasure::LabelInput in;
        // The scale supplies the text of the reading and the layout the numbers to keep clear of.
        // Passing different scales for the two reproduces what would happen if numbers from before
        // a change of units were still in use.
        in.scale = scale;
        // Only the address is stored, so the layout has to live until placeLabel has returned.
        in.layout = &layout;
        in.cellHeight = font.height();
        in.textSize =
            QSize(font.horizontalAdvance(zvmeasure::readAt(scale, at).text()), font.height());
        in.hairline = at;
        return zvmeasure::placeLabel(in);
    };
    // A place where the numbers of centimetres would put the pixel reading elsewhere.
    int at = 20;
    while (at < cm.height - 20 && placement(pixels, cm, at) == placement(pixels, pixels, at))
        ++at;
    // Fails if no such place was found. Without one, the last comparison would hold for outdated
    // numbers too and prove nothing.
    QVERIFY(at < cm.height - 20);
    m_pointer = ruler->mapToGlobal(QPoint(150, at));
    m_form->MesslinieClick();
    // This first picture makes the read-out lay out the centimetre numbers, which the change of
    // units below then has to replace.
    QCOMPARE(m->overlay()->picture().label, placement(cm, cm, at));
    ruler->setUnits(TUnits::unPixel);
    // No wait and no pointer move in between: numbers still kept from centimetres would put the
    // label somewhere else at this place.
    QCOMPARE(m->overlay()->picture().label, placement(pixels, pixels, at));
}

void TestMesslinie::markerMeasuresDistance()
{
    showActive();
    PointerReadout *m = m_form->readout();
    m_form->MesslinieClick();
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 10));
    // The marker is kept as the coordinate along the ruler, here the x of the click. The y of 10
    // plays no part.
    QCOMPARE(m->marker(), std::optional<int>(100));
    QCOMPARE(outer().topLeft(), QPoint(100, 100)); // a click is no drag
    m_pointer = m_form->ruler()->mapToGlobal(QPoint(250, 60));
    // Takes a look at once, so the test need not wait for the next poll to see the new pointer
    // position.
    m->update();
    // With a marker set, the text is the signed distance from it: 250 - 100 = +150. Further down,
    // 40 - 100 gives -60.
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("+150 pix"));
    QCOMPARE(m->overlay()->picture().marker, std::optional<int>(100));
    m_pointer = m_form->ruler()->mapToGlobal(QPoint(40, -30));
    m->update();
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("-60 pix"));
    // Escape clears it; another Shift+click sets a new one, and one more clears that.
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(!m->marker());
    // The pointer has not moved since. Without the marker the same place reads as a plain position
    // again, with no sign.
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("40 pix"));
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 5));
    QCOMPARE(m->marker(), std::optional<int>(200));
    // The second click lies at 300, not on the marker at 200. It still clears the marker and does
    // not move it to 300.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 5));
    QVERIFY(!m->marker());
    // The marker is not kept across a turn of the ruler, nor when the read-out goes off.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 5));
    m_form->VertikalClick();
    QVERIFY(!m->marker());
    // On the vertical ruler the y of the click counts, so (5, 200) sets the marker at 200.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 200));
    QCOMPARE(m->marker(), std::optional<int>(200));
    m_form->MesslinieClick();
    QVERIFY(!m->marker());
}

void TestMesslinie::hintStaysOffTheLabel_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("readout");
    QTest::newRow("horizontal, read-out on") << false << true;
    QTest::newRow("vertical, read-out on") << true << true;
    QTest::newRow("read-out off: where Qt puts it") << false << false;
}

void TestMesslinie::hintStaysOffTheLabel()
{
    QFETCH(bool, vertical);
    QFETCH(bool, readout);
    showActive();
    if (vertical)
        m_form->VertikalClick();
    // At its usual length of 422 the ruler ends at 722 on the 800 pixel offscreen screen, which
    // leaves space around it for the hint.
    m_form->move(300, 300);
    if (readout)
        m_form->MesslinieClick();
    const QPoint local = vertical ? QPoint(10, 100) : QPoint(100, 10);
    m_pointer = m_form->ruler()->mapToGlobal(local);
    // The tooltip event is sent directly, so the test does not depend on a real pointer hovering
    // for as long as Qt's tooltip delay. It carries the position both relative to the ruler and on
    // the screen.
    QHelpEvent help(QEvent::ToolTip, local, m_pointer);
    QCoreApplication::sendEvent(m_form->ruler(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Menü: Rechte Maustaste."));
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Qt offers no public access to its tooltip window, so it is looked up by class name among the
    // visible top-level windows.
    const auto tip = std::find_if(windows.begin(), windows.end(), [](QWidget *w) {
        return w->isVisible() && w->inherits("QTipLabel");
    });
    QVERIFY(tip != windows.end());
    // The label lies on the ruler: with the read-out on, the hint keeps off the whole ruler.
    QCOMPARE((*tip)->frameGeometry().intersects(m_form->frameGeometry()), !readout);
    // Hides the hint so that the next row cannot find this one and take it for its own.
    QToolTip::hideText();
}

void TestMesslinie::copiesReading()
{
    showActive();
    m_form->ZentimeterClick();
    m_form->MesslinieClick();
    // 131 pixels / 96 * 2.54 = 3.466 cm, shown as 3,47. The pointer is set after the read-out went
    // on, so copying must take the current position and not one read earlier.
    m_pointer = m_form->ruler()->mapToGlobal(QPoint(131, 100));
    // Emptied before each of the two ways of copying, so that text from before cannot satisfy the
    // check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3,47 cm"));
    // The menu entry does the same.
    QGuiApplication::clipboard()->clear();
    QAction *entry = zvtest::item(*m_form, "MesswertKopieren")->menuAction();
    // The counterpart of the check with the read-out off, where this entry is disabled.
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3,47 cm"));
    // Ctrl+C is still the pica command.
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_form->ruler()->units(), TUnits::unPica);
}

void TestMesslinie::plainPressStillDrags()
{
    showActive();
    m_form->MesslinieClick();
    leftPress(QPoint(50, 10));
    QTest::mouseMove(m_form->windowHandle(), QPoint(80, 15));
    // The drag covers (80, 15) - (50, 10) = (30, 5), so the corner goes from (100, 100) to (130,
    // 105).
    QCOMPARE(outer().topLeft(), QPoint(130, 105));
    QVERIFY(!m_form->readout()->marker());
    // The window has moved along with the pointer, so the pointer is at (50, 10) in the window
    // again: 180 - 130 and 115 - 105 on the screen. The release must therefore not shift anything.
    QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, {}, QPoint(50, 10));
    QCOMPARE(outer().topLeft(), QPoint(130, 105));
}

void TestMesslinie::keys_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("after");
    // QtTest checks the type of each streamed value against its column, so the modifiers are held
    // as plain int and the keys are cast to it.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
              shiftAlt = Qt::ShiftModifier | Qt::AltModifier,
              ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The ruler is 422 long and 27 thick, lying and standing. Rows that need no particular edge
    // start from these two.
    const QRect h(300, 300, 422, 27);
    const QRect v(300, 100, 27, 422);
    QTest::newRow("left 1") << false << h << int(Qt::Key_Left) << none << h.translated(-1, 0);
    QTest::newRow("right 1") << false << h << int(Qt::Key_Right) << none << h.translated(1, 0);
    QTest::newRow("up 1") << false << h << int(Qt::Key_Up) << none << h.translated(0, -1);
    QTest::newRow("down 1") << false << h << int(Qt::Key_Down) << none << h.translated(0, 1);
    QTest::newRow("shift+left 10")
        << false << h << int(Qt::Key_Left) << shift << h.translated(-10, 0);
    QTest::newRow("shift+down 10")
        << false << h << int(Qt::Key_Down) << shift << h.translated(0, 10);
    QTest::newRow("left at the screen's left edge: past it, exactly")
        << false << QRect(0, 300, 422, 27) << int(Qt::Key_Left) << none << QRect(-1, 300, 422, 27);
    QTest::newRow("shift+left to 15 past the left: no snap")
        << false << QRect(-5, 300, 422, 27) << int(Qt::Key_Left) << shift
        << QRect(-15, 300, 422, 27);
    // The offscreen screen is 800 x 800: a square as large as the ruler is thick stays on it.
    QTest::newRow("shift+up stops at the top edge, no snap")
        << false << QRect(300, 5, 422, 27) << int(Qt::Key_Up) << shift << QRect(300, 0, 422, 27);
    // 800 - 27 = 773 is the lowest place where the whole thickness still shows, so a step of 10
    // from 770 is cut to 3.
    QTest::newRow("shift+down stops at the bottom edge")
        << false << QRect(300, 770, 422, 27) << int(Qt::Key_Down) << shift
        << QRect(300, 773, 422, 27);
    QTest::newRow("shift+right stops with 27 pixels left on the screen")
        << false << QRect(770, 300, 422, 27) << int(Qt::Key_Right) << shift
        << QRect(773, 300, 422, 27);
    // Along its length the ruler may leave the screen until 27 pixels remain: 422 - 27 = 395 may
    // lie above the top, so -400 becomes -395.
    QTest::newRow("vertical: shift+up stops with 27 pixels left on the screen")
        << true << QRect(300, -390, 27, 422) << int(Qt::Key_Up) << shift
        << QRect(300, -395, 27, 422);
    // Less than the full thickness shows here. Steps that would show even less are refused, but
    // the ruler is not pulled back on its own either.
    QTest::newRow("partly past the top already: no further")
        << false << QRect(300, -5, 422, 27) << int(Qt::Key_Up) << none << QRect(300, -5, 422, 27);
    QTest::newRow("partly past the top already: back down")
        << false << QRect(300, -5, 422, 27) << int(Qt::Key_Down) << none << QRect(300, -4, 422, 27);
    // 800 - 795 leaves 5 pixels in view, already under the 27 required, so no part of the step is
    // taken.
    QTest::newRow("5 pixels left on the screen: not further right")
        << false << QRect(795, 300, 422, 27) << int(Qt::Key_Right) << shift
        << QRect(795, 300, 422, 27);
    QTest::newRow("5 pixels left on the screen: back left")
        << false << QRect(795, 300, 422, 27) << int(Qt::Key_Left) << shift
        << QRect(785, 300, 422, 27);
    QTest::newRow("alt+right lengthens")
        << false << h << int(Qt::Key_Right) << alt << QRect(300, 300, 423, 27);
    QTest::newRow("alt+left shortens")
        << false << h << int(Qt::Key_Left) << alt << QRect(300, 300, 421, 27);
    QTest::newRow("shift+alt+right lengthens by 10")
        << false << h << int(Qt::Key_Right) << shiftAlt << QRect(300, 300, 432, 27);
    QTest::newRow("ctrl+shift+right lengthens by 10 too")
        << false << h << int(Qt::Key_Right) << ctrlShift << QRect(300, 300, 432, 27);
    QTest::newRow("ctrl+shift+up across a horizontal ruler: nothing")
        << false << h << int(Qt::Key_Up) << ctrlShift << h;
    QTest::newRow("vertical: ctrl+shift+up shortens by 10")
        << true << v << int(Qt::Key_Up) << ctrlShift << QRect(300, 100, 27, 412);
    // The ruler ends at 500 + 300 = 800, the screen's edge. Only its length is limited, not where
    // its end lies, so it may grow past the edge.
    QTest::newRow("alt+right beyond the screen's edge")
        << false << QRect(500, 300, 300, 27) << int(Qt::Key_Right) << alt
        << QRect(500, 300, 301, 27);
    // 795 + 10 would be 805. The step is cut to the desktop's 800 rather than dropped.
    QTest::newRow("shift+alt+right stops at the desktop's width")
        << false << QRect(0, 300, 795, 27) << int(Qt::Key_Right) << shiftAlt
        << QRect(0, 300, 800, 27);
    QTest::newRow("alt+right at the desktop's width: no longer")
        << false << QRect(0, 300, 800, 27) << int(Qt::Key_Right) << alt << QRect(0, 300, 800, 27);
    // A ruler that is already too long is not cut down to 800 by a request to lengthen it. It
    // keeps 900 and can still be shortened in ordinary steps.
    QTest::newRow("longer than the desktop: alt+right keeps the length")
        << false << QRect(0, 300, 900, 27) << int(Qt::Key_Right) << alt << QRect(0, 300, 900, 27);
    QTest::newRow("longer than the desktop: alt+left shortens by 1")
        << false << QRect(0, 300, 900, 27) << int(Qt::Key_Left) << alt << QRect(0, 300, 899, 27);
    QTest::newRow("vertical: shift+alt+down stops at the desktop's height")
        << true << QRect(300, 0, 27, 795) << int(Qt::Key_Down) << shiftAlt
        << QRect(300, 0, 27, 800);
    QTest::newRow("alt+left stops at 50")
        << false << QRect(300, 300, 50, 27) << int(Qt::Key_Left) << alt << QRect(300, 300, 50, 27);
    // 55 - 10 would be 45, so the step is cut to end at the minimum of 50.
    QTest::newRow("shift+alt+left from 55 stops at 50")
        << false << QRect(300, 300, 55, 27) << int(Qt::Key_Left) << shiftAlt
        << QRect(300, 300, 50, 27);
    QTest::newRow("alt+up across a horizontal ruler: nothing")
        << false << h << int(Qt::Key_Up) << alt << h;
    QTest::newRow("alt+down across a horizontal ruler: nothing")
        << false << h << int(Qt::Key_Down) << shiftAlt << h;
    QTest::newRow("vertical: alt+down lengthens")
        << true << v << int(Qt::Key_Down) << alt << QRect(300, 100, 27, 423);
    QTest::newRow("vertical: shift+alt+up shortens by 10")
        << true << v << int(Qt::Key_Up) << shiftAlt << QRect(300, 100, 27, 412);
    QTest::newRow("vertical: alt+right across: nothing")
        << true << v << int(Qt::Key_Right) << alt << v;
    QTest::newRow("vertical: shift+right moves 10")
        << true << v << int(Qt::Key_Right) << shift << v.translated(10, 0);
}

void TestMesslinie::keys()
{
    QFETCH(bool, vertical);
    QFETCH(QRect, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    showActive();
    if (vertical)
        m_form->VertikalClick();
    // The size is set after the turn, because the rows give width and height as they are in the
    // ruler's final direction.
    m_form->setFormWidth(before.width());
    m_form->setFormHeight(before.height());
    m_form->move(before.topLeft());
    // Makes sure the starting place was taken as given, even partly off the screen. Otherwise a
    // wrong start could look like a wrong key step.
    QCOMPARE(outer(), before);
    QTest::keyClick(m_form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(outer(), "after");
    // Whatever the key did, the ruler has to fill its window exactly.
    QCOMPARE(m_form->ruler()->size(), outer().size());
    // Arrow keys across the ruler must not turn it either.
    QCOMPARE(zvtest::item(*m_form, "Vertikal")->checked(), vertical);
}

void TestMesslinie::keysOpenMenuAtCorner_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestMesslinie::keysOpenMenuAtCorner()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    showActive();
    QTest::keyClick(m_form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(m_form->popupMenu()->isVisible());
    // The menu opens at the window's corner, where showActive put it, and not at the pointer,
    // since a key press has no position of its own.
    QCOMPARE(m_form->popupMenu()->pos(), QPoint(100, 100));
    m_form->popupMenu()->close();
}

void TestMesslinie::resizeZone_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("motion");
    QTest::addColumn<QRect>("after");
    QTest::addColumn<int>("cursor");
    // The window starts at (100, 100), 422 long.
    const int arrow = Qt::ArrowCursor, hor = Qt::SizeHorCursor, ver = Qt::SizeVerCursor;
    // Pixel 421 is the last of 422. Only the motion along the ruler counts: 422 + 40 = 462, while
    // the 7 across are ignored.
    QTest::newRow("last pixel: longer")
        << false << QPoint(421, 10) << QPoint(40, 7) << QRect(100, 100, 462, 27) << hor;
    // 422 - 6 = 416 is the first pixel of the resize zone. One pixel earlier, at 415, the same
    // kind of drag moves the window instead.
    QTest::newRow("6th pixel from the end: shorter")
        << false << QPoint(416, 10) << QPoint(-100, 0) << QRect(100, 100, 322, 27) << hor;
    // 422 - 500 would be negative, so the length stops at 50. In the other direction 422 + 600 =
    // 1022 stops at 800.
    QTest::newRow("far end, dragged far back: 50")
        << false << QPoint(419, 20) << QPoint(-500, 0) << QRect(100, 100, 50, 27) << hor;
    QTest::newRow("far end, dragged far on: the desktop's width")
        << false << QPoint(419, 20) << QPoint(600, 0) << QRect(100, 100, 800, 27) << hor;
    QTest::newRow("7th pixel from the end: moves")
        << false << QPoint(415, 10) << QPoint(40, 7) << QRect(140, 107, 422, 27) << arrow;
    QTest::newRow("middle: moves")
        << false << QPoint(200, 10) << QPoint(40, 7) << QRect(140, 107, 422, 27) << arrow;
    // On a vertical ruler y decides: 420 lies within the last 6 pixels, and 422 + 30 = 452. The 8
    // sideways are ignored.
    QTest::newRow("vertical, bottom end: longer")
        << true << QPoint(10, 420) << QPoint(8, 30) << QRect(100, 100, 27, 452) << ver;
    QTest::newRow("vertical, middle: moves")
        << true << QPoint(10, 200) << QPoint(8, 30) << QRect(108, 130, 27, 422) << arrow;
}

void TestMesslinie::resizeZone()
{
    QFETCH(bool, vertical);
    QFETCH(QPoint, press);
    QFETCH(QPoint, motion);
    showActive();
    if (vertical)
        m_form->VertikalClick();
    m_form->MesslinieClick(); // the overlay lies over the ruler: the mouse goes through it
    // Looks up the widget the mouse would meet at this point, since the cursor shape belongs to
    // that widget and not necessarily to the window.
    QWidget *under = m_form->childAt(press);
    QVERIFY(under);
    QTEST(int(under->cursor().shape()), "cursor");
    leftPress(press);
    // Kept as a screen position, because a drag that moves the window changes what window
    // coordinates mean. In the middle row the pointer ends at (340, 117); with the window then at
    // (140, 107), the release belongs at (200, 10) in it.
    const QPoint pointer = m_form->mapToGlobal(press + motion);
    QTest::mouseMove(m_form->windowHandle(), press + motion);
    QTEST(outer(), "after");
    // Released where the pointer is, relative to the window where it is now.
    QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, {}, m_form->mapFromGlobal(pointer));
    // Checked again because the release must neither add another step nor undo the drag.
    QTEST(outer(), "after");
    QCOMPARE(m_form->ruler()->size(), outer().size());
}

void TestMesslinie::accessibleNames()
{
    auto check = [](const QWidget *w) {
        QVERIFY2(!w->accessibleName().isEmpty(),
                 qPrintable(w->objectName() + QStringLiteral(" has no accessible name")));
        QVERIFY2(!w->accessibleDescription().isEmpty(),
                 qPrintable(w->objectName() + QStringLiteral(" has no accessible description")));
    };
    check(m_form);
    check(m_form->ruler());
    QCOMPARE(m_form->accessibleName(), QStringLiteral("Zelv-Lineal"));
    QCOMPARE(m_form->ruler()->accessibleName(), QStringLiteral("Lineal"));
    // A screen reader reads each entry's caption and gets its help text.
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(m_form->popupMenu());
    QVERIFY(menu);
    int entries = 0;
    for (QAction *a : m_form->popupMenu()->actions()) {
        if (a->isSeparator())
            continue;
        ++entries;
        QVERIFY2(!a->whatsThis().isEmpty(), qPrintable(a->text()));
    }
    // Counts the menu's entries without its separators, so adding or removing a command changes
    // this number.
    QCOMPARE(entries, 20);
    // Relies on the accessible children coming in the same order as the menu's actions. A name may
    // be missing only where the action is a separator.
    for (int i = 0; i < menu->childCount(); ++i)
        QVERIFY(menu->child(i)->text(QAccessible::Name).isEmpty() ==
                m_form->popupMenu()->actions().at(i)->isSeparator());

    // Every control of both dialogs.
    TFormOffset offset(*m_form->ruler());
    TAboutBox1 about(96);
    // The casts give both list elements the same type, which the braced list needs.
    for (QWidget *dialog : {static_cast<QWidget *>(&offset), static_cast<QWidget *>(&about)}) {
        check(dialog);
        const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *w : controls) {
            // FlatSpinner is matched by its class name through the meta-object, so renaming that
            // class would silently leave it out of this check.
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                qobject_cast<QLabel *>(w) || w->inherits("FlatSpinner")) {
                check(w);
                ++checked;
            }
        }
        // Guards against a loop that finds next to nothing and passes for that reason.
        QVERIFY(checked >= 8);
    }
}

void TestMesslinie::settingStoredInItsOwnSection()
{
    const auto dir = zvtest::fastTemporaryDir();
    const QString path = dir->filePath("zvruler.ini");
    // Reads the file anew at each call, so every check sees what the latest form wrote.
    auto read = [&path] { return zvtest::readText(path); };
    // Never switched on: off, and the file gets no section for it.
    {
        // Each form lives in a block of its own and is gone before the next one starts, so the
        // setting can pass between them only through the file.
        TFormLineal form(96, nullptr, path);
        QVERIFY(!form.readout()->active());
        form.show();
        form.close();
    }
    QVERIFY(read().contains("[Lineal]"));
    QVERIFY(!read().contains("Messlinie"));
    // Switched on, it comes back on at the next start; the marker does not.
    {
        TFormLineal form(96, nullptr, path);
        form.show();
        form.MesslinieClick();
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 5));
        QVERIFY(form.readout()->marker());
        form.close();
    }
    QString text = read();
    // The key must follow its section header directly. On failure the whole file is printed.
    QVERIFY2(text.contains("[Messlinie]\nAktiv=True"), qPrintable(text));
    // The ruler's own section comes first and holds nothing of the read-out.
    const QString lineal = text.left(text.indexOf("[Messlinie]"));
    QVERIFY(lineal.contains("[Lineal]"));
    QVERIFY(!lineal.contains("Aktiv"));
    {
        TFormLineal form(96, nullptr, path);
        // Checked before show: the setting is already applied when the form has been constructed.
        QVERIFY(form.readout()->active());
        QVERIFY(zvtest::item(form, "Messlinie")->checked());
        QVERIFY(!form.readout()->marker());
        form.show();
        form.MesslinieClick();
        form.close();
    }
    // Once the section exists, switching off writes False into it and does not remove it. The last
    // form then has to start switched off from that value.
    QVERIFY(read().contains("[Messlinie]\nAktiv=False"));
    {
        TFormLineal form(96, nullptr, path);
        QVERIFY(!form.readout()->active());
    }
}

ZV_TEST_MAIN(TestMesslinie)
#include "tst_messlinie.moc"
