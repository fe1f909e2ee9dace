// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/colordialog.h"
#include "features/measuringtool.h"
#include "formlookup.h"
#include "platform/actions.h"
#include "platform/requestedgeometry.h"
#include "testsupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QTimer>
#include <QTranslator>

// The ruler window: size rule, unit checks, commands by shortcut, the menu, dragging and snaps.
class TestLineal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order they are declared. initTestCase runs once before
    // them, while init and cleanup run around each test function and, where a _data slot supplies
    // rows, around each row. No form state therefore passes from one row to the next.
    void initTestCase();
    void init();
    void cleanup();

    void designState();
    void sizeRule_data();
    void sizeRule();
    void shortcuts_data();
    void shortcuts();
    void hiddenTransparencyShortcutOpensOffsetDialog();
    void verticalRoundTrip();
    void verticalResetsTickSide();
    void verticalGivesSquareRulerTheDesignLength_data();
    void verticalGivesSquareRulerTheDesignLength();
    void staleSizeReports_data();
    void staleSizeReports();
    void frameToggle();
    void doubleClickTogglesFrame();
    void otherButtonsDoubleClickChangeNothing_data();
    void otherButtonsDoubleClickChangeNothing();
    void stayOnTopTwiceKeepsPlace();
    void menuEntries();
    void everyKeyHasOneCommand();
    void menuItemRunsItsAction();
    void vordergrundItemFollowsAction();
    void rightButtonOpensMenu();
    void cancelledDialogsChangeNothing();
    void colorDialogRemembersCustomColors();
    void modalDialogBlocksShortcuts();
    void aboutCommandCreatesBoxEachTime();
    void beendenClosesWindow();

    void drag_data();
    void drag();
    void dragWithoutLeftButtonDoesNothing_data();
    void dragWithoutLeftButtonDoesNothing();
    void snapFillsWholeDesktop();
    void framedTopSnapKeepsFrame();

private:
    void showActive();
    // Both helpers measure with the window frame included. On a framed window the corner is that
    // of the title bar's frame and the size is larger than the form's own size().
    QPoint corner() const { return m_form->frameGeometry().topLeft(); }
    QSize outer() const { return m_form->frameGeometry().size(); }
    void press(QPoint local, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(QPoint local, Qt::MouseButtons buttons);

    // Has to live as long as it is installed in the application, so it is a member and not a local
    // of initTestCase.
    QTranslator m_german;
    TFormLineal *m_form = nullptr;
    // Does not own the dialog: the unique_ptr handed out by the factory does. It stays null until
    // a test makes the form ask for the dialog.
    QWidget *m_offset = nullptr;
    // Counts the factory's runs in the current test, so that a test can tell a reused dialog from
    // a second one.
    int m_offsetCreated = 0;
};

