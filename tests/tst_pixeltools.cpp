// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/screenpixels.h"
#include "features/edgefinder.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "overlay/loupewindow.h"
#include "platform/actions.h"
#include "ruler/zvxyrul.h"
#include "settings/settingsschema.h"
#include "testsupport.h"

#include <memory>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QWidget>

// Edge finding and the loupe as objects of their own, without the ruler window: a ruler in a
// plain window, its read-out, two menu entries, and a screen made of a picture.
class TestPixelTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the window, ruler and read-out are built here; each test calls makeTools() itself,
    // because the tests differ in the live source they pass.
    void init();
    void cleanup();

    void liveScreenMeasuresAndAsksForTheReadout();
    void withoutLivePixelsOnlyAPictureIsMeasured();
    void wheelStepsAndStopsAtTheRangesEnds_data();
    void wheelStepsAndStopsAtTheRangesEnds();
    void stopAllKeepsNoWishWhereItCouldMeasure();

private:
    // Needs the window, ruler and read-out from init(). An empty source stands for a desktop whose
    // pixels cannot be read live.
    void makeTools(ScreenPixels::LiveSource live);
    static QImage scene();

    // Passed directly or through its children as the parent of the objects below, so resetting it
    // ends their lives too.
    std::unique_ptr<QWidget> m_window;
    TzvXYRul *m_ruler = nullptr;
    PointerReadout *m_readout = nullptr;
    TMenuItem *m_edges = nullptr;
    TMenuItem *m_loupe = nullptr;
    ScreenPixels *m_pixels = nullptr;
    RangedValue *m_tolerance = nullptr;
    EdgeFinder *m_finder = nullptr;
    PixelTools *m_tools = nullptr;
    // In desktop coordinates and inside Shape, which covers x 437 to 573 and y 300 to 359. The
    // read-out asks for it through a lambda, so a test moves the pointer by assigning here.
    QPoint m_pointer{500, 330};
};

namespace {
// Below a horizontal ruler at (100, 100): 137 pixels wide.
const QRect Shape(437, 300, 137, 60);
// The reason given to ScreenPixels; the menu entries show it as their status tip with a full stop
// added.
const QString NoLiveScreen = QStringLiteral("Hier nicht");
} // namespace

QImage TestPixelTools::scene()
{
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 240));
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the image when it is returned.
    QPainter(&image).fillRect(Shape, QColor(48, 96, 192));
    return image;
}

