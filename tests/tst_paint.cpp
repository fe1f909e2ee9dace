// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas.h"
#include "platform/mathutil.h"
#include "ruler/scale.h"
#include "ruler/zvxyrul.h"
#include "support/recordingcanvas.h"
#include "support/scalefixture.h"
#include "testsupport.h"

#include <limits>
#include <QCryptographicHash>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

// The scale's picture as canvas calls: tick positions, lengths, labels and their anchors.
class TestPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scaleSteps_data();
    void scaleSteps();
    void tickCoordinates_data();
    void tickCoordinates();
    void tickLengths_data();
    void tickLengths();
    void offsetConversion_data();
    void offsetConversion();
    void roundingMatchesExtendedPrecision_data();
    void roundingMatchesExtendedPrecision();
    void pixelRulerWorkedExample();
    void loopEndsAtLength_data();
    void loopEndsAtLength();
    void labelAnchors_data();
    void labelAnchors();
    void lengthClasses();
    void negativeOffsetKeepsCounting();
    void degenerateSizes();
    void paintOrderAndSetup();
    void realCanvasLeavesOutEndPoint();
    void extremeValuesStaySafe_data();
    void extremeValuesStaySafe();
    void at96OnlyLabelsNotWholeMove();
};

namespace {
using Op = RecordingCanvas::Op;

struct Recorded
{
    RecordingCanvas canvas;
    std::vector<RecordingCanvas::Call> lines;
    std::vector<RecordingCanvas::Call> texts;
};

// Paints a scale with the given input and font height onto a recording canvas.
std::unique_ptr<Recorded> record(const zvscale::Scale &in, int fontHeight = -11)
{
    auto r = std::make_unique<Recorded>();
    TFont font(in.measuringPixelsPerInch);
    font.setHeight(fontHeight);
    r->canvas.setFont(font);
    zvscale::paintScale(r->canvas, in);
    r->lines = r->canvas.calls(Op::Line);
    r->texts = r->canvas.calls(Op::Text);
    return r;
}

zvscale::Scale horizontal(TUnits units, int ppi, int width, int height = 27)
{
    zvscale::Scale in;
    in.units = units;
    in.measuringPixelsPerInch = ppi;
    in.width = width;
    in.height = height;
    return in;
}
} // namespace

void TestPaint::scaleSteps_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("step");
    QTest::newRow("centimetres") << int(TUnits::unCM) << 3.779527559055118;
    QTest::newRow("inches") << int(TUnits::unInches) << 6.0;
    QTest::newRow("pixels") << int(TUnits::unPixel) << 5.0;
    QTest::newRow("picas") << int(TUnits::unPica) << 3.3333333333333335;
}

void TestPaint::scaleSteps()
{
    QFETCH(int, units);
    QFETCH(double, step);
    const double actual = zvscale::scaleTable(TUnits(units), 96).step;
    QVERIFY2(actual == step, qPrintable(QString::number(actual, 'g', 17)));
}

void TestPaint::tickCoordinates_data()
{
    zvtest::addTickPositionRows();
}

void TestPaint::tickCoordinates()
{
    QFETCH(int, units);
    QFETCH(double, ppi);
    QFETCH(int, offsetUnit);
    QFETCH(int, offset);
    QFETCH(QList<int>, indices);
    zvscale::Scale in =
        zvtest::scaleInState(TUnits(units), QStringLiteral("H-bottom"), 422, 27, ppi);
    in.offsetUnit = TOffsetUnits(offsetUnit);
    in.offset = offset;
    const auto r = record(in);
    QList<int> positions;
    for (int i : indices)
        positions.append(i < int(r->lines.size()) ? r->lines[size_t(i)].a.x() : -1);
    QTEST(positions, "positions");
}

void TestPaint::tickLengths_data()
{
    zvtest::addTickLengthRows();
}

