// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about.h"
#include "dialogs/label3d.h"
#include "dialogs/programpicture.h"
#include "dialogs/urllabel.h"
#include "platform/screen.h"
#include "testsupport.h"

#include <functional>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

// Tests the About box and its parts: layout, closing and release, placement, links, picture and
// raised title. Tests of the modal box go through execWith, which acts from inside exec() and
// notes what it saw in local variables that are checked afterwards. Closing merely schedules a
// box's deletion, so destroyDeferred has to run before a test can see it gone, and cleanup repeats
// that after each test to catch survivors. LinkLog stands in for the browser and the beep, so a
// click there opens nothing real.
constexpr int WatchdogMs = 5000;
// Differs from QDialog's Rejected (0) and Accepted (1), so a box that the watchdog had to end
// fails the comparison of its result.
constexpr int DoneByWatchdog = -1;

// Shows the box modally, runs `during` inside the modal loop, and returns exec()'s result; a
// watchdog ends a box that would otherwise never close.
int execWith(TAboutBox1 *box, const std::function<void(QWidget *modal)> &during)
{
    // Turns null when the box is deleted, so the watchdog cannot reach a box that is gone.
    QPointer<TAboutBox1> guard(box);
    // A timer of 0 ms fires only once an event loop runs, here the one inside exec(), when the box
    // is already the active modal widget. Capturing `during` by reference works because exec()
    // keeps this function on the stack.
    QTimer::singleShot(0, box, [&during] { during(QApplication::activeModalWidget()); });
    QTimer::singleShot(WatchdogMs, box, [guard] {
        // A box that closed in time but is still alive is no longer visible, and is left alone.
        if (guard && guard->isVisible())
            guard->done(DoneByWatchdog);
    });
    return box->exec();
}

void destroyDeferred()
{
    // Deferred deletions wait for control to return to an outer event loop, which a test function
    // does not do by itself; naming the event type delivers them at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Takes the place of the real link handlers and counts what they are asked to do. The handlers
// hold this object's address, so the log must outlive every label that can still be clicked.
struct LinkLog
{
    QList<QUrl> opened;
    int beeps = 0;
    // Read at each call, so a test may change it after handlers() was taken.
    bool openResult = true;

    UrlLabel::Handlers handlers()
    {
        return {[this](const QUrl &url) {
                    opened.append(url);
                    return openResult;
                },
                [this] { ++beeps; }};
    }
};

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Whether c lies, channel by channel, between a and b (give or take the tolerance).
bool between(const QColor &c, const QColor &a, const QColor &b, int tolerance)
{
    // The limits are sorted for each channel, because one colour need not be the lower in all
    // three. Alpha is not compared.
    auto in = [tolerance](int v, int x, int y) {
        return v >= qMin(x, y) - tolerance && v <= qMax(x, y) + tolerance;
    };
    return in(c.red(), a.red(), b.red()) && in(c.green(), a.green(), b.green()) &&
           in(c.blue(), a.blue(), b.blue());
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data runs first and the test of the
// same name then runs once for each of its rows. cleanup is called after every row, too.
class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void design_data();
    void design();
    void resolutionLabel_data();
    void resolutionLabel();
    void panelBevelAndColour();
    void pictureShowsPanelThroughGrey();

    void keyClosesAndDestroys_data();
    void keyClosesAndDestroys();
    void escapeDoesNothing();
    void twoBoxesInARow();
    void frameCloseThenNewBox();

    void desktopCentre_data();
    void desktopCentre();
    void centredOnVirtualDesktopNotOverParent();

    void linkTable();
    void linkRows();
    void hoverTurnsRedUntilPointerLeaves_data();
    void hoverTurnsRedUntilPointerLeaves();
    void urlLabelClick_data();
    void urlLabelClick();
    void failedOpenOnlyBeepsAndBoxStaysModal();

    void storedPicture();
    void programPictureTransparency();

    void label3DLayers();
    void label3DTitleFitsOneLine();
};

void TestAbout::cleanup()
{
    // Deliver pending deletions first, or a box that was properly closed would still count as a
    // survivor. Boxes on a test's stack are already gone here.
    destroyDeferred();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<TAboutBox1 *>(w), "an About box outlived its test");
}

