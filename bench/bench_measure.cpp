// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring set on a frozen picture: a pointer move with beams in all four directions on a
// 3840 x 2160 picture (the measurement alone, and with its drawing worked out and painted), and
// a box's fit on 1000 x 1000 pixels. Worst cases walk whole lines: one colour, a gradient with a
// step at every pixel, noise within the tolerance.
#include "measure/measurement.h"
#include "measure/measuringset.h"
#include "overlay/measuringsetview.h"
#include "overlay/setpainter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>

namespace {
QImage picture(const std::string &kind, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 240));
    if (kind == "gradient") {
        // Diagonal, so that rows and columns both change at every pixel.
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int v = 20 + 200 * (x + y) / (width + height);
                row[x] = qRgb(v, v, v);
            }
        }
    } else if (kind == "noise") {
        unsigned state = 1;
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                state = state * 1103515245u + 12345u;
                const int v = 236 + int((state >> 16) % 9u);
                row[x] = qRgb(v, v - 1, v + 1);
            }
        }
    } else if (kind == "desktop") {
        // Windows with title bars, buttons and lines of text.
        QPainter p(&image);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        p.setFont(font);
        for (int wy = 40; wy + 300 < height; wy += 360) {
            for (int wx = 40; wx + 500 < width; wx += 560) {
                p.fillRect(wx, wy, 500, 300, Qt::white);
                p.fillRect(wx, wy, 500, 28, QColor(60, 90, 150));
                p.setPen(QColor(30, 30, 30));
                for (int line = 0; line < 8; ++line)
                    p.drawText(wx + 16, wy + 60 + 22 * line,
                               QStringLiteral("Zeile %1: Breite, Höhe und Abstand").arg(line));
                p.setPen(QColor(173, 173, 173));
                p.setBrush(QColor(225, 225, 225));
                p.drawRoundedRect(QRectF(wx + 380.5, wy + 250.5, 99, 29), 3, 3);
            }
        }
    }
    return image;
}

constexpr int Wide = 3840, High = 2160;

// The pointer moves one pixel at a time along a row through the middle.
void pointerMove(benchmark::State &state, const char *kind)
{
    MeasuringSet set(picture(kind, Wide, High));
    int x = Wide / 4;
    for (auto _ : state) {
        set.pointerMoved(QPoint(x, High / 2 + 7));
        benchmark::DoNotOptimize(set.current());
        x = x < 3 * Wide / 4 ? x + 1 : Wide / 4;
    }
}

// What the picture's window does at each move besides: the drawing worked out and painted on
// the picture, beams, label and the hint line.
void pointerMoveDrawn(benchmark::State &state, const char *kind)
{
    const QImage base = picture(kind, Wide, High);
    MeasuringSet set(base);
    QImage target = base.copy();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    zvmeasure::DrawingInput in;
    in.set = &set;
    in.area = base.rect();
    in.labelSize = [&font](const QString &text) { return zvmeasure::labelSize(font, text); };
    int x = Wide / 4;
    for (auto _ : state) {
        set.pointerMoved(QPoint(x, High / 2 + 7));
        const zvmeasure::SetDrawing drawing = zvmeasure::layoutDrawing(in);
        QPainter painter(&target);
        zvmeasure::paintDrawing(painter, drawing, font);
        x = x < 3 * Wide / 4 ? x + 1 : Wide / 4;
    }
}

// A thousand pins on a desktop picture: what a move costs (the live part laid out clear of the
// pins' labels and painted where it changed), and what a click that adds the next pin costs.
struct ThousandPins
{
    QImage base = picture("desktop", Wide, High);
    MeasuringSet set{base};
    QFont font;
    zvmeasure::DrawingInput in;
    ThousandPins()
    {
        font.setFamily(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        in.set = &set;
        in.area = base.rect();
        in.labelSize = [this](const QString &text) { return zvmeasure::labelSize(font, text); };
        for (int i = 0; i < 1000; ++i) {
            const QPoint at(100 + (i * 37) % (Wide - 200), 100 + (i * 53) % (High - 200));
            set.pointerMoved(at);
            set.pressed(at);
            set.released(at);
        }
    }
};

void thousandPinsMove(benchmark::State &state)
{
    ThousandPins t;
    const zvmeasure::PinsLayout pins = zvmeasure::layoutPins(t.in);
    QImage target = t.base.copy();
    zvmeasure::TextCache texts;
    zvmeasure::SetDrawing was;
    int x = Wide / 4;
    for (auto _ : state) {
        t.set.pointerMoved(QPoint(x, High / 2 + 7));
        const zvmeasure::SetDrawing live = zvmeasure::layoutLive(t.in, pins.taken);
        const QRegion dirty = MeasuringSetView::changedArea(was, live);
        QPainter painter(&target);
        painter.setClipRegion(dirty);
        zvmeasure::paintDrawings(painter, {&pins.drawing, &live}, t.font, &dirty, &texts);
        was = live;
        x = x < 3 * Wide / 4 ? x + 1 : Wide / 4;
    }
}

void thousandPinsClick(benchmark::State &state)
{
    ThousandPins t;
    QImage target = t.base.copy();
    zvmeasure::TextCache texts;
    for (auto _ : state) {
        state.PauseTiming();
        zvmeasure::PinsLayout pins = zvmeasure::layoutPins(t.in);
        const QPoint at(Wide / 2, High / 2 + 7);
        t.set.pointerMoved(at);
        t.set.pressed(at);
        t.set.released(at);
        zvmeasure::SetDrawing was = pins.drawing;
        state.ResumeTiming();
        zvmeasure::layoutLastPin(pins, t.in);
        const QRegion dirty = MeasuringSetView::changedArea(was, pins.drawing);
        QPainter painter(&target);
        painter.setClipRegion(dirty);
        zvmeasure::paintDrawings(painter, {&pins.drawing}, t.font, &dirty, &texts);
        state.PauseTiming();
        t.set.removeLastPin();
        state.ResumeTiming();
    }
}

void boxFit(benchmark::State &state, const char *kind)
{
    constexpr int Side = 1000;
    QImage image = picture(kind, Side + 40, Side + 40);
    if (std::string(kind) == "card") {
        QPainter(&image).fillRect(QRect(300, 350, 400, 250), Qt::white);
    }
    zvmeasure::PictureLines lines(image);
    const QRect drawn(20, 20, Side, Side);
    for (auto _ : state) {
        const QRect fitted = zvmeasure::fitBox(lines, drawn, 12);
        benchmark::DoNotOptimize(fitted);
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
} // namespace

BENCHMARK_CAPTURE(pointerMove, one_colour, "flat")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, gradient, "gradient")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, noise, "noise")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, desktop, "desktop")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMoveDrawn, one_colour, "flat")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMoveDrawn, gradient, "gradient")->Unit(benchmark::kMicrosecond);
BENCHMARK(thousandPinsMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(thousandPinsClick)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(boxFit, one_colour_nothing_held, "flat")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(boxFit, gradient_nothing_held, "gradient")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(boxFit, noise_nothing_held, "noise")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(boxFit, card, "card")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(boxFit, desktop, "desktop")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
