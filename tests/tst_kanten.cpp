// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/calibrationdialog.h"
#include "fasttempdir.h"
#include "features/edgefinder.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "formlookup.h"
#include "measure/loupe.h"
#include "overlay/loupewindow.h"
#include "platform/actions.h"
#include "settings/settingsschema.h"
#include "testsupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

// Edge finding and the loupe in the ruler window, over a scene that stands for the screen.
class TestKanten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void offCreatesNothing();
    void unreadableScreenDisablesBoth_data();
    void unreadableScreenDisablesBoth();
    void measuresTheShapeAtThePointer_data();
    void measuresTheShapeAtThePointer();
    void copiesTheGap();
    void shiftClickSetsMarkerOnNearestEdge();
    void readsOnlyTheLineAndNothingWhileResting();
    void ownWindowsAreNoContent();
    void whereTheLoupeWasStopsNoLine();
    void theLoupeKeepsOffTheProgramsDialogs();
    void wheelSetsTolerance();
    void loupeShowsPixelsAroundPointer();
    void readoutOffTurnsBothOff();
    void settingsInSectionsOfTheirOwn();

private:
    void showAt(QPoint corner);
    void point(QPoint global);
    ImagePixelSource *source() const { return m_source; }
    static QImage scene();

    TFormLineal *m_form = nullptr;
    QPoint m_pointer;
    ImagePixelSource *m_source = nullptr;
};

namespace {
const QRgb Background = qRgb(240, 240, 240);
// Shapes on the scene: beside a horizontal ruler at (100, 100), under its tick edge, beside a
// vertical one and right of its tick edge; a shape the default tolerance does not see.
const QRect Beside(437, 300, 137, 60);
const QRect UnderTicks(150, 127, 100, 33);
const QRect BesideVertical(600, 437, 60, 137);
const QRect RightOfTicks(127, 200, 33, 100);
const QRect Faint(300, 600, 200, 40); // 8 from the background
} // namespace

QImage TestKanten::scene()
{
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(Background);
    QPainter p(&image);
    p.fillRect(Beside, QColor(48, 96, 192));
    p.fillRect(UnderTicks, QColor(192, 48, 48));
    p.fillRect(BesideVertical, QColor(48, 160, 48));
    p.fillRect(RightOfTicks, QColor(30, 30, 30));
    p.fillRect(Faint, QColor(232, 232, 232));
    return image;
}

void TestKanten::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/zvruler-tst-kanten-config");
}

void TestKanten::init()
{
    ScreenAccess screen;
    screen.livePixels = [this] {
        auto s = std::make_unique<ImagePixelSource>(scene());
        m_source = s.get();
        return std::unique_ptr<PixelSource>(std::move(s));
    };
    m_form = new TFormLineal(96, nullptr, QString(), screen);
    m_form->readout()->setPointerSource([this] { return m_pointer; });
}

void TestKanten::cleanup()
{
    delete m_form;
    m_form = nullptr;
    m_source = nullptr;
}

void TestKanten::showAt(QPoint corner)
{
    m_form->show();
    m_form->move(corner);
    QCOMPARE(m_form->frameGeometry().topLeft(), corner);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestKanten::point(QPoint global)
{
    m_pointer = global;
    m_form->readout()->update();
}

void TestKanten::offCreatesNothing()
{
    showAt(QPoint(100, 100));
    const EdgeFinder &kanten = m_form->edgeFinder();
    const auto nothingMade = [&] {
        return !kanten.edgesOn() && !kanten.loupeOn() && !kanten.loupe() && !m_source;
    };
    QVERIFY(nothingMade());
    QVERIFY(!zvtest::item(*m_form, "Kanten")->checked());
    QVERIFY(!zvtest::item(*m_form, "Lupe")->checked());
    // Only the read-out: no pixels read.
    m_form->MesslinieClick();
    point(QPoint(500, 330));
    QVERIFY(nothingMade());
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("400 pix"));
}

void TestKanten::unreadableScreenDisablesBoth_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Wayland display")
        << QByteArray("WAYLAND_DISPLAY") << QByteArray("wayland-0") << "Unter Wayland";
    QTest::newRow("Wayland session")
        << QByteArray("XDG_SESSION_TYPE") << QByteArray("wayland") << "Unter Wayland";
    QTest::newRow("no X at all (offscreen)")
        << QByteArray("ZV_UNUSED") << QByteArray("1") << "hier nicht gelesen";
}

