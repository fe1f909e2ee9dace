// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/pixelsource.h"
#include "measure/edges.h"
#include "measure/loupe.h"
#include "measure/scanline.h"
#include "settings/settingsschema.h"
#include "testsupport.h"

#include <cmath>
#include <functional>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <vector>

using namespace zvedges;

// The edge rule on scenes exact to the pixel, alone and through the scan line at both
// orientations; the scan line's geometry; where the loupe stands.
class TestEdges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them all if it fails, so a missing image
    // plug-in is reported once here instead of as a string of wrong edges.
    void initTestCase();
    // Qt Test pairs slots by name: the one ending in _data fills the table, then its partner runs
    // once per row. Renaming one without the other breaks the pair.
    void scenes_data();
    void scenes();
    void scenesThroughTheScanLine_data();
    void scenesThroughTheScanLine();
    void toleranceIsTheLargestSameColourDifference();
    void imageSourceReadsOnlyWhatIsAsked();
    void scanLine_data();
    void scanLine();
    void loupePlace_data();
    void loupePlace();
    void loupeKeepsOffDialogs_data();
    void loupeKeepsOffDialogs();
    void loupeAlwaysOnMonitorClearOfPointerAndLine();
    void loupeSourceCentredOnItsPixel();
};

namespace {
// Pixels in every scene's row, and so also the boundary that stands for the line's far end. The
// compressed pictures are as wide, which is 25 blocks of 16.
constexpr int Length = 400;
using Row = std::vector<QRgb>;

QRgb grey(int v)
{
    return qRgb(v, v, v);
}

Row flat(QRgb c)
{
    return Row(Length, c);
}

// Half-open: `from` is painted, `to` is not, and an empty range paints nothing. Bounds are not
// checked, so callers must stay within 0 to Length.
void fill(Row &row, int from, int to, QRgb c)
{
    for (int x = from; x < to; ++x)
        row[std::size_t(x)] = c;
}

// A shape of grey `fg` over [left, right) in real coordinates on a grey `bg`: border pixels get
// their covered share, as an anti-aliasing painter draws them.
Row antiAliased(int bg, int fg, double left, double right)
{
    Row row = flat(grey(bg));
    for (int x = 0; x < Length; ++x) {
        // The overlap of pixel [x, x + 1) with the shape; it goes negative outside the shape,
        // hence the clamp. With 100.3 to 200.6, pixel 100 gets 0.7 and pixel 200 gets 0.6, which
        // in black on white gives greys of about 76 and 102.
        const double covered =
            std::clamp(std::min(x + 1.0, right) - std::max(double(x), left), 0.0, 1.0);
        row[std::size_t(x)] = grey(int(std::lround(bg + (fg - bg) * covered)));
    }
    return row;
}

// Holds `from` up to `left`, climbs in a straight line and holds `to` from `right` on. `right`
// must lie beyond `left`, since their difference is the divisor. From 0 to 255 over 190 to 210
// each pixel steps by 12 or 13.
Row gradient(int from, int to, int left, int right)
{
    Row row = flat(grey(from));
    for (int x = left; x < Length; ++x) {
        const double t = std::min(1.0, double(x - left) / (right - left));
        row[std::size_t(x)] = grey(int(std::lround(from + (to - from) * t)));
    }
    return row;
}

// An object over [left, right) on `bg`, with a shadow: the object moved by `offset`, blurred
// with a Gaussian of `sigma` pixels, darkening the background by up to `depth`.
Row shadowed(int bg, QRgb object, int left, int right, int offset, double sigma, int depth)
{
    Row row = flat(grey(bg));
    for (int x = 0; x < Length; ++x) {
        double cover = 0, total = 0;
        // 40 pixels each way is eight sigmas at the widest blur used here, 5.0, so the cut tail is
        // too small to change a grey.
        for (int t = -40; t <= 40; ++t) {
            const double w = std::exp(-t * t / (2 * sigma * sigma));
            total += w;
            // Pixel x of the moved object came from x - offset, so a positive offset pushes the
            // shadow right: it reaches further past `right` and less far past `left`.
            const int s = x + t - offset;
            if (s >= left && s < right)
                cover += w;
        }
        // Dividing by the summed weights makes full cover darken by exactly `depth`. With ground
        // 240, object 150 to 250, offset 4, sigma 3 and depth 70, pixel 250 comes out near 179 and
        // pixel 149 near 235, so the two sides differ clearly.
        row[std::size_t(x)] = grey(int(std::lround(bg - depth * cover / total)));
    }
    // Painted last, since the loop above has also darkened the pixels beneath the object.
    fill(row, left, right, object);
    return row;
}

// Light ground, then stems of a glyph the way a painter smooths them: "Il".
Row text()
{
    Row row = flat(grey(255));
    // Starting at x = 120. The stem's left fringe is 230 at 120, nearer the ground, then 60 at
    // 121, nearer the ink, so the glyph is expected to begin at 121. Between the stems, 140 at 124
    // still belongs to the gap and 90 at 128 to the next stem, which gives the gap 124 to 128.
    const int glyphs[] = {230, 60, 0, 0, 140, 255, 255, 255, 90, 0, 0, 120, 255};
    for (int i = 0; i < int(std::size(glyphs)); ++i)
        row[std::size_t(120 + i)] = grey(glyphs[i]);
    return row;
}

// Small, fixed noise, as a photograph or a dithered fill has it.
Row noisy(Row row, int amplitude)
{
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise at
    // every call. The tests need that: they rebuild the scenes for each row of their tables.
    unsigned state = 12345;
    for (QRgb &c : row) {
        state = state * 1103515245u + 12345u;
        // The remainder lies in 0 to 2 * amplitude, so d runs from -amplitude to +amplitude. At 5,
        // two neighbours of one colour can end up 10 apart. The same d goes to all three channels,
        // so the noise changes lightness rather than hue, apart from clamping at 0 and 255.
        const int d = int((state >> 16) % unsigned(2 * amplitude + 1)) - amplitude;
        c = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                 std::clamp(qBlue(c) + d, 0, 255));
    }
    return row;
}

