// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/edges.h"
#include "measure/edgescan.h"
#include "measure/measurement.h"
#include "measure/measurementtext.h"
#include "measure/measuringset.h"
#include "settings/settingsschema.h"
#include "support/measurescenes.h"
#include "testsupport.h"

#include <QPainter>
#include <utility>
#include <vector>

using namespace zvmeasure;

namespace {
// Taken from the settings' own range, so the expectations below are tested with the same default
// that the settings fall back on.
constexpr int Tolerance = zvsettings::ToleranceRange.fallback;
}

// Measuring on pictures of known shapes: the width and height at a point, a box fitted to what
// it holds, a segment's snapped ends, and the numbers in every unit.
class TestMeasurement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void beams_data();
    void beams();
    void scannerFindsWhatTheRuleFinds_data();
    void scannerFindsWhatTheRuleFinds();
    void fitBox_data();
    void fitBox();
    void halfPixelEdgesReadAlikeEverywhere();
    void snap_data();
    void snap();
    void segmentBothWays_data();
    void segmentBothWays();
    void angle_data();
    void angle();
    void figures_data();
    void figures();
};

namespace {
// Shadows as a toolkit's cards cast them: offsets of 0 to 2 pixels, blurs of 1 to 4.
std::vector<std::pair<int, double>> cardShadows()
{
    return {{0, 0.5}, {0, 2.0}, {1, 0.5}, {1, 1.0}, {2, 1.0}, {2, 2.0}};
}

// Gives the place and the size, not the last corner, so that a message can be compared directly
// with the rectangles in the tables.
QString describe(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

// The expected box is the run of pixels around the pointer up to the nearest edge on each side, or
// to the picture's border where there is none. Beside the card, column 50 meets nothing and gives
// the full height of 300, while the row meets the card at 100.
void TestMeasurement::beams_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("expected");

    using namespace zvscenes;
    QTest::newRow("card with a soft shadow, pointer on it: the card")
        << card() << QPoint(150, 140) << Card;
    QTest::newRow("card, pointer beside it: the picture's border and the card's edge")
        << card() << QPoint(50, 140) << QRect(0, 0, 100, 300);
    QTest::newRow("button, pointer on its icon: the icon")
        << button() << QPoint(80, 60) << ButtonIcon;
    // The icon begins at column 72, so the box runs from 61, just inside the border, to 71: 11
    // pixels wide.
    QTest::newRow("button, between border and icon: inside the border up to the icon")
        << button() << QPoint(65, 60) << QRect(61, 41, 11, 38);
    // A line one pixel wide has two sides. From inside, the box ends before the line, so one pixel
    // is taken off on each side of the frame.
    QTest::newRow("1-px frame, pointer inside: its inner sides")
        << frame() << QPoint(100, 90) << Frame.adjusted(1, 1, -1, -1);
    // On the line itself the same two sides enclose it: 1 pixel wide and as tall as the frame, 80.
    QTest::newRow("1-px frame, pointer on its left line: the line")
        << frame() << QPoint(50, 90) << QRect(50, 50, 1, 80);
    QTest::newRow("gradient ground: no edge in it, the picture's border")
        << gradient() << QPoint(60, 200) << QRect(0, 0, 400, 300);
    QTest::newRow("gradient ground above a shape: down to the shape")
        << gradient() << QPoint(190, 30) << QRect(0, 0, 400, 60);
    // JPEG compression leaves ripples around the block. They must not be taken for its edges,
    // however coarse the quality.
    for (const int quality : {20, 40, 75})
        QTest::addRow("block saved as a JPEG of quality %d: the block", quality)
            << jpegBlock(JpegBlock, quality) << JpegBlock.center() << JpegBlock;
    QTest::newRow("small block saved as a JPEG of quality 40: the block")
        << jpegBlock(SmallJpegBlock, 40) << SmallJpegBlock.center() << SmallJpegBlock;
    for (const auto &[offset, sigma] : cardShadows())
        QTest::addRow("card over a shadow %d down, blurred %.1f: the card", offset, sigma)
            << shadowedCard(offset, sigma, 50) << QPoint(150, 140) << Card;
    QTest::newRow("push button, pointer in its padding: inside its border")
        << pushButton() << QPoint(70, 45) << PushButton.adjusted(1, 1, -1, -1);
}

// Looks for the edges along the row and the column through the pointer and compares the box found.
// The pointer must come back unchanged in the result.
void TestMeasurement::beams()
{
    QFETCH(QImage, picture);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, expected);
    PictureLines lines(picture);
    const Measurement m = beamsAt(lines, pointer, Tolerance);
    QVERIFY2(m.box == expected,
             qPrintable(
                 QStringLiteral("found %1, expected %2").arg(describe(m.box), describe(expected))));
    QCOMPARE(m.pointer, pointer);
}