void TestKanten::unreadableScreenDisablesBoth()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, reason);
    // The session is looked at once, when the screen access is made.
    qputenv(variable.constData(), value);
    const ScreenAccess screen = ScreenAccess::forThisSession();
    qunsetenv(variable.constData());
    TFormLineal form(96, nullptr, QString(), screen);
    form.show();
    for (const char *name : {"Kanten", "Lupe"}) {
        QAction *entry = zvtest::item(form, name)->menuAction();
        QVERIFY(!entry->isEnabled());
        QVERIFY2(entry->statusTip().contains(reason), qPrintable(entry->statusTip()));
    }
    // Neither the keys nor the handlers measure black.
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    form.pixelTools().toggleEdges();
    form.pixelTools().toggleLoupe();
    QVERIFY(!zvtest::item(form, "Kanten")->checked());
    QVERIFY(!form.edgeFinder().edgesOn());
    QVERIFY(!form.readout()->active());
}

void TestKanten::measuresTheShapeAtThePointer_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("units"); // 0 pixels, 1 centimetres
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("edges");
    QTest::newRow("beside a horizontal ruler, in pixels")
        << false << QPoint(500, 330) << 0 << "137 pix" << std::vector<int>{337, 474};
    QTest::newRow("beside a horizontal ruler, in centimetres")
        << false << QPoint(500, 330) << 1 << "3,62 cm" << std::vector<int>{337, 474};
    QTest::newRow("on the ruler: the shape against its tick edge")
        << false << QPoint(190, 110) << 0 << "100 pix" << std::vector<int>{50, 150};
    QTest::newRow("in the gap between two shapes")
        << false << QPoint(300, 127) << 0 << "550 pix" << std::vector<int>{150, 700};
    QTest::newRow("beside a vertical ruler")
        << true << QPoint(630, 500) << 0 << "137 pix" << std::vector<int>{337, 474};
    QTest::newRow("on a vertical ruler: the shape right of its ticks")
        << true << QPoint(110, 250) << 0 << "100 pix" << std::vector<int>{100, 200};
    QTest::newRow("faint shape: runs to the monitor's edges")
        << false << QPoint(400, 620) << 0 << "800 pix" << std::vector<int>{-100, 700};
}

void TestKanten::measuresTheShapeAtThePointer()
{
    QFETCH(bool, vertical);
    QFETCH(QPoint, pointer);
    QFETCH(int, units);
    showAt(QPoint(100, 100));
    if (vertical)
        m_form->VertikalClick();
    if (units == 1)
        m_form->ZentimeterClick();
    m_pointer = pointer;
    QTest::keyClick(m_form, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E once: edge finding and the read-out it shows on.
    QVERIFY(zvtest::item(*m_form, "Kanten")->checked());
    QVERIFY(zvtest::item(*m_form, "Messlinie")->checked());
    QVERIFY(m_form->readout()->active());
    const zvmeasure::OverlayPicture &picture = m_form->readout()->overlay()->picture();
    QTEST(picture.text, "text");
    QTEST(picture.edges, "edges");
    // The edges' places on the scale are what a screen reader hears.
    QFETCH(std::vector<int>, edges);
    const QString description = m_form->readout()->overlay()->accessibleDescription();
    QVERIFY2(description.startsWith(QStringLiteral("Abstand ") + picture.text),
             qPrintable(description));
    if (units == 0) {
        for (const int e : edges)
            QVERIFY2(description.contains(QStringLiteral(" bei %1 pix").arg(e)),
                     qPrintable(description));
    }
    // Off again: the plain reading.
    QTest::keyClick(m_form, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(m_form->readout()->overlay()->picture().edges.empty());
    QVERIFY(m_form->readout()->active());
    QVERIFY(!description.isEmpty());
    QCOMPARE(m_form->readout()->overlay()->accessibleDescription(),
             QStringLiteral("Position des Mauszeigers auf dem Maßstab"));
}

void TestKanten::copiesTheGap()
{
    showAt(QPoint(100, 100));
    m_form->ZentimeterClick();
    m_pointer = QPoint(500, 330);
    m_form->pixelTools().toggleEdges();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3,62 cm"));
    // At a calibrated 127 pixels per inch the same shape is shorter.
    m_form->ruler()->setPixelsPerInch(127);
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2,74 cm"));
}

void TestKanten::shiftClickSetsMarkerOnNearestEdge()
{
    showAt(QPoint(100, 100));
    m_form->pixelTools().toggleEdges();
    // Near the right end of the shape under the tick edge (150 to 250): the marker on 250.
    m_pointer = QPoint(245, 110);
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(145, 10));
    QCOMPARE(m_form->readout()->marker(), std::optional<int>(150));
    // The other shape's nearest edge, 437, is 187 further on.
    point(QPoint(445, 330));
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("+187 pix"));
    point(QPoint(570, 330));
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("+324 pix"));
    // Another Shift+click clears it, as without edge finding.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(145, 10));
    QVERIFY(!m_form->readout()->marker());
}

