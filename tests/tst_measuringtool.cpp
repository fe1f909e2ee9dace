// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "fasttempdir.h"
#include "features/edgefinder.h"
#include "features/freezesession.h"
#include "features/measuringtool.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "formlookup.h"
#include "measure/measuringset.h"
#include "measure/setdrawing.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/loupewindow.h"
#include "overlay/measuringsetview.h"
#include "platform/actions.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

using zvmeasure::MeasureKind;

// The measuring set on the ruler window's frozen picture (offscreen, one 800 x 800 monitor):
// the keys and the mouse on the picture, copying the pins, saving the picture, what a screen
// reader is told, and the set going with the picture.
class TestMeasuringTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each test function and also around each data row,
    // so a test starts with a new form, no pins and the default tolerance.
    void init();
    void cleanup();

    void threeKindsPinnedByMouseAndKeys();
    void copyTakesThePinsWhereThereAreAny();
    void shiftClickStillSetsTheMarker();
    void savedPictureHasThePinsAndNotTheRuler();
    void saveIsOfferedOnlyWhileFrozen();
    void pinsGoWithThePicture();
    void loupeShowsTheLiveValue();
    void oneToleranceTurnedOverRulerOrPicture_data();
    void oneToleranceTurnedOverRulerOrPicture();
    void keysWorkAtOnceWhereverTheFocusIs_data();
    void keysWorkAtOnceWhereverTheFocusIs();
    void escapeCancelsADragAndKeepsThePins();
    void copyWithoutPinsTakesTheLabel_data();
    void copyWithoutPinsTakesTheLabel();
    void arrowsMoveTheMeasuredPoint();
    void deleteTakesThePinUnderThePointer();
    void doubleClickPinsTwice();

private:
    void freeze();
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {});
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});
    void key(Qt::Key key);
    // Asks the session anew at each call. A test may end the picture and freeze again, so a
    // pointer kept from before could belong to the earlier picture.
    FrozenPictureWindow *picture() const { return m_form->freezeSession().picture(); }
    // Dereferences the tool's set, so it is for use while a picture is frozen. After the picture
    // has ended, tests ask active() or hasPins() instead.
    const MeasuringSet &set() const { return *m_form->measuringTool().set(); }

    // Owned by this fixture: built in init(), deleted in cleanup().
    TFormLineal *m_form = nullptr;
};

namespace {
// qRgb gives an opaque colour, so these constants compare directly with QImage::pixel() of a saved
// picture.
const QRgb Background = qRgb(240, 240, 240);
// Covers x 437 to 573 and y 300 to 359. QRect::right() is therefore 573, and the first background
// column to the right is 574. Most expected values below rest on these numbers.
const QRect Shape(437, 300, 137, 60);
const QRgb ShapeColour = qRgb(48, 96, 192);
// 14 from the background: an edge at the default tolerance of 12, none at 14.
const QRect Faint(100, 600, 200, 100);
// Each channel is 240 - 226 = 14 from the background.
const QRgb FaintColour = qRgb(226, 226, 226);

QImage scene()
{
    QImage image(800, 800, QImage::Format_ARGB32);
    image.fill(Background);
    QPainter painter(&image);
    painter.fillRect(Shape, QColor(ShapeColour));
    painter.fillRect(Faint, QColor(FaintColour));
    return image;
}

// Seven tab-separated columns. A row leaves empty the fields its kind has no value for: width and
// height kinds leave Länge and Winkel blank, which is why their rows have three tabs before the
// unit.
const QString Header = QStringLiteral("Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n");
} // namespace

void TestMeasuringTool::initTestCase()
{
    // Has to happen before init() builds the first form, so that configuration looked up under
    // this variable comes from a temporary folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-measuringtool-config");
}