// Prepares the process before the first form exists. The key names in the menu texts come from
// Qt's own translation, so menuEntries can expect "Strg" and "Umschalt" on a machine with any
// language.
void TestLineal::initTestCase()
{
    // Looks up Qt's German catalogue by locale, name and prefix. If it cannot be loaded, Qt Test
    // runs none of the test functions, since a failure in initTestCase stops the whole object.
    QVERIFY(m_german.load(QLocale(QLocale::German), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&m_german);
    // Has to be set before a form is built. Settings looked up through the XDG configuration path
    // then land in the temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-lineal-config");
}

// Builds a new form for each row but does not show it. Tests that need a frame, a place on the
// desktop or the keyboard show it themselves.
void TestLineal::init()
{
    m_form = new TFormLineal(96);
    // Replaces the real offset dialog with an empty tool window. The test keeps a plain pointer
    // and a count, and ownership goes to the caller through the returned unique_ptr. The ruler
    // passed in is not needed here.
    m_form->setOffsetDialogFactory([this](TzvXYRul &) {
        auto dialog = std::make_unique<QWidget>(nullptr, Qt::Tool);
        m_offset = dialog.get();
        ++m_offsetCreated;
        return dialog;
    });
}

// Runs after failed tests as well. The pointers and the count are reset because the test object
// itself lives through the whole run: a count left over would break the check for exactly one
// dialog.
void TestLineal::cleanup()
{
    delete m_form;
    m_form = nullptr;
    m_offset = nullptr;
    m_offsetCreated = 0;
}

// Key sequences are matched as shortcuts only in an active window, so tests that type call this
// first. A failing QVERIFY here leaves only this helper. The test is marked failed, but its
// remaining lines still run.
void TestLineal::showActive()
{
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

// Delivers the press straight to the ruler, without the window system, so it has taken effect when
// the call returns. The button is passed twice: as the one that caused the event and as the one
// now held.
void TestLineal::press(QPoint local, Qt::MouseButton button)
{
    TzvXYRul *r = m_form->ruler();
    QMouseEvent e(QEvent::MouseButtonPress, local, r->mapToGlobal(local), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(r, &e);
}

// A move is caused by no button, so only the held buttons are given. The global point is worked
// out from where the ruler lies at the time of the call: after the window has moved, the same
// local point means another place on the desktop.
void TestLineal::moveTo(QPoint local, Qt::MouseButtons buttons)
{
    TzvXYRul *r = m_form->ruler();
    QMouseEvent e(QEvent::MouseMove, local, r->mapToGlobal(local), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(r, &e);
}

// Checks the form as constructed, before it is shown and before a command has run. Other tests
// rely on this start, above all on pixels as the unit, 422 x 27 as the size and the ruler lying
// horizontally.
void TestLineal::designState()
{
    QCOMPARE(m_form->size(), QSize(422, 27));
    QCOMPARE(m_form->ruler()->geometry(), QRect(0, 0, 422, 27));
    QCOMPARE(m_form->ruler()->units(), TUnits::unPixel);
    QCOMPARE(m_form->ruler()->positionH(), TPositionH::alhBottom);
    QCOMPARE(m_form->ruler()->color(), TColor(0x0080FFFF));
    QCOMPARE(m_form->ruler()->toolTip(), QStringLiteral("Menü: Rechte Maustaste."));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Zelv-Lineal"));
    QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(m_form->stayOnTop());
    QVERIFY(zvtest::item(*m_form, "Pixel")->checked());
    // The units exclude one another: with pixels checked, the other three must be unchecked.
    for (const char *unit : {"Zentimeter", "Inches", "Picas"})
        QVERIFY(!zvtest::item(*m_form, unit)->checked());
    // The action and the menu item hold separate check marks, so both are looked at.
    QVERIFY(zvtest::action(*m_form, "ActionVordergrund")->checked());
    QVERIFY(zvtest::item(*m_form, "Vordergrund")->checked());
    QVERIFY(!zvtest::item(*m_form, "Vertikal")->checked());
    QVERIFY(!zvtest::item(*m_form, "Titel")->checked());
}

// The sizes are outer ones. Only the thickness is forced: 27 without a frame, and with one 27 + 27
// = 54 in height when horizontal or 27 + 8 = 35 in width when vertical. The length stays as asked,
// as in the last row, where 722 is kept.
void TestLineal::sizeRule_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("horizontal frameless: height 27")
        << false << false << QSize(500, 90) << QSize(500, 27);
    QTest::newRow("horizontal framed: height 54")
        << false << true << QSize(500, 100) << QSize(500, 54);
    QTest::newRow("vertical frameless: width 27")
        << true << false << QSize(80, 300) << QSize(27, 300);
    QTest::newRow("vertical framed: width 35") << true << true << QSize(80, 300) << QSize(35, 300);
    QTest::newRow("framed, dragged longer: length kept")
        << false << true << QSize(722, 54) << QSize(722, 54);
}

// Turns and frames the ruler first, then asks for a size whose thickness is mostly wrong, and
// reads back what the form made of it.
void TestLineal::sizeRule()
{
    QFETCH(bool, vertical);
    QFETCH(bool, framed);
    QFETCH(QSize, before);
    // The form must be on the screen, as the frame counts in outer() only for a window that has
    // one.
    m_form->show();
    if (vertical)
        m_form->VertikalClick();
    if (framed)
        m_form->TitelClick();
    // Width and height are set one after the other, so the rule has to hold for each change by
    // itself. For the first row the form is asked for 500 and then for 90, and ends at 500 x 27.
    m_form->setFormWidth(before.width());
    m_form->setFormHeight(before.height());
    QTEST(outer(), "after");
}

// Ctrl+X, Ctrl+C and Ctrl+Z choose units here and have nothing to do with the clipboard or
// undoing. The third column names the menu item that must carry the mark afterwards.
void TestLineal::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("checkedUnit");
    QTest::newRow("Ctrl+Z centimetres")
        << QKeySequence("Ctrl+Z") << int(TUnits::unCM) << "Zentimeter";
    QTest::newRow("Ctrl+I inches") << QKeySequence("Ctrl+I") << int(TUnits::unInches) << "Inches";
    QTest::newRow("Ctrl+X pixels") << QKeySequence("Ctrl+X") << int(TUnits::unPixel) << "Pixel";
    QTest::newRow("Ctrl+C picas") << QKeySequence("Ctrl+C") << int(TUnits::unPica) << "Picas";
}

void TestLineal::shortcuts()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, checkedUnit);
    showActive();
    // The form starts in pixels. Without leaving them first, the row for Ctrl+X would pass even if
    // the key did nothing.
    if (checkedUnit == "Pixel")
        m_form->ZentimeterClick();
    QTest::keySequence(m_form, key);
    QTEST(int(m_form->ruler()->units()), "units");
    // Compares all four marks, so the old unit's mark has to go as well as the new one come.
    for (const char *unit : {"Zentimeter", "Inches", "Pixel", "Picas"})
        QCOMPARE(zvtest::item(*m_form, unit)->checked(), checkedUnit == QLatin1String(unit));
    // The shortcut of the current unit changes nothing.
    const int repaints = m_form->ruler()->repaintRequests();
    // Pressed a second time, the key must not even ask for a repaint; the ruler's request counter
    // shows that, where the unit alone could not.
    QTest::keySequence(m_form, key);
    QCOMPARE(m_form->ruler()->repaintRequests(), repaints);
}