void TestKanten::readsOnlyTheLineAndNothingWhileResting()
{
    showAt(QPoint(100, 100));
    m_pointer = QPoint(500, 330);
    m_form->pixelTools().toggleEdges();
    // One row of the 800-pixel monitor, not the screen.
    QCOMPARE(source()->pixelsRead(), 800);
    PointerReadout *m = m_form->readout();
    QTRY_COMPARE(m->pollInterval(), PointerReadout::RestingInterval);
    QCOMPARE(source()->pixelsRead(), 800);
    // A move reads one more line; a unit changed under the resting pointer reads nothing.
    point(QPoint(501, 330));
    QCOMPARE(source()->pixelsRead(), 1600);
    m_form->ZentimeterClick();
    QCOMPARE(m->overlay()->picture().text, QStringLiteral("3,62 cm"));
    QCOMPARE(source()->pixelsRead(), 1600);
    // The loupe adds its small square around the pointer.
    m_form->pixelTools().toggleLoupe();
    const long long square = 19 * 19;
    QCOMPARE(source()->pixelsRead(), 1600 + 800 + square);
    QTRY_COMPARE(m->pollInterval(), PointerReadout::RestingInterval);
    // One more look after the loupe has moved, then nothing.
    QVERIFY(source()->pixelsRead() <= 1600 + 2 * (800 + square));
    const long long rested = source()->pixelsRead();
    QTest::qWait(3 * PointerReadout::RestingInterval);
    QCOMPARE(source()->pixelsRead(), rested);
}

void TestKanten::ownWindowsAreNoContent()
{
    // The ruler on the pointer's row, coloured as the background: were it content, the line
    // would run on into its ticks.
    showAt(QPoint(100, 100));
    m_form->ruler()->setColor(0x00F0F0F0);
    m_form->pixelTools().toggleEdges();
    point(QPoint(50, 110));
    QCOMPARE(m_form->edgeFinder().line()->rect(), QRect(0, 110, 100, 1));
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("100 pix"));
    // The loupe beside the pointer: never on the line, never content in itself.
    m_form->pixelTools().toggleLoupe();
    point(QPoint(500, 330));
    const QRect loupe = m_form->edgeFinder().loupe()->geometry();
    QVERIFY(!loupe.contains(m_pointer));
    QVERIFY(loupe.top() > 330 || loupe.bottom() < 330);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("137 pix"));
    // Near the ruler the loupe shows the ruler's pixels as hidden.
    point(QPoint(300, 130));
    const LoupeView &view = m_form->edgeFinder().loupe()->view();
    const QPoint rulerPixel = QPoint(300, 126) - QPoint(300 - 9, 130 - 9);
    QVERIFY(std::any_of(view.hidden.begin(), view.hidden.end(),
                        [&](const QRect &r) { return r.contains(rulerPixel); }));
}

void TestKanten::whereTheLoupeWasStopsNoLine()
{
    // Straight down onto the shape from above it: the loupe stood below the pointer, across the
    // row the shape is measured on. Its old place is no edge, then or later.
    showAt(QPoint(100, 100));
    m_form->pixelTools().toggleEdges();
    m_form->pixelTools().toggleLoupe();
    point(QPoint(500, 240));
    const QRect before = m_form->edgeFinder().loupe()->geometry();
    QVERIFY2(before.top() <= 330 && before.bottom() >= 330, "the loupe lay across the row");
    point(QPoint(500, 330));
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("137 pix"));
    QTest::qWait(3 * PointerReadout::MovingInterval);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("137 pix"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("137 pix"));
}