// Crosses seven kinds of line with four tolerances, both ends of the range included, for 28 rows.
// The names are also the keys by which the test picks how a line is filled: one that matches no
// branch there gives a line of one colour.
void TestMeasurement::scannerFindsWhatTheRuleFinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tolerance");
    for (const char *kind :
         {"one colour", "grain within the tolerance", "grain beyond it", "gradients and steps",
          "sparse spikes", "anti-aliased blocks", "anything"}) {
        for (const int tolerance :
             {zvsettings::ToleranceRange.min, Tolerance, 40, zvsettings::ToleranceRange.max}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, tolerance %2").arg(kind).arg(tolerance)))
                << QString::fromLatin1(kind) << tolerance;
        }
    }
}

// The scanner skips what it proves holds no edge: on every line it must find what the rule
// finds walking the whole line from either end.
void TestMeasurement::scannerFindsWhatTheRuleFinds()
{
    QFETCH(QString, kind);
    QFETCH(int, tolerance);
    // A fixed seed for a small generator: each row sees the same lines on every run, so a failure
    // can be repeated. The upper bits are used because the low bits of such a generator repeat
    // after a few steps. The unsigned overflow is meant to wrap.
    unsigned state = 7;
    const auto random = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(n));
    };
    // Green lies 3 above the other channels and is cut off at 255, so the pixels are not exact
    // greys and the channels differ near white.
    const auto grey = [](int v) { return qRgb(v, std::clamp(v + 3, 0, 255), v); };
    // One scanner serves all lines of a row, long ones and short ones in turn, so anything it kept
    // from an earlier line would show as a difference.
    zvedges::EdgeScanner scanner;
    int edgesSeen = 0;
    // Starts at a single pixel, which has no neighbour to differ from, and goes on to lengths on
    // both sides of small powers of two.
    for (const int length : {1, 2, 3, 4, 5, 7, 13, 64, 257}) {
        for (int round = 0; round < 40; ++round) {
            std::vector<QRgb> line(static_cast<std::size_t>(length));
            // Carries over from pixel to pixel. The gradients need this, as they mostly step by
            // -1, 0 or 1 from the last value, with a jump about once in twelve pixels.
            int v = 128;
            for (int i = 0; i < length; ++i) {
                // The first kind spreads over no more than the tolerance: at 40, values from 120
                // to 160. The next goes beyond it, from 100 to 182. The blocks are 9 pixels long
                // and alternate between 230 and 30, with a random blend on the first pixel of the
                // light ones.
                if (kind == u"grain within the tolerance")
                    v = 120 + random(tolerance + 1);
                else if (kind == u"grain beyond it")
                    v = 100 + random(2 * tolerance + 3);
                else if (kind == u"gradients and steps")
                    v = random(12) == 0 ? random(256) : std::clamp(v + random(3) - 1, 0, 255);
                else if (kind == u"sparse spikes")
                    v = random(30) == 0 ? random(256) : 200;
                else if (kind == u"anti-aliased blocks")
                    v = (i / 9) % 2 ? 30 : i % 9 == 0 ? 30 + random(200) : 230;
                else if (kind == u"anything")
                    v = random(256);
                // Only the last kind gives the three channels values independent of one another.
                line[std::size_t(i)] =
                    kind == u"anything" ? qRgb(v, random(256), random(256)) : grey(v);
            }
            // Lines that start at an odd place too: halves round by the place on the screen.
            for (const int origin : {0, 1}) {
                // The plain rule is the yardstick. From the first pixel only the edge after it
                // counts, and from the last pixel only the one before it.
                const zvedges::Edges forward = zvedges::findEdges(line, 0, tolerance, origin);
                const zvedges::Edges backward =
                    zvedges::findEdges(line, length - 1, tolerance, origin);
                // A boundary has a meaning only if an edge was found. Without one the expectation
                // is empty, as the scanner's answer must be.
                const std::optional<int> expectedStart =
                    forward.after.edge ? std::optional<int>(forward.after.boundary) : std::nullopt;
                const std::optional<int> expectedEnd =
                    backward.before.edge ? std::optional<int>(backward.before.boundary)
                                         : std::nullopt;
                QCOMPARE(scanner.fromStart(line, tolerance, origin), expectedStart);
                QCOMPARE(scanner.fromEnd(line, tolerance, origin), expectedEnd);
                // Adds 1 for a line whose forward walk met an edge.
                edgesSeen += expectedStart.has_value();
            }
        }
    }
    // The lines must hold edges somewhere, or the comparison proves little.
    if (kind != u"one colour" && kind != u"grain within the tolerance")
        QVERIFY2(edgesSeen > 0, "no line held an edge");
}