// The lines drawn from the edge, as long as the layout says, along either axis.
void TestPaint::tickLengths()
{
    QFETCH(int, units);
    QFETCH(int, cross);
    for (const QString &state : QStringList{"H-bottom", "V-left"}) {
        const auto r = record(zvtest::scaleInState(TUnits(units), state, 422, cross));
        QList<int> lengths;
        for (int i = 0; i <= 20; ++i) {
            const auto &line = r->lines[size_t(i)];
            lengths.append(std::abs(line.b.x() - line.a.x()) + std::abs(line.b.y() - line.a.y()));
        }
        QTEST(lengths, "lengths");
    }
}

void TestPaint::offsetConversion_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("10/mm 10 -> 3.78") << int(TOffsetUnits::unMM10) << 10 << 96 << 4;
    QTest::newRow("128/inch 2 -> 1.5") << int(TOffsetUnits::unInch128) << 2 << 96 << 2;
    QTest::newRow("128/inch 6 -> 4.5") << int(TOffsetUnits::unInch128) << 6 << 96 << 4;
    QTest::newRow("128/inch -6 -> -4.5") << int(TOffsetUnits::unInch128) << -6 << 96 << -4;
    QTest::newRow("pica 144 -> 96") << int(TOffsetUnits::unOnePica) << 144 << 96 << 96;
    QTest::newRow("pica 3 -> 2") << int(TOffsetUnits::unOnePica) << 3 << 96 << 2;
    QTest::newRow("pixel 7 -> 7") << int(TOffsetUnits::unOnePixel) << 7 << 96 << 7;
    QTest::newRow("10/mm at 120, product beyond 32 bits")
        << int(TOffsetUnits::unMM10) << 2147483647 << 120 << 1014559203;
    QTest::newRow("pica of the smallest offset, saturated")
        << int(TOffsetUnits::unOnePica) << std::numeric_limits<int>::min() << 144
        << std::numeric_limits<int>::min();
}

void TestPaint::offsetConversion()
{
    QFETCH(int, unit);
    QFETCH(int, offset);
    QFETCH(int, ppi);
    QTEST(zvscale::offsetInPixels(TOffsetUnits(unit), offset, ppi), "pixels");
}

void TestPaint::roundingMatchesExtendedPrecision_data()
{
    QTest::addColumn<qint64>("base");
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("1.5 to 2") << qint64(0) << 1.5 << qint64(2);
    QTest::newRow("4.5 to 4") << qint64(0) << 4.5 << qint64(4);
    QTest::newRow("-4.5 to -4") << qint64(0) << -4.5 << qint64(-4);
    QTest::newRow("1 + 7.5 to 8") << qint64(1) << 7.5 << qint64(8);
    QTest::newRow("1 + 22.5 to 24") << qint64(1) << 22.5 << qint64(24);
    QTest::newRow("-3 + 0.5 to -2") << qint64(-3) << 0.5 << qint64(-2);
    QTest::newRow("just below a half") << qint64(0) << 2.4999999999999996 << qint64(2);
    QTest::newRow("smallest offset") << qint64(std::numeric_limits<int>::min()) << 112.5
                                     << qint64(std::numeric_limits<int>::min()) + 112;
    QTest::newRow("largest offset") << qint64(std::numeric_limits<int>::max()) << 0.5
                                    << qint64(std::numeric_limits<int>::max()) + 1;
}

// The tick's rounding is done without extended precision; it must agree with it.
void TestPaint::roundingMatchesExtendedPrecision()
{
    QFETCH(qint64, base);
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(zvmath::roundSumHalfEven(base, value), expected);
    const long double sum = static_cast<long double>(base) + value;
    QCOMPARE(qint64(std::nearbyint(sum)), expected);
}