// The entry is missing from the visible menu, yet its key works and opens the same dialog as
// Ctrl+O. The dialog's corner goes 30 pixels right and down of the ruler's: (100, 200) gives (130,
// 230), and (300, 50) gives (330, 80).
void TestLineal::hiddenTransparencyShortcutOpensOffsetDialog()
{
    showActive();
    m_form->move(100, 200);
    QVERIFY(!zvtest::item(*m_form, "ActionTransparenz1")->isVisible());
    QTest::keySequence(m_form, QKeySequence("Ctrl+T"));
    QVERIFY(m_offset->isVisible());
    QCOMPARE(m_offset->frameGeometry().topLeft(), QPoint(130, 230));
    // Each use places the dialog anew, also while it is open.
    m_form->move(300, 50);
    // The dialog may have become the active window when it opened. The form is made active again,
    // so that Ctrl+O is typed into the form.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTest::keySequence(m_form, QKeySequence("Ctrl+O"));
    QVERIFY(m_offset->isVisible());
    QCOMPARE(m_offset->frameGeometry().topLeft(), QPoint(330, 80));
    // One dialog for the whole run.
    QCOMPARE(m_offsetCreated, 1);
}

// Turning swaps length and thickness, 600 x 27 to 27 x 600 and back, and moves the ticks to the
// right or the bottom side. The length of 600 differs from the design length of 422, so a turn
// that simply restored the design size would fail.
void TestLineal::verticalRoundTrip()
{
    showActive();
    m_form->resize(600, 27);
    QTest::keySequence(m_form, QKeySequence("Ctrl+A"));
    QCOMPARE(outer(), QSize(27, 600));
    QCOMPARE(m_form->ruler()->size(), QSize(27, 600));
    QCOMPARE(m_form->ruler()->positionV(), TPositionV::alvRight);
    QVERIFY(!m_form->ruler()->hRuler());
    QVERIFY(zvtest::item(*m_form, "Vertikal")->checked());
    QTest::keySequence(m_form, QKeySequence("Ctrl+A"));
    QCOMPARE(outer(), QSize(600, 27));
    QCOMPARE(m_form->ruler()->positionH(), TPositionH::alhBottom);
    QVERIFY(!zvtest::item(*m_form, "Vertikal")->checked());
}

// The side of the ticks is not remembered over a turn: set to the top, it is back at the bottom
// after turning there and back. This holds for a form that was never shown.
void TestLineal::verticalResetsTickSide()
{
    m_form->ruler()->setPositionH(TPositionH::alhTop);
    m_form->VertikalClick();
    m_form->VertikalClick();
    QCOMPARE(m_form->ruler()->positionH(), TPositionH::alhBottom);
}

// A length no greater than the thickness is replaced by 422 when the ruler turns, since swapping
// 27 x 27 would give 27 x 27 again. 28 is just long enough and is kept. With a frame the outer
// sizes are compared: 35 x 35 is a vertical ruler as long as it is thick, and becomes 422 x 54.
void TestLineal::verticalGivesSquareRulerTheDesignLength_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::newRow("27 x 27 horizontal turns 27 x 422")
        << false << false << QSize(27, 27) << QSize(27, 422);
    QTest::newRow("27 x 27 vertical turns 422 x 27")
        << true << false << QSize(27, 27) << QSize(422, 27);
    QTest::newRow("shorter than thick: 10 x 27 turns 27 x 422")
        << false << false << QSize(10, 27) << QSize(27, 422);
    QTest::newRow("one pixel longer than thick keeps its length")
        << false << false << QSize(28, 27) << QSize(27, 28);
    QTest::newRow("framed 35 x 35 vertical turns 422 x 54")
        << true << true << QSize(35, 35) << QSize(422, 54);
}

// Brings the ruler into the starting position by the click handlers, sets the size and then turns
// it by the shortcut.
void TestLineal::verticalGivesSquareRulerTheDesignLength()
{
    QFETCH(bool, vertical);
    QFETCH(bool, framed);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    showActive();
    if (framed)
        m_form->TitelClick();
    if (vertical)
        m_form->VertikalClick();
    m_form->setFormWidth(before.width());
    m_form->setFormHeight(before.height());
    // Makes sure the size rule has let the starting size through. Otherwise the turn would start
    // from another size and the row would test something else.
    QCOMPARE(outer(), before);
    QTest::keySequence(m_form, QKeySequence("Ctrl+A"));
    QCOMPARE(outer(), after);
    // The ruler has to fill the inside of the window after the turn, with or without a frame.
    QCOMPARE(m_form->ruler()->size(), m_form->size());
}