void TestKanten::theLoupeKeepsOffTheProgramsDialogs()
{
    // The calibration dialog, modal as the menu opens it, on the monitor's middle: the pointer
    // on its bar and around it.
    showAt(QPoint(100, 100));
    Monitor monitor;
    monitor.geometry = QRect(0, 0, 800, 800);
    CalibrationDialog dialog(monitor, 96, std::nullopt, m_form);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect covers = dialog.frameGeometry();
    // Its keys work from the dialog as from the ruler.
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(zvtest::item(*m_form, "Lupe")->checked());
    QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(zvtest::item(*m_form, "Kanten")->checked());
    const LoupeWindow *loupe = m_form->edgeFinder().loupe();
    QVERIFY(loupe);
    for (const QPoint at :
         {covers.center(), covers.topLeft() + QPoint(20, 20), covers.bottomRight() - QPoint(20, 20),
          covers.topLeft() - QPoint(5, 5), QPoint(covers.left() + 30, covers.bottom() + 8)}) {
        point(at);
        const QString where = QStringLiteral("pointer at (%1, %2), loupe at (%3, %4) %5 x %6")
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(loupe->x())
                                  .arg(loupe->y())
                                  .arg(loupe->width())
                                  .arg(loupe->height());
        QVERIFY2(!loupe->isVisible() || !loupe->frameGeometry().intersects(covers),
                 qPrintable(where));
    }
    // Beside the dialog, where there is room, it is shown.
    point(QPoint(covers.center().x(), qMax(0, covers.top() - 200)));
    QVERIFY(loupe->isVisible() || covers.top() < 200);
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!zvtest::item(*m_form, "Lupe")->checked());
}

void TestKanten::wheelSetsTolerance()
{
    showAt(QPoint(100, 100));
    m_form->pixelTools().toggleEdges();
    point(QPoint(400, 620));
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("800 pix"));
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(QPointF(50, 10), m_form->ruler()->mapToGlobal(QPointF(50, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_form->ruler(), &e);
    };
    // Down one notch: 10, and the faint shape (8 from its ground) is still the same colour.
    wheel(-120, {});
    QCOMPARE(m_form->tolerance().value(),
             zvsettings::ToleranceRange.fallback - PixelTools::ToleranceStep);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("800 pix"));
    wheel(-120, {});
    QCOMPARE(m_form->tolerance().value(), 8);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("800 pix"));
    // Half notches add up.
    wheel(-60, {});
    QCOMPARE(m_form->tolerance().value(), 8);
    wheel(-60, {});
    QCOMPARE(m_form->tolerance().value(), 6);
    QCOMPARE(m_form->readout()->overlay()->picture().text, QStringLiteral("200 pix"));
    // Never below the least.
    for (int i = 0; i < 20; ++i)
        wheel(-120, {});
    QCOMPARE(m_form->tolerance().value(), zvsettings::ToleranceRange.min);
    // With Ctrl the loupe's factor, and only while the loupe is on.
    wheel(120, Qt::ControlModifier);
    QCOMPARE(m_form->edgeFinder().loupeFactor(), zvsettings::LoupeFactorRange.fallback);
    m_form->pixelTools().toggleLoupe();
    wheel(120, Qt::ControlModifier);
    QCOMPARE(m_form->edgeFinder().loupeFactor(), zvsettings::LoupeFactorRange.fallback + 1);
    QCOMPARE(m_form->tolerance().value(), zvsettings::ToleranceRange.min);
}