void TestMeasuringTool::init()
{
    ScreenAccess screen;
    // Replaces the real screen grab: ignores the requested rectangle and calls done before
    // returning, so every freeze gets the same known pixels.
    screen.takePicture = [](const QRect &, QObject *, const ScreenAccess::PictureDone &done,
                            const ScreenAccess::PictureWaiting &) { done(scene(), QString()); };
    m_form = new TFormLineal(96, nullptr, QString(), screen);
    m_form->show();
    // The position matters to the expected readings: with the ruler's left side at x = 100, a
    // pointer at x = 500 reads 400 pix and one at x = 459 reads 359 pix.
    m_form->move(100, 100);
    m_form->activateWindow();
    // Key clicks and focus checks in the tests depend on the active window, so the form has to be
    // active before a test begins.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestMeasuringTool::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

// Ctrl+B is a toggle, so this must be called while nothing is frozen; a second call in a row would
// end the picture. The frozen state is polled, then the measuring tool must be active at once.
void TestMeasuringTool::freeze()
{
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(m_form->freezeSession().frozen());
    QVERIFY(m_form->measuringTool().active());
}

// Moves first, because the measurement follows the pointer's moves: the press then finds a current
// value at that point. The modifiers go with both press and release.
void TestMeasuringTool::click(QPoint at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseMove(picture(), at);
    QTest::mousePress(picture(), Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(picture(), Qt::LeftButton, modifiers, at);
}

void TestMeasuringTool::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseMove(picture(), from);
    QTest::mousePress(picture(), Qt::LeftButton, modifiers, from);
    // A halfway stop makes the drag pass through a middle state as a real one does. From (400,
    // 270) to (620, 390) that stop is (510, 330).
    QTest::mouseMove(picture(), (from + to) / 2);
    QTest::mouseMove(picture(), to);
    // The modifiers go with the press and the release, not with the moves between them.
    QTest::mouseRelease(picture(), Qt::LeftButton, modifiers, to);
}

// Sends a key to the picture, activating it first if need be. Tests that want to show the ruler's
// window handling the same key call QTest::keyClick on m_form instead.
void TestMeasuringTool::key(Qt::Key key)
{
    // The picture's own keys act while it has the focus.
    if (!picture()->isActiveWindow()) {
        picture()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(picture()));
    }
    QTest::keyClick(picture(), key);
}