// Boxes are given by two corners that both belong to them, as QRect has it: from 70 to 340 is 271
// pixels.
void TestMeasurement::fitBox_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRect>("drawn");
    // The fitted box holds `inner` and lies within `outer`; the two are one where the answer
    // is exact to the pixel.
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QRect>("outer");

    using namespace zvscenes;
    // With the same rectangle as inner and outer bound, the two containment checks in fitBox leave
    // only equality.
    const auto exact = [](const char *name, const QImage &picture, QRect drawn, QRect fitted) {
        QTest::newRow(name) << picture << drawn << fitted << fitted;
    };
    exact("card with a soft shadow, box around card and shadow", card(),
          QRect(QPoint(70, 50), QPoint(340, 240)), Card);
    exact("card, the box's bottom side running through the shadow", card(),
          QRect(QPoint(85, 70), QPoint(315, 205)), Card);
    // The corners come in the wrong order, which gives a rectangle of negative size. The result
    // must be the same as for the box drawn the other way round.
    exact("card, box drawn from the bottom right up to the top left", card(),
          QRect(QPoint(340, 240), QPoint(70, 50)), Card);
    // The box begins at negative coordinates and ends past the last pixel, so it has to be cut to
    // the picture before pixels are read.
    exact("card, box reaching past the picture: what lies on it", card(),
          QRect(QPoint(-50, -40), QPoint(420, 320)), Card);
    const QImage aliasedText = textBlock(false);
    exact("text block, aliased: its ink", aliasedText, QRect(QPoint(40, 40), QPoint(380, 140)),
          inkBox(aliasedText, qRgb(255, 255, 255), 0));
    // Smoothed letters have no single right border. The strict threshold, (255 - 40) / 2 = 107,
    // gives the smaller box that must be held, and the tolerance gives the larger one that must
    // not be left.
    const QImage smoothText = textBlock(true);
    // Between the pixels more ink than paper and every pixel that differs visibly.
    QTest::newRow("text block, anti-aliased: its ink")
        << smoothText << QRect(QPoint(40, 40), QPoint(380, 140))
        << inkBox(smoothText, qRgb(255, 255, 255), (255 - 40) / 2)
        << inkBox(smoothText, qRgb(255, 255, 255), Tolerance);
    // An outline all round stops the box at its inner side, where the beams from inside stop.
    exact("button with an icon, box around the button: inside its border", button(),
          QRect(QPoint(40, 25), QPoint(240, 95)), Button.adjusted(1, 1, -1, -1));
    // The button's border lies outside this box, so the icon is the only content. In the row
    // before, the border lay inside the drawn box and stopped it first.
    exact("button with an icon, box around the icon inside the button", button(),
          QRect(QPoint(66, 46), QPoint(92, 74)), ButtonIcon);
    exact("1-px frame, box around it: its inner sides", frame(),
          QRect(QPoint(30, 30), QPoint(200, 150)), Frame.adjusted(1, 1, -1, -1));
    // Without content there is nothing to shrink to, and the box must not collapse.
    exact("1-px frame, box inside it holding nothing: as drawn", frame(),
          QRect(QPoint(60, 60), QPoint(150, 120)), QRect(QPoint(60, 60), QPoint(150, 120)));
    // The right side at column 100 cuts through the frame's top and bottom lines and has no edge
    // of its own to go to. The other three move to the inner sides at 51, 51 and 128,
    // independently of it.
    exact("1-px frame, the right side across the frame: that side stays", frame(),
          QRect(QPoint(30, 30), QPoint(100, 150)), QRect(QPoint(51, 51), QPoint(100, 128)));
    exact("gradient ground, box around a shape on it", gradient(),
          QRect(QPoint(120, 30), QPoint(280, 150)), GradientShape);
    exact("gradient alone: as drawn", gradient(), QRect(QPoint(20, 150), QPoint(380, 290)),
          QRect(QPoint(20, 150), QPoint(380, 290)));
    // Halos are not content: the box stops where the beams stop.
    for (const int quality : {20, 40, 75}) {
        // The same pictures as in beams_data, with a box 30 pixels larger than the block on each
        // side, so the ringing lies inside it.
        const QString name = QStringLiteral("block saved as a JPEG of quality %1").arg(quality);
        QTest::newRow(qPrintable(name + QStringLiteral(", box around its ringing")))
            << jpegBlock(JpegBlock, quality) << JpegBlock.adjusted(-30, -30, 30, 30) << JpegBlock
            << JpegBlock;
    }
    exact("small block saved as a JPEG of quality 40, box around its ringing",
          jpegBlock(SmallJpegBlock, 40), SmallJpegBlock.adjusted(-25, -25, 25, 25), SmallJpegBlock);
    for (const auto &[offset, sigma] : cardShadows()) {
        QTest::addRow("card over a shadow %d down, blurred %.1f, box around both", offset, sigma)
            << shadowedCard(offset, sigma, 50) << Card.adjusted(-20, -20, 20, 20) << Card << Card;
    }
    exact("push button with a faint shadow, box around both: inside its border", pushButton(),
          PushButton.adjusted(-15, -15, 15, 15), PushButton.adjusted(1, 1, -1, -1));
    // The letter is two stems 2 pixels wide joined by a bar: columns 50 to 69 and rows 30 to 69,
    // so 20 x 40. Each stem is a thin line against a plain ground, and yet it counts as content
    // here and not as an outline to stop inside of.
    exact(
        "text beside a plain ground keeps its stems: a box around a capital H",
        [] {
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.fillRect(QRect(50, 30, 2, 40), Qt::black);
            p.fillRect(QRect(52, 49, 16, 2), Qt::black);
            p.fillRect(QRect(68, 30, 2, 40), Qt::black);
            return image;
        }(),
        QRect(40, 20, 40, 60), QRect(50, 30, 20, 40));
}