void TestPaint::pixelRulerWorkedExample()
{
    const auto r = record(horizontal(TUnits::unPixel, 96, 422));
    QCOMPARE(r->lines.size(), size_t(85));
    QCOMPARE(r->lines.front().a, QPoint(0, 27));
    QCOMPARE(r->lines.front().b, QPoint(0, 7));
    QCOMPARE(r->lines[10].a, QPoint(50, 27));
    QCOMPARE(r->lines[10].b, QPoint(50, 12));
    QCOMPARE(r->lines[20].b, QPoint(100, 7));
    QCOMPARE(r->lines.back().a.x(), 420);

    QCOMPARE(r->texts.front().text, QStringLiteral("pix"));
    QCOMPARE(r->texts.front().a, QPoint(2, 2));
    QCOMPARE(r->texts[1].text, QStringLiteral("1"));
    QCOMPARE(r->texts[1].a, QPoint(102, 2));
    // "00" stands where the number left the pen.
    QCOMPARE(r->texts[2].text, QStringLiteral("00"));
    QCOMPARE(r->texts[2].a, QPoint(102 + RecordingCanvas::charWidth, 2));
    QCOMPARE(r->texts[r->texts.size() - 2].text, QStringLiteral("4"));
    QCOMPARE(r->texts[r->texts.size() - 2].a.x(), 402);
}

void TestPaint::loopEndsAtLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("lastX");
    QTest::addColumn<bool>("hundred");
    QTest::newRow("100 pixels: last at 95, no 100") << 100 << 20 << 95 << false;
    QTest::newRow("101 pixels: index 20 at 100 with its number") << 101 << 21 << 100 << true;
}

void TestPaint::loopEndsAtLength()
{
    QFETCH(int, length);
    QFETCH(bool, hundred);
    const auto r = record(horizontal(TUnits::unPixel, 96, length));
    QTEST(int(r->lines.size()), "ticks");
    QTEST(r->lines.back().a.x(), "lastX");
    const bool hasNumber = std::any_of(r->texts.begin(), r->texts.end(),
                                       [](const auto &c) { return c.text == QLatin1String("1"); });
    QCOMPARE(hasNumber, hundred);
}

void TestPaint::labelAnchors_data()
{
    zvtest::addAnchorRows();
}

// The number's tick line as drawn, and where the caption and the first number are drawn.
void TestPaint::labelAnchors()
{
    QFETCH(int, units);
    QFETCH(QString, state);
    QFETCH(int, fontHeight);
    QFETCH(int, logicalPpi);
    QFETCH(QString, font);
    QFETCH(int, tick);
    QFETCH(QLine, line);
    const auto canvas = zvtest::fontCanvas(font, fontHeight);
    zvscale::Scale in = zvtest::scaleInState(TUnits(units), state, 422);
    in.logicalPixelsPerInch = logicalPpi;
    zvscale::paintScale(*canvas, in);
    const auto lines = canvas->calls(Op::Line);
    const auto texts = canvas->calls(Op::Text);
    QCOMPARE(QLine(lines[size_t(tick)].a, lines[size_t(tick)].b), line);
    QCOMPARE(texts[0].text, QLatin1String(zvscale::scaleTable(TUnits(units), 96).caption));
    QTEST(texts[0].a, "caption");
    QCOMPARE(texts[1].text, QStringLiteral("1"));
    QTEST(texts[1].a, "number");
}

