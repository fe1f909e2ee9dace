// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/edges.h"
#include "measure/measuringset.h"
#include "overlay/setpainter.h"
#include "support/measurescenes.h"
#include "testsupport.h"

#include <QBuffer>
#include <QPainter>

using namespace zvmeasure;

// The measuring set: the three ways of measuring driven by the pointer, the pins and their
// table, the accessible text, where labels and the hint go, and the saved picture.
class TestMeasuringSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinRemoveAndCopyAll();
    void onlyAMovedPressPinsABoxOrSegment();
    void modeChangeDropsWhatIsUnderWay();
    void toleranceTurnsTheLiveBeams();
    void accessibleTextHoldsCurrentAndPins();
    void labelBesideAnchor_data();
    void labelBesideAnchor();
    void hintAtTheCornerAwayFromThePointer_data();
    void hintAtTheCornerAwayFromThePointer();
    void liveDrawing();
    void savedPictureHoldsThePinsAlone();
    void linesStandOutOnEveryGround_data();
    void linesStandOutOnEveryGround();
    void labelsStandApart_data();
    void labelsStandApart();
    void liveLabelClearOfPinsAndLoupe();
    void escapeDropsOnlyWhatIsUnderWay();
    void pinUnderThePointer();
    void segmentsStayOnThePicture_data();
    void segmentsStayOnThePicture();
};