void TestAbout::design_data()
{
    // Geometries are relative to the parent widget, so the picture's (8, 8) counts from the
    // panel's corner and not from the box's.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("mayGrow"); // wider where our fonts need more room

    QTest::newRow("panel") << "Panel1" << QRect(8, 8, 289, 161) << false;
    QTest::newRow("OK button") << "OKButton" << QRect(111, 178, 77, 27) << false;
    QTest::newRow("picture in the panel") << "ProgramIcon" << QRect(8, 8, 64, 64) << false;
    QTest::newRow("raised title in the panel") << "OvcLabel1" << QRect(80, 8, 193, 35) << true;
    QTest::newRow("version line") << "Version" << QRect(84, 48, 105, 13) << true;
}

void TestAbout::design()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, mayGrow);

    TAboutBox1 box(96);
    QCOMPARE(box.windowTitle(), QStringLiteral("über Zelv-Ruler"));
    QCOMPARE(box.size(), QSize(305, 213));
    // Equal limits mean that the user cannot resize the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    auto *w = box.findChild<QWidget *>(name);
    QVERIFY(w);
    // The fonts of the test machine may need more room than the design gives, so just the corner
    // and the height are exact and the width is a minimum.
    if (mayGrow) {
        QCOMPARE(w->pos(), geometry.topLeft());
        QCOMPARE(w->height(), geometry.height());
        QVERIFY(w->width() >= geometry.width());
        // In the panel of 289 this allows a right edge of 286 at most, clear of the two-pixel
        // bevel at 287 and 288.
        QVERIFY(w->geometry().right() < w->parentWidget()->width() - 2);
    } else {
        QCOMPARE(w->geometry(), geometry);
    }
}

void TestAbout::resolutionLabel_data()
{
    QTest::addColumn<int>("ppi");
    QTest::newRow("96 pixels per inch") << 96;
    QTest::newRow("120 pixels per inch") << 120;
    QTest::newRow("three-digit 144") << 144;
}

void TestAbout::resolutionLabel()
{
    QFETCH(int, ppi);
    TAboutBox1 box(ppi);
    box.show();
    // The box has to be shown, as childAt() below finds visible children only.
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    auto *label2 = box.findChild<QLabel *>(QStringLiteral("Label2"));
    auto *label3 = box.findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(label2 && label3);
    QCOMPARE(label2->text(), QString::number(ppi));
    QCOMPARE(label3->text(), QStringLiteral("DPI"));
    // The design's places at 96 pixels per inch, grown with the resolution.
    QCOMPARE(label2->pos(),
             QPoint(zvscreen::scaledLength(40, ppi), zvscreen::scaledLength(36, ppi)));
    QCOMPARE(label3->pos(),
             QPoint(zvscreen::scaledLength(40, ppi), zvscreen::scaledLength(50, ppi)));
    QVERIFY2(label2->width() >= label2->fontMetrics().horizontalAdvance(label2->text()),
             "the number is cut");
    // Both stand over the picture, not under it.
    auto *panel = box.findChild<QWidget *>(QStringLiteral("Panel1"));
    // childAt() returns the topmost child at a point, so a picture raised above the labels would
    // be returned in their place.
    QCOMPARE(panel->childAt(label2->geometry().center()), label2);
    QCOMPARE(panel->childAt(label3->geometry().center()), label3);
    // A filled background would hide the part of the picture behind the number.
    QVERIFY(!label2->autoFillBackground());
}