void TestMeasuringTool::threeKindsPinnedByMouseAndKeys()
{
    freeze();
    QCOMPARE(set().mode(), MeasureKind::Abstaende);
    // Abstände at a point of the shape: its width and height, drawn beside the pointer.
    QTest::mouseMove(picture(), QPoint(500, 330));
    // Already measured from the move alone, before any click: the beams from (500, 330) stop at
    // the shape's four sides.
    QCOMPARE(set().current()->box, Shape);
    const zvmeasure::SetDrawing &drawn = m_form->measuringTool().view()->drawing();
    QCOMPARE(drawn.labels.back().text, QStringLiteral("137 × 60 pix"));
    // The label must not hide the point being measured.
    QVERIFY(!drawn.labels.back().box.contains(QPoint(500, 330)));
    click(QPoint(500, 330));
    key(Qt::Key_2);
    QCOMPARE(set().mode(), MeasureKind::Rahmen);
    drag(QPoint(400, 270), QPoint(620, 390));
    key(Qt::Key_3);
    QCOMPARE(set().mode(), MeasureKind::Strecke);
    // The ends lie two pixels outside the shape, at 435 and 576. They are drawn to its sides at
    // 437 and 574, as the checks below show.
    drag(QPoint(435, 330), QPoint(576, 330));
    QCOMPARE(set().pins().size(), std::size_t(3));
    // The box was drawn loosely around the shape and has shrunk to it.
    QCOMPARE(set().pins()[1].box, Shape);
    QCOMPARE(set().pins()[2].from, QPoint(437, 330));
    // The end is the first column past the shape, so the length is 574 - 437 = 137, the same as
    // the shape's width in pixels.
    QCOMPARE(set().pins()[2].to, QPoint(574, 330));
    QCOMPARE(set().pinTable(), Header + QStringLiteral("1\tAbstände\t137\t60\t\t\tpix\n"
                                                       "2\tRahmen\t137\t60\t\t\tpix\n"
                                                       "3\tStrecke\t137\t0\t137\t0,00\tpix\n"));
    // What a screen reader is told of the picture: each pin.
    const QString told = picture()->accessibleDescription();
    QVERIFY2(told.contains(QStringLiteral("Gemerkt 1: Abstände, Breite 137 pix, Höhe 60 pix")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Gemerkt 3: Strecke, Länge 137 pix")), qPrintable(told));
    // Delete and Backspace each take the last pin.
    key(Qt::Key_Delete);
    QCOMPARE(set().pins().size(), std::size_t(2));
    key(Qt::Key_Backspace);
    QCOMPARE(set().pins().size(), std::size_t(1));
    // The description has to follow the removal too, otherwise a screen reader would still be told
    // of pins that are gone.
    QVERIFY(!picture()->accessibleDescription().contains(QStringLiteral("Gemerkt 2")));
    // The ruler's unit: a new one writes the pins anew.
    QTest::keyClick(m_form, Qt::Key_Z, Qt::ControlModifier);
    // The pin is converted from its pixels, at the 96 per inch given to the form: 137 / 96 * 2.54
    // = 3.62 and 60 / 96 * 2.54 = 1.59, with a decimal comma.
    QCOMPARE(set().pinTable(), Header + QStringLiteral("1\tAbstände\t3,62\t1,59\t\t\tcm\n"));
}

void TestMeasuringTool::copyTakesThePinsWhereThereAreAny()
{
    freeze();
    // Switches the read-out on, so that the ruler has a reading of its own and the test can tell
    // which of the two sources was copied.
    m_form->MesslinieClick();
    m_form->readout()->setPointerSource([] { return QPoint(500, 330); });
    QTest::mouseMove(picture(), QPoint(500, 330));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Without pins: what the label beside the pointer says, not the ruler's reading.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("137 × 60 pix"));
    // Off the picture's measurement (the pointer gone from it): the ruler's reading.
    QEvent leave(QEvent::Leave);
    // Sent by hand, since Qt Test has no call for the pointer leaving a widget. It clears the
    // current measurement.
    QApplication::sendEvent(picture(), &leave);
    QVERIFY(!set().current());
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The pointer source still says x = 500, which is 400 from the ruler's left side at 100.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("400 pix"));
    // A pin now exists, so the same shortcut yields the table, though the label has a value again
    // as well.
    click(QPoint(500, 330));
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             Header + QStringLiteral("1\tAbstände\t137\t60\t\t\tpix\n"));
}

void TestMeasuringTool::shiftClickStillSetsTheMarker()
{
    freeze();
    m_form->MesslinieClick();
    click(QPoint(300, 500), Qt::ShiftModifier);
    QVERIFY(m_form->readout()->marker());
    // With Shift the click belongs to the marker alone and must not pin as well.
    QVERIFY(set().pins().empty());
    // A box takes Shift at its release: kept as drawn, no marker.
    m_form->readout()->clearMarker();
    key(Qt::Key_2);
    drag(QPoint(400, 270), QPoint(620, 390), Qt::ShiftModifier);
    QVERIFY(!m_form->readout()->marker());
    QCOMPARE(set().pins().size(), std::size_t(1));
    // Not fitted to the shape. QRect built from two points includes both corners, so this box is
    // 221 x 121.
    QCOMPARE(set().pins()[0].box, QRect(QPoint(400, 270), QPoint(620, 390)));
}

void TestMeasuringTool::savedPictureHasThePinsAndNotTheRuler()
{
    const auto dir = zvtest::fastTemporaryDir();
    QVERIFY(dir->isValid());
    freeze();
    key(Qt::Key_2);
    drag(QPoint(400, 270), QPoint(620, 390));
    QString suggested;
    const QString path = dir->filePath(QStringLiteral("messbild.png"));
    // Stands in for the file dialog: notes the suggested name and answers with a path in the
    // temporary folder. It holds references to locals, so it must be called while this function
    // runs.
    m_form->measuringTool().setFileChooser([&](QWidget *, const QString &offered) {
        suggested = offered;
        return path;
    });
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(QFileInfo(suggested).fileName().startsWith(QStringLiteral("Messbild ")),
             qPrintable(suggested));
    QVERIFY(suggested.endsWith(QStringLiteral(".png")));
    // The file has to be complete before it is read back, so wait for the save first.
    m_form->measuringTool().pictureSave().waitForSaves();
    QImage saved(path, "PNG");
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), QSize(800, 800));
    // The fitted box's outline just outside the shape, the shape itself untouched.
    QCOMPARE(QColor(saved.pixel(Shape.left() - 1, 330)), zvmeasure::MeasureColour);
    // The outline lies in columns 436 and 574, one pixel outside 437 to 573, so the measured
    // pixels keep their own colours in the saved picture.
    QCOMPARE(QColor(saved.pixel(Shape.right() + 1, 330)), zvmeasure::MeasureColour);
    QCOMPARE(saved.pixel(500, 330), ShapeColour);
    // Where the ruler stands over the picture the saved picture shows the screen.
    const QRect ruler = m_form->frameGeometry();
    QVERIFY(ruler.isValid());
    // Two opposite corners and the centre stand for the ruler's whole area; the scene has plain
    // background there.
    for (const QPoint p : {ruler.topLeft(), ruler.center(), ruler.bottomRight()})
        QCOMPARE(saved.pixel(p), Background);
}

