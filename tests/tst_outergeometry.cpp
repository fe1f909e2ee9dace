// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/outergeometry.h"
#include "support/scriptedwindowsystem.h"

#include <algorithm>
#include <functional>
#include <QList>
#include <QTest>

using namespace zvtest;

namespace {
const QMargins ToolFrame(1, 20, 1, 5); // openbox's frame around the framed ruler
// The framed and frameless thickness of a horizontal ruler, and of a vertical one.
constexpr int FramedThickness = 54;
constexpr int FramedVerticalThickness = 35;
constexpr int Thickness = 27;

constexpr int Openbox = Runs | Announces;

struct Step
{
    enum class Kind : quint8 {
        Length,       // the host sets the ruler's outer length
        Move,         // the host moves the outer corner
        Rect,         // the host asks for an outer rectangle in one request (a snap)
        Frame,        // the host puts the frame on or off, with the outer rectangle wanted
        WmReports,    // the window manager puts the client there and reports it
        WmFrame,      // the window manager's reported frame changes, and the window moves
        ToolkitFrame, // Qt learns a frame, and the window moves
        Maximise,     // the window is maximised; a window manager makes it as large as the screen
        Show,         // the hidden window is shown; a window manager places it unless asked to
    };
    qint64 atMs = 0;
    Kind kind = Kind::Length;
    int number = 0;
    QPoint place;
    QRect rect;
    std::optional<QMargins> margins;
};
using Script = QList<Step>;

Step step(qint64 atMs, Step::Kind kind)
{
    Step s;
    s.atMs = atMs;
    s.kind = kind;
    return s;
}

Step lengthAt(qint64 atMs, int length)
{
    Step s = step(atMs, Step::Kind::Length);
    s.number = length;
    return s;
}

Step moveAt(qint64 atMs, QPoint corner)
{
    Step s = step(atMs, Step::Kind::Move);
    s.place = corner;
    return s;
}

Step rectAt(qint64 atMs, QRect outer)
{
    Step s = step(atMs, Step::Kind::Rect);
    s.rect = outer;
    return s;
}

Step frameAt(qint64 atMs, bool on, QRect outer)
{
    Step s = step(atMs, Step::Kind::Frame);
    s.number = on ? 1 : 0;
    s.rect = outer;
    return s;
}

Step wmReportsAt(qint64 atMs, QRect client)
{
    Step s = step(atMs, Step::Kind::WmReports);
    s.rect = client;
    return s;
}

Step wmFrameAt(qint64 atMs, std::optional<QMargins> frame)
{
    Step s = step(atMs, Step::Kind::WmFrame);
    s.margins = frame;
    return s;
}

Step toolkitFrameAt(qint64 atMs, QMargins frame)
{
    Step s = step(atMs, Step::Kind::ToolkitFrame);
    s.margins = frame;
    return s;
}

Step maximiseAt(qint64 atMs)
{
    return step(atMs, Step::Kind::Maximise);
}

Step showAt(qint64 atMs)
{
    return step(atMs, Step::Kind::Show);
}

QString text(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The ruler window as far as its outer geometry goes: the size rule after each report it takes,
// and again once the frame's margins change.
class Host
{
public:
    Host(int wm, bool vertical, QRect client, bool shown) : m_vertical(vertical)
    {
        auto system = std::make_unique<ScriptedWindowSystem>(
            wm, client, shown, [this](bool spontaneous, bool moved, bool resized) {
                if (moved)
                    moveEvent(spontaneous);
                if (resized)
                    resizeEvent(spontaneous);
            });
        m_system = system.get();
        m_outer = std::make_unique<OuterGeometry>(std::move(system), [] {});
    }

    OuterGeometry &outer() { return *m_outer; }
    ScriptedWindowSystem &system() { return *m_system; }

    void run(const Step &step)
    {
        switch (step.kind) {
        case Step::Kind::Length:
            if (m_vertical)
                m_outer->setHeight(step.number);
            else
                m_outer->setWidth(step.number);
            break;
        case Step::Kind::Move:
            m_outer->moveTo(step.place);
            break;
        case Step::Kind::Rect:
            m_outer->setRect(step.rect);
            break;
        case Step::Kind::Frame:
            m_outer->setFramed(step.number != 0, step.rect);
            break;
        case Step::Kind::WmReports:
            m_system->wmReports(step.rect);
            break;
        case Step::Kind::WmFrame:
            m_system->setWmFrame(step.margins);
            break;
        case Step::Kind::ToolkitFrame:
            m_system->setToolkitFrame(step.margins.value_or(QMargins()));
            break;
        case Step::Kind::Maximise:
            m_system->maximise();
            break;
        case Step::Kind::Show:
            m_system->show();
            break;
        }
    }

private:
    void moveEvent(bool spontaneous)
    {
        if (m_outer->takeReport(spontaneous) && m_outer->marginsChanged())
            sizeRule();
    }
    void resizeEvent(bool spontaneous)
    {
        if (m_outer->takeReport(spontaneous))
            sizeRule();
    }
    void sizeRule()
    {
        if (m_outer->keepsSystemSize())
            return;
        if (m_vertical)
            m_outer->setWidth(m_outer->framed() ? FramedVerticalThickness : Thickness);
        else
            m_outer->setHeight(m_outer->framed() ? FramedThickness : Thickness);
    }

    bool m_vertical;
    ScriptedWindowSystem *m_system = nullptr;
    std::unique_ptr<OuterGeometry> m_outer;
};
} // namespace

Q_DECLARE_METATYPE(Step)

// The outer geometry against a scripted window system: answers that come late, twice, never, or
// out of order, frames that come late or never, places the window manager chooses itself.
class TestOuterGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowSystemScript_data();
    void windowSystemScript();
};