void TestPaint::lengthClasses()
{
    // Inches: 5 at odd sixteenths, 10 at eighths, 15 at half inches, 20 at inches.
    const auto inch = record(horizontal(TUnits::unInches, 96, 200));
    QList<int> lengths;
    for (int i = 0; i <= 16; ++i)
        lengths.append(inch->lines[size_t(i)].a.y() - inch->lines[size_t(i)].b.y());
    QCOMPARE(lengths, (QList<int>{20, 5, 10, 5, 10, 5, 10, 5, 15, 5, 10, 5, 10, 5, 10, 5, 20}));

    // Centimetres and pixels never draw the shortest class.
    for (TUnits u : {TUnits::unCM, TUnits::unPixel}) {
        const auto r = record(horizontal(u, 96, 422));
        for (const auto &line : r->lines)
            QVERIFY(line.a.y() - line.b.y() >= 10);
    }
    // Picas: multiples of 5, 10 and 20 steps.
    const auto pica = record(horizontal(TUnits::unPica, 96, 100));
    QCOMPARE(pica->lines[1].a.y() - pica->lines[1].b.y(), 5);
    QCOMPARE(pica->lines[5].a.y() - pica->lines[5].b.y(), 10);
    QCOMPARE(pica->lines[10].a.y() - pica->lines[10].b.y(), 15);
    QCOMPARE(pica->lines[20].a.y() - pica->lines[20].b.y(), 20);

    // Position accumulates step by step: 112.5 and 187.5 would round otherwise.
    const auto accumulated = record(horizontal(TUnits::unPica, 120, 400));
    QCOMPARE(accumulated->lines[27].a.x(), 113);
    QCOMPARE(accumulated->lines[45].a.x(), 187);

    // Index 200 on the pixel scale reads "10" and "00".
    const auto long_ = record(horizontal(TUnits::unPixel, 96, 1001));
    QCOMPARE(long_->texts[long_->texts.size() - 2].text, QStringLiteral("10"));
    QCOMPARE(long_->texts.back().text, QStringLiteral("00"));
}

void TestPaint::negativeOffsetKeepsCounting()
{
    zvscale::Scale in = horizontal(TUnits::unPixel, 96, 422);
    in.offset = -100;
    const auto r = record(in);
    QCOMPARE(r->lines.size(), size_t(85));
    QCOMPARE(r->lines[20].a.x(), 0);
    const auto one = std::find_if(r->texts.begin(), r->texts.end(),
                                  [](const auto &c) { return c.text == QLatin1String("1"); });
    QVERIFY(one != r->texts.end());
    QCOMPARE(one->a.x(), 2);
    // The far end stays empty for as long as the offset.
    QCOMPARE(r->lines.back().a.x(), 320);
}

void TestPaint::degenerateSizes()
{
    const auto empty = record(horizontal(TUnits::unPixel, 96, 0));
    QVERIFY(empty->lines.empty());
    QVERIFY(empty->texts.empty());

    const auto one = record(horizontal(TUnits::unPixel, 96, 1));
    QCOMPARE(one->lines.size(), size_t(1));
    QCOMPARE(one->texts.size(), size_t(1));
    QCOMPARE(one->texts.front().text, QStringLiteral("pix"));

    // A cross size below 5 makes every tick zero long; labels are still drawn where they fit
    // across: 11 high, here they do not.
    for (const int cross : {4, 11}) {
        const auto thin = record(horizontal(TUnits::unPixel, 96, 200, cross));
        for (const auto &line : thin->lines)
            QCOMPARE(line.a == line.b, cross < 5);
        QCOMPARE(thin->texts.size(), size_t(cross < 11 ? 0 : 1 + 2 * 1));
    }
}

void TestPaint::paintOrderAndSetup()
{
    TzvXYRul ruler(96);
    ruler.resize(422, 27);
    ruler.setUnits(TUnits::unPixel);
    RecordingCanvas canvas;
    ruler.Paint(canvas);
    const auto &calls = canvas.calls();
    QVERIFY(calls.size() > 4);
    QCOMPARE(calls[0].op, Op::BrushColor);
    QCOMPARE(calls[0].color, TColor(0x0080FFFF));
    QCOMPARE(calls[1].op, Op::FillRect);
    QCOMPARE(calls[1].rect, QRect(0, 0, 422, 27));
    QCOMPARE(calls[2].op, Op::BrushClear);
    QCOMPARE(calls[3].op, Op::Font);
    QCOMPARE(calls[3].text, QStringLiteral("Arial"));
    QCOMPARE(calls[4].op, Op::Line);
    // Then for index 0: line and caption; index 20: line, number, "00".
    QCOMPARE(calls[5].op, Op::Text);
    QCOMPARE(calls[5].text, QStringLiteral("pix"));
}