void TestMeasuringTool::saveIsOfferedOnlyWhileFrozen()
{
    TMenuItem *entry = zvtest::item(*m_form, "MessbildSpeichern");
    QVERIFY(!entry->menuAction()->isEnabled());
    bool asked = false;
    // Records that the chooser was asked at all, which is enough to tell whether the shortcut got
    // through.
    m_form->measuringTool().setFileChooser([&](QWidget *, const QString &) {
        asked = true;
        return QString();
    });
    // The shortcut must be dead along with the disabled menu entry.
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!asked);
    freeze();
    QVERIFY(entry->menuAction()->isEnabled());
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(asked);
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!entry->menuAction()->isEnabled());
}

void TestMeasuringTool::pinsGoWithThePicture()
{
    freeze();
    click(QPoint(500, 330));
    QCOMPARE(set().pins().size(), std::size_t(1));
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    // Checked through the tool and not through set(), as there is no picture any more.
    QVERIFY(!m_form->measuringTool().active());
    QVERIFY(!m_form->measuringTool().hasPins());
    freeze();
    QVERIFY(set().pins().empty());
    // A new picture starts from the default kind as well as without pins.
    QCOMPARE(set().mode(), MeasureKind::Abstaende);
    // Not frozen, the keys 1, 2, 3 are nobody's.
    QTest::keyClick(m_form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!m_form->freezeSession().frozen());
    QTest::keyClick(m_form, Qt::Key_2);
    freeze();
    QCOMPARE(set().mode(), MeasureKind::Abstaende);
}