void TestLineal::staleSizeReports_data()
{
    // Requests and reports at times in ms: "r W H T" asks, "s W H T" is reported, with the
    // size kept ("-": taken as reported).
    QTest::addColumn<QStringList>("steps");
    // Holds one entry for each "s" step, in order; "r" steps add none.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("latest request reported")
        << QStringList{"r 422 422 0", "r 27 422 0", "s 27 422 5"} << QStringList{"-"};
    // The last request is 422 x 27. The reports of 27 x 422 and 422 x 422 answer earlier requests,
    // so the size asked for last is kept both times, until its own report arrives and is taken.
    QTest::newRow("earlier request reported after the latest")
        << QStringList{"r 422 422 0", "r 27 422 0",   "r 422 422 1", "r 422 27 1",
                       "s 27 422 9",  "s 422 422 10", "s 422 27 11"}
        << QStringList{"422x27", "422x27", "-"};
    // Even after the latest size has been reported, an older one coming again within the burst is
    // still stale, so 27 x 422 is kept.
    QTest::newRow("a report repeated by the window manager")
        << QStringList{"r 422 422 0", "r 27 422 0", "s 27 422 5", "s 422 422 7", "s 27 422 8"}
        << QStringList{"-", "27x422", "-"};
    QTest::newRow("size never asked for: the user's")
        << QStringList{"r 422 422 0", "r 27 422 0", "s 600 27 9"} << QStringList{"-"};
    // Both sizes were asked for at 0. At 2001 ms the burst is over, so the earlier size counts as
    // a real change and is taken as well.
    QTest::newRow("after the burst every report counts")
        << QStringList{"r 422 422 0", "r 27 422 0", "s 422 422 2001", "s 27 422 2002"}
        << QStringList{"-", "-"};
    // Had the repeated request at 1500 restarted the burst, the report at 2001 would be only 501
    // ms into it and would be held back.
    QTest::newRow("asking again for the latest does not lengthen the burst")
        << QStringList{"r 422 422 0", "r 27 422 0", "r 27 422 1500", "s 422 422 2001"}
        << QStringList{"-"};
    // The request at 3000 starts anew with 600 x 27 alone. 422 x 422, reported 1 ms later, is then
    // a size nobody asked for and is taken.
    QTest::newRow("a new burst forgets the old one's sizes")
        << QStringList{"r 422 422 0", "r 27 422 0", "r 600 27 3000", "s 422 422 3001"}
        << QStringList{"-"};
    QTest::newRow("nothing asked") << QStringList{"s 27 27 0"} << QStringList{"-"};
}

// Plays the steps through one SizeRequests object without a window. The times are passed in as
// numbers, so nothing here waits and the result does not depend on the machine's speed.
void TestLineal::staleSizeReports()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, kept);
    SizeRequests requests;
    QStringList got;
    for (const QString &step : std::as_const(steps)) {
        // "s 27 422 5" splits into the kind of step, the width 27, the height 422 and the time 5.
        const QStringList w = step.split(u' ');
        const QSize size(w[1].toInt(), w[2].toInt());
        if (w[0] == QLatin1String("r")) {
            requests.requested(size, w[3].toLongLong());
        } else {
            // An empty result means that the report is to be taken; a size means that the report
            // is stale and this size is to be kept instead.
            const std::optional<QSize> keep = requests.staleReport(size, w[3].toLongLong());
            got.append(keep ? QStringLiteral("%1x%2").arg(keep->width()).arg(keep->height())
                            : QStringLiteral("-"));
        }
    }
    QCOMPARE(got, kept);
}

