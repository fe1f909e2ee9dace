// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the frozen picture as PNG: Qt's writer (what "Messbild speichern..." used) against the
// program's own, at several zlib levels, on a 3840 x 2160 picture of a desktop (windows with
// text on a photo-like background) and on noise, which no level compresses. The file goes to
// /dev/shm, so the disk is not what is timed. The counters give the file's size.
#include "capture/picturewriter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int Width = 3840;
constexpr int Height = 2160;

QImage picture(bool noise)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    unsigned state = 1;
    for (int y = 0; y < Height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            state = state * 1103515245u + 12345u;
            const int grain = int((state >> 16) % 5u);
            if (noise) {
                row[x] = qRgb(int(state >> 24), int(state >> 16) & 0xFF, int(state >> 8) & 0xFF);
            } else {
                // A soft photo: gradients with a little grain, as a wallpaper is.
                row[x] =
                    qRgb(40 + 120 * x / Width + grain, 70 + 100 * y / Height + grain, 140 + grain);
            }
        }
    }
    if (noise)
        return image;
    QPainter p(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int wy = 40; wy + 600 < Height; wy += 700) {
        for (int wx = 40; wx + 900 < Width; wx += 950) {
            p.fillRect(wx, wy, 900, 600, QColor(246, 245, 244));
            p.fillRect(wx, wy, 900, 32, QColor(53, 132, 228));
            p.setPen(QColor(30, 30, 30));
            for (int line = 0; line < 24; ++line)
                p.drawText(wx + 16, wy + 60 + 22 * line,
                           QStringLiteral("Zeile %1: Breite, Höhe und Abstand der Knöpfe, "
                                          "gemessen in Pixeln und Zentimetern")
                               .arg(line));
        }
    }
    return image;
}

const QImage &desktop()
{
    static const QImage image = picture(false);
    return image;
}

const QImage &noise()
{
    static const QImage image = picture(true);
    return image;
}

const QImage &chosen(const benchmark::State &state)
{
    return state.range(0) ? noise() : desktop();
}

void BM_QtWriter(benchmark::State &state)
{
    const QImage &image = chosen(state);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        benchmark::DoNotOptimize(writer.write(image));
        bytes = buffer.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_QtWriter)->ArgNames({"noise"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OwnWriter(benchmark::State &state)
{
    const QImage &image = chosen(state);
    const std::string path = "/dev/shm/zv-bench-picturesave.png";
    off_t bytes = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(zvpng::writePng(image, fd, nullptr, int(state.range(1))));
        struct stat st = {};
        ::fstat(fd, &st);
        bytes = st.st_size;
        ::close(fd);
    }
    ::unlink(path.c_str());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_OwnWriter)
    ->ArgNames({"noise", "level"})
    ->ArgsProduct({{0, 1}, {1, 3, 6}})
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