namespace {
const QString Hint = QStringLiteral("Eingefroren · 1 Abstände · 2 Rahmen · 3 Strecke · "
                                    "Entf löscht · Strg+Umschalt+C kopiert · Esc beendet");

// Labels 8 pixels a character and 20 high, so that places are known without a font.
QSize fixedLabelSize(const QString &text)
{
    return QSize(8 * int(text.size()), 20);
}

DrawingInput input(const MeasuringSet &set, bool live)
{
    DrawingInput in;
    in.set = &set;
    in.area = set.picture().rect();
    in.labelSize = &fixedLabelSize;
    in.live = live;
    return in;
}

void click(MeasuringSet &set, QPoint at)
{
    set.pressed(at);
    set.released(at);
}

void drag(MeasuringSet &set, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
{
    set.pressed(from, mods);
    set.pointerMoved((from + to) / 2, mods);
    set.pointerMoved(to, mods);
    set.released(to, mods);
}

// A card measured four ways: Abstände on it, a box fitted to it, the same box kept as drawn,
// its width as a segment.
MeasuringSet fourPinsOnTheCard()
{
    MeasuringSet set(zvscenes::card());
    set.pointerMoved(QPoint(150, 140));
    click(set, QPoint(150, 140));
    set.setMode(MeasureKind::Rahmen);
    drag(set, QPoint(70, 50), QPoint(340, 240));
    drag(set, QPoint(70, 50), QPoint(340, 240), Qt::ShiftModifier);
    set.setMode(MeasureKind::Strecke);
    drag(set, QPoint(97, 140), QPoint(302, 140));
    return set;
}
} // namespace

void TestMeasuringSet::pinRemoveAndCopyAll()
{
    MeasuringSet set = fourPinsOnTheCard();
    QCOMPARE(set.pins().size(), std::size_t(4));
    QCOMPARE(set.pinTable(), QStringLiteral("Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"
                                            "1\tAbstände\t200\t120\t\t\tpix\n"
                                            "2\tRahmen\t200\t120\t\t\tpix\n"
                                            "3\tRahmen\t271\t191\t\t\tpix\n"
                                            "4\tStrecke\t200\t0\t200\t0,00\tpix\n"));
    // The pins keep pixels: another unit writes them anew.
    set.setUnit({TUnits::unCM, 120});
    QCOMPARE(set.pinTable(), QStringLiteral("Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"
                                            "1\tAbstände\t4,23\t2,54\t\t\tcm\n"
                                            "2\tRahmen\t4,23\t2,54\t\t\tcm\n"
                                            "3\tRahmen\t5,74\t4,04\t\t\tcm\n"
                                            "4\tStrecke\t4,23\t0,00\t4,23\t0,00\tcm\n"));
    QVERIFY(set.removeLastPin());
    QVERIFY(set.removeLastPin());
    QCOMPARE(set.pinTable(), QStringLiteral("Nr.\tArt\tBreite/Δx\tHöhe/Δy\tLänge\tWinkel\tEinheit\n"
                                            "1\tAbstände\t4,23\t2,54\t\t\tcm\n"
                                            "2\tRahmen\t4,23\t2,54\t\t\tcm\n"));
    QVERIFY(set.removeLastPin());
    QVERIFY(set.removeLastPin());
    QVERIFY(!set.removeLastPin());
    QVERIFY(set.pins().empty());
}

void TestMeasuringSet::onlyAMovedPressPinsABoxOrSegment()
{
    MeasuringSet set(zvscenes::card());
    for (const MeasureKind kind : {MeasureKind::Rahmen, MeasureKind::Strecke}) {
        set.setMode(kind);
        set.pointerMoved(QPoint(150, 140));
        QVERIFY2(!set.current(), "nothing is measured before the press");
        click(set, QPoint(150, 140));
        QVERIFY(set.pins().empty());
        QVERIFY(!set.current());
    }
    // Both ends snapped onto the same edge: no length, no pin.
    drag(set, QPoint(98, 140), QPoint(102, 140));
    QVERIFY(set.pins().empty());
    // A release without a press (the press was on the ruler) pins nothing either.
    QVERIFY(!set.released(QPoint(200, 200)));
    QVERIFY(set.pins().empty());
}

void TestMeasuringSet::modeChangeDropsWhatIsUnderWay()
{
    MeasuringSet set(zvscenes::card());
    set.setMode(MeasureKind::Rahmen);
    set.pressed(QPoint(70, 50));
    set.pointerMoved(QPoint(340, 240));
    QVERIFY(set.dragging());
    QCOMPARE(set.current()->box, QRect(QPoint(70, 50), QPoint(340, 240)));
    set.setMode(MeasureKind::Abstaende);
    QVERIFY(!set.dragging());
    // The pointer is where it was: Abstände measure there at once.
    QCOMPARE(set.current()->kind, MeasureKind::Abstaende);
    QCOMPARE(set.current()->pointer, QPoint(340, 240));
    QVERIFY(!set.released(QPoint(340, 240)));
    QVERIFY(set.pins().empty());
}

void TestMeasuringSet::toleranceTurnsTheLiveBeams()
{
    // A light grey shape 20 levels off its ground: an edge at the default tolerance, none above.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(240, 240, 240));
    QPainter(&picture).fillRect(QRect(60, 20, 80, 60), QColor(220, 220, 220));
    MeasuringSet set(picture);
    set.pointerMoved(QPoint(100, 50));
    QCOMPARE(set.current()->box, QRect(60, 20, 80, 60));
    set.setTolerance(30);
    QCOMPARE(set.current()->box, picture.rect());
    set.setTolerance(10);
    QCOMPARE(set.current()->box, QRect(60, 20, 80, 60));
}

void TestMeasuringSet::accessibleTextHoldsCurrentAndPins()
{
    MeasuringSet set = fourPinsOnTheCard();
    set.removeLastPin();
    set.removeLastPin();
    set.setMode(MeasureKind::Strecke);
    set.pressed(QPoint(97, 140));
    set.pointerMoved(QPoint(302, 140));
    QCOMPARE(set.accessibleText(),
             QStringLiteral("Jetzt: Strecke, Länge 200 pix, waagrecht 200 pix, senkrecht 0 pix, "
                            "Winkel 0,00 Grad. "
                            "Gemerkt 1: Abstände, Breite 200 pix, Höhe 120 pix. "
                            "Gemerkt 2: Rahmen, Breite 200 pix, Höhe 120 pix"));
    set.released(QPoint(302, 140));
    set.pointerLeft();
    QVERIFY2(set.accessibleText().startsWith(QStringLiteral("Messen mit Strecke. Gemerkt 1: ")),
             qPrintable(set.accessibleText()));
    QVERIFY(set.accessibleText().contains(QStringLiteral("Gemerkt 3: Strecke, Länge 200 pix")));
}

void TestMeasuringSet::labelBesideAnchor_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QSize>("size");