// Adding the frame moves the outer corner 4 left and 21 up, from (100, 200) to (96, 179), and the
// outer height grows from 27 to 54 while the width stays 422. Taking it off must undo both
// exactly, or the ruler would creep with each toggle.
void TestLineal::frameToggle()
{
    showActive();
    m_form->move(100, 200);
    QTest::keySequence(m_form, QKeySequence("Ctrl+G"));
    QVERIFY(zvtest::item(*m_form, "Titel")->checked());
    QVERIFY(m_form->framed());
    QVERIFY(!m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(corner(), QPoint(96, 179));
    QCOMPARE(outer(), QSize(422, 54));
    QTest::keySequence(m_form, QKeySequence("Ctrl+G"));
    QVERIFY(!m_form->framed());
    QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(corner(), QPoint(100, 200));
    QCOMPARE(outer(), QSize(422, 27));
    // Qt hides a widget whose flags are changed through setWindowFlags, so a form that toggles its
    // frame that way has to show itself again.
    QVERIFY(m_form->isVisible());
}

// Must end at the same corner as Ctrl+G does in frameToggle.
void TestLineal::doubleClickTogglesFrame()
{
    showActive();
    m_form->move(100, 200);
    QTest::mouseDClick(m_form->ruler(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(m_form->framed());
    QCOMPARE(corner(), QPoint(96, 179));
}

void TestLineal::otherButtonsDoubleClickChangeNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("middle") << Qt::MiddleButton;
    QTest::newRow("right") << Qt::RightButton;
}

// A double click also sends presses and releases. Neither those nor the double click itself may
// add the frame, move the window or change its size.
void TestLineal::otherButtonsDoubleClickChangeNothing()
{
    QFETCH(Qt::MouseButton, button);
    showActive();
    m_form->move(100, 200);
    QTest::mouseDClick(m_form->ruler(), button, {}, QPoint(20, 10));
    QVERIFY(!m_form->framed());
    QVERIFY(!zvtest::item(*m_form, "Titel")->checked());
    QCOMPARE(corner(), QPoint(100, 200));
    QCOMPARE(outer(), QSize(422, 27));
    // The right button's menu may have opened on the release.
    m_form->popupMenu()->close();
}

// Place and size are compared after each of the two toggles, since changing the flags of a window
// can cost it its place.
void TestLineal::stayOnTopTwiceKeepsPlace()
{
    showActive();
    m_form->move(150, 250);
    QTest::keySequence(m_form, QKeySequence("Ctrl+V"));
    QVERIFY(!m_form->stayOnTop());
    QVERIFY(!zvtest::item(*m_form, "Vordergrund")->checked());
    QCOMPARE(corner(), QPoint(150, 250));
    // The first toggle may have taken the activation away, and the second Ctrl+V needs an active
    // form.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTest::keySequence(m_form, QKeySequence("Ctrl+V"));
    QVERIFY(m_form->stayOnTop());
    QVERIFY(zvtest::item(*m_form, "Vordergrund")->checked());
    QCOMPARE(corner(), QPoint(150, 250));
    QCOMPARE(outer(), QSize(422, 27));
}

// Each text is the title, a tab and the key in the platform's spelling, which is German through
// the translator of initTestCase. Order and separators count too.
void TestLineal::menuEntries()
{
    QStringList shown;
    for (QAction *a : m_form->popupMenu()->actions()) {
        if (a->isVisible())
            shown.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    const QStringList expected = {"Zentimeter\tStrg+Z",
                                  "Inches\tStrg+I",
                                  "Pixel\tStrg+X",
                                  "Picas\tStrg+C",
                                  "-",
                                  "Offset\tStrg+O",
                                  "Vertikal\tStrg+A",
                                  "Vordergrund\tStrg+V",
                                  "-",
                                  "Farbe\tStrg+F",
                                  "Schrift\tStrg+S",
                                  "Grösse\tStrg+G",
                                  "-",
                                  "Messlinie\tStrg+M",
                                  "Kanten finden\tStrg+E",
                                  "Lupe\tStrg+L",
                                  "Bildschirm einfrieren\tStrg+B",
                                  "Messwert kopieren\tStrg+Umschalt+C",
                                  "Messbild speichern...\tStrg+Umschalt+S",
                                  "Kalibrieren...\tStrg+K",
                                  "-",
                                  "ueber...\tStrg+U",
                                  "Beenden\tAlt+F4"};
    QCOMPARE(shown, expected);
    // 23 entries are listed above, separators included. The one left over is hidden: the
    // transparency entry, which only its shortcut reaches.
    QCOMPARE(m_form->popupMenu()->actions().size(), 24);
}

// One map collects the keys of the three tables, so a clash between two tables is found just like
// one within a table.
void TestLineal::everyKeyHasOneCommand()
{
    // Two commands on one key: only one of them could ever run.
    QMap<int, QString> owners;
    // Claims a key, modifiers included, for one owner. A key not yet claimed gives an empty name.
    // On a clash QVERIFY2 leaves only the lambda, so the first owner stays in the map and the
    // loops go on.
    const auto claim = [&owners](QKeyCombination key, const QString &who) {
        const QString owner = owners.value(key.toCombined());
        QVERIFY2(owner.isEmpty(), qPrintable(QStringLiteral("%1 and %2 share %3")
                                                 .arg(owner, who, QKeySequence(key).toString())));
        owners.insert(key.toCombined(), who);
    };
    for (const CommandRow &row : commandTable())
        claim(row.key, QString::fromLatin1(row.item));
    for (const KeyRow &row : keyTable())
        claim(row.key, QStringLiteral("key table"));
    // The frozen picture has the ruler's keys and its own.
    for (const PictureKeyRow &row : pictureKeyTable())
        claim(row.key, QStringLiteral("picture's key table"));
    // Every command is reachable by its id, and its entry shows the key it runs on.
    for (const CommandRow &row : commandTable()) {
        TMenuItem *entry = m_form->item(row.id);
        QVERIFY(entry);
        QCOMPARE(entry->objectName(), QString::fromLatin1(row.item));
        // The tab belongs to the comparison: without it, an entry ending in "Alt+F4" would also
        // pass for a command on F4 alone.
        QVERIFY2(entry->menuAction()->text().endsWith(
                     u'\t' + QKeySequence(row.key).toString(QKeySequence::NativeText)),
                 row.item);
    }
}

// Triggering the menu action does what choosing the entry with the mouse would do.
void TestLineal::menuItemRunsItsAction()
{
    m_form->show();
    // Choosing "Vertikal" turns the ruler once (the menu's own toggle does not count twice).
    zvtest::item(*m_form, "Vertikal")->menuAction()->trigger();
    QVERIFY(zvtest::item(*m_form, "Vertikal")->checked());
    QVERIFY(!m_form->ruler()->hRuler());
    zvtest::item(*m_form, "Zentimeter")->menuAction()->trigger();
    QCOMPARE(m_form->ruler()->units(), TUnits::unCM);
    QVERIFY(zvtest::item(*m_form, "Zentimeter")->checked());
    QVERIFY(!zvtest::item(*m_form, "Pixel")->checked());
    // Choosing the checked unit again keeps it checked.
    zvtest::item(*m_form, "Zentimeter")->menuAction()->trigger();
    QVERIFY(zvtest::item(*m_form, "Zentimeter")->checked());
    // Item checks do not reach the actions.
    QVERIFY(!zvtest::action(*m_form, "ActionVertikal")->checked());
    QVERIFY(!zvtest::action(*m_form, "ActionCM")->checked());
}

// The link goes one way: the item takes over the action's mark, while a mark set on the item stays
// there.
void TestLineal::vordergrundItemFollowsAction()
{
    TAction *a = zvtest::action(*m_form, "ActionVordergrund");
    TMenuItem *i = zvtest::item(*m_form, "Vordergrund");
    a->setChecked(false);
    QVERIFY(!i->checked());
    a->setChecked(true);
    QVERIFY(i->checked());
    // The item's own mark does not reach the action.
    i->setChecked(false);
    QVERIFY(a->checked());
}

// The menu belongs to the release, not to the press, and opens with its corner at the pointer. The
// wait allows for a menu that opens only once events run again.
void TestLineal::rightButtonOpensMenu()
{
    showActive();
    m_form->move(100, 100);
    const QPoint at(40, 10);
    QTest::mousePress(m_form->ruler(), Qt::RightButton, {}, at);
    QVERIFY(!m_form->popupMenu()->isVisible());
    QTest::mouseRelease(m_form->ruler(), Qt::RightButton, {}, at);
    QTRY_VERIFY(m_form->popupMenu()->isVisible());
    QCOMPARE(m_form->popupMenu()->pos(), m_form->ruler()->mapToGlobal(at));
    m_form->popupMenu()->close();
    // The press with the right button must not have begun a drag.
    QCOMPARE(corner(), QPoint(100, 100));
}

// The colour and font dialogs block the call that opens them. Their rejection is therefore queued
// first and runs inside the dialog's own event loop; queued afterwards, it would never get its
// turn.
void TestLineal::cancelledDialogsChangeNothing()
{
    showActive();
    const TColor color = m_form->ruler()->color();
    const TFont font = m_form->ruler()->rulerFont();
    int seen = 0;
    // Waits for a modal dialog, counts it and rejects it. The counter is held by reference, so
    // both queued copies add to the same number.
    auto rejectModal = [&seen] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        ++seen;
        qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject();
    };
    QTimer::singleShot(0, this, rejectModal);
    QTest::keySequence(m_form, QKeySequence("Ctrl+F"));
    // Once the first dialog has closed, the form has to be active again for the next shortcut to
    // arrive.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTimer::singleShot(0, this, rejectModal);
    QTest::keySequence(m_form, QKeySequence("Ctrl+S"));
    // Proves that both dialogs opened. Without it, the comparisons below would also pass if the
    // shortcuts did nothing.
    QCOMPARE(seen, 2);
    QCOMPARE(m_form->ruler()->color(), color);
    QCOMPARE(m_form->ruler()->rulerFont(), font);
    // Cancelling must not write the sixteen custom colour lines that accepting does.
    QVERIFY(m_form->colorDialog()->customColors().isEmpty());
}

// The lines go into Qt's custom colour slots before the dialog opens and are read back after it is
// accepted. The digits stand in the order blue, green, red, the reverse of QColor's arguments.
void TestLineal::colorDialogRemembersCustomColors()
{
    TColorDialog *dialog = m_form->colorDialog();
    dialog->setCustomColors({"ColorA=123456", "ColorC=00FF00"});
    // Queued before FarbeClick, which returns only once the dialog has closed.
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Preset from the lines: slot A holds 0x123456 (blue 0x12, green 0x34, red 0x56).
        QCOMPARE(QColorDialog::customColor(0), QColor(0x56, 0x34, 0x12));
        d->setCurrentColor(Qt::black);
        d->accept();
    });
    m_form->FarbeClick();
    QCOMPARE(m_form->ruler()->color(), TColor(0));
    const QStringList lines = dialog->customColors();
    // Two lines went in and sixteen come out, one for each slot from A to P. Slots without a
    // colour, such as B and P, read FFFFFFFF.
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("ColorA=123456"));
    QCOMPARE(lines[1], QStringLiteral("ColorB=FFFFFFFF"));
    QCOMPARE(lines[2], QStringLiteral("ColorC=00FF00"));
    QCOMPARE(lines[15], QStringLiteral("ColorP=FFFFFFFF"));
}

