// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "app/monitorfit.h"
#include "app/placement.h"
#include "features/rulerresolution.h"
#include "testsupport.h"

using Monitors = QList<QRect>;
// Lets a whole desktop, given as a list of monitor rectangles, be a column of test data.
Q_DECLARE_METATYPE(Monitors)

// Where the ruler may stand and how long it may be on a desktop of several monitors: the rules
// by tables of desktops, then the window following them when a monitor goes.
class TestMonitorFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ontoMonitors_data();
    void ontoMonitors();
    void limitedMove_data();
    void limitedMove();
    void limitedLength_data();
    void limitedLength();
    void windowComesBackWhenItsMonitorGoes_data();
    void windowComesBackWhenItsMonitorGoes();
};

namespace {
// Side by side, and one above the other.
const QRect Left(0, 0, 1920, 1080);
// Starts at x = 1920, right after Left's last column 1919, so the two touch without a gap or an
// overlap. Lower does the same beneath Left.
const QRect Right(1920, 0, 1920, 1080);
const QRect Lower(0, 1080, 1920, 1080);
// Narrower and less high, right of Left: the desktop has a corner no monitor shows.
const QRect Small(1920, 0, 1280, 1024);
} // namespace

void TestMonitorFit::ontoMonitors_data()
{
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("on a monitor: stays")
        << QRect(100, 100, 422, 27) << Monitors{Left} << true << QRect(100, 100, 422, 27);
    // Left's last column is 1919, so exactly one column of the ruler shows. That is enough to
    // leave it where it is, although limitedMove asks for more.
    QTest::newRow("one pixel still on a monitor: stays")
        << QRect(1919, 500, 422, 27) << Monitors{Left} << true << QRect(1919, 500, 422, 27);
    // 1920 - 422 = 1498 is the nearest x at which the whole ruler fits; y already fits and is
    // kept.
    QTest::newRow("its monitor gone: at the nearest place of the one left")
        << QRect(2500, 500, 422, 27) << Monitors{Left} << true << QRect(1498, 500, 422, 27);
    // At x = 1920 the ruler touches Left but shows no pixel on it, so touching does not count as
    // being on a monitor.
    QTest::newRow("just past the edge, touching it: comes on")
        << QRect(1920, 500, 422, 27) << Monitors{Left} << true << QRect(1498, 500, 422, 27);
    // Only the length is cut, from 3000 to 1920. The thickness and the y of 40 stay.
    QTest::newRow("longer than the monitor: as long as it")
        << QRect(2000, 40, 3000, 27) << Monitors{Left} << true << QRect(0, 40, 1920, 27);
    // 1080 - 600 = 480 brings the lower end onto Left, and x = 300 already fits.
    QTest::newRow("vertical, below every monitor: length kept")
        << QRect(300, 2500, 27, 600) << Monitors{Left, Right} << false << QRect(300, 480, 27, 600);
    // Small is 1024 high, so the length of 2000 becomes 1024 and the ruler starts at the top. Its
    // x of 3000 lies within Small and is kept.
    QTest::newRow("vertical, longer than the monitor is high")
        << QRect(3000, 1200, 27, 2000) << Monitors{Left, Small} << false
        << QRect(3000, 0, 27, 1024);
    // The ruler lies 16 pixels below Small's last row but 580 right of Left, so Small is nearer:
    // 1024 - 27 = 997.
    QTest::newRow("in the corner no monitor shows: onto the nearer one")
        << QRect(2500, 1040, 422, 27) << Monitors{Left, Small} << true << QRect(2500, 997, 422, 27);
    // Right comes first in the list, so the result shows that distance decides and not the order.
    QTest::newRow("far above and left of everything: the top-left corner")
        << QRect(-5000, -5000, 422, 27) << Monitors{Right, Left} << true << QRect(0, 0, 422, 27);
    QTest::newRow("no monitors: stays")
        << QRect(2500, 500, 422, 27) << Monitors{} << true << QRect(2500, 500, 422, 27);
}

void TestMonitorFit::ontoMonitors()
{
    QFETCH(QRect, ruler);
    QFETCH(Monitors, monitors);
    QFETCH(bool, horizontal);
    // The direction tells which side is the length and may be cut.
    QTEST(zvfit::ontoMonitors(ruler, monitors, horizontal ? Qt::Horizontal : Qt::Vertical),
          "expected");
}