void TestMeasuringTool::loupeShowsTheLiveValue()
{
    freeze();
    QPoint pointer(300, 500);
    // Qt Test sends no move to where the pointer already is: from elsewhere.
    QTest::mouseMove(picture(), pointer);
    // Captures the local by reference: assigning to pointer below moves what the read-out sees.
    // The mouse moves sent to the picture are separate, so both have to be changed together.
    m_form->readout()->setPointerSource([&pointer] { return pointer; });
    QTest::keyClick(m_form, Qt::Key_L, Qt::ControlModifier);
    LoupeWindow *loupe = m_form->edgeFinder().loupe();
    // Over the picture, where Abstände measure: their width and height.
    pointer = QPoint(500, 330);
    QTest::mouseMove(picture(), pointer);
    QVERIFY(loupe && loupe->isVisible());
    // Polled, because the loupe need not have taken up the new value by the time the move returns.
    QTRY_COMPARE(loupe->reading(), QStringLiteral("137 × 60 pix"));
    // Drawing a box: its size as it grows.
    key(Qt::Key_2);
    QTest::mouseMove(picture(), QPoint(400, 270));
    QTest::mousePress(picture(), Qt::LeftButton, {}, QPoint(400, 270));
    pointer = QPoint(459, 299);
    QTest::mouseMove(picture(), pointer);
    // Both corners count: 400 to 459 is 60 pixels, 270 to 299 is 30.
    QTRY_COMPARE(loupe->reading(), QStringLiteral("60 × 30 pix"));
    QTest::mouseRelease(picture(), Qt::LeftButton, {}, pointer);
    // Nothing measured: the read-out's reading.
    QTRY_COMPARE(loupe->reading(), m_form->readout()->overlay()->picture().text);
    // The released box leaves no live value in this mode, so the loupe falls back to the ruler:
    // 459 - 100 = 359.
    QCOMPARE(loupe->reading(), QStringLiteral("359 pix"));
}

// Crosses where the wheel is turned with whether edge finding is on: there is one tolerance, and
// its effect must be the same in all four cases.
void TestMeasuringTool::oneToleranceTurnedOverRulerOrPicture_data()
{
    QTest::addColumn<bool>("overRuler");
    QTest::addColumn<bool>("edgesOn");
    QTest::newRow("over the ruler, Kanten finden on") << true << true;
    QTest::newRow("over the ruler, Kanten finden off") << true << false;
    QTest::newRow("over the picture, Kanten finden on") << false << true;
    QTest::newRow("over the picture, Kanten finden off") << false << false;
}

void TestMeasuringTool::oneToleranceTurnedOverRulerOrPicture()
{
    QFETCH(bool, overRuler);
    QFETCH(bool, edgesOn);
    freeze();
    if (edgesOn)
        QTest::keyClick(m_form, Qt::Key_E, Qt::ControlModifier);
    // In the rows with edge finding off this also confirms that a new form starts without it.
    QCOMPARE(m_form->edgeFinder().edgesOn(), edgesOn);
    const QPoint inFaint(200, 650);
    // Qt Test sends no move to where the pointer already is: from elsewhere.
    QTest::mouseMove(picture(), inFaint - QPoint(1, 0));
    QTest::mouseMove(picture(), inFaint);
    QVERIFY(set().current());
    // At the default of 12 the difference of 14 still counts as an edge, so the beams stop at the
    // faint rectangle.
    QCOMPARE(set().current()->box, Faint);
    // One notch up: 14 apart is one colour now, for the beams, their label and the pins alike.
    QWidget *under = overRuler ? static_cast<QWidget *>(m_form->ruler()) : picture();
    const QPoint at = overRuler ? QPoint(50, 10) : inFaint;
    // An angle delta of 120 is one notch of a usual wheel; it raises the tolerance by 2, from 12
    // to 14.
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
    QCOMPARE(m_form->tolerance().value(), zvsettings::ToleranceRange.fallback + 2);
    QTest::mouseMove(picture(), inFaint + QPoint(1, 0));
    QVERIFY(set().current());
    // The beams now run through the faint rectangle to the borders of the picture. Column 201 and
    // row 650 do not meet the strong shape, so both are 800 long.
    QCOMPARE(set().current()->box, QRect(0, 0, 800, 800));
    // The move above ended one pixel to the right, so the move inside click() is a real one.
    click(inFaint);
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             Header + QStringLiteral("1\tAbstände\t800\t800\t\t\tpix\n"));
    // Edge finding reads the same: no edge at the faint shape's side.
    if (edgesOn) {
        // Ten pixels inside the faint rectangle's left side at x = 100, where an edge would be
        // found if edge finding still used the old tolerance.
        m_form->readout()->setPointerSource([] { return QPoint(110, 650); });
        // The pointer source was swapped without a mouse event, so the read-out has to be told to
        // read it again.
        m_form->readout()->update();
        QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("800 pix"));
    }
}