// The same key is sent to two windows of the application: under a modal dialog the unit stays,
// from the modeless offset dialog it changes.
void TestLineal::modalDialogBlocksShortcuts()
{
    showActive();
    // On the stack although the form is its parent: it is destroyed when this function ends,
    // before cleanup deletes the form, so it is not deleted twice.
    QDialog modal(m_form);
    modal.setModal(true);
    modal.show();
    QVERIFY(QTest::qWaitForWindowActive(&modal));
    QTest::keySequence(&modal, QKeySequence("Ctrl+Z"));
    QCOMPARE(m_form->ruler()->units(), TUnits::unPixel);
    modal.close();
    // The modeless offset dialog does not block them.
    m_form->OffsetClick();
    QVERIFY(m_offset);
    m_offset->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_offset));
    QTest::keySequence(m_offset, QKeySequence("Ctrl+Z"));
    QCOMPARE(m_form->ruler()->units(), TUnits::unCM);
}

// Unlike the offset dialog, the about box is built anew for each call and is gone after closing.
void TestLineal::aboutCommandCreatesBoxEachTime()
{
    int created = 0;
    int destroyed = 0;
    m_form->setAboutFactory([&](TFormLineal *owner) {
        auto *d = new QDialog(owner);
        d->setAttribute(Qt::WA_DeleteOnClose);
        connect(d, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
        // Runs inside the box's modal loop, the only time at which aboutBox() can be compared with
        // the open dialog. With the box as context, the timer is dropped if the box is destroyed
        // first.
        QTimer::singleShot(0, d, [d, owner] {
            QCOMPARE(QApplication::activeModalWidget(), d);
            QCOMPARE(static_cast<TFormLineal *>(owner)->aboutBox(), d);
            d->accept();
        });
        ++created;
        return d;
    });
    m_form->ueberClick();
    m_form->ueberClick();
    QCOMPARE(created, 2);
    // Deleting on close may happen only when events run again, hence the wait. It also keeps the
    // local counter alive until both boxes have reported their end.
    QTRY_COMPARE(destroyed, 2);
}

void TestLineal::beendenClosesWindow()
{
    showActive();
    zvtest::item(*m_form, "Beenden")->menuAction()->trigger();
    QVERIFY(!m_form->isVisible());
}

// The window's corner follows the motion until it lies more than 10 pixels past the top or left
// edge. From 100, a motion of -110 ends at -10 and stays, while -111 ends at -11 and snaps. The
// top makes the ruler horizontal over the full width, the left vertical over the full height. The
// top wins if both are passed.
void TestLineal::drag_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("ticksTop");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("motion");
    QTest::addColumn<QRect>("result");
    QTest::addColumn<bool>("resultVertical");

    // Press at (50, 10); the offscreen desktop is 800 x 800.
    QTest::newRow("30 right, 5 down")
        << false << 0 << QPoint(100, 100) << QPoint(30, 5) << QRect(130, 105, 422, 27) << false;
    QTest::newRow("top -10 stays")
        << false << 0 << QPoint(100, 100) << QPoint(0, -110) << QRect(100, -10, 422, 27) << false;
    QTest::newRow("top -11 snaps to full width")
        << false << 0 << QPoint(100, 100) << QPoint(0, -111) << QRect(0, 0, 800, 27) << false;
    QTest::newRow("left -10 stays")
        << false << 0 << QPoint(100, 100) << QPoint(-110, 0) << QRect(-10, 100, 422, 27) << false;
    QTest::newRow("left -11 snaps to full height")
        << false << 0 << QPoint(100, 100) << QPoint(-111, 0) << QRect(0, 0, 27, 800) << true;
    QTest::newRow("vertical past the top turns horizontal")
        << true << 0 << QPoint(200, 100) << QPoint(0, -150) << QRect(0, 0, 800, 27) << false;
    QTest::newRow("vertical past the left stays vertical")
        << true << 0 << QPoint(200, 100) << QPoint(-250, 0) << QRect(0, 0, 27, 800) << true;
    QTest::newRow("both edges in one move: top snap only")
        << false << 0 << QPoint(100, 100) << QPoint(-150, -150) << QRect(0, 0, 800, 27) << false;
    QTest::newRow("ticks at the top come back at the bottom")
        << false << 1 << QPoint(100, 100) << QPoint(0, -120) << QRect(0, 0, 800, 27) << false;
}