Row solid(QRgb bg, QRgb fg, int left, int right)
{
    Row row = flat(bg);
    fill(row, left, right, fg);
    return row;
}

Row bordered()
{
    // The empty range 0 to 0 leaves a plain white row; the two border pixels are set on it next.
    // Inside the border lie pixels 101 to 198.
    Row row = solid(grey(255), grey(255), 0, 0);
    row[100] = row[199] = grey(128);
    return row;
}

// A toolkit's push button across the line: a 1-px border from 100 to 243, a fill a shade off the
// window's ground, a faint shadow a pixel beyond the border.
Row borderedButton()
{
    // The fill covers 100 to 243 first, then the border overwrites its two end pixels. The fill is
    // 2 from the ground, the border 44 from the fill, and the shadow pixel at 244 is 17 from the
    // ground, so the right side has several steps close together.
    Row row = solid(grey(246), grey(244), 100, 244);
    row[100] = row[243] = grey(200);
    row[244] = grey(229);
    return row;
}

Row gradientThenShape()
{
    // The ramp reaches 200 exactly where the shape starts: it climbs by 0.64 a pixel, then jumps
    // from 199 to 250 between pixels 299 and 300. Only that jump should count as an edge.
    Row row = gradient(40, 200, 50, 300);
    fill(row, 300, 340, grey(250));
    return row;
}

Row shadowOnDarkObject()
{
    // Seen from the right, the ground sinks from 240 to about 168 at pixel 250, then drops to 48
    // at 249. The shadow and the edge change in the same direction, so direction alone cannot tell
    // them apart.
    return shadowed(240, grey(48), 150, 250, 3, 3.0, 90);
}