    const QRect monitor(0, 0, 1920, 1080);
    const QSize label(220, 22);
    QTest::newRow("middle") << monitor << QPoint(960, 540) << label;
    QTest::newRow("top-left pixel") << monitor << QPoint(0, 0) << label;
    QTest::newRow("top-right pixel") << monitor << QPoint(1919, 0) << label;
    QTest::newRow("bottom-left pixel") << monitor << QPoint(0, 1079) << label;
    QTest::newRow("bottom-right pixel") << monitor << QPoint(1919, 1079) << label;
    QTest::newRow("near the right edge") << monitor << QPoint(1800, 540) << label;
    QTest::newRow("near the bottom edge") << monitor << QPoint(960, 1070) << label;
    QTest::newRow("second monitor's picture, its own corner")
        << QRect(1920, 0, 1280, 1024) << QPoint(1925, 5) << label;
    QTest::newRow("a monitor too narrow for a corner: slid along below")
        << QRect(0, 0, 240, 600) << QPoint(120, 300) << label;
    QTest::newRow("too narrow, at the bottom: slid along above")
        << QRect(0, 0, 240, 600) << QPoint(120, 590) << label;
    QTest::newRow("too low for a corner: slid up or down beside it")
        << QRect(0, 0, 1000, 40) << QPoint(500, 20) << label;
}

void TestMeasuringSet::labelBesideAnchor()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, anchor);
    QFETCH(QSize, size);
    const int gap = 16;
    const QRect box = placeBeside(anchor, size, area, gap);
    QCOMPARE(box.size(), size);
    QVERIFY2(area.contains(box), qPrintable(QStringLiteral("%1,%2").arg(box.x()).arg(box.y())));
    const QRect pointerSquare(anchor - QPoint(gap - 1, gap - 1), QSize(2 * gap - 1, 2 * gap - 1));
    QVERIFY2(!box.intersects(pointerSquare),
             qPrintable(QStringLiteral("%1,%2").arg(box.x()).arg(box.y())));
}

void TestMeasuringSet::hintAtTheCornerAwayFromThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("corner"); // the hint box's top-left

    // 1920 x 1080, a hint of 600 x 24, 8 pixels from the edges.
    QTest::newRow("pointer top right: bottom left") << QPoint(1800, 100) << QPoint(8, 1048);
    QTest::newRow("pointer bottom left: top right") << QPoint(30, 1050) << QPoint(1312, 8);
    QTest::newRow("pointer top left: bottom right") << QPoint(30, 20) << QPoint(1312, 1048);
    QTest::newRow("pointer bottom right: top left") << QPoint(1900, 1070) << QPoint(8, 8);
    QTest::newRow("pointer a little above the middle: bottom left")
        << QPoint(960, 530) << QPoint(8, 1048);
    QTest::newRow("pointer a little below the middle: top left")
        << QPoint(960, 550) << QPoint(8, 8);
}

void TestMeasuringSet::hintAtTheCornerAwayFromThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, corner);
    const QRect box = placeHint(pointer, QSize(600, 24), QRect(0, 0, 1920, 1080), 8);
    QCOMPARE(box.topLeft(), corner);
    QVERIFY(!box.contains(pointer));
}

