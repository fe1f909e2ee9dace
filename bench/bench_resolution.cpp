// SPDX-License-Identifier: GPL-3.0-or-later
// What the ruler asks at every move of its window: the resolution at its origin, from the
// application's screens and the calibrations.
#include "measure/calibrationstore.h"
#include "measure/resolutionsource.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <QGuiApplication>

namespace {
// Times resolutionAt alone: each benchmark builds its store and source before the loop. One takes
// its monitors from the application's screens, the other from a fixed list of two. calibrationsFor
// calibrates each monitor it is given and adds as many further entries as the benchmark's argument
// says, 0 or 8, so the two runs show what a longer store costs.
CalibrationStore calibrationsFor(const QList<Monitor> &monitors, int extra)
{
    CalibrationStore store;
    for (const Monitor &m : monitors)
        store.setCalibration(m.id, 127.0);
    // Calibrations of monitors that are not connected are looked through as well.
    for (int i = 0; i < extra; ++i)
        store.setCalibration({QStringLiteral("DP-%1").arg(i), QStringLiteral("Maker"),
                              QStringLiteral("Model"), QString::number(i), QSize(1920, 1080)},
                             100.0);
    return store;
}

void BM_ResolutionAtDesktop(benchmark::State &state)
{
    const CalibrationStore store =
        calibrationsFor(ResolutionSource::desktopMonitors(), int(state.range(0)));
    const ResolutionSource source(96.0, store);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.resolutionAt(QPoint(x, 100)));
        x = (x + 7) % 4000;
    }
}

void BM_ResolutionAtFixedMonitors(benchmark::State &state)
{
    Monitor left;
    left.id = {QStringLiteral("DP-1"), QStringLiteral("Maker"), QStringLiteral("Model"),
               QStringLiteral("1"), QSize(1920, 1080)};
    left.geometry = QRect(0, 0, 1920, 1080);
    Monitor right = left;
    right.id.name = QStringLiteral("DP-2");
    right.id.serial = QStringLiteral("2");
    right.geometry = QRect(1920, 0, 1920, 1080);
    const QList<Monitor> monitors{left, right};
    const CalibrationStore store = calibrationsFor(monitors, int(state.range(0)));
    // The lambda holds monitors by reference, so the list has to outlive source.
    const ResolutionSource source(96.0, store, [&monitors] { return monitors; });
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.resolutionAt(QPoint(x, 100)));
        // 3997 is followed by 4. The two monitors end at x = 3839, so steps beyond that ask for a
        // point on neither.
        x = (x + 7) % 4000;
    }
}
} // namespace

BENCHMARK(BM_ResolutionAtDesktop)->Arg(0)->Arg(8);
BENCHMARK(BM_ResolutionAtFixedMonitors)->Arg(0)->Arg(8);

int main(int argc, char **argv)
{
    // Qt reads this when the application object is built, so it must be set before. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