// Two-sided check: the result must hold the inner rectangle and lie within the outer one.
void TestMeasurement::fitBox()
{
    QFETCH(QImage, picture);
    QFETCH(QRect, drawn);
    QFETCH(QRect, inner);
    QFETCH(QRect, outer);
    PictureLines lines(picture);
    // The namespace has to be named, because inside the class the test function fitBox hides the
    // function under test.
    const QRect fitted = zvmeasure::fitBox(lines, drawn, Tolerance);
    QVERIFY2(fitted.contains(inner) && outer.contains(fitted),
             qPrintable(QStringLiteral("fitted %1, expected between %2 and %3")
                            .arg(describe(fitted), describe(inner), describe(outer))));
}

// A shape whose sides fall halfway into pixels: each such edge lies halfway between two
// boundaries, and goes to the even one. The beams, a box drawn from an odd or an even column
// and a segment's snapped ends all put it there.
void TestMeasurement::halfPixelEdgesReadAlikeEverywhere()
{
    // Ground 250, ink 50, the pixels along the sides half way: 150.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(250, 250, 250));
    {
        // The block closes the painter before the corner pixels are set directly. The half-way
        // tone is painted first over the whole shape and the ink over it, one pixel smaller on
        // each side, which leaves a border of 150.
        QPainter painter(&picture);
        painter.fillRect(QRect(QPoint(100, 50), QPoint(237, 121)), QColor(150, 150, 150));
        painter.fillRect(QRect(QPoint(101, 51), QPoint(236, 120)), QColor(50, 50, 50));
    }
    // The corners a quarter: the rows and columns through them hold the same half-way edges.
    for (const QPoint corner :
         {QPoint(100, 50), QPoint(237, 50), QPoint(100, 121), QPoint(237, 121)})
        picture.setPixel(corner, qRgb(200, 200, 200));
    // Column 100 is half way, so its edge lies between boundaries 100 and 101 and goes to 100. On
    // the right, column 237 lies between 237 and 238 and goes to 238, so 237 is the last column of
    // the box. Rows work the same way: 50 at the top, and 122 below row 121.
    PictureLines lines(picture);
    const QRect shape = beamsAt(lines, QPoint(150, 80), Tolerance).box;
    QCOMPARE(shape, QRect(QPoint(100, 50), QPoint(237, 121)));
    // The corners mix odd and even columns and rows. If rounding went by the place within the box
    // and not in the picture, some of them would give another result.
    for (const QPoint corner : {QPoint(60, 30), QPoint(61, 31), QPoint(61, 30), QPoint(59, 29)}) {
        const QRect drawn(corner, QPoint(271, 171));
        QCOMPARE(zvmeasure::fitBox(lines, drawn, Tolerance), shape);
    }
    QCOMPARE(snapEnd(lines, QPoint(98, 48), Tolerance), shape.topLeft());
    // A segment ends on boundaries, while bottomRight() is the last pixel inside. One more in each
    // direction gives the boundary, (238, 122).
    QCOMPARE(snapEnd(lines, QPoint(239, 123), Tolerance), shape.bottomRight() + QPoint(1, 1));
}