void TestPaint::realCanvasLeavesOutEndPoint()
{
    TzvXYRul ruler(96);
    ruler.resize(422, 27);
    ruler.setUnits(TUnits::unPixel);
    QImage image(422, 27, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, image.rect(), QPalette());
        ruler.Paint(canvas);
    }
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = qRgb(255, 255, 128);
    // Index 10 at x = 50: from y = 26 up to y = 13; its end point (50, 12) is not drawn.
    QCOMPARE(image.pixel(50, 26), black);
    QCOMPARE(image.pixel(50, 13), black);
    QCOMPARE(image.pixel(50, 12), fill);
    QCOMPARE(image.pixel(51, 20), fill);
    // Somewhere in "100" there are blue glyph pixels.
    bool blue = false;
    for (int x = 102; x < 122 && !blue; ++x)
        for (int y = 2; y < 14 && !blue; ++y)
            blue = qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100;
    QVERIFY(blue);
}

void TestPaint::extremeValuesStaySafe_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("length");
    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();
    QTest::newRow("smallest offset") << lo << -11 << 422;
    QTest::newRow("largest offset") << hi << -11 << 422;
    QTest::newRow("huge positive font") << 0 << 32767 << 422;
    QTest::newRow("huge negative font") << -50 << -32767 << 422;
    QTest::newRow("largest offset, one pixel long") << hi << 32767 << 1;
    QTest::newRow("zero length, huge font") << lo << -32767 << 0;
}

// Every unit and orientation at the edges of the value ranges: no overflow (the sanitizer
// build checks), and nothing is drawn outside the control.
void TestPaint::extremeValuesStaySafe()
{
    QFETCH(int, offset);
    QFETCH(int, fontHeight);
    QFETCH(int, length);
    for (int unit = 0; unit < 4; ++unit) {
        for (int offsetUnit = 0; offsetUnit < 4; ++offsetUnit) {
            for (bool h : {true, false}) {
                TzvXYRul ruler(96);
                ruler.resize(h ? length : 27, h ? 27 : length);
                if (!h)
                    ruler.setPositionV(TPositionV::alvLeft);
                ruler.setUnits(TUnits(unit));
                ruler.setOffsetUnit(TOffsetUnits(offsetUnit));
                ruler.setOffset(offset);
                TFont font = ruler.rulerFont();
                font.setHeight(fontHeight);
                ruler.setRulerFont(font);
                QImage image(ruler.size().expandedTo(QSize(1, 1)) + QSize(20, 20),
                             QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.translate(10, 10);
                    QPainterCanvas canvas(painter, ruler.rect(), QPalette());
                    ruler.Paint(canvas);
                }
                // The margin around the control stays untouched.
                for (int x = 0; x < image.width(); ++x) {
                    QCOMPARE(image.pixel(x, 0), qRgb(255, 255, 255));
                    QCOMPARE(image.pixel(x, image.height() - 1), qRgb(255, 255, 255));
                }
            }
        }
    }
}