void TestAbout::panelBevelAndColour()
{
    TAboutBox1 box(96);
    auto *panel = box.findChild<QFrame *>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    // grab() paints the panel without the box ever being shown.
    const QImage img = panel->grab().toImage();
    const QColor dark = panel->palette().color(QPalette::Dark);
    const QColor light = panel->palette().color(QPalette::Light);
    const int r = img.width() - 1;
    const int b = img.height() - 1;

    // Lowered outer ring, raised inner ring.
    QCOMPARE(img.pixel(0, 0), dark.rgb());
    QCOMPARE(img.pixel(r, b), light.rgb());
    QCOMPARE(img.pixel(1, 1), light.rgb());
    QCOMPARE(img.pixel(r - 1, b - 1), dark.rgb());
    // At (144, 100) lies a bare strip, below the picture, which ends at row 71, and above the
    // links, which start at row 120.
    QCOMPARE(img.pixel(r / 2, 100), qRgb(221, 221, 221));
}

void TestAbout::pictureShowsPanelThroughGrey()
{
    TAboutBox1 box(96);
    auto *panel = box.findChild<QWidget *>(QStringLiteral("Panel1"));
    auto *icon = box.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
    QVERIFY(panel && icon);
    // The stored picture's grey is 216 and the panel's is 221, so reading 221 inside the picture
    // proves that the panel shows through.
    const QImage img = panel->grab().toImage();
    // The grab has the panel's coordinates: the picture is at (8, 8), so its pixel (60, 25) is
    // read at (68, 33).
    const QPoint at = icon->pos();

    QCOMPARE(img.pixelColor(at + QPoint(60, 25)), QColor(221, 221, 221)); // grey square
    QCOMPARE(img.pixelColor(at + QPoint(0, 63)), QColor(221, 221, 221));  // bottom-left corner
    QCOMPARE(img.pixelColor(at + QPoint(50, 3)), QColor(255, 255, 128));  // top ruler
    QCOMPARE(img.pixelColor(at + QPoint(20, 18)), QColor(0, 0, 0));       // tick
}

void TestAbout::keyClosesAndDestroys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space on the focused OK button") << int(Qt::Key_Space);
}

void TestAbout::keyClosesAndDestroys()
{
    QFETCH(int, key);
    QWidget owner;
    // Made with new because the box releases itself after closing; the pointer turns null when
    // that has happened.
    QPointer<TAboutBox1> box = new TAboutBox1(96, &owner);
    QWidget *seenModal = nullptr;
    QWidget *seenFocus = nullptr;

    // Nothing is verified in here: a failing check would return from the lambda alone, before the
    // key is sent, and leave the box open until the watchdog.
    const int result = execWith(box, [&](QWidget *modal) {
        seenModal = modal;
        seenFocus = modal->focusWidget();
        // The key goes to the window and not to the button, so the focus decides who gets it.
        // Space can close the box only if OK has the focus.
        QTest::keyClick(modal->windowHandle(), Qt::Key(key));
    });

    QCOMPARE(result, int(QDialog::Accepted));
    // The box must survive exec(), as the caller may still read from it; only the deferred
    // deletion below may end it.
    QVERIFY(box);
    QCOMPARE(seenModal, box.data());
    QCOMPARE(seenFocus, box->findChild<QPushButton *>(QStringLiteral("OKButton")));
    QVERIFY(!box->isVisible());
    destroyDeferred();
    QVERIFY2(!box, "OK did not release the box");
}