void TestOuterGeometry::windowSystemScript_data()
{
    QTest::addColumn<int>("wm");
    QTest::addColumn<bool>("vertical");
    // The client rectangle, on screen and as Qt believes it; hidden where the script shows it.
    QTest::addColumn<QRect>("start");
    QTest::addColumn<Script>("script");
    QTest::addColumn<QRect>("expected"); // the outer rectangle at the end, on screen
    QTest::addColumn<bool>("keepsSystemSize");

    const QRect ruler(300, 400, 422, Thickness);
    const QRect framed(299, 380, 422, FramedThickness); // the ruler framed on its own pixels
    const QRect framedClient = framed.marginsRemoved(ToolFrame);
    // The outer rectangles the frame command asks for: the frame's place and thickness.
    const QRect frameOn(296, 379, 422, FramedThickness);
    const QRect frameOff(303, 401, 422, Thickness);

    QTest::newRow("no window manager: lengths and places as asked")
        << int(NoWm) << false << ruler
        << Script{lengthAt(0, 600), moveAt(10, {500, 300}), lengthAt(20, 700)}
        << QRect(500, 300, 700, Thickness) << false;
    QTest::newRow("late answers to quick lengths, an earlier one answered again last")
        << Openbox << false << ruler
        << Script{lengthAt(0, 600), lengthAt(5, 700),
                  wmReportsAt(60, QRect(300, 400, 600, Thickness))}
        << QRect(300, 400, 700, Thickness) << false;
    QTest::newRow("quick lengths answered twice, out of order")
        << Openbox << false << ruler
        << Script{lengthAt(0, 600),
                  lengthAt(5, 700),
                  wmReportsAt(40, QRect(300, 400, 700, Thickness)),
                  wmReportsAt(45, QRect(300, 400, 600, Thickness)),
                  wmReportsAt(50, QRect(300, 400, 700, Thickness)),
                  wmReportsAt(55, QRect(300, 400, 600, Thickness))}
        << QRect(300, 400, 700, Thickness) << false;
    QTest::newRow("a drag, then a stale place after the newest")
        << Openbox << false << ruler
        << Script{moveAt(0, {310, 400}), moveAt(5, {320, 400}), moveAt(10, {330, 400}),
                  wmReportsAt(60, QRect(310, 400, 422, Thickness))}
        << QRect(330, 400, 422, Thickness) << false;
    QTest::newRow("a drag answered twice at once")
        << int(Openbox | AnswersTwice) << false << ruler
        << Script{moveAt(0, {310, 400}), moveAt(5, {320, 400}), moveAt(10, {330, 400})}
        << QRect(330, 400, 422, Thickness) << false;
    // The window manager answers an old request once more (the burst of requests before is long
    // over) after the program asked for a new place: Qt believes the old place again.
    QTest::newRow("snap to the place Qt was told of while another answer is on its way")
        << Openbox << false << ruler
        << Script{moveAt(3000, {310, 400}), wmReportsAt(3010, ruler), rectAt(3015, ruler)} << ruler
        << false;
    QTest::newRow("drag back to the place Qt was told of while another answer is on its way")
        << Openbox << false << ruler
        << Script{moveAt(3000, {310, 400}), wmReportsAt(3010, ruler), moveAt(3015, ruler.topLeft())}
        << ruler << false;
    QTest::newRow("a place long after the requests is the window manager's own")
        << Openbox << false << ruler
        << Script{moveAt(0, {310, 400}), moveAt(5, {320, 400}),
                  wmReportsAt(3000, QRect(310, 400, 422, Thickness))}
        << QRect(310, 400, 422, Thickness) << false;

    // openbox keeps a window that grows past the screen's edge on it by moving it.
    const int edgeWm = Openbox | KeepsGrowthOnScreen;
    const QRect atRightEdge(1500, 300, 422, Thickness); // 2 px past the edge already
    QTest::newRow("longer at the right edge: the window manager moves it, the zero end stays")
        << edgeWm << false << atRightEdge << Script{lengthAt(0, 423)}
        << QRect(1500, 300, 423, Thickness) << false;
    QTest::newRow("longer at the bottom edge, upright: the zero end stays")
        << edgeWm << true << QRect(300, 700, Thickness, 380) << Script{lengthAt(0, 400)}
        << QRect(300, 700, Thickness, 400) << false;
    QTest::newRow("the grip's lengths in a row, past the right edge")
        << edgeWm << false << QRect(1400, 300, 500, Thickness)
        << Script{lengthAt(0, 510), lengthAt(40, 520), lengthAt(80, 530), lengthAt(120, 540)}
        << QRect(1400, 300, 540, Thickness) << false;
    QTest::newRow("longer at the right edge, every answer twice")
        << int(edgeWm | AnswersTwice) << false << atRightEdge
        << Script{lengthAt(0, 423), lengthAt(100, 433)} << QRect(1500, 300, 433, Thickness)
        << false;
    QTest::newRow("a window manager that keeps windows wholly on the screen has the last word")
        << int(Openbox | KeepsWhollyOnScreen) << false << atRightEdge << Script{lengthAt(0, 423)}
        << QRect(1497, 300, 423, Thickness) << false;
    // Within the answer time a move by the window manager that keeps the size asked for looks
    // like its answer to the new length; after it, it is the user's.
    QTest::newRow("moved by the frame after a new length: the new place stays")
        << Openbox << false << ruler
        << Script{lengthAt(0, 600), wmReportsAt(2500, QRect(350, 420, 600, Thickness))}
        << QRect(350, 420, 600, Thickness) << false;

    QTest::newRow("frame on, reported late: the ruler stays on its pixels")
        << Openbox << false << ruler
        << Script{frameAt(0, true, frameOn), wmFrameAt(200, ToolFrame),
                  toolkitFrameAt(250, ToolFrame)}
        << framed << false;
    QTest::newRow("frame on, Qt learns it before the window manager reports it")
        << Openbox << false << ruler
        << Script{frameAt(0, true, frameOn), toolkitFrameAt(100, ToolFrame),
                  wmFrameAt(300, ToolFrame)}
        << framed << false;
    QTest::newRow("frame on, never reported: the outer rectangle asked for")
        << Openbox << false << ruler << Script{frameAt(0, true, frameOn)} << frameOn << false;
    QTest::newRow("frame off, reported late, Qt never learns it: the ruler stays on its pixels")
        << Openbox << false << framedClient
        << Script{frameAt(0, true, framed), wmFrameAt(50, ToolFrame), toolkitFrameAt(60, ToolFrame),
                  frameAt(2000, false, frameOff), wmFrameAt(2300, QMargins())}
        << ruler << false;
    QTest::newRow("frame on without a window manager: the outer rectangle asked for")
        << int(NoWm) << false << ruler << Script{frameAt(0, true, frameOn)} << frameOn << false;
    QTest::newRow("frame by a window manager that does not say it runs: Qt learns it late")
        << int(Runs) << false << ruler
        << Script{frameAt(0, true, frameOn), toolkitFrameAt(100, ToolFrame)} << frameOn << false;

    // A new window that asks for no place is placed by the window manager (in the middle here).
    const QRect hidden(0, 0, 422, Thickness);
    QTest::newRow("first show under a window manager: its place")
        << Openbox << false << hidden << Script{lengthAt(0, 600), showAt(10)}
        << QRect(660, 526, 600, Thickness) << false;
    QTest::newRow("first show at a stored place: that place")
        << Openbox << false << hidden << Script{lengthAt(0, 600), moveAt(5, {50, 60}), showAt(10)}
        << QRect(50, 60, 600, Thickness) << false;
    QTest::newRow("first show at a stored place where the window is already: that place")
        << Openbox << false << hidden << Script{lengthAt(0, 600), moveAt(5, {0, 0}), showAt(10)}
        << QRect(0, 0, 600, Thickness) << false;
    QTest::newRow("first show without a window manager: the corner")
        << int(NoWm) << false << hidden << Script{lengthAt(0, 600), showAt(10)}
        << QRect(0, 0, 600, Thickness) << false;
    QTest::newRow("a new length before the window manager's place is known keeps that place")
        << Openbox << false << hidden << Script{showAt(0), lengthAt(10, 600)}
        << QRect(749, 526, 600, Thickness) << false;

    QTest::newRow("maximised by the window manager: its size stays")
        << Openbox << false << ruler << Script{maximiseAt(100)} << Screen << true;
    QTest::newRow("maximised just after a new length: the window manager's size")
        << Openbox << false << ruler << Script{lengthAt(0, 600), maximiseAt(50)} << Screen << true;
    QTest::newRow("maximised without a window manager: still a ruler")
        << int(NoWm) << false << ruler << Script{maximiseAt(100), lengthAt(200, 600)}
        << QRect(300, 400, 600, Thickness) << false;
}