// Expected points are boundaries, counted from the picture's corner: the card's left edge is 100
// whether it is approached from pixel 97 or 103. Each axis snaps on its own, so near a side only
// one coordinate changes and near a corner both do.
void TestMeasurement::snap_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("expected");

    using namespace zvscenes;
    const QImage c = card();
    QTest::newRow("card's left edge, from outside") << c << QPoint(97, 140) << QPoint(100, 140);
    QTest::newRow("card's left edge, from inside") << c << QPoint(103, 140) << QPoint(100, 140);
    QTest::newRow("card's right edge") << c << QPoint(302, 140) << QPoint(300, 140);
    QTest::newRow("card's bottom edge, from its shadow")
        << c << QPoint(150, 203) << QPoint(150, 200);
    QTest::newRow("card's top-left corner, from outside") << c << QPoint(98, 78) << QPoint(100, 80);
    QTest::newRow("card's bottom-right corner, from inside")
        << c << QPoint(297, 197) << QPoint(300, 200);
    QTest::newRow("card's middle: no edge near") << c << QPoint(150, 140) << QPoint(150, 140);
    // Distances count from the middle of the pixel. Pixel 95 has its middle at 95.5, which is 4.5
    // from the edge at 100 and snaps; 94.5 is 5.5 away and stays.
    QTest::newRow("4.5 px from the edge: snaps") << c << QPoint(95, 140) << QPoint(100, 140);
    QTest::newRow("5.5 px from the edge: stays") << c << QPoint(94, 140) << QPoint(94, 140);
    const QImage f = frame();
    // Of the line's two sides the nearer one wins: from pixel 53 that is 51, not 50.
    QTest::newRow("1-px frame, inside near its line: the line's inner side")
        << f << QPoint(53, 90) << QPoint(51, 90);
    QTest::newRow("1-px frame, outside near its corner: the corner")
        << f << QPoint(48, 47) << QPoint(50, 50);
    QTest::newRow("button's icon, near its corner") << button() << QPoint(70, 50) << QPoint(72, 52);
    QTest::newRow("gradient: the shape's top edge, not the ground")
        << gradient() << QPoint(190, 57) << QPoint(190, 60);
    QTest::newRow("gradient alone: stays") << gradient() << QPoint(60, 200) << QPoint(60, 200);
    // The picture's border is no edge for a segment's end, and looking for edges here must not run
    // past the last pixel.
    QTest::newRow("the picture's last pixel") << c << QPoint(399, 299) << QPoint(399, 299);
}

void TestMeasurement::snap()
{
    QFETCH(QImage, picture);
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, expected);
    PictureLines lines(picture);
    QCOMPARE(snapEnd(lines, pixel, Tolerance), expected);
}