void TestAbout::escapeDoesNothing()
{
    QPointer<TAboutBox1> box = new TAboutBox1(96);
    bool openAfterEscape = false;
    const int result = execWith(box, [&](QWidget *modal) {
        // Escape normally rejects a QDialog. Here the box must stay visible and modal, and the
        // Return that follows ends the loop with Accepted.
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        openAfterEscape = modal->isVisible() && QApplication::activeModalWidget() == modal;
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(result, int(QDialog::Accepted));
    destroyDeferred();
    QVERIFY(!box);
}

void TestAbout::twoBoxesInARow()
{
    QWidget owner;
    QList<QPointer<TAboutBox1>> boxes;
    for (int i = 0; i < 2; ++i) {
        auto *box = new TAboutBox1(96, &owner);
        QVERIFY(boxes.isEmpty() || boxes.constLast() != box);
        boxes.append(box);
        const int result = execWith(
            box, [](QWidget *modal) { QTest::keyClick(modal->windowHandle(), Qt::Key_Return); });
        QCOMPARE(result, int(QDialog::Accepted));
        // Releases each box before the next one is built, so the second starts with no trace of
        // the first.
        destroyDeferred();
    }
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!boxes[0] && !boxes[1]);
    QVERIFY(owner.findChildren<TAboutBox1 *>().isEmpty());
}

void TestAbout::frameCloseThenNewBox()
{
    QWidget owner;
    QPointer<TAboutBox1> first = new TAboutBox1(96, &owner);
    // Closing by the window frame counts as a rejection, unlike OK, but must release the box just
    // the same.
    const int result = execWith(first, [](QWidget *modal) { modal->close(); });
    QCOMPARE(result, int(QDialog::Rejected));
    destroyDeferred();
    QVERIFY(!first);

    // A different resolution from the first box's, so a label that kept the old value of 96 would
    // be noticed.
    QPointer<TAboutBox1> second = new TAboutBox1(120, &owner);
    QString shown;
    QPoint corner;
    QSize outer;
    // Text and frame are read while the box is on the screen, since the frame's size is known only
    // for a shown window.
    execWith(second, [&](QWidget *modal) {
        shown = modal->findChild<QLabel *>(QStringLiteral("Label2"))->text();
        corner = modal->frameGeometry().topLeft();
        outer = modal->frameGeometry().size();
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(shown, QStringLiteral("120"));
    QCOMPARE(corner, TAboutBox1::desktopCentre(zvscreen::virtualDesktop().size(), outer));
}

void TestAbout::desktopCentre_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("corner");

    // (1920 - 311) / 2 = 804.5 and (1080 - 242) / 2 = 419; the half is dropped.
    QTest::newRow("full-HD screen, framed box")
        << QSize(1920, 1080) << QSize(311, 242) << QPoint(804, 419);
    // The whole desktop counts, not one screen: (3840 - 305) / 2 = 1767.5 puts the box across the
    // border between the two.
    QTest::newRow("two screens side by side")
        << QSize(3840, 1080) << QSize(305, 213) << QPoint(1767, 433);
    QTest::newRow("odd remainders dropped")
        << QSize(800, 801) << QSize(309, 216) << QPoint(245, 292);
    // Both differences are negative, and the corner stops at 0 so that the title bar stays
    // reachable.
    QTest::newRow("desktop smaller than the box")
        << QSize(200, 150) << QSize(305, 213) << QPoint(0, 0);
    // The axes are limited separately: 100 - 213 is negative and gives 0, while x is still centred
    // at 359.
    QTest::newRow("only too low") << QSize(1024, 100) << QSize(305, 213) << QPoint(359, 0);
    QTest::newRow("a pixel too narrow") << QSize(304, 600) << QSize(305, 213) << QPoint(0, 193);
}

void TestAbout::desktopCentre()
{
    QFETCH(QSize, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, corner);
    QCOMPARE(TAboutBox1::desktopCentre(desktop, outer), corner);
}

void TestAbout::centredOnVirtualDesktopNotOverParent()
{
    // A small owner in the corner, where the toolkit on its own would centre the box.
    QWidget owner;
    // Centred over this owner the box would be near the corner, far from the centre of the
    // desktop, so the two placements cannot be mixed up.
    owner.setGeometry(0, 0, 120, 30);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    auto *box = new TAboutBox1(96, &owner);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    const QRect desktop = zvscreen::virtualDesktop();
    const QRect outer = box->frameGeometry();
    // The size of 305 x 213 is that of the content; the frame, where the platform draws one, comes
    // on top and is part of what gets centred.
    QCOMPARE(outer.size(), QSize(305, 213).grownBy(box->windowHandle()->frameMargins()));
    QCOMPARE(outer.topLeft(), QPoint((desktop.width() - outer.width()) / 2,
                                     (desktop.height() - outer.height()) / 2));
    delete box;
}

void TestAbout::linkTable()
{
    const auto links = TAboutBox1::links();
    QCOMPARE(links.size(), std::size_t(10));
    // A set drops duplicates, so ten entries at the end mean that no two links share a caption.
    QSet<QString> captions;
    for (const AboutLink &link : links) {
        const QString target = QString::fromUtf8(link.target);
        // Every built-in target has to pass the label's own check, or a click on it would just
        // beep.
        QVERIFY2(UrlLabel::isOpenable(target), qPrintable(target));
        captions.insert(QString::fromUtf8(link.caption));
    }
    QCOMPARE(captions.size(), 10);
}

void TestAbout::linkRows()
{
    TAboutBox1 box(96);
    auto *panel = box.findChild<QWidget *>(QStringLiteral("Panel1"));
    const QList<UrlLabel *> labels = panel->findChildren<UrlLabel *>();
    QCOMPARE(labels.size(), 10);

    const auto links = TAboutBox1::links();
    for (int row = 0; row < 2; ++row) {
        // Starts left of the panel, so the first label passes the test for overlap below.
        int previousRight = -1;
        for (int i = 0; i < 5; ++i) {
            // The table holds the rows one after the other: row 1, column 2 is entry 7.
            const AboutLink &link = links[row * 5 + i];
            UrlLabel *label = nullptr;
            // Matched by target, so the test does not depend on the order in which findChildren()
            // returns the labels.
            for (UrlLabel *l : labels) {
                if (l->target() == QString::fromUtf8(link.target))
                    label = l;
            }
            QVERIFY2(label, link.target);
            const QRect g = label->geometry();
            const QString where = QStringLiteral("%1 at (%2,%3) %4 wide")
                                      .arg(label->text())
                                      .arg(g.x())
                                      .arg(g.y())
                                      .arg(g.width());
            QCOMPARE(label->text(), QString::fromUtf8(link.caption));
            QCOMPARE(g.top(), row == 0 ? 120 : 140);
            QCOMPARE(g.height(), 13);
            if (i == 0)
                QCOMPARE(g.left(), 12);
            QVERIFY2(g.left() > previousRight, qPrintable(where));
            // The label must be as wide as its text in the font actually used, or the caption
            // would be cut.
            QVERIFY2(g.width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(where));
            QVERIFY2(g.right() < panel->width() - 1, qPrintable(where));
            previousRight = g.right();
        }
    }
}

namespace {
// Counts the timer events a widget receives.
class TimerEventCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        // False lets the event go on to the label, so counting does not change how it behaves.
        return false;
    }
};
} // namespace