void TestKanten::loupeShowsPixelsAroundPointer()
{
    showAt(QPoint(100, 100));
    m_pointer = QPoint(437, 330); // the blue shape's first column
    QTest::keyClick(m_form, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(zvtest::item(*m_form, "Lupe")->checked());
    QVERIFY(m_form->readout()->active());
    QVERIFY(!zvtest::item(*m_form, "Kanten")->checked());
    LoupeWindow *loupe = m_form->edgeFinder().loupe();
    QVERIFY(loupe && loupe->isVisible());
    const QRect screen(0, 0, 800, 800);
    QVERIFY(screen.contains(loupe->geometry()));
    QVERIFY(!loupe->geometry().contains(m_pointer));
    // The magnified pixels, and the reading under them.
    QCOMPARE(loupe->size(),
             zvloupe::windowSize(8, zvloupe::ViewSize) + QSize(0, zvloupe::ReadingStrip));
    QTRY_COMPARE(loupe->reading(), m_form->readout()->overlay()->picture().text);
    QVERIFY(!loupe->reading().isEmpty());
    // Drawn: the pointer's pixel in the middle, magnified 8 times, the ground left of it.
    const QImage shot = loupe->grab().toImage();
    const int b = zvloupe::Border;
    QCOMPARE(QColor(shot.pixel(b + 9 * 8 + 4, b + 9 * 8 + 4)), QColor(48, 96, 192));
    QCOMPARE(QColor(shot.pixel(b + 8 * 8 + 3, b + 9 * 8 + 4)), QColor(Background));
    QCOMPARE(QColor(shot.pixel(b + 4, b + 4)), QColor(Background));
    QCOMPARE(QColor(shot.pixel(b + 18 * 8 + 4, b + 4)), QColor(48, 96, 192));
    // With edges on, a mark on the boundary in front of the pointer's pixel.
    m_form->pixelTools().toggleEdges();
    QCOMPARE(loupe->view().edges, (std::vector<int>{9, 9 + 137}));
    const QImage marked = loupe->grab().toImage();
    QCOMPARE(QColor(marked.pixel(b + 9 * 8 - 1, b + 4)), QColor(204, 0, 204));
    // Wholly on the monitor near its corner, still never under the pointer.
    point(QPoint(795, 795));
    QVERIFY(screen.contains(loupe->geometry()));
    QVERIFY(!loupe->geometry().contains(m_pointer));
}

void TestKanten::readoutOffTurnsBothOff()
{
    showAt(QPoint(100, 100));
    m_form->pixelTools().toggleEdges();
    m_form->pixelTools().toggleLoupe();
    QVERIFY(m_form->edgeFinder().loupe()->isVisible());
    QTest::keyClick(m_form, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!m_form->readout()->active());
    QVERIFY(!zvtest::item(*m_form, "Kanten")->checked());
    QVERIFY(!zvtest::item(*m_form, "Lupe")->checked());
    QVERIFY(!m_form->edgeFinder().loupe()->isVisible());
    QVERIFY(!m_form->readout()->polling());
}

void TestKanten::settingsInSectionsOfTheirOwn()
{
    const auto dir = zvtest::fastTemporaryDir();
    const QString path = dir->filePath("zvruler.ini");
    auto read = [&path] { return zvtest::readText(path); };
    auto section = [](const QString &text, const QString &name) {
        const int from = text.indexOf(u'[' + name + u']');
        const int to = text.indexOf(u'[', from + 1);
        return from < 0 ? QString() : text.mid(from, to < 0 ? -1 : to - from);
    };
    ScreenAccess screen;
    screen.livePixels = [] { return std::make_unique<ImagePixelSource>(scene()); };
    // Never on: no sections for them.
    {
        TFormLineal form(96, nullptr, path, screen);
        form.show();
        form.close();
    }
    const QString never = read();
    QVERIFY(!never.contains("[Kanten]") && !never.contains("[Lupe]"));
    // On, with a tolerance and a factor of their own: both come back, the ruler's section is
    // as it was.
    {
        TFormLineal form(96, nullptr, path, screen);
        form.show();
        form.pixelTools().toggleEdges();
        form.pixelTools().toggleLoupe();
        form.tolerance().setValue(30);
        form.edgeFinder().setLoupeFactor(5);
        form.close();
    }
    QString text = read();
    QCOMPARE(section(text, "Kanten").trimmed(),
             QStringLiteral("[Kanten]\nAktiv=True\nToleranz=30"));
    QCOMPARE(section(text, "Lupe").trimmed(), QStringLiteral("[Lupe]\nAktiv=True\nFaktor=5"));
    QCOMPARE(section(text, "Lineal"), section(never, "Lineal"));
    {
        // Where the pixels cannot be read, nothing is switched on and the file keeps its wish.
        TFormLineal form(96, nullptr, path);
        QVERIFY(!form.edgeFinder().edgesOn() && !form.edgeFinder().loupeOn());
        form.close();
    }
    QCOMPARE(section(read(), "Kanten"), section(text, "Kanten"));
    QCOMPARE(section(read(), "Lupe"), section(text, "Lupe"));
    {
        TFormLineal form(96, nullptr, path, screen);
        EdgeFinder *kanten = &form.edgeFinder();
        QVERIFY(kanten->edgesOn() && kanten->loupeOn());
        QCOMPARE(form.tolerance().value(), 30);
        QCOMPARE(kanten->loupeFactor(), 5);
        QVERIFY(form.readout()->active());
        form.show();
        form.pixelTools().toggleEdges();
        form.close();
    }
    text = read();
    QVERIFY2(text.contains("[Kanten]\nAktiv=False\nToleranz=30"), qPrintable(text));
    QVERIFY(text.contains("[Lupe]\nAktiv=True\nFaktor=5"));
    {
        // A Wayland session leaves the file's wishes as they are.
        TFormLineal form(96, nullptr, path);
        form.close();
    }
    text = read();
    QVERIFY(text.contains("[Kanten]\nAktiv=False\nToleranz=30"));
    QVERIFY(text.contains("[Lupe]\nAktiv=True\nFaktor=5"));
}

ZV_TEST_MAIN(TestKanten)
#include "tst_kanten.moc"