// A picture of 48 rows painted by `draw`, saved as a JPEG of quality 40 by Qt's writer and read
// back, as a mock-up saved that way shows it; its row 24. Shapes span the rows 10 to 37: the
// compressor's blocks of 16 rows hold every horizontal edge away from rows 16 to 31, so the row
// rings only with its own edges.
Row compressed(QRgb ground, const std::function<void(QPainter &)> &draw)
{
    QImage picture(Length, 48, QImage::Format_RGB32);
    picture.fill(ground);
    {
        // The inner scope destroys the painter, which ends painting, before the picture is saved.
        QPainter painter(&picture);
        draw(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Magenta occurs in no scene, so a failed round trip returns a flat row that cannot match any
    // scene where an edge is expected.
    Row row(Length, qRgb(255, 0, 255));
    QImage back;
    if (!picture.save(&buffer, "JPG", 40) || !back.loadFromData(bytes, "JPG"))
        return row; // initTestCase says why
    for (int x = 0; x < Length; ++x)
        row[std::size_t(x)] = back.pixel(x, 24);
    return row;
}

// Both edges lie 5 pixels past a multiple of 16 (96 and 256), so the compressor has to code each
// step inside a block, where it leaves ringing.
constexpr int BlockLeft = 101, BlockRight = 261; // 160 pixels, off the blocks' grid

Row compressedBlock(QRgb ground, QRgb block, int left, int right)
{
    return compressed(ground, [=](QPainter &p) { p.fillRect(left, 10, right - left, 28, block); });
}

// Stems of glyphs, 1 to 3 pixels wide, 3 to 7 apart, from x = 101: [left, right) each.
std::vector<std::pair<int, int>> stems()
{
    // Widths cycle through 1, 2, 3 and the gaps after them through 3, 5, 7, 4, 6. The first stems
    // are [101, 102), [105, 107), [112, 115), [122, 123) and [127, 129). Both the painted text and
    // the expected edges come from this list, so changing it moves them together.
    std::vector<std::pair<int, int>> all;
    int x = 101;
    for (int k = 0; k < 12; ++k) {
        const int width = 1 + k % 3;
        all.emplace_back(x, x + width);
        x += width + 3 + (k * 7) % 5;
    }
    return all;
}

Row compressedText(QRgb ground, QRgb ink)
{
    return compressed(ground, [=](QPainter &p) {
        for (const auto &[left, right] : stems())
            p.fillRect(left, 10, right - left, 28, ink);
    });
}

// Never compressed: a faint 1-px line, then a glyph's stem 2 px after it.
Row lineBesideGlyph()
{
    // The line at 100 is 35 from the ground, and two clean pixels part it from the black stem at
    // 103. A rule that put down weak steps near a strong edge to compression would skip the line
    // and report 103.
    Row row = flat(grey(255));
    row[100] = grey(220);
    fill(row, 103, 105, grey(0));
    row[105] = grey(120);
    return row;
}

// A band whose gradient starts just above a dark 1-px line on each side, on a light ground: the
// line's inner side is 32 from the band, its outer side 208 from the ground.
Row gradientBetweenLines()
{
    // Dividing by 199 puts 64 on pixel 100 and 192 on pixel 299. The step from the band to the
    // right line is therefore 160, against 32 at the left, so the two ends test a weak and a
    // strong step.
    Row row = flat(grey(240));
    row[99] = grey(32);
    for (int x = 100; x < 300; ++x)
        row[std::size_t(x)] = grey(int(std::lround(64 + 128.0 * (x - 100) / 199)));
    row[300] = grey(32);
    return row;
}

// A card 15 lighter than its ground, with a glyph 4 px inside its edge.
Row cardWithText()
{
    // The card's edge is a step of 15 at pixel 100, the glyph's a step of 235 at 104. The weak
    // edge comes first from outside and must win although the strong one is close.
    Row row = solid(grey(220), grey(235), 100, 300);
    fill(row, 104, 106, grey(0));
    return row;
}

// One row of pixels, the pointer's index in it and the edges to be found from there. The expected
// boundaries enclose the pointer's run half-open: `before` is its first pixel, `after` the first
// pixel past it. A 1-px border at 199 with the pointer on it thus gives 199 and 200.
struct Scene
{
    const char *name;
    Row row;
    int pointer;
    Edges expected;
};

// Builds every scene afresh at each call, including the JPEG round trips. The tables store a
// scene's index, so order and content must not vary between calls.
std::vector<Scene> allScenes()
{
    // The ends of the line: the run reached the first or last pixel without meeting an edge, which
    // the false flag records.
    const Side start{0, false}, end{Length, false};
    const QRgb bg = qRgb(240, 240, 240), blue = qRgb(48, 96, 192);
    const std::vector<Scene> scenes = {
        {"solid rectangle, pointer on it",
         solid(bg, blue, 100, 237),
         150,
         {{100, true}, {237, true}}},
        {"solid rectangle, light on dark",
         solid(qRgb(20, 20, 20), qRgb(250, 250, 250), 100, 237),
         236,
         {{100, true}, {237, true}}},
        {"solid rectangle, pointer left of it",
         solid(bg, blue, 100, 237),
         50,
         {start, {100, true}}},
        {"solid rectangle, pointer right of it",
         solid(bg, blue, 100, 237),
         237,
         {{237, true}, end}},
        {"gap between two rectangles",
         [&] {
             // Two blocks of the same blue, 40 to 100 and 160 to 300, so the pointer at 120 has
             // the ground's colour and its run is the 60 pixels between them.
             Row r = solid(bg, blue, 40, 100);
             fill(r, 160, 300, blue);
             return r;
         }(),
         120,
         {{100, true}, {160, true}}},
        {"1-px border, pointer inside: the border's inner side",
         bordered(),
         150,
         {{101, true}, {199, true}}},
        {"1-px border, pointer outside: its outer side", bordered(), 30, {start, {100, true}}},
        {"1-px border, pointer on it", bordered(), 199, {{199, true}, {200, true}}},
        {"anti-aliased, 70 % and 60 % at the ends: both counted",
         antiAliased(255, 0, 100.3, 200.6),
         150,
         {{100, true}, {201, true}}},
        {"anti-aliased, 30 % and 40 % at the ends: neither",
         antiAliased(255, 0, 100.7, 200.4),
         150,
         {{101, true}, {200, true}}},
        {"anti-aliased, seen from outside",
         antiAliased(255, 0, 100.3, 200.6),
         300,
         {{201, true}, end}},
        {"soft edge over two pixels, 25 % and 75 %",
         [] {
             Row r = flat(grey(255));
             fill(r, 0, 100, grey(0));
             r[100] = grey(64);  // 75 % dark
             r[101] = grey(191); // 25 % dark
             return r;
         }(),
         300,
         {{101, true}, end}},
        {"linear gradient across the line: no edge inside",
         gradient(32, 224, 50, 350),
         200,
         {start, end}},
        {"steep gradient, 0 to 255 in 20 pixels: no edge",
         gradient(0, 255, 190, 210),
         200,
         {start, end}},
        {"gradient into a shape: the shape's edge", gradientThenShape(), 200, {start, {300, true}}},
        {"soft drop shadow, pointer on the object",
         shadowed(240, grey(255), 150, 250, 4, 3.0, 70),
         200,
         {{150, true}, {250, true}}},
        {"soft drop shadow, pointer beyond it: the object's edge",
         shadowed(240, grey(255), 150, 250, 4, 3.0, 70),
         330,
         {{250, true}, end}},
        {"soft drop shadow, before it: the object's edge",
         shadowed(240, grey(255), 150, 250, 4, 3.0, 70),
         60,
         {start, {150, true}}},
        {"wide dark shadow, pointer beyond it",
         shadowed(240, grey(255), 150, 250, 6, 5.0, 120),
         330,
         {{250, true}, end}},
        {"dark object, its shadow darkening toward it",
         shadowOnDarkObject(),
         340,
         {{250, true}, end}},
        // A toolkit's card: a short shadow, offset 0 to 2 and blurred 1 to 4 pixels (sigma 0.5
        // to 2), on a light ground, seen from the card.
        {"card over a short shadow, offset 0, blur 1",
         shadowed(235, grey(255), 150, 250, 0, 0.5, 50),
         200,
         {{150, true}, {250, true}}},
        {"card over a short shadow, offset 1, blur 2",
         shadowed(235, grey(255), 150, 250, 1, 1.0, 50),
         200,
         {{150, true}, {250, true}}},
        {"card over a short shadow, offset 2, blur 4",
         shadowed(235, grey(255), 150, 250, 2, 2.0, 50),
         200,
         {{150, true}, {250, true}}},
        {"bordered button, pointer in its padding: the border's inner sides",
         borderedButton(),
         130,
         {{101, true}, {243, true}}},
        {"text: the first glyph", text(), 40, {start, {121, true}}},
        {"text: between two stems", text(), 126, {{124, true}, {128, true}}},
        {"two colours closer than the tolerance: the line runs on",
         solid(bg, qRgb(230, 230, 230), 100, 237),
         150,
         {start, end}},
        {"noise within the tolerance, a rectangle in it",
         noisy(solid(bg, blue, 100, 237), 5),
         150,
         {{100, true}, {237, true}}},
        {"hue alone changes",
         solid(qRgb(200, 60, 60), qRgb(60, 130, 60), 100, 237),
         150,
         {{100, true}, {237, true}}},
        {"faint line 2 px before a glyph, pointer before it: the line",
         lineBesideGlyph(),
         50,
         {start, {100, true}}},
        {"faint line 2 px before a glyph, pointer between them",
         lineBesideGlyph(),
         101,
         {{101, true}, {103, true}}},
        {"gradient between dark 1-px lines: the lines' inner sides",
         gradientBetweenLines(),
         200,
         {{100, true}, {300, true}}},
        {"faint card with a glyph 4 px inside: the card's edge",
         cardWithText(),
         50,
         {start, {100, true}}},
        {"pointer at the line's first pixel", solid(bg, blue, 100, 237), 0, {start, {100, true}}},
        {"pointer at the line's last pixel",
         solid(bg, blue, 100, 237),
         Length - 1,
         {{237, true}, end}},
    };
    // Each compressed row is made once and shared by several scenes, which differ in where the
    // pointer stands.
    const Row greyBlock = compressedBlock(bg, blue, BlockLeft, BlockRight);
    // Moved 3 pixels left, to 98 and 258, so that the edges fall 2 pixels into a block instead of
    // 5 and ring differently.
    const Row darkBlock = compressedBlock(grey(20), grey(250), BlockLeft - 3, BlockRight - 3);
    const Row darkText = compressedText(grey(255), grey(40));
    const Row lightText = compressedText(grey(20), grey(250));
    const auto s = stems();
    // The run between stem i and the next one, so i + 1 must still be a stem. For i = 2 it is 115
    // to 122.
    const auto gap = [&](std::size_t i) -> Edges {
        return {{s[i].second, true}, {s[i + 1].first, true}};
    };
    // The pointer's place midway in that gap: (115 + 122) / 2 = 118 for i = 2.
    const auto between = [&](std::size_t i) { return (s[i].second + s[i + 1].first) / 2; };
    // The expected edges are the painted coordinates, not values read off the decoded row: the
    // rule has to find the true edge in spite of the compressor's ringing.
    const std::vector<Scene> compressedScenes = {
        {"compressed, 160-px block on light grey, pointer on it",
         greyBlock,
         180,
         {{BlockLeft, true}, {BlockRight, true}}},
        {"compressed, 160-px block on light grey, pointer 3 px inside its left edge",
         greyBlock,
         BlockLeft + 3,
         {{BlockLeft, true}, {BlockRight, true}}},
        {"compressed, 160-px block on light grey, pointer before it",
         greyBlock,
         40,
         {start, {BlockLeft, true}}},
        {"compressed, 160-px block on light grey, pointer after it",
         greyBlock,
         330,
         {{BlockRight, true}, end}},
        {"compressed, light block on dark, pointer on it",
         darkBlock,
         180,
         {{BlockLeft - 3, true}, {BlockRight - 3, true}}},
        {"compressed, light block on dark, pointer before it",
         darkBlock,
         40,
         {start, {BlockLeft - 3, true}}},
        {"compressed, light block on dark, pointer after it",
         darkBlock,
         330,
         {{BlockRight - 3, true}, end}},
        {"compressed, dark text on light, before the first stem",
         darkText,
         40,
         {start, {s[0].first, true}}},
        {"compressed, dark text on light, between stems 3 and 4 px wide", darkText, between(2),
         gap(2)},
        {"compressed, dark text on light, between 1-px stems", darkText, between(3), gap(3)},
        {"compressed, dark text on light, between stems 2 and 3 px wide", darkText, between(7),
         gap(7)},
        {"compressed, light text on dark, before the first stem",
         lightText,
         40,
         {start, {s[0].first, true}}},
        {"compressed, light text on dark, between stems 3 and 4 px wide", lightText, between(2),
         gap(2)},
        {"compressed, light text on dark, between 1-px stems", lightText, between(3), gap(3)},
        {"compressed, light text on dark, between stems 2 and 3 px wide", lightText, between(7),
         gap(7)},
    };
    std::vector<Scene> all = scenes;
    all.insert(all.end(), compressedScenes.begin(), compressedScenes.end());
    return all;
}

// The column carries just an index into allScenes(), so the scene types need no registration with
// Qt's meta-type system; the test rebuilds the list and picks the same entry.
void addSceneRows()
{
    QTest::addColumn<int>("scene");
    const auto scenes = allScenes();
    for (int i = 0; i < int(scenes.size()); ++i)
        QTest::newRow(scenes[std::size_t(i)].name) << i;
}

// For failure messages. A side that ended at the line's end instead of at an edge is marked, as in
// "0 (line) .. 100".
QString describe(const Edges &e)
{
    return QStringLiteral("%1%2 .. %3%4")
        .arg(e.before.boundary)
        .arg(e.before.edge ? "" : " (line)")
        .arg(e.after.boundary)
        .arg(e.after.edge ? "" : " (line)");
}
} // namespace

void TestEdges::initTestCase()
{
    QVERIFY2(QImageWriter::supportedImageFormats().contains("jpg"),
             "the compressed scenes need Qt's JPEG plug-in");
}

void TestEdges::scenes_data()
{
    addSceneRows();
}

void TestEdges::scenes()
{
    QFETCH(int, scene);
    const Scene s = allScenes()[std::size_t(scene)];
    // The scenes are tied to the default tolerance. Colours 10 apart must count as one and the
    // card's 15 apart as two, so a new default outside 10 to 14 calls for new scenes.
    const Edges found = findEdges(s.row, s.pointer, zvsettings::ToleranceRange.fallback);
    QVERIFY2(
        found == s.expected,
        qPrintable(
            QStringLiteral("found %1, expected %2").arg(describe(found), describe(s.expected))));
}

// Four rows per scene: each orientation, with the pointer beside the ruler and on it.
void TestEdges::scenesThroughTheScanLine_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("overRuler");
    const auto scenes = allScenes();
    for (int i = 0; i < int(scenes.size()); ++i) {
        for (const bool horizontal : {true, false}) {
            for (const bool over : {false, true}) {
                const QByteArray name = QByteArray(scenes[std::size_t(i)].name) +
                                        (horizontal ? ", horizontal ruler" : ", vertical ruler") +
                                        (over ? ", pointer on it" : ", pointer beside it");
                QTest::newRow(name.constData()) << i << horizontal << over;
            }
        }
    }
}