// Expected texts use a decimal comma, and dy counts upwards, so going down from the card's top to
// its bottom gives -120. Each entry makes two rows, with press and release exchanged in the
// second.
void TestMeasurement::segmentBothWays_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("dy");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("angle");

    using namespace zvscenes;
    QImage blank(600, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const struct
    {
        const char *name;
        QImage picture;
        // The pixels pressed and released, before snapping. For the diagonal, (98, 78) and (302,
        // 202) snap to (100, 80) and (300, 200): dx 200, dy -120, and a length of 233 from the
        // root of 54400.
        QPoint a, b;
        bool shift;
        // The angle is written down for both directions, since reversing is a turn by 180 degrees
        // and not a change of sign: -30,96 becomes 149,04.
        const char *dx, *dy, *length, *angleAB, *angleBA;
    } kinds[] = {
        {"card's width, edge to edge",
         card(),
         {97, 140},
         {302, 140},
         false,
         "200",
         "0",
         "200",
         "0,00",
         "180,00"},
        {"card's height, edge to edge",
         card(),
         {150, 77},
         {150, 203},
         false,
         "0",
         "-120",
         "120",
         "-90,00",
         "90,00"},
        {"card's diagonal, corner to corner",
         card(),
         {98, 78},
         {302, 202},
         false,
         "200",
         "-120",
         "233",
         "-30,96",
         "149,04"},
        {"1-px frame's inner width",
         frame(),
         {53, 90},
         {166, 90},
         false,
         "118",
         "0",
         "118",
         "0,00",
         "180,00"},
        {"free, Shift held: no snap",
         card(),
         {97, 140},
         {302, 140},
         true,
         "205",
         "0",
         "205",
         "0,00",
         "180,00"},
        {"free on a blank picture, rising",
         blank,
         {100, 500},
         {400, 100},
         false,
         "300",
         "400",
         "500",
         "53,13",
         "-126,87"},
    };
    // Turns the sign of a number held as text: "200" becomes "-200", "-120" becomes "120", and "0"
    // stays without a minus.
    const auto negate = [](const char *n) {
        const QString s = QString::fromUtf8(n);
        return s == u"0" ? s : s.startsWith(u'-') ? s.mid(1) : u'-' + s;
    };
    for (const auto &k : kinds) {
        QTest::newRow((QByteArray(k.name) + ", forward").constData())
            << k.picture << k.a << k.b << k.shift << QString::fromUtf8(k.dx)
            << QString::fromUtf8(k.dy) << QString::fromUtf8(k.length)
            << QString::fromUtf8(k.angleAB);
        QTest::newRow((QByteArray(k.name) + ", backward").constData())
            << k.picture << k.b << k.a << k.shift << negate(k.dx) << negate(k.dy)
            << QString::fromUtf8(k.length) << QString::fromUtf8(k.angleBA);
    }
}

// Goes through the same press, move and release as a drag with the mouse, so snapping, Shift and
// pinning are tested together with the figures.
void TestMeasurement::segmentBothWays()
{
    QFETCH(QImage, picture);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(bool, shift);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(QString, length);
    QFETCH(QString, angle);

    MeasuringSet set(picture);
    // The mode has to be chosen before the press, as it decides what the drag measures.
    set.setMode(MeasureKind::Strecke);
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    set.pressed(press, mods);
    set.pointerMoved(release, mods);
    // A true result goes with a pin having been set; exactly one must exist before front() may be
    // called.
    QVERIFY(set.released(release, mods));
    QCOMPARE(set.pins().size(), std::size_t(1));
    // The expected texts are whole pixels, so they also rely on a new set measuring in pixels.
    const Figures f = zvmeasure::figures(set.pins().front(), set.unit());
    QCOMPARE(f.width, dx);
    QCOMPARE(f.height, dy);
    QCOMPARE(f.length, length);
    QCOMPARE(f.angle, angle);
}

// dx counts to the right and dy upwards. Angles lie above -180 and up to 180, so straight left has
// one reading only. The rows with 100000 come so close to an axis that rounding to two places
// reaches it.
void TestMeasurement::angle_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rightward: 0") << 300 << 0 << "0,00";
    QTest::newRow("upward: 90") << 0 << 300 << "90,00";
    QTest::newRow("leftward: 180, never -180") << -300 << 0 << "180,00";
    QTest::newRow("downward: -90") << 0 << -300 << "-90,00";
    QTest::newRow("dx 300, dy 400: 53.13") << 300 << 400 << "53,13";
    QTest::newRow("down and left") << -300 << -400 << "-126,87";
    // The angle is about -179.9994, which is within the range but rounds to -180,00. The text must
    // then read 180,00.
    QTest::newRow("a hair below leftward rounds to 180, not -180") << -100000 << -1 << "180,00";
    QTest::newRow("a hair above leftward") << -100000 << 1 << "180,00";
    // About -0.0006 degrees would round to a zero with a minus sign, which the text must not show.
    QTest::newRow("a hair below rightward: no minus zero") << 100000 << -1 << "0,00";
    QTest::newRow("no length: 0") << 0 << 0 << "0,00";
}

