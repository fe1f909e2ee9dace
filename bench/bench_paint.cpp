// SPDX-License-Identifier: GPL-3.0-or-later
// One full paint of the ruler into an image, for each unit and length, beside a naive baseline
// that draws the same picture with plain QPainter::drawLine and drawText calls; and the scale's
// layout alone, as the paint and the read-out make it.
#include "platform/canvas.h"
#include "ruler/scale.h"
#include "ruler/zvxyrul.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {
constexpr int Thickness = 27;
constexpr int PixelsPerInch = 96;

// The obvious way: a cosmetic pen line per tick, text laid out at every call.
class NaiveCanvas : public TCanvas
{
public:
    explicit NaiveCanvas(QPainter &p) : m_p(p), m_metrics(QFont()) {}
    void setBrushColor(TColor color) override { m_brush = zvcolor::toQColor(color); }
    void fillRect(const QRect &rect) override { m_p.fillRect(rect, m_brush); }
    void setBrushClear() override {}
    void setFont(const TFont &font) override
    {
        m_font = font.toQFont();
        m_metrics = QFontMetrics(m_font);
        m_text = zvcolor::toQColor(font.color());
        m_height = font.height();
        m_p.setFont(m_font);
    }
    int fontHeight() const override { return m_height; }
    int textAdvance(QStringView text) override
    {
        return m_metrics.horizontalAdvance(text.toString());
    }
    QRect textInk(QStringView text) override
    {
        return zvcanvas::textInk(m_font, m_metrics, text.toString());
    }

protected:
    void drawLine(QPoint from, QPoint to) override
    {
        if (from == to)
            return;
        // Leave out the end point: one pixel shorter toward the end.
        QPoint end = to;
        if (from.x() == to.x())
            end.ry() += to.y() > from.y() ? -1 : 1;
        else
            end.rx() += to.x() > from.x() ? -1 : 1;
        m_p.setPen(QPen(Qt::black, 0));
        m_p.drawLine(from, end);
    }
    int drawText(QPoint topLeft, QStringView text) override
    {
        m_p.setPen(m_text);
        m_p.drawText(QPoint(topLeft.x(), topLeft.y() + m_metrics.ascent()), text.toString());
        return m_metrics.horizontalAdvance(text.toString());
    }

private:
    QPainter &m_p;
    QColor m_brush;
    QColor m_text;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height = 0;
};

struct Fixture
{
    Fixture(TUnits units, int length)
        : ruler(PixelsPerInch), image(length, Thickness, QImage::Format_RGB32)
    {
        ruler.resize(length, Thickness);
        ruler.setUnits(units);
    }
    TzvXYRul ruler;
    QImage image;
    TextLayoutCache cache;
};

void paintOurs(Fixture &f)
{
    QPainter p(&f.image);
    QPainterCanvas canvas(p, f.image.rect(), QPalette(), &f.cache);
    f.ruler.Paint(canvas);
}

void paintNaive(Fixture &f)
{
    QPainter p(&f.image);
    NaiveCanvas canvas(p);
    f.ruler.Paint(canvas);
}

void BM_Paint(benchmark::State &state)
{
    Fixture f(TUnits(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        paintOurs(f);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.SetComplexityN(state.range(1));
}

void BM_PaintNaive(benchmark::State &state)
{
    Fixture f(TUnits(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        paintNaive(f);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.SetComplexityN(state.range(1));
}

// The first paint in a font: every text is measured, its ink found, and laid out afresh.
void BM_PaintFirst(benchmark::State &state)
{
    Fixture f(TUnits(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        f.cache = TextLayoutCache();
        paintOurs(f);
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// The layout alone, with the painting canvas's cached measures: what a paint spends before the
// first pixel.
void BM_Layout(benchmark::State &state)
{
    Fixture f(TUnits(state.range(0)), int(state.range(1)));
    QPainter p(&f.image);
    QPainterCanvas canvas(p, f.image.rect(), QPalette(), &f.cache);
    canvas.setFont(f.ruler.rulerFont());
    zvscale::CanvasTextMetrics metrics(canvas);
    const zvscale::Scale scale = f.ruler.scale();
    for (auto _ : state) {
        zvscale::ScaleLayout layout = zvscale::layoutScale(scale, metrics);
        benchmark::DoNotOptimize(layout.ticks.data());
    }
    state.SetComplexityN(state.range(1));
}

// The read-out's look at a vertical ruler's numbers after the scale changed: the layout measured
// afresh in the font.
void BM_ReadoutLayout(benchmark::State &state)
{
    TzvXYRul ruler(PixelsPerInch);
    ruler.setPositionV(TPositionV::alvRight);
    ruler.resize(Thickness, int(state.range(1)));
    ruler.setUnits(TUnits(state.range(0)));
    for (auto _ : state) {
        zvscale::FontTextMetrics metrics(ruler.rulerFont());
        zvscale::ScaleLayout layout = zvscale::layoutScale(ruler.scale(), metrics);
        benchmark::DoNotOptimize(layout.labels.data());
    }
}

void lengths(benchmark::internal::Benchmark *b)
{
    for (int unit = 0; unit < 4; ++unit)
        for (int length : {422, 1920, 3840, 7680})
            b->Args({unit, length});
    b->ArgNames({"unit", "length"});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Paint)->Apply(lengths);
BENCHMARK(BM_PaintNaive)->Apply(lengths);
BENCHMARK(BM_PaintFirst)->Apply(lengths);
BENCHMARK(BM_Layout)->Apply(lengths);
BENCHMARK(BM_ReadoutLayout)->Apply(lengths);

// Both ways must give the same picture, or the comparison means nothing.
bool picturesMatch()
{
    for (int unit = 0; unit < 4; ++unit) {
        for (int length : {422, 7680}) {
            Fixture ours(TUnits(unit), length);
            Fixture naive(TUnits(unit), length);
            paintOurs(ours);
            paintOurs(ours); // the second paint uses the cached layouts
            paintNaive(naive);
            if (ours.image != naive.image) {
                std::fprintf(stderr, "pictures differ: unit %d, length %d\n", unit, length);
                return false;
            }
        }
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!picturesMatch())
        return EXIT_FAILURE;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