void TestPixelTools::init()
{
    m_window = std::make_unique<QWidget>();
    // The ruler fills the window from its top-left corner, so a position on the scale is the
    // desktop x minus 100.
    m_window->setGeometry(100, 100, 422, 27);
    m_ruler = new TzvXYRul(96, m_window.get());
    m_ruler->setGeometry(0, 0, 422, 27);
    m_ruler->setPositionH(TPositionH::alhBottom);
    // Pixels as the unit let the expected texts and markers be worked out from Shape directly.
    m_ruler->setUnits(TUnits::unPixel);
    m_readout = new PointerReadout(m_ruler, m_ruler);
    // Replaces the real mouse position, so that the results do not depend on where the mouse
    // happens to be.
    m_readout->setPointerSource([this] { return m_pointer; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPixelTools::cleanup()
{
    m_tools = nullptr;
    m_finder = nullptr;
    m_window.reset();
}

// The finder takes the pixels and the tolerance by reference, and the tools take the finder as
// well, so they are created in that order.
void TestPixelTools::makeTools(ScreenPixels::LiveSource live)
{
    auto *menu = new QMenu(m_window.get());
    const auto entry = [&](const char *name, const char *caption, QKeySequence key) {
        auto *item = new TMenuItem(QString::fromLatin1(name), QString::fromLatin1(caption), menu);
        item->bindAction(new TAction(QStringLiteral("Action") + QString::fromLatin1(name),
                                     QString::fromLatin1(caption), key, m_window.get()));
        return item;
    };
    m_edges = entry("Kanten", "Kanten finden", QKeySequence(Qt::CTRL | Qt::Key_E));
    m_loupe = entry("Lupe", "Lupe", QKeySequence(Qt::CTRL | Qt::Key_L));
    m_pixels = new ScreenPixels(std::move(live), NoLiveScreen, m_window.get());
    m_tolerance = new RangedValue(zvsettings::ToleranceRange, m_window.get());
    m_finder = new EdgeFinder(m_ruler, m_readout, *m_pixels, *m_tolerance, m_ruler);
    m_tools =
        new PixelTools(m_ruler, *m_finder, *m_pixels, *m_tolerance,
                       {{m_edges, QStringLiteral("Kanten")}, {m_loupe, QStringLiteral("Lupe")}},
                       nullptr, m_window.get());
    // The read-out the tools ask for: the form switches it on.
    connect(m_tools, &PixelTools::readoutNeeded, m_readout, [this] { m_readout->setActive(true); });
}

void TestPixelTools::liveScreenMeasuresAndAsksForTheReadout()
{
    // Counts how often the factory is called, to show when the screen is first read and that one
    // source serves the whole measurement.
    int sourcesMade = 0;
    makeTools([&] {
        ++sourcesMade;
        return std::make_unique<ImagePixelSource>(scene());
    });
    QVERIFY(m_edges->menuAction()->isEnabled());
    // Nothing is read before a tool is on.
    QCOMPARE(sourcesMade, 0);
    QSignalSpy asked(m_tools, &PixelTools::readoutNeeded);
    m_tools->toggleEdges();
    QCOMPARE(asked.size(), 1);
    QVERIFY(m_edges->checked() && m_finder->edgesOn());
    // Shape's left edge is at 437 and the first background pixel after it at 574: 574 - 437 = 137.
    QCOMPARE(m_readout->overlay()->picture().text, QStringLiteral("137 pix"));
    QCOMPARE(sourcesMade, 1);
    // A Shift+click's marker goes on the nearest edge: 437 on the desktop is 337 on the scale.
    m_readout->toggleMarkerAt(QPoint(440, 330));
    QCOMPARE(m_readout->marker(), std::optional<int>(337));
    // The same click once more takes the marker away, so that the check after switching off starts
    // without one.
    m_readout->toggleMarkerAt(QPoint(440, 330));
    m_tools->toggleEdges();
    QVERIFY(!m_edges->checked() && !m_finder->edgesOn());
    // With edge finding off nothing pulls the marker to 437: 440 on the desktop is 440 - 100 = 340
    // on the scale.
    m_readout->toggleMarkerAt(QPoint(440, 330));
    QCOMPARE(m_readout->marker(), std::optional<int>(340));
}

void TestPixelTools::withoutLivePixelsOnlyAPictureIsMeasured()
{
    makeTools({});
    for (TMenuItem *entry : {m_edges, m_loupe}) {
        QVERIFY(!entry->menuAction()->isEnabled());
        QCOMPARE(entry->menuAction()->statusTip(), NoLiveScreen + u'.');
    }
    // The refused toggle must not be remembered either. Otherwise the picture set below would
    // switch the edges on by itself, and the next toggle would switch them off again.
    m_tools->toggleEdges();
    QVERIFY(!m_edges->checked());
    QVERIFY(!m_readout->active());

    // A picture of the screen, its top-left at the desktop's: both can be used on it.
    m_pixels->setPicture(scene(), QPoint(0, 0));
    QVERIFY(m_edges->menuAction()->isEnabled());
    m_tools->toggleEdges();
    m_tools->toggleLoupe();
    QCOMPARE(m_readout->overlay()->picture().text, QStringLiteral("137 pix"));

    // The live screen again: neither stays on, neither is offered.
    m_pixels->clearPicture();
    QVERIFY(!m_edges->checked() && !m_loupe->checked());
    QVERIFY(!m_finder->edgesOn() && !m_finder->loupeOn());
    QVERIFY(!m_edges->menuAction()->isEnabled());
    QVERIFY(m_readout->overlay()->picture().edges.empty());

    // The next picture brings back both as they were, without being asked; its own place on the
    // desktop counts: the same shape 100 pixels further right.
    QImage shifted(800, 800, QImage::Format_RGB32);
    shifted.fill(qRgb(240, 240, 240));
    QPainter(&shifted).fillRect(Shape, QColor(48, 96, 192));
    // Moved along with the picture, so the pointer is over the same picture pixel as before: 600 -
    // 100 = 500.
    m_pointer = QPoint(600, 330);
    m_pixels->setPicture(shifted, QPoint(100, 0));
    QVERIFY(m_edges->checked() && m_loupe->checked());
    QVERIFY(m_finder->edgesOn() && m_finder->loupeOn());
    // The picture's offset and the ruler's cancel out: 437 + 100 - 100 = 437 and 574 + 100 - 100 =
    // 574.
    QCOMPARE(m_readout->overlay()->picture().edges, (std::vector<int>{437, 574}));
}

void TestPixelTools::wheelStepsAndStopsAtTheRangesEnds_data()
{
    QTest::addColumn<bool>("loupeToo");
    QTest::addColumn<int>("notches");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("factor");
    // Expected values start from the schema's fallbacks, so changing a default does not break the
    // rows that step from it. The range ends below are written out as numbers.
    const int t = zvsettings::ToleranceRange.fallback;
    const int f = zvsettings::LoupeFactorRange.fallback;
    // A notch changes the tolerance by 2, so three notches down give t - 6. A hundred notches
    // would move it by 200, past either end of 1 to 128.
    QTest::newRow("one notch up") << false << 1 << false << t + 2 << f;
    QTest::newRow("three notches down") << false << -3 << false << t - 6 << f;
    QTest::newRow("far down: the least tolerance") << false << -100 << false << 1 << f;
    QTest::newRow("far up: the largest tolerance") << false << 100 << false << 128 << f;
    QTest::newRow("Ctrl without the loupe: nothing") << false << 2 << true << t << f;
    // The loupe's factor moves by 1 a notch, so two notches add 2; its range ends at 2 and 16.
    QTest::newRow("Ctrl with the loupe: its factor") << true << 2 << true << t << f + 2;
    QTest::newRow("Ctrl far down: the least factor") << true << -100 << true << t << 2;
    QTest::newRow("Ctrl far up: the largest factor") << true << 100 << true << t << 16;
}

void TestPixelTools::wheelStepsAndStopsAtTheRangesEnds()
{
    QFETCH(bool, loupeToo);
    QFETCH(int, notches);
    QFETCH(bool, ctrl);
    makeTools([] { return std::make_unique<ImagePixelSource>(scene()); });
    m_tools->toggleEdges();
    if (loupeToo)
        m_tools->toggleLoupe();
    // Ctrl sends the notches to the loupe's factor instead of the tolerance. Both values are
    // checked afterwards, so a turn that changes the wrong one is noticed too.
    m_tools->wheelTurned(notches, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QTEST(m_tolerance->value(), "tolerance");
    QTEST(m_finder->loupeFactor(), "factor");
}

void TestPixelTools::stopAllKeepsNoWishWhereItCouldMeasure()
{
    // The live source stays usable throughout, unlike in the test where the picture is cleared:
    // there the tools go off for want of pixels and come back with the next picture.
    makeTools([] { return std::make_unique<ImagePixelSource>(scene()); });
    m_tools->toggleEdges();
    m_tools->toggleLoupe();
    m_tools->stopAll();
    QVERIFY(!m_edges->checked() && !m_loupe->checked());
    QVERIFY(!m_finder->edgesOn() && !m_finder->loupeOn());
    QVERIFY(!m_finder->loupe()->isVisible());
    // Switched off by the user: a picture brings nothing back.
    m_pixels->setPicture(scene(), QPoint(0, 0));
    QVERIFY(!m_edges->checked() && !m_loupe->checked());
}

ZV_TEST_MAIN(TestPixelTools)
#include "tst_pixeltools.moc"