// Sends one press and one move, so the whole motion has to be handled in a single step, even when
// it ends in a snap that turns the ruler.
void TestLineal::drag()
{
    QFETCH(bool, vertical);
    QFETCH(int, ticksTop);
    QFETCH(QPoint, start);
    QFETCH(QPoint, motion);
    QFETCH(bool, resultVertical);
    m_form->show();
    if (vertical) {
        m_form->VertikalClick();
        m_form->resize(27, 600);
    }
    // Only a snap puts the ticks back at the bottom, so the row using this drags past the top: 100
    // - 120 = -20.
    if (ticksTop)
        m_form->ruler()->setPositionH(TPositionH::alhTop);
    m_form->move(start);
    // The press has to lie on the ruler. A vertical one is only 27 wide, so the two coordinates
    // change places.
    const QPoint anchor(vertical ? 10 : 50, vertical ? 50 : 10);
    press(anchor);
    moveTo(anchor + motion, Qt::LeftButton);
    QTEST(m_form->frameGeometry(), "result");
    QCOMPARE(zvtest::item(*m_form, "Vertikal")->checked(), resultVertical);
    QCOMPARE(m_form->ruler()->hRuler(), !resultVertical);
    if (resultVertical)
        QCOMPARE(m_form->ruler()->positionV(), TPositionV::alvRight);
    else
        QCOMPARE(m_form->ruler()->positionH(), TPositionH::alhBottom);
}