void TestAbout::hoverTurnsRedUntilPointerLeaves_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("pointer moves on inside the panel") << "panel";
    QTest::newRow("pointer jumps out of the box") << "away";
    QTest::newRow("another window takes the activation") << "deactivate";
    QTest::newRow("dragged out with the button held") << "drag";
}

// Entering and leaving are events: nothing wakes while the pointer rests on a link, and the
// colour is blue again as soon as the leaving has been delivered, however it happened.
void TestAbout::hoverTurnsRedUntilPointerLeaves()
{
    QFETCH(QString, way);
    TAboutBox1 box(96);
    // Parks the pointer well away from the box before it appears, so that moving it onto the label
    // later is a real entering.
    QCursor::setPos(box.frameGeometry().bottomRight() + QPoint(400, 400));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The box must hold the activation first, or the "deactivate" row would have nothing to take
    // away.
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto *label = box.findChild<UrlLabel *>(QStringLiteral("UrlLabel3"));
    QVERIFY(label);
    QCOMPARE(label->textColor(), QColor(Qt::blue));
    QVERIFY(label->font().underline());
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    TimerEventCounter timers;
    label->installEventFilter(&timers);
    QCursor::setPos(label->mapToGlobal(label->rect().center()));
    QCoreApplication::processEvents();
    QCOMPARE(label->textColor(), QColor(Qt::red));
    QVERIFY(label->isHighlighted());
    // Resting on the link: still red, and no timer fires for it.
    QTest::qWait(300);
    QCOMPARE(label->textColor(), QColor(Qt::red));
    // The filter is on the label, so a label that polled the pointer with a timer of its own would
    // be caught here.
    QCOMPARE(timers.count, 0);

    // Declared outside the branches so that the window lives until the colour is checked; closing
    // it earlier could give the activation back.
    QWidget other;
    if (way == "panel") {
        // An empty part of the panel: row 90 is above the first row of links at 120.
        QCursor::setPos(label->parentWidget()->mapToGlobal(QPoint(150, 90)));
    } else if (way == "away") {
        QCursor::setPos(box.frameGeometry().bottomRight() + QPoint(40, 40));
    } else if (way == "deactivate") {
        // The pointer stays where it is; the other window comes up elsewhere.
        other.setGeometry(box.frameGeometry().right() + 20, 0, 50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
        // While a button is held, the pressed widget keeps receiving the moves, even those outside
        // it, so the label has to judge by the position.
        QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
        QTest::mouseMove(label, label->rect().bottomRight() + QPoint(30, 30));
    }
    QCoreApplication::processEvents();
    QCOMPARE(label->textColor(), QColor(Qt::blue));
    QVERIFY(!label->isHighlighted());
    // Lets go of the button, so that the press does not carry over into the next test.
    if (way == "drag")
        QTest::mouseRelease(label, Qt::LeftButton, {},
                            label->rect().bottomRight() + QPoint(30, 30));
}

void TestAbout::urlLabelClick_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("openResult");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("opens");
    QTest::addColumn<int>("beeps");

    const QString page = QStringLiteral("https://de.wikipedia.org/wiki/Lineal");
    QTest::newRow("click opens the page") << page << true << "click" << 1 << 0;
    // The label tries to open the page once and beeps on the failure, so both counts are 1.
    QTest::newRow("browser cannot open: beep") << page << false << "click" << 1 << 1;
    QTest::newRow("plain http is refused") << "http://example.org/" << true << "click" << 0 << 1;
    QTest::newRow("local file is refused") << "file:///etc/passwd" << true << "click" << 0 << 1;
    QTest::newRow("command-like target refused") << "calc.exe" << true << "click" << 0 << 1;
    // 20 characters of address plus 1100 more, 1120 in all, which the label has to refuse
    // unopened.
    QTest::newRow("overlong address refused")
        << QStringLiteral("https://example.org/") + QString(1100, u'a') << true << "click" << 0
        << 1;
    // Distinct from a refused target: with nothing to open there is no beep either.
    QTest::newRow("empty target does nothing") << QString() << true << "click" << 0 << 0;
    QTest::newRow("release outside does nothing") << page << true << "drag-off" << 0 << 0;
    QTest::newRow("right button does nothing") << page << true << "right" << 0 << 0;
}