void TestMonitorFit::limitedMove_data()
{
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<QPoint>("expected");

    const QRect h(500, 500, 422, 27);
    QTest::newRow("in the middle: the whole step")
        << h << QPoint(10, 0) << Monitors{Left} << QPoint(10, 0);
    // 1920 - 27 = 1893 is the last x that leaves 27 pixels in view, so from 1890 only 3 of the 10
    // are taken.
    QTest::newRow("along, off the edge: 27 pixels stay")
        << QRect(1890, 500, 422, 27) << QPoint(10, 0) << Monitors{Left} << QPoint(3, 0);
    // The step goes past 1893 as well, but here Right shows the rest of the ruler.
    QTest::newRow("along, onto the monitor beside: the whole step")
        << QRect(1880, 500, 422, 27) << QPoint(10, 0) << Monitors{Left, Right} << QPoint(10, 0);
    QTest::newRow("across the edge between two monitors one above the other")
        << QRect(500, 1060, 422, 27) << QPoint(0, 10) << Monitors{Left, Lower} << QPoint(0, 10);
    QTest::newRow("across, off the bottom: stops at the edge")
        << QRect(500, 1050, 422, 27) << QPoint(0, 10) << Monitors{Left} << QPoint(0, 3);
    // Small ends at 1024, so 1024 - 27 = 997 is the lowest place and 7 of the 10 remain.
    QTest::newRow("across, into the corner no monitor shows")
        << QRect(2500, 990, 422, 27) << QPoint(0, 10) << Monitors{Left, Small} << QPoint(0, 7);
    // After the step the ruler reaches down to 1027, past Small's 1024. The 120 pixels of its
    // length on Left still show in full thickness, which is enough for the whole step.
    QTest::newRow("straddling two monitors of different heights, down")
        << QRect(1800, 990, 422, 27) << QPoint(0, 10) << Monitors{Left, Small} << QPoint(0, 10);
    // 1920 - 1910 leaves 10 pixels in view, under the 27 required. A step that would show less is
    // refused, while one back on or along the edge is taken whole.
    QTest::newRow("showing too little already: no further off")
        << QRect(1910, 500, 422, 27) << QPoint(1, 0) << Monitors{Left} << QPoint(0, 0);
    QTest::newRow("showing too little already: back on")
        << QRect(1910, 500, 422, 27) << QPoint(-10, 0) << Monitors{Left} << QPoint(-10, 0);
    QTest::newRow("showing too little already: along the edge")
        << QRect(1910, 500, 422, 27) << QPoint(0, 10) << Monitors{Left} << QPoint(0, 10);
    // 422 - 395 = 27 pixels remain below the top edge at y = -395, so 5 of the 10 are taken.
    QTest::newRow("vertical, up off the top: 27 pixels stay")
        << QRect(100, -390, 27, 422) << QPoint(0, -10) << Monitors{Left} << QPoint(0, -5);
    QTest::newRow("no monitors: the whole step")
        << h << QPoint(0, -10) << Monitors{} << QPoint(0, -10);
}

void TestMonitorFit::limitedMove()
{
    QFETCH(QRect, ruler);
    QFETCH(QPoint, step);
    QFETCH(Monitors, monitors);
    // The direction follows from the longer side here, so the rows need no column for it.
    const Qt::Orientation along = ruler.width() >= ruler.height() ? Qt::Horizontal : Qt::Vertical;
    const QPoint moved = zvfit::limitedMove(ruler, step, monitors, along);
    QTEST(moved, "expected");
    // Wherever it stops, it can still be seen and grabbed, if it could before.
    if (zvfit::showsEnough(ruler, monitors, along))
        QVERIFY(zvfit::showsEnough(ruler.translated(moved), monitors, along));
}

void TestMonitorFit::limitedLength_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // Minimum 50, desktop 1920.
    QTest::newRow("longer within the desktop") << 432 << 422 << 432;
    QTest::newRow("longer than the desktop: the desktop") << 1925 << 1915 << 1920;
    QTest::newRow("at the desktop: stays") << 1921 << 1920 << 1920;
    QTest::newRow("far beyond, as 3,500 key presses ask") << 35047 << 1920 << 1920;
    // The upper limit is the desktop or the present length, whichever is greater: a ruler of 2000
    // stays at 2000 and is not cut to 1920.
    QTest::newRow("already longer: not longer") << 2001 << 2000 << 2000;
    QTest::newRow("already longer: shorter by the step") << 1990 << 2000 << 1990;
    // 55 - 10 asks for 45, which is raised to the minimum of 50.
    QTest::newRow("shorter than the minimum: the minimum") << 45 << 55 << 50;
}

void TestMonitorFit::limitedLength()
{
    QFETCH(int, requested);
    QFETCH(int, current);
    QTEST(zvfit::limitedLength(requested, current, 50, 1920), "expected");
}

void TestMonitorFit::windowComesBackWhenItsMonitorGoes_data()
{
    QTest::addColumn<QRect>("before");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("after");
    // Left ends at 1920, so 1920 - 600 = 1320. For the vertical ruler in the next row it is 1920 -
    // 27 = 1893.
    QTest::newRow("on the monitor that went: onto the other, length kept")
        << QRect(2500, 500, 600, 27) << false << QRect(1320, 500, 600, 27);
    QTest::newRow("vertical, on the monitor that went")
        << QRect(3000, 100, 27, 600) << true << QRect(1893, 100, 27, 600);
    // From 1800 to 1919 the ruler still shows 120 pixels on Left, so it stays, though most of it
    // hangs over the edge.
    QTest::newRow("partly on the one left: stays")
        << QRect(1800, 500, 600, 27) << false << QRect(1800, 500, 600, 27);
}

void TestMonitorFit::windowComesBackWhenItsMonitorGoes()
{
    QFETCH(QRect, before);
    QFETCH(bool, vertical);
    TFormLineal form(96);
    Monitors monitors{Left, Right};
    // The list is captured by reference, so assigning to it later changes the monitors the form
    // sees, with no new provider needed.
    form.resolutionSource().setMonitorsProvider([&monitors] {
        QList<Monitor> list;
        for (const QRect &r : monitors)
            list.append(Monitor{{}, r, {}});
        return list;
    });
    // Stays at both monitors together throughout, so the later change comes from the list of
    // monitors alone.
    form.setDesktopProvider([] { return Left.united(Right); });
    if (vertical)
        form.VertikalClick();
    form.setFormWidth(before.width());
    form.setFormHeight(before.height());
    form.move(before.topLeft());
    form.show();
    QCOMPARE(form.frameGeometry(), before);
    // With both monitors present the call must change nothing.
    form.placement().keepOnMonitors();
    QCOMPARE(form.frameGeometry(), before);

    monitors = {Left};
    // Called directly, since replacing the list sends no signal that a screen has gone.
    form.placement().keepOnMonitors();
    QTEST(form.frameGeometry(), "after");
    QCOMPARE(form.ruler()->size(), form.frameGeometry().size());
}

ZV_TEST_MAIN(TestMonitorFit)
#include "tst_monitorfit.moc"