void TestEdges::scenesThroughTheScanLine()
{
    QFETCH(int, scene);
    QFETCH(bool, horizontal);
    QFETCH(bool, overRuler);
    const Scene s = allScenes()[std::size_t(scene)];
    // A desktop of the scene's row repeated on rows 30 to 49, a ruler above it with its ticks
    // on the scene's side, in rows 3 to 29; the desktop starts at (500, 200). A vertical ruler
    // sees the same turned a quarter.
    const QPoint origin(500, 200);
    // Only the scene's rows 30 to 49 are painted over the magenta ground, so a line taken from any
    // other row comes out flat and misses the expected edges.
    QImage desk(Length, 60, QImage::Format_ARGB32);
    desk.fill(qRgb(255, 0, 255)); // what the ruler's rows would hold: never read
    for (int y = 30; y < 50; ++y) {
        for (int x = 0; x < Length; ++x)
            desk.setPixel(x, y, s.row[std::size_t(x)]);
    }
    // The ruler's last row is 29, directly above the scene. With the pointer on the ruler, the
    // line must move to row 30; with the pointer at row 40, it stays there. Both rows hold the
    // same pixels, so one expectation serves both.
    QRect ruler(QPoint(0, 3) + origin, QSize(Length, 27));
    QPoint pointer = origin + (overRuler ? QPoint(s.pointer, 12) : QPoint(s.pointer, 40));
    QRect monitor(origin, desk.size());
    if (!horizontal) {
        // This matrix swaps x and y, so pixel (x, y) goes to (y, x). Index i of the row becomes i
        // pixels from the top, not from the bottom, and the expected edges hold unchanged.
        desk = desk.transformed(QTransform(0, 1, 1, 0, 0, 0));
        // The same swap for desktop points, made relative to the origin so that the desktop's
        // corner stays at (500, 200).
        const auto turn = [origin](QPoint p) {
            p -= origin;
            return origin + QPoint(p.y(), p.x());
        };
        // A swap of axes keeps the top-left corner the top-left corner, so moving that point and
        // transposing the size is enough.
        ruler = QRect(turn(ruler.topLeft()), ruler.size().transposed());
        pointer = turn(pointer);
        // Taken again because the desktop is now 60 wide and 400 high.
        monitor = QRect(origin, desk.size());
    }
    ImagePixelSource source(desk, origin);
    ScanInput in;
    in.ruler = ruler;
    in.hRuler = horizontal;
    // Holds for both orientations: the far side is the bottom of a horizontal ruler and, after the
    // swap, the right of a vertical one.
    in.ticksAtFarSide = true;
    in.pointer = pointer;
    // The second monitor ends at x = 499, right against the desktop's left edge. A line that ran
    // on across monitors would be longer than Length.
    in.monitors = {monitor, QRect(origin - QPoint(1000, 0), QSize(1000, 1000))};
    const std::optional<ScanLine> line = zvedges::scanLine(in);
    QVERIFY(line);
    QCOMPARE(line->length(), Length);
    const QImage pixels = source.grab(line->rect());
    // A strip one pixel thick was asked for: 400 pixels of the desktop's 24000.
    QCOMPARE(source.pixelsRead(), Length);
    std::vector<QRgb> row(static_cast<std::size_t>(Length));
    // The strip is one pixel high for a horizontal ruler and one wide for a vertical one, so the
    // index runs along x or y.
    for (int i = 0; i < Length; ++i)
        row[std::size_t(i)] = horizontal ? pixels.pixel(i, 0) : pixels.pixel(0, i);
    // The line counts in desktop coordinates, the row from 0. For a pointer at index 150 that is
    // 650 - 500 horizontally and 350 - 200 vertically.
    const Edges found = findEdges(row, line->at - line->first, zvsettings::ToleranceRange.fallback);
    QVERIFY2(
        found == s.expected,
        qPrintable(
            QStringLiteral("found %1, expected %2").arg(describe(found), describe(s.expected))));
}