void TestMeasuringSet::liveDrawing()
{
    MeasuringSet set = fourPinsOnTheCard();
    set.setMode(MeasureKind::Abstaende);
    set.pointerMoved(QPoint(150, 140));

    const SetDrawing live = layoutDrawing(input(set, true));
    QCOMPARE(live.hintText(), Hint);
    QCOMPARE(live.hintParts.at(live.hintCurrent), QStringLiteral("1 Abstände"));
    // Four pins' labels, then the live one beside the pointer.
    QCOMPARE(live.labels.size(), std::size_t(5));
    QCOMPARE(live.labels[0].text, QStringLiteral("1: 200 × 120 pix"));
    QCOMPARE(live.labels[3].text, QStringLiteral("4: 200 pix · Δx 200 · Δy 0 · 0,00°"));
    QCOMPARE(live.labels[4].text, QStringLiteral("200 × 120 pix"));
    // The first pin was made here: its label has the corner below right, the live one the next.
    QCOMPARE(live.labels[0].box.topLeft(), QPoint(150 + 16, 140 + 16));
    QCOMPARE(live.labels[4].box.topRight(), QPoint(150 - 16, 140 + 16));
    QVERIFY(!live.hintBox.contains(QPoint(150, 140)));
    // The live beams reach the card's edges.
    QVERIFY(std::find(live.lines.begin(), live.lines.end(), QLine(100, 140, 299, 140)) !=
            live.lines.end());
    // The third pin, the box kept as drawn, is drawn where it was drawn.
    QVERIFY(std::find(live.frames.begin(), live.frames.end(),
                      QRect(QPoint(70, 50), QPoint(340, 240))) != live.frames.end());

    set.setMode(MeasureKind::Strecke);
    const SetDrawing segment = layoutDrawing(input(set, true));
    QCOMPARE(segment.hintParts.at(segment.hintCurrent), QStringLiteral("3 Strecke"));
    QCOMPARE(segment.labels.size(), std::size_t(4)); // nothing under way: pins only

    const SetDrawing saved = layoutDrawing(input(set, false));
    QVERIFY(saved.hintParts.isEmpty());
    QCOMPARE(saved.labels.size(), std::size_t(4));
}

void TestMeasuringSet::savedPictureHoldsThePinsAlone()
{
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 90));
    MeasuringSet set(picture);
    set.setMode(MeasureKind::Strecke);
    drag(set, QPoint(100, 300), QPoint(400, 300), Qt::ShiftModifier);
    set.setMode(MeasureKind::Rahmen);
    drag(set, QPoint(50, 50), QPoint(150, 120), Qt::ShiftModifier);
    // Live beams across the whole picture: not in the saved picture.
    set.setMode(MeasureKind::Abstaende);
    set.pointerMoved(QPoint(500, 200));
    QVERIFY(set.current());

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(pictureWithPins(set, font).save(&buffer, "PNG"));
    QImage saved;
    QVERIFY(saved.loadFromData(png, "PNG"));
    saved.convertTo(QImage::Format_RGB32);
    QCOMPARE(saved.size(), picture.size());

    // The segment's and the box outline's own pixels.
    for (int x = 100; x <= 400; x += 25)
        QCOMPARE(QColor(saved.pixel(x, 300)), MeasureColour);
    for (int y = 50; y <= 120; y += 10)
        QCOMPARE(QColor(saved.pixel(49, y)), MeasureColour);
    QCOMPARE(QColor(saved.pixel(151, 80)), MeasureColour);

    // Nothing else changed: every changed pixel lies on a pin's lines, marks, outline or label.
    DrawingInput in = input(set, false);
    in.labelSize = [&font](const QString &text) { return labelSize(font, text); };
    const SetDrawing pins = layoutDrawing(in);
    QRegion drawn;
    for (const QLine &l : pins.lines)
        drawn += QRect(l.p1(), l.p2()).normalized().adjusted(-2, -2, 2, 2);
    for (const QRect &f : pins.frames)
        drawn += f.adjusted(-2, -2, 2, 2);
    for (const QRect &m : pins.marks)
        drawn += m.adjusted(-1, -1, 1, 1);
    for (const DrawnLabel &l : pins.labels) {
        drawn += l.box;
        if (l.leader)
            drawn += QRect(l.leader->p1(), l.leader->p2()).normalized().adjusted(-2, -2, 2, 2);
    }
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (saved.pixel(x, y) != picture.pixel(x, y)) {
                ++changed;
                QVERIFY2(drawn.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(changed > 300);
    // The live beams' row and the hint line's corner are the picture's own.
    QCOMPARE(saved.pixel(560, 200), picture.pixel(560, 200));
    DrawingInput liveInput = in;
    liveInput.live = true;
    const QRect hint = layoutDrawing(liveInput).hintBox;
    QVERIFY(!hint.isEmpty());
    QCOMPARE(saved.copy(hint), picture.copy(hint));
}

void TestMeasuringSet::linesStandOutOnEveryGround_data()
{
    QTest::addColumn<QColor>("ground");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("middle grey") << QColor(128, 128, 128);
    QTest::newRow("the lines' own colour") << MeasureColour;
}

void TestMeasuringSet::linesStandOutOnEveryGround()
{
    QFETCH(QColor, ground);
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(ground);
    MeasuringSet set(picture);
    set.setMode(MeasureKind::Strecke);
    drag(set, QPoint(10, 30), QPoint(90, 30), Qt::ShiftModifier);
    const QImage saved = pictureWithPins(set, QFont());
    // Across the line at one place: some pixel stands far apart from the ground, by at least
    // 100 levels in a channel.
    int most = 0;
    for (int y = 27; y <= 33; ++y) {
        const QRgb c = saved.pixel(50, y), g = ground.rgb();
        most = std::max({most, std::abs(qRed(c) - qRed(g)), std::abs(qGreen(c) - qGreen(g)),
                         std::abs(qBlue(c) - qBlue(g))});
    }
    QVERIFY2(most >= 100, qPrintable(QString::number(most)));
}

namespace {
// No two boxes share a pixel, nor touch.
QString overlapping(const std::vector<DrawnLabel> &labels)
{
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].box.adjusted(-1, -1, 1, 1).intersects(labels[j].box))
                return labels[i].text + QStringLiteral(" / ") + labels[j].text;
        }
    }
    return QString();
}
} // namespace