void TestLineal::dragWithoutLeftButtonDoesNothing_data()
{
    QTest::addColumn<int>("buttons");
    QTest::newRow("no button") << int(Qt::NoButton);
    QTest::newRow("right button") << int(Qt::RightButton);
    QTest::newRow("middle button") << int(Qt::MiddleButton);
}

// The pointer goes 210 pixels up, which would put the corner at 100 - 210 = -110, far beyond the
// snap limit. If the move were taken for a drag, both place and size would change.
void TestLineal::dragWithoutLeftButtonDoesNothing()
{
    QFETCH(int, buttons);
    m_form->show();
    m_form->move(100, 100);
    press(QPoint(50, 10), Qt::RightButton);
    moveTo(QPoint(80, -200), Qt::MouseButtons(buttons));
    QCOMPARE(corner(), QPoint(100, 100));
    QCOMPARE(outer(), QSize(422, 27));
}

// The desktop comes from a provider, so two monitors can be tested on any machine. Both moves go
// 130 pixels past the press point: 100 - 130 = -30 is beyond the limit, first at the top and then
// at the left.
void TestLineal::snapFillsWholeDesktop()
{
    // Two monitors side by side: the snap spans both.
    m_form->setDesktopProvider([] { return QRect(0, 0, 3840, 1080); });
    m_form->show();
    m_form->move(100, 100);
    press(QPoint(50, 10));
    moveTo(QPoint(50, -120), Qt::LeftButton);
    QCOMPARE(m_form->frameGeometry(), QRect(0, 0, 3840, 27));
    // Only the place is set back; the ruler is still 3840 long when the second drag begins. The
    // left snap must then give 27 x 1080, without regard to that length.
    m_form->move(100, 100);
    press(QPoint(50, 10));
    moveTo(QPoint(-80, 10), Qt::LeftButton);
    QCOMPARE(m_form->frameGeometry(), QRect(0, 0, 27, 1080));
}

// The snap must keep the frame, so the thickness stays at 54 and the frame's corner, not the
// ruler's, goes to (0, 0).
void TestLineal::framedTopSnapKeepsFrame()
{
    m_form->show();
    m_form->TitelClick();
    m_form->move(100, 100);
    press(QPoint(50, 10));
    moveTo(QPoint(50, -120), Qt::LeftButton);
    QVERIFY(m_form->framed());
    QCOMPARE(corner(), QPoint(0, 0));
    QCOMPARE(outer().height(), 54);
    // Dragging on after the snap carries the window back under the pointer.
    moveTo(QPoint(60, 30), Qt::LeftButton);
    // The press point (50, 10) still holds after the snap without a new press. The pointer is now
    // at (60, 30) on the ruler, 10 right and 20 down of it, and the corner follows from (0, 0) to
    // (10, 20).
    QCOMPARE(corner(), QPoint(10, 20));
}

ZV_TEST_MAIN(TestLineal)
#include "tst_lineal.moc"