void TestMeasurement::angle()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, expected);
    const double degrees = angleDegrees(dx, dy);
    // Checks the unrounded number, as the formatted text could hide a value of exactly -180.
    QVERIFY2(degrees > -180.0 && degrees <= 180.0, qPrintable(QString::number(degrees)));
    QCOMPARE(formatAngle(degrees), expected);
}

// The segment is 300 x 400 pixels with a length of 500, the box 150 x 100. At 120 pixels an inch,
// 300 / 120 x 2.54 gives 6,35 cm. A box has no length or angle, so those texts are empty.
void TestMeasurement::figures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<QStringList>("expected"); // width, height, length, angle, unit
    QTest::addColumn<QString>("label");

    const int segment = int(MeasureKind::Strecke), box = int(MeasureKind::Rahmen);
    QTest::newRow("segment in pixels") << segment << int(TUnits::unPixel) << 96.0
                                       << QStringList{"300", "400", "500", "53,13", "pix"}
                                       << QStringLiteral("500 pix · Δx 300 · Δy 400 · 53,13°");
    QTest::newRow("segment in cm at a calibrated 120")
        << segment << int(TUnits::unCM) << 120.0
        << QStringList{"6,35", "8,47", "10,58", "53,13", "cm"}
        << QStringLiteral("10,58 cm · Δx 6,35 · Δy 8,47 · 53,13°");
    // 300 / 96 is exactly 3.125, so the row shows which way a half goes: to the even digit, 3,12.
    QTest::newRow("segment in inches, a half rounding to even")
        << segment << int(TUnits::unInches) << 96.0
        << QStringList{"3,12", "4,17", "5,21", "53,13", "Inch"}
        << QStringLiteral("5,21 Inch · Δx 3,12 · Δy 4,17 · 53,13°");
    QTest::newRow("segment in picas") << segment << int(TUnits::unPica) << 96.0
                                      << QStringList{"450", "600", "750", "53,13", "pica"}
                                      << QStringLiteral("750 pica · Δx 450 · Δy 600 · 53,13°");
    QTest::newRow("box in cm at 101.6 (4 px a millimetre)")
        << box << int(TUnits::unCM) << 101.6 << QStringList{"3,75", "2,50", "", "", "cm"}
        << QStringLiteral("3,75 × 2,50 cm");
    // The 144 has no influence here: pixels are shown as counted, whatever the resolution.
    QTest::newRow("box in pixels")
        << box << int(TUnits::unPixel) << 144.0 << QStringList{"150", "100", "", "", "pix"}
        << QStringLiteral("150 × 100 pix");
}

// Checks the separate texts and the label built for the same measurement, so the two cannot
// disagree on rounding or unit.
void TestMeasurement::figures()
{
    QFETCH(int, kind);
    QFETCH(int, units);
    QFETCH(double, ppi);
    QFETCH(QStringList, expected);
    QFETCH(QString, label);

    Measurement m;
    m.kind = MeasureKind(kind);
    // Box and segment ends are both filled in for each row, so the figures have to choose by the
    // kind and not by what happens to be set.
    m.box = QRect(20, 30, 150, 100);
    // The y coordinate falls from 500 to 100, which is upwards on the screen and so counts as
    // +400.
    m.from = QPoint(100, 500);
    m.to = QPoint(400, 100);
    const MeasureUnit unit{TUnits(units), ppi};
    const Figures f = zvmeasure::figures(m, unit);
    // The extra parentheses keep the preprocessor from splitting the list at its commas into
    // further macro arguments.
    QCOMPARE((QStringList{f.width, f.height, f.length, f.angle, f.unit}), expected);
    QCOMPARE(labelText(m, unit), label);
}

ZV_TEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