void TestOuterGeometry::windowSystemScript()
{
    QFETCH(int, wm);
    QFETCH(bool, vertical);
    QFETCH(QRect, start);
    QFETCH(Script, script);
    QFETCH(QRect, expected);
    QFETCH(bool, keepsSystemSize);

    const bool shown = std::none_of(script.cbegin(), script.cend(),
                                    [](const Step &s) { return s.kind == Step::Kind::Show; });
    Host host(wm, vertical, start, shown);
    ScriptedWindowSystem &system = host.system();
    qint64 last = 0;
    for (const Step &step : std::as_const(script)) {
        system.at(step.atMs, [&host, step] { host.run(step); });
        last = std::max(last, step.atMs);
    }
    // Long enough for every answer, the frame watch and the end of a burst of requests.
    const qint64 end = last + 3000;
    system.runUntil(end);

    QString log;
    for (const ScriptedWindowSystem::Request &r : system.requests())
        log += QStringLiteral(" %1 ms %2;").arg(r.atMs).arg(text(r.client));
    QVERIFY2(host.outer().rect() == expected,
             qPrintable(QStringLiteral("outer %1, expected %2; requests:%3")
                            .arg(text(host.outer().rect()), text(expected), log)));
    // Where the program believes the window is, it is.
    QVERIFY2(system.onScreen() == system.client(),
             qPrintable(QStringLiteral("on screen %1, believed %2; requests:%3")
                            .arg(text(system.onScreen()), text(system.client()), log)));
    // Nobody fights: the window system is quiet long before the end.
    QVERIFY2(system.requests().isEmpty() || system.requests().last().atMs < end - 1000,
             qPrintable(QStringLiteral("still asking at the end; requests:%1").arg(log)));
    QCOMPARE(host.outer().keepsSystemSize(), keepsSystemSize);
}

QTEST_GUILESS_MAIN(TestOuterGeometry)
#include "tst_outergeometry.moc"