void TestEdges::toleranceIsTheLargestSameColourDifference()
{
    // Grey 200 against 216: 16 apart.
    const Row row = solid(grey(200), grey(216), 100, 200);
    QCOMPARE(colourDistance(grey(200), grey(216)), 16);
    // A difference equal to the tolerance is still the same colour, so nothing stops the run and
    // the gap is the whole line; one less and both edges of the block appear.
    QCOMPARE(findEdges(row, 150, 16).gap(), Length);
    QCOMPARE(findEdges(row, 150, 15), (Edges{{100, true}, {200, true}}));
    // A single channel counts as much as all three.
    QCOMPARE(colourDistance(qRgb(10, 20, 30), qRgb(10, 20, 47)), 17);
    QCOMPARE(findEdges(row, 400, 16).gap(), Length); // a pointer off the line finds nothing
}

void TestEdges::imageSourceReadsOnlyWhatIsAsked()
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    // A marker in the picture's last column, to show a shift of one pixel in the grab.
    picture.setPixel(9, 0, qRgb(200, 0, 0));
    ImagePixelSource source(picture, QPoint(100, 50));
    // Half off the picture: the part no monitor shows is transparent.
    const QImage part = source.grab(QRect(105, 50, 10, 2));
    QCOMPARE(part.size(), QSize(10, 2));
    QCOMPARE(part.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(part.pixel(4, 0), qRgb(200, 0, 0));
    QCOMPARE(qAlpha(part.pixel(5, 0)), 0);
    // The count is the area asked for, 10 x 2, with the half beyond the picture included.
    QCOMPARE(source.pixelsRead(), 20);
}