void TestAbout::urlLabelClick()
{
    QFETCH(QString, target);
    QFETCH(bool, openResult);
    QFETCH(QString, gesture);
    QFETCH(int, opens);
    QFETCH(int, beeps);

    LinkLog log;
    log.openResult = openResult;
    QWidget host;
    host.resize(200, 40);
    UrlLabel label(QStringLiteral("Lineal"), target, log.handlers(), &host);
    label.move(10, 10);
    label.resize(label.sizeHint().width(), 13);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QPoint inside = label.rect().center();
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(&label, Qt::LeftButton, {}, inside);
    } else if (gesture == QLatin1String("right")) {
        QTest::mouseClick(&label, Qt::RightButton, {}, inside);
    } else {
        QTest::mousePress(&label, Qt::LeftButton, {}, inside);
        // The release is 20 pixels past the right edge, so press and release together do not make
        // a click.
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 20, inside.y()));
    }

    QCOMPARE(log.opened.size(), opens);
    // first() needs a list that is not empty, so rows that expect no opening skip this.
    if (opens > 0)
        QCOMPARE(log.opened.first(), QUrl(target));
    QCOMPARE(log.beeps, beeps);
    // Visited targets look the same as new ones.
    QCOMPARE(label.textColor(), QColor(Qt::blue));
}