namespace {
// The 96-ppi cases whose paint calls are kept, and how they are written down.
struct Case96
{
    QString name;
    zvscale::Scale in;
};

QList<Case96> cases96()
{
    QList<Case96> out;
    const char *unitNames[] = {"cm", "inch", "pixel", "pica"};
    const char *stateNames[] = {"H-bottom", "H-top", "V-right", "V-left"};
    for (int unit = 0; unit < 4; ++unit) {
        for (int state = 0; state < 4; ++state) {
            const bool h = state < 2;
            for (int length : {h ? 422 : 422, h ? 1920 : 1080}) {
                for (int offset : {0, -100, 37}) {
                    zvscale::Scale in;
                    in.units = TUnits(unit);
                    in.hRuler = h;
                    in.positionH = state == 0   ? TPositionH::alhBottom
                                   : state == 1 ? TPositionH::alhTop
                                                : TPositionH::alhNone;
                    in.positionV = state == 2   ? TPositionV::alvRight
                                   : state == 3 ? TPositionV::alvLeft
                                                : TPositionV::alvNone;
                    in.width = h ? length : 27;
                    in.height = h ? 27 : length;
                    in.offset = offset;
                    out.append(
                        {QStringLiteral("%1 %2 %3 offset %4")
                             .arg(QLatin1String(unitNames[unit]), QLatin1String(stateNames[state]))
                             .arg(length)
                             .arg(offset),
                         in});
                }
            }
        }
    }
    return out;
}

// One line per case: its name, a digest of the tick lines, then every text call.
QString describeCalls(const QString &name, const std::vector<RecordingCanvas::Call> &calls)
{
    QCryptographicHash lines(QCryptographicHash::Sha1);
    QStringList texts;
    for (const auto &c : calls) {
        if (c.op == RecordingCanvas::Op::Line)
            lines.addData(QStringLiteral("%1,%2,%3,%4;")
                              .arg(c.a.x())
                              .arg(c.a.y())
                              .arg(c.b.x())
                              .arg(c.b.y())
                              .toLatin1());
        else if (c.op == RecordingCanvas::Op::Text)
            texts.append(QStringLiteral("%1 %2 %3").arg(c.a.x()).arg(c.a.y()).arg(c.text));
    }
    return name + QLatin1Char('|') + QString::fromLatin1(lines.result().toHex()) +
           QLatin1Char('|') + texts.join(QLatin1Char(';'));
}

// Records with the real font's advances and ink, as the painting canvas measures them.
class FontCanvas : public RecordingCanvas
{
public:
    FontCanvas(const QFont &font, const QFontMetrics &metrics)
        : RecordingCanvas(
              [&metrics](QStringView t) { return metrics.horizontalAdvance(t.toString()); }),
          m_font(font), m_metrics(metrics)
    {}
    QRect textInk(QStringView text) override
    {
        return zvcanvas::textInk(m_font, m_metrics, text.toString());
    }

private:
    QFont m_font;
    const QFontMetrics &m_metrics;
};

// A label as the paint draws it: a number and its "00", or the caption, beside its tick.
struct DrawnLabel
{
    QPoint at;
    QString text; // "00" included
    QRect ink;
};

// The pixels of a line without its end point.
QRect linePixels(QPoint from, QPoint to)
{
    if (from == to)
        return {};
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    return QRect(from, to - step).normalized();
}
} // namespace