void TestEdges::scanLine_data()
{
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<bool>("hRuler");
    QTest::addColumn<bool>("farSide");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("other"); // another window of the program, e.g. the loupe
    QTest::addColumn<bool>("found");
    QTest::addColumn<QRect>("line");
    QTest::addColumn<QPoint>("point");
    // `h` covers columns 300 to 721 and rows 400 to 426, `v` columns 300 to 326 and rows 100 to
    // 521. The first row below `h` is therefore 427 and the first column right of it 722.
    const QRect h(300, 400, 422, 27), v(300, 100, 27, 422);
    const QRect none;
    QTest::newRow("horizontal, pointer below: its row across the monitor")
        << h << true << true << QPoint(437, 700) << none << true << QRect(0, 700, 1920, 1)
        << QPoint(437, 700);
    QTest::newRow("horizontal, on it, ticks at the bottom: the row below the ruler")
        << h << true << true << QPoint(437, 410) << none << true << QRect(0, 427, 1920, 1)
        << QPoint(437, 427);
    QTest::newRow("horizontal, on it, ticks at the top: the row above the ruler")
        << h << true << false << QPoint(437, 410) << none << true << QRect(0, 399, 1920, 1)
        << QPoint(437, 399);
    QTest::newRow("vertical, on it, ticks at the right: the column right of it")
        << v << false << true << QPoint(310, 250) << none << true << QRect(327, 0, 1, 1080)
        << QPoint(327, 250);
    QTest::newRow("vertical, on it, ticks at the left: the column left of it")
        << v << false << false << QPoint(310, 250) << none << true << QRect(299, 0, 1, 1080)
        << QPoint(299, 250);
    QTest::newRow("vertical, pointer to the left: its column")
        << v << false << true << QPoint(20, 600) << none << true << QRect(20, 0, 1, 1080)
        << QPoint(20, 600);
    QTest::newRow("in the ruler's rows, left of it: stops before the ruler")
        << h << true << true << QPoint(100, 410) << none << true << QRect(0, 410, 300, 1)
        << QPoint(100, 410);
    // Row 426 is the ruler's last, so the ruler still cuts the line: it starts at 722 and has 1920
    // - 722 = 1198 pixels.
    QTest::newRow("in the ruler's rows, right of it: starts after the ruler")
        << h << true << true << QPoint(800, 426) << none << true << QRect(722, 426, 1198, 1)
        << QPoint(800, 426);
    // The other window covers rows 650 to 803 and starts at column 600, so row 700 is cut to
    // columns 0 to 599, the part that holds the pointer.
    QTest::newRow("the loupe on the line: stops before it")
        << h << true << true << QPoint(437, 700) << QRect(600, 650, 154, 154) << true
        << QRect(0, 700, 600, 1) << QPoint(437, 700);
    // The window's top row is 701, one below the line, which pins down the boundary of the overlap
    // test.
    QTest::newRow("the loupe beside the line: no effect")
        << h << true << true << QPoint(437, 700) << QRect(600, 701, 154, 154) << true
        << QRect(0, 700, 1920, 1) << QPoint(437, 700);
    QTest::newRow("second monitor: the line stays on it")
        << QRect(2100, 400, 422, 27) << true << true << QPoint(2437, 700) << none << true
        << QRect(1920, 700, 1920, 1) << QPoint(2437, 700);
    // The ruler ends at 1053 + 27 = 1080, so the row beyond its ticks would lie past the monitor's
    // last row, 1079.
    QTest::newRow("ruler at the monitor's bottom edge, ticks below: no line")
        << QRect(300, 1053, 422, 27) << true << true << QPoint(437, 1060) << none << false
        << QRect() << QPoint();
    // The pointer itself is clear of the other window, but the line moves to row 427, and there
    // the window covers column 437.
    QTest::newRow("the line's pixel under the loupe: no line")
        << h << true << true << QPoint(437, 410) << QRect(400, 427, 100, 100) << false << QRect()
        << QPoint();
}