void TestAbout::failedOpenOnlyBeepsAndBoxStaysModal()
{
    LinkLog log;
    log.openResult = false;
    QPointer<TAboutBox1> box = new TAboutBox1(96, nullptr, log.handlers());
    bool stillModal = false;
    const int result = execWith(box, [&](QWidget *modal) {
        auto *label = modal->findChild<UrlLabel *>(QStringLiteral("UrlLabel1"));
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QCoreApplication::processEvents();
        // A message box about the failure would be the active modal widget in place of the About
        // box, so this also shows that none came up.
        stillModal = modal->isVisible() && QApplication::activeModalWidget() == modal;
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
    });
    QVERIFY(stillModal);
    QCOMPARE(result, int(QDialog::Accepted));
    // Exactly one address was tried, that of the table's first link, which ties UrlLabel1 to entry
    // 0.
    QCOMPARE(log.opened, QList<QUrl>{QUrl(QString::fromUtf8(TAboutBox1::links()[0].target))});
    QCOMPARE(log.beeps, 1);
}

void TestAbout::storedPicture()
{
    const QImage img = zvpicture::storedPicture();
    QVERIFY2(!img.isNull(), "the picture is not in the resources");
    QCOMPARE(img.size(), QSize(64, 64));
    // colorCount() is 0 for an image without a colour table, so this demands an indexed picture of
    // at most 16 colours.
    QVERIFY(img.colorCount() > 0 && img.colorCount() <= 16);
    QCOMPARE(img.pixelColor(0, 63), QColor(216, 216, 216));
    QCOMPARE(img.pixelColor(0, 0), QColor(216, 216, 216));
    // Read without Qt's image reader, pixel for pixel what that reader makes of the file.
    const QImage reference(QStringLiteral(":/zvruler.bmp"), "BMP");
    // Two null images would compare equal, so the reference must have loaded before the comparison
    // means anything.
    QVERIFY(!reference.isNull());
    // Brought to one format, so that different ways of storing the same colours do not matter.
    QCOMPARE(img.convertToFormat(QImage::Format_RGB32),
             reference.convertToFormat(QImage::Format_RGB32));
}

void TestAbout::programPictureTransparency()
{
    struct Probe
    {
        QPoint at;
        QColor colour; // invalid: transparent
        const char *what;
    };
    // Spots that are grey in the stored picture must be transparent here, and drawn spots must
    // keep their exact colour.
    const Probe probes[] = {
        {{0, 63}, {}, "bottom-left corner"},
        {{0, 0}, {}, "top-left corner"},
        {{40, 40}, {}, "grey square"},
        {{63, 63}, {}, "bottom-right corner"},
        {{50, 3}, QColor(255, 255, 128), "top ruler"},
        {{3, 62}, QColor(255, 255, 128), "left ruler's foot"},
        {{20, 18}, Qt::black, "first tick of the top ruler"},
        {{13, 20}, Qt::black, "first tick of the left ruler"},
        {{23, 3}, Qt::blue, "the p on the top ruler"},
        {{2, 25}, Qt::blue, "the p on the left ruler"},
    };
    const QImage img = zvpicture::programPicture();
    QCOMPARE(img.size(), QSize(64, 64));
    for (const Probe &p : probes) {
        const QColor got = img.pixelColor(p.at);
        if (p.colour.isValid())
            QVERIFY2(got == p.colour, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(p.what),
                                                                              describe(got))));
        else
            QVERIFY2(got.alpha() == 0, qPrintable(QStringLiteral("%1: %2").arg(
                                           QLatin1String(p.what), describe(got))));
    }
    QVERIFY(!zvpicture::programIcon().isNull());
}