void TestMeasuringSet::labelsStandApart_data()
{
    QTest::addColumn<int>("pins");
    QTest::newRow("two pins at one point") << 2;
    QTest::newRow("six pins at one point") << 6;
    QTest::newRow("forty pins at one point: stepped further out") << 40;
}

void TestMeasuringSet::labelsStandApart()
{
    QFETCH(int, pins);
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(qRgb(240, 240, 240));
    QPainter(&picture).fillRect(QRect(500, 400, 200, 100), QColor(48, 96, 192));
    MeasuringSet set(picture);
    // Boxes and Abstände that share the card's corner: their labels would all stand there.
    for (int i = 0; i < pins; ++i) {
        if (i % 2) {
            set.setMode(MeasureKind::Rahmen);
            drag(set, QPoint(480, 380), QPoint(720, 520));
        } else {
            set.setMode(MeasureKind::Abstaende);
            set.pointerMoved(QPoint(700, 500));
            click(set, QPoint(699, 499));
        }
    }
    QCOMPARE(set.pins().size(), std::size_t(pins));
    for (const bool live : {false, true}) {
        const SetDrawing d = layoutDrawing(input(set, live));
        QCOMPARE(d.labels.size(), std::size_t(pins));
        QVERIFY2(overlapping(d.labels).isEmpty(), qPrintable(overlapping(d.labels)));
        for (const DrawnLabel &l : d.labels) {
            QVERIFY(picture.rect().contains(l.box));
            // A label away from its place keeps a leader from its pin's corner to its box.
            if (l.leader) {
                QVERIFY(l.box.contains(l.leader->p2()));
                QVERIFY(QRect(QPoint(698, 498), QPoint(701, 501)).contains(l.leader->p1()));
            }
        }
        QCOMPARE(bool(d.labels.back().leader), pins > 4);
    }
    // The saved picture holds every label: no two drawn over each other.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    DrawingInput in = input(set, false);
    in.labelSize = [&font](const QString &text) { return labelSize(font, text); };
    const SetDrawing saved = layoutDrawing(in);
    QVERIFY2(overlapping(saved.labels).isEmpty(), qPrintable(overlapping(saved.labels)));
    const QImage png = pictureWithPins(set, font);
    for (const DrawnLabel &l : saved.labels) {
        // Each label's white ground shows inside its outline.
        QCOMPARE(png.pixel(l.box.left() + 1, l.box.top() + 1), qRgb(255, 255, 255));
    }
}