// At 96 pixels per inch the picture is the one recorded when every label stood at its anchor:
// the same tick lines, and each label that stood whole there, clear of its tick line, or wholly
// outside beside a tick outside, stands there still. The others stand whole and clear of their
// tick lines, or are left out.
void TestPaint::at96OnlyLabelsNotWholeMove()
{
    QFile file(QStringLiteral(ZV_TEST_DATA_DIR "/paint96.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList before;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            before.append(QString::fromUtf8(line));

    TFont font(96);
    font.setName(QStringLiteral("Arial"));
    font.setSize(8);
    const QFont qfont = font.toQFont();
    const QFontMetrics metrics(qfont);
    auto inkOf = [&](QPoint at, const QStringList &parts) {
        QRect ink;
        int x = at.x();
        for (const QString &part : parts) {
            ink |= zvcanvas::textInk(qfont, metrics, part).translated(x, at.y());
            x += metrics.horizontalAdvance(part);
        }
        return ink;
    };
    const QList<Case96> cases = cases96();
    QCOMPARE(before.size(), cases.size());
    QStringList moved;
    QStringList leftOut;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case96 &c = cases[i];
        FontCanvas canvas(qfont, metrics);
        canvas.setFont(font);
        zvscale::paintScale(canvas, c.in);
        const QStringList was = before[i].split(QLatin1Char('|'));
        const QStringList now = describeCalls(c.name, canvas.calls()).split(QLatin1Char('|'));
        QCOMPARE(now[0], was[0]);
        QVERIFY2(now[1] == was[1], qPrintable(c.name + ": tick lines differ"));

        // The labels drawn now, by the index of their tick; the lines are those recorded.
        const auto lines = canvas.calls(RecordingCanvas::Op::Line);
        QHash<int, DrawnLabel> drawn;
        int index = -1;
        for (const auto &call : canvas.calls()) {
            if (call.op == RecordingCanvas::Op::Line) {
                ++index;
            } else if (call.op == RecordingCanvas::Op::Text) {
                DrawnLabel &label = drawn[index];
                if (label.text.isEmpty())
                    label.at = call.a;
                label.text += call.text;
                label.ink |= inkOf(call.a, {call.text});
            }
        }
        // The labels recorded, each on the next labelled tick.
        const int major = zvscale::scaleTable(c.in.units, 96).majorPeriod;
        const QStringList calls = was[2].split(QLatin1Char(';'));
        const QRect ruler(0, 0, c.in.width, c.in.height);
        const int length = c.in.hRuler ? c.in.width : c.in.height;
        int tick = 0;
        qsizetype labels = 0;
        qsizetype leftHere = 0;
        for (qsizetype t = 0; t < calls.size(); ++t, tick += major, ++labels) {
            const QStringList f = calls[t].split(QLatin1Char(' '));
            const QPoint at(f[0].toInt(), f[1].toInt());
            QStringList parts{f[2]};
            if (t + 1 < calls.size() && calls[t + 1].endsWith(QLatin1String(" 00")))
                parts.append(calls[++t].split(QLatin1Char(' '))[2]);
            const auto &line = lines[size_t(tick)];
            const int position = c.in.hRuler ? line.a.x() : line.a.y();
            const bool tickInside = position >= 0 && position < length;
            const QRect ownLine = tickInside ? linePixels(line.a, line.b) : QRect();
            const QRect ink = inkOf(at, parts);
            const QString where = c.name + QStringLiteral(": \"%1\" from (%2, %3)")
                                               .arg(parts.join(QString()))
                                               .arg(at.x())
                                               .arg(at.y());
            const bool whole = ruler.contains(ink) && !ink.intersects(ownLine);
            const bool clippedAway = !tickInside && !ruler.intersects(ink);
            const auto found = drawn.constFind(tick);
            if (whole || clippedAway) {
                QVERIFY2(found != drawn.cend() && found->at == at &&
                             found->text == parts.join(QString()),
                         qPrintable(where + " moved"));
            } else if (found == drawn.cend() || !ruler.intersects(found->ink)) {
                // Not drawn, or drawn wholly outside the ruler, where none of it shows.
                leftOut.append(where);
                leftHere += found == drawn.cend();
            } else {
                QVERIFY2(ruler.contains(found->ink) && !found->ink.intersects(ownLine),
                         qPrintable(where + " not whole"));
                moved.append(where +
                             QStringLiteral(" to (%1, %2)").arg(found->at.x()).arg(found->at.y()));
            }
        }
        QCOMPARE(drawn.size(), labels - leftHere);
    }
    // Of these cases, 162 labels move: in across a ruler with ticks on the left the numbers of
    // three and four digits and the captions, with ticks on the right the four-digit numbers and
    // "pica"; down off the origin's line the captions "Inch", "pix" and "pica"; and along a
    // horizontal ruler the last number where it ran past the end ("11" cm on 422 pixels, "1900"
    // on 1920), to before its tick. Eight are not seen: the "1" of the inch scale with offset
    // -100, cut by the leading edge, and on the vertical rulers with offset -100 the "100" of
    // the pixel scale: no room above its tick at 0, and below it it would stand among the next
    // ticks, so it stays wholly above the ruler.
    const QString list = moved.join(QLatin1Char('\n')) + QStringLiteral("\nleft out:\n") +
                         leftOut.join(QLatin1Char('\n'));
    QVERIFY2(moved.size() == 162 && leftOut.size() == 8, qPrintable(list));
}

ZV_TEST_MAIN(TestPaint)
#include "tst_paint.moc"