void TestAbout::label3DLayers()
{
    Label3D label;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(21);
    f.setBold(true);
    label.setFont(f);
    label.setText(QStringLiteral("Vudovoravi-Veduvi"));
    label.resize(label.sizeHint());

    // Drawn on white, so that anything the label does not cover shows white.
    QImage img(label.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    // The empty flags leave out the window background, which would otherwise cover the white.
    label.render(&img, {}, {}, QWidget::RenderFlags());

    const QPainterPath path = label.textPath();
    const int depth = label.depth();
    QCOMPARE(depth, 10);
    // Copies run from 0, the farthest, to depth - 1, each one pixel further right and down; the
    // face is drawn at offset 10 and has its own gradient.
    QCOMPARE(label.copyColor(0), QColor(128, 0, 0));
    QCOMPARE(label.copyColor(depth - 1), QColor(255, 255, 0));

    // Whether any layer from offset `first` up to the face touches the pixel.
    auto coveredFrom = [&](int first, const QRectF &px) {
        // Includes n = depth, so the face counts as a layer along with the copies.
        for (int n = first; n <= depth; ++n) {
            if (path.translated(n, n).intersects(px))
                return true;
        }
        return false;
    };

    int farthest = 0;
    int face = 0;
    int background = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRectF px(x, y, 1, 1);
            const QColor got = img.pixelColor(x, y);
            const QString where = QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(describe(got));
            // The pixel is widened by one on each side, so the smoothed edges of the letters are
            // not mistaken for background.
            if (!coveredFrom(0, px.adjusted(-1, -1, 1, 1))) {
                QVERIFY2(got == QColor(Qt::white), qPrintable(where));
                ++background;
            } else if (path.translated(depth, depth).contains(px)) {
                // The face: red at the label's top, running to yellow at its foot.
                const double t = (y + 0.5) / img.height();
                // In a label 40 high, row 19 gives t = 19.5 / 40 = 0.4875 and so a green of 124,
                // about half way to yellow.
                const QColor want(255, int(255 * t), 0);
                // The tolerance absorbs small differences in how the gradient is sampled.
                QVERIFY2(near(got, want, 12), qPrintable(where));
                ++face;
            } else if (path.contains(px) && !coveredFrom(2, px) &&
                       !path.translated(1, 1).contains(px.center())) {
                // The farthest copy, at most partly under the next one: dark red.
                QVERIFY2(between(got, label.copyColor(0), label.copyColor(1), 2),
                         qPrintable(where));
                ++farthest;
            }
        }
    }
    // The loop judges only pixels that fall into one of the three groups. An empty group would
    // pass unseen, as with a label that drew nothing, so each must have a minimum.
    QVERIFY(face > 100);
    QVERIFY(farthest > 5);
    QVERIFY(background > 100);
}

void TestAbout::label3DTitleFitsOneLine()
{
    TAboutBox1 box(96);
    auto *title = box.findChild<Label3D *>(QStringLiteral("OvcLabel1"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Vudovoravi-Veduvi"));
    QCOMPARE(title->font().pixelSize(), 21);
    QVERIFY(title->font().bold());
    // The face lies `depth` pixels right and below the path itself and so reaches farthest; if it
    // fits, the copies behind it do too.
    const QRectF bounds =
        title->textPath().boundingRect().translated(title->depth(), title->depth());
    QVERIFY2(bounds.right() <= title->width() && bounds.bottom() <= title->height() + 2,
             qPrintable(QStringLiteral("face spans %1,%2 %3x%4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    // A title broken into two lines would span about two line heights, well over this limit of one
    // and a half.
    QVERIFY(bounds.height() < title->fontMetrics().height() * 1.5);
}

ZV_TEST_MAIN(TestAbout)
#include "tst_about.moc"