void TestEdges::scanLine()
{
    QFETCH(QRect, ruler);
    QFETCH(bool, hRuler);
    QFETCH(bool, farSide);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, other);
    QFETCH(bool, found);
    ScanInput in;
    in.ruler = ruler;
    in.hRuler = hRuler;
    in.ticksAtFarSide = farSide;
    in.pointer = pointer;
    in.monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    // A null rectangle in the table means that there is no other window; the list then stays as
    // ScanInput sets it up.
    if (!other.isNull())
        in.own = {other};
    const std::optional<ScanLine> line = zvedges::scanLine(in);
    QCOMPARE(bool(line), found);
    // Rows that expect no line end here: there is nothing to dereference, and their line and point
    // columns are only placeholders.
    if (!line)
        return;
    QTEST(line->rect(), "line");
    QTEST(line->point(), "point");
    QCOMPARE(line->horizontal, hRuler);
}

void TestEdges::loupePlace_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<bool>("horizontalLine");
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<QRect>("expected");
    // The expected places are written as sums: 9 pixels of source on one side of the centre, 1 for
    // the centre itself, a distance of 16, and the window's 154.
    const QRect h(300, 400, 422, 27);
    // Factor 8 at 96 ppi: 9 pixels each side, a window of 154 x 154.
    QTest::newRow("middle of the screen: below and right")
        << QPoint(900, 600) << QPoint(900, 600) << true << h
        << QRect(916, 600 + 9 + 1 + 16, 154, 154);
    // Below would need rows 1026 to 1179 on a monitor that ends at 1079, so the loupe goes above
    // and takes rows 821 to 974.
    QTest::newRow("near the bottom: above") << QPoint(900, 1000) << QPoint(900, 1000) << true << h
                                            << QRect(916, 1000 - 9 - 16 - 154, 154, 154);
    QTest::newRow("near the right edge: moved in, still below")
        << QPoint(1900, 600) << QPoint(1900, 600) << true << h << QRect(1920 - 154, 626, 154, 154);
    // The pointer and the centre differ here: the pointer is on the ruler at row 10 while the line
    // runs at 27, and the height is counted from the line.
    QTest::newRow("on a ruler at the top, ticks below: below the scan line, off the ruler")
        << QPoint(500, 10) << QPoint(500, 27) << true << QRect(0, 0, 1920, 27)
        << QRect(516, 27 + 9 + 1 + 16, 154, 154);
    // Below does not fit, and the usual place above, rows 821 to 974, would cover the ruler's rows
    // 821 to 826. The loupe moves on to the ruler's far side, 16 above its top.
    QTest::newRow("just below a ruler, with the ruler where the loupe would go above")
        << QPoint(500, 1000) << QPoint(500, 1000) << true << QRect(0, 800, 1920, 27)
        << QRect(516, 800 - 16 - 154, 154, 154);
    QTest::newRow("vertical line: right of it")
        << QPoint(900, 600) << QPoint(900, 600) << false << QRect(300, 100, 27, 422)
        << QRect(926, 616, 154, 154);
    // Right of the line would need columns up to 2029, past the monitor's 1919, so the loupe goes
    // to 1671. Along the line it keeps its 16 below the pointer.
    QTest::newRow("vertical line near the right edge: left of it")
        << QPoint(1850, 600) << QPoint(1850, 600) << false << QRect(300, 100, 27, 422)
        << QRect(1850 - 9 - 16 - 154, 616, 154, 154);
}

void TestEdges::loupePlace()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, centre);
    QFETCH(bool, horizontalLine);
    QFETCH(QRect, ruler);
    zvloupe::PlaceInput in;
    in.pointer = pointer;
    // Centred on the scanned pixel, not on the pointer, since the two part when the pointer is on
    // the ruler.
    in.source = zvloupe::sourceArea(centre, 8, zvloupe::ViewSize);
    in.horizontalLine = horizontalLine;
    // The line's fixed coordinate: its row if it is horizontal, its column if vertical.
    in.lineAcross = horizontalLine ? centre.y() : centre.x();
    in.size = zvloupe::windowSize(8, zvloupe::ViewSize);
    // The table's numbers rest on this size; a change to the view size or border fails here first,
    // with a clearer message than a wrong place.
    QCOMPARE(in.size, QSize(154, 154));
    in.monitor = QRect(0, 0, 1920, 1080);
    in.ruler = ruler;
    QTEST(zvloupe::placeLoupe(in), "expected");
}

void TestEdges::loupeKeepsOffDialogs_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("horizontalLine");
    QTest::addColumn<QRect>("dialog");
    QTest::addColumn<QRect>("expected");
    // Factor 8 at 96 ppi: a window of 154 x 154, placed below and right of (900, 600) when free.
    QTest::newRow("a dialog below: above instead")
        << QPoint(900, 600) << true << QRect(800, 620, 400, 300)
        << QRect(916, 600 - 9 - 16 - 154, 154, 154);
    QTest::newRow("a dialog far away: as always")
        << QPoint(900, 600) << true << QRect(0, 0, 200, 200) << QRect(916, 626, 154, 154);
    // Below at row 126 meets the dialog, and above would start at row -79. The loupe goes left of
    // the source, to columns 721 to 874, centred on the line's row: 77 is half of 154.
    QTest::newRow("a dialog below and right, no room above: left, along the line")
        << QPoint(900, 100) << true << QRect(910, 110, 300, 300)
        << QRect(900 - 9 - 16 - 154, 100 - 77, 154, 154);
    // The dialog spans columns 400 to 1499 and rows 200 to 999, which takes in every place around
    // the pointer. The result is then a null rectangle, which a caller has to expect.
    QTest::newRow("the pointer inside a large dialog: nowhere")
        << QPoint(900, 600) << true << QRect(400, 200, 1100, 800) << QRect();
    QTest::newRow("vertical line, a dialog right of it: left instead")
        << QPoint(900, 600) << false << QRect(920, 500, 400, 300)
        << QRect(900 - 9 - 16 - 154, 616, 154, 154);
}