void TestMeasuringTool::keysWorkAtOnceWhereverTheFocusIs_data()
{
    QTest::addColumn<bool>("onPicture");
    QTest::newRow("the ruler keeps the focus after Ctrl+B") << false;
    QTest::newRow("the picture has the focus") << true;
}

void TestMeasuringTool::keysWorkAtOnceWhereverTheFocusIs()
{
    QFETCH(bool, onPicture);
    freeze();
    QWidget *focused = m_form;
    if (onPicture) {
        picture()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(picture()));
        focused = picture();
    }
    // Makes sure the row tests the focus it names before the first key is sent.
    QTRY_VERIFY(QApplication::activeWindow() == focused);
    QTest::keyClick(focused, Qt::Key_2);
    QCOMPARE(set().mode(), MeasureKind::Rahmen);
    // The first press on the picture measures like any other.
    drag(QPoint(400, 270), QPoint(620, 390));
    QCOMPARE(set().pins().size(), std::size_t(1));
    QCOMPARE(set().pins()[0].box, Shape);
    QTest::keyClick(focused, Qt::Key_3);
    QCOMPARE(set().mode(), MeasureKind::Strecke);
    QTest::keyClick(focused, Qt::Key_1);
    // Changing the kind keeps the pins: the box pinned above is still counted after the next
    // click.
    QCOMPARE(set().mode(), MeasureKind::Abstaende);
    click(QPoint(500, 330));
    QCOMPARE(set().pins().size(), std::size_t(2));
    QTest::keyClick(focused, Qt::Key_Backspace);
    QCOMPARE(set().pins().size(), std::size_t(1));
    QTest::keyClick(focused, Qt::Key_Delete);
    QVERIFY(set().pins().empty());
}