void TestMeasuringSet::liveLabelClearOfPinsAndLoupe()
{
    MeasuringSet set(zvscenes::card());
    set.pointerMoved(QPoint(150, 140));
    click(set, QPoint(150, 140));
    DrawingInput in = input(set, true);
    // The loupe stands below left of the pointer.
    const QRect loupe(20, 150, 120, 140);
    in.keepClear.push_back(loupe);
    const SetDrawing d = layoutDrawing(in);
    QCOMPARE(d.labels.size(), std::size_t(2));
    const DrawnLabel &pin = d.labels[0], &live = d.labels[1];
    QCOMPARE(pin.pin, 0);
    QCOMPARE(live.pin, -1);
    QVERIFY(!live.box.intersects(pin.box));
    QVERIFY(!live.box.intersects(loupe));
    QVERIFY(!live.box.intersects(d.hintBox));
    // Still beside the pointer, clear of its cross: above right.
    QCOMPARE(live.box.bottomLeft(), QPoint(150 + 16, 140 - 16));
    QVERIFY(!live.leader);
}

void TestMeasuringSet::escapeDropsOnlyWhatIsUnderWay()
{
    MeasuringSet set(zvscenes::card());
    click(set, QPoint(150, 140));
    set.setMode(MeasureKind::Rahmen);
    drag(set, QPoint(70, 50), QPoint(340, 240));
    QCOMPARE(set.pins().size(), std::size_t(2));
    QVERIFY(!set.cancelDrag());
    set.pressed(QPoint(20, 20));
    set.pointerMoved(QPoint(200, 200));
    QVERIFY(set.current());
    QVERIFY(set.cancelDrag());
    QVERIFY(!set.current());
    // The release that follows pins nothing; the pins stay.
    QVERIFY(!set.released(QPoint(200, 200)));
    QCOMPARE(set.pins().size(), std::size_t(2));
    // A click held in Abstände: let go after Escape, it pins nothing and the beams go on.
    set.setMode(MeasureKind::Abstaende);
    set.pointerMoved(QPoint(150, 140));
    set.pressed(QPoint(150, 140));
    QVERIFY(set.cancelDrag());
    QVERIFY(set.current());
    QVERIFY(!set.released(QPoint(150, 140)));
    QCOMPARE(set.pins().size(), std::size_t(2));
}

void TestMeasuringSet::pinUnderThePointer()
{
    MeasuringSet set = fourPinsOnTheCard();
    const SetDrawing d = layoutDrawing(input(set, false));
    // On the segment (pin 4, row 140), on the kept box's outline (pin 3), on a label.
    QCOMPARE(pinAt(d, set.pins(), QPoint(250, 141), 3), std::optional<std::size_t>(3));
    QCOMPARE(pinAt(d, set.pins(), QPoint(341, 100), 3), std::optional<std::size_t>(2));
    QCOMPARE(pinAt(d, set.pins(), d.labels[1].box.center(), 3), std::optional<std::size_t>(1));
    // Inside the kept box, off every line: none.
    QCOMPARE(pinAt(d, set.pins(), QPoint(320, 60), 3), std::nullopt);
    QVERIFY(set.removePin(2));
    QCOMPARE(set.pins().size(), std::size_t(3));
    QCOMPARE(set.pins()[2].kind, MeasureKind::Strecke);
    QVERIFY(!set.removePin(3));
}

void TestMeasuringSet::segmentsStayOnThePicture_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("end");
    // The card's picture is 400 x 300; ends lie on the grid of boundaries, 0 to 400 and 0 to 300.
    QTest::newRow("past the right border") << QPoint(900, 20) << QPoint(400, 20);
    QTest::newRow("past the bottom right corner") << QPoint(500, 800) << QPoint(400, 300);
    QTest::newRow("past the top left corner, on another monitor")
        << QPoint(-300, -50) << QPoint(0, 0);
    QTest::newRow("below the picture") << QPoint(30, 2000) << QPoint(30, 300);
}

void TestMeasuringSet::segmentsStayOnThePicture()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, end);
    MeasuringSet set(zvscenes::card());
    set.setMode(MeasureKind::Strecke);
    drag(set, QPoint(30, 20), to, Qt::ShiftModifier);
    QCOMPARE(set.pins().size(), std::size_t(1));
    QCOMPARE(set.pins()[0].to, end);
    // A box dragged out as well ends on the border.
    set.setMode(MeasureKind::Rahmen);
    drag(set, QPoint(30, 20), to, Qt::ShiftModifier);
    QVERIFY(set.picture().rect().contains(set.pins()[1].box));
}

ZV_TEST_MAIN(TestMeasuringSet)
#include "tst_measuringset.moc"