void TestEdges::loupeKeepsOffDialogs()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, horizontalLine);
    QFETCH(QRect, dialog);
    zvloupe::PlaceInput in;
    in.pointer = pointer;
    in.source = zvloupe::sourceArea(pointer, 8, zvloupe::ViewSize);
    in.horizontalLine = horizontalLine;
    in.lineAcross = horizontalLine ? pointer.y() : pointer.x();
    in.size = zvloupe::windowSize(8, zvloupe::ViewSize);
    in.monitor = QRect(0, 0, 1920, 1080);
    // Far from every place expected here, so that the dialog alone decides.
    in.ruler = QRect(0, 0, 422, 27);
    in.dialogs = {dialog};
    QTEST(zvloupe::placeLoupe(in), "expected");
}

void TestEdges::loupeAlwaysOnMonitorClearOfPointerAndLine()
{
    // Every place on two monitors of different sizes, every factor, both orientations.
    const QRect monitors[] = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 800, 600)};
    // On the first monitor, inside the grid of pointer places, so some of them fall on the ruler
    // or next to it.
    const QRect ruler(1000, 300, 422, 27);
    int checked = 0;
    for (const QRect &monitor : monitors) {
        // Doubling ends only if the range's minimum is above zero.
        for (int factor = zvsettings::LoupeFactorRange.min;
             factor <= zvsettings::LoupeFactorRange.max; factor *= 2) {
            for (const bool horizontal : {true, false}) {
                for (int x = monitor.left(); x <= monitor.right(); x += 37) {
                    for (int y = monitor.top(); y <= monitor.bottom(); y += 29) {
                        zvloupe::PlaceInput in;
                        in.pointer = QPoint(x, y);
                        in.source = zvloupe::sourceArea(in.pointer, factor, zvloupe::ViewSize);
                        in.horizontalLine = horizontal;
                        in.lineAcross = horizontal ? y : x;
                        in.size = zvloupe::windowSize(factor, zvloupe::ViewSize);
                        in.monitor = monitor;
                        in.ruler = ruler;
                        const QRect r = zvloupe::placeLoupe(in);
                        const QString where = QStringLiteral("pointer (%1, %2), factor %3, %4")
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(factor)
                                                  .arg(horizontal ? "row" : "column");
                        // QRect::contains is false for a null rectangle, so this also fails if no
                        // place was found; with no dialogs there must be one.
                        QVERIFY2(monitor.contains(r), qPrintable(where));
                        QVERIFY2(!r.contains(in.pointer), qPrintable(where));
                        // A loupe over its own source area would hide the pixels it magnifies.
                        QVERIFY2(!r.intersects(in.source), qPrintable(where));
                        // QRect's bottom() and right() are the last pixels inside, so the line is
                        // clear only if it is strictly outside lo to hi.
                        const int lo = horizontal ? r.top() : r.left();
                        const int hi = horizontal ? r.bottom() : r.right();
                        QVERIFY2(in.lineAcross < lo || in.lineAcross > hi, qPrintable(where));
                        ++checked;
                    }
                }
            }
        }
    }
    // Guards against loops that ran too few times. The grids hold 52 x 38 and 22 x 21 points, 2438
    // together and 4876 with both orientations, so at least three factors must have been tried.
    QVERIFY(checked > 10000);
}

void TestEdges::loupeSourceCentredOnItsPixel()
{
    // Steps by one, unlike the placement test, so factors that are not powers of two are checked
    // too.
    for (int factor = zvsettings::LoupeFactorRange.min; factor <= zvsettings::LoupeFactorRange.max;
         ++factor) {
        const QRect area = zvloupe::sourceArea(QPoint(50, 60), factor, zvloupe::ViewSize);
        QCOMPARE(area.center(), QPoint(50, 60));
        // Only an odd width has a middle pixel; with an even one the magnified pixel would sit
        // half a pixel off centre.
        QVERIFY(area.width() % 2 == 1);
        // At factor 8 the area is 19 pixels wide: 19 * 8 = 152, and the border on both sides makes
        // 154. As the width stays odd, the window can change only in steps of twice the factor,
        // hence the slack allowed below.
        const QSize window = zvloupe::windowSize(factor, zvloupe::ViewSize);
        QCOMPARE(window.width(), area.width() * factor + 2 * zvloupe::Border);
        // About the same size at every factor.
        QVERIFY2(window.width() >= zvloupe::ViewSize - 2 * factor &&
                     window.width() <= zvloupe::ViewSize + factor + 2,
                 qPrintable(QString::number(window.width())));
    }
}

// The class has Q_OBJECT in a source file, so the moc output has to be included at the end, after
// its definition.
ZV_TEST_MAIN(TestEdges)
#include "tst_edges.moc"