void TestMeasuringTool::escapeCancelsADragAndKeepsThePins()
{
    freeze();
    click(QPoint(500, 330));
    QTest::keyClick(m_form, Qt::Key_2);
    drag(QPoint(400, 270), QPoint(620, 390));
    QCOMPARE(set().pins().size(), std::size_t(2));
    // A third box, Escape before the button is let go.
    QTest::mouseMove(picture(), QPoint(100, 100));
    QTest::mousePress(picture(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(picture(), QPoint(300, 250));
    QVERIFY(set().dragging());
    // Goes to the ruler's window while the button is held on the picture, and must still reach the
    // drag.
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(m_form->freezeSession().frozen());
    QVERIFY(!set().dragging());
    // The late release of the cancelled drag must not pin a box.
    QTest::mouseRelease(picture(), Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(set().pins().size(), std::size_t(2));
    // Escape with nothing under way ends the picture, as before.
    QTest::keyClick(m_form, Qt::Key_Escape);
    QVERIFY(!m_form->freezeSession().frozen());
}

void TestMeasuringTool::copyWithoutPinsTakesTheLabel_data()
{
    QTest::addColumn<bool>("readout");
    QTest::newRow("read-out off") << false;
    QTest::newRow("read-out on") << true;
}

void TestMeasuringTool::copyWithoutPinsTakesTheLabel()
{
    QFETCH(bool, readout);
    freeze();
    if (readout)
        m_form->MesslinieClick();
    // The entry must be available with the read-out off too, as the picture's label alone gives
    // something to copy.
    QVERIFY(zvtest::item(*m_form, "MesswertKopieren")->menuAction()->isEnabled());
    // Two different points, so that at least the second move is really sent and a measurement
    // exists at (500, 330).
    QTest::mouseMove(picture(), QPoint(499, 330));
    QTest::mouseMove(picture(), QPoint(500, 330));
    // Emptied so that text left by an earlier row cannot pass for this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("137 × 60 pix"));
}

void TestMeasuringTool::arrowsMoveTheMeasuredPoint()
{
    freeze();
    const QRect ruler = m_form->frameGeometry();
    // Just left of the shape: the ground's width; one pixel right: the shape's.
    QTest::mouseMove(picture(), QPoint(435, 330));
    QTest::mouseMove(picture(), QPoint(436, 330));
    // Columns 0 to 436 are background, which makes 437; the beam stops at the shape's first
    // column.
    QCOMPARE(set().current()->box.width(), 437);
    QTest::keyClick(m_form, Qt::Key_Right);
    QCOMPARE(set().pointer(), std::optional<QPoint>(QPoint(437, 330)));
    QCOMPARE(set().current()->box, Shape);
    // Shift makes the step ten pixels: y goes from 330 to 340.
    QTest::keyClick(m_form, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(set().pointer(), std::optional<QPoint>(QPoint(437, 340)));
    QTest::keyClick(m_form, Qt::Key_Left);
    QCOMPARE(set().pointer(), std::optional<QPoint>(QPoint(436, 340)));
    // The keys were sent to the ruler's window, yet while frozen they move the measured point and
    // leave the ruler where it was.
    QCOMPARE(m_form->frameGeometry(), ruler);
    // A drag's end moves too, far from any edge.
    QTest::keyClick(m_form, Qt::Key_3);
    QTest::mouseMove(picture(), QPoint(300, 600));
    QTest::mousePress(picture(), Qt::LeftButton, {}, QPoint(300, 600));
    QTest::keyClick(m_form, Qt::Key_Right, Qt::ShiftModifier);
    // The start of the line stays; the arrow moves the end alone, by ten from 300 to 310.
    QCOMPARE(set().current()->from, QPoint(300, 600));
    QCOMPARE(set().current()->to, QPoint(310, 600));
}

void TestMeasuringTool::deleteTakesThePinUnderThePointer()
{
    freeze();
    click(QPoint(500, 330));
    QTest::keyClick(m_form, Qt::Key_2);
    drag(QPoint(400, 270), QPoint(620, 390));
    QTest::keyClick(m_form, Qt::Key_1);
    QCOMPARE(set().pins().size(), std::size_t(2));
    // On the first pin's beam, off the box: the first goes.
    QTest::mouseMove(picture(), QPoint(470, 331));
    QTest::keyClick(m_form, Qt::Key_Delete);
    QCOMPARE(set().pins().size(), std::size_t(1));
    QCOMPARE(set().pins()[0].kind, MeasureKind::Rahmen);
    // Over no pin: the last one.
    QTest::mouseMove(picture(), QPoint(100, 600));
    QTest::keyClick(m_form, Qt::Key_Delete);
    QVERIFY(set().pins().empty());
}

void TestMeasuringTool::doubleClickPinsTwice()
{
    freeze();
    QTest::mouseMove(picture(), QPoint(499, 330));
    QTest::mouseMove(picture(), QPoint(500, 330));
    // As the window system tells a widget two quick clicks: the second press is a double click.
    QTest::mouseClick(picture(), Qt::LeftButton, {}, QPoint(500, 330));
    // Counts as a second press, which the release below completes. A tool that dealt with plain
    // presses alone would end up with one pin.
    QTest::mouseDClick(picture(), Qt::LeftButton, {}, QPoint(500, 330));
    QTest::mouseRelease(picture(), Qt::LeftButton, {}, QPoint(500, 330));
    QCOMPARE(set().pins().size(), std::size_t(2));
}

ZV_TEST_MAIN(TestMeasuringTool)
#include "tst_measuringtool.moc"
