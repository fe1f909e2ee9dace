// SPDX-License-Identifier: GPL-3.0-or-later
// The edge rule on one line across a 3840-pixel monitor, from its middle.
#include "measure/edges.h"
#include "settings/settingsschema.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {
constexpr int Length = 3840;

std::vector<QRgb> line(const char *kind)
{
    std::vector<QRgb> row(Length, qRgb(240, 240, 240));
    const std::string k = kind;
    unsigned state = 1;
    for (int x = 0; x < Length; ++x) {
        if (k == "gradient") {
            const int v = 20 + 200 * x / Length;
            row[std::size_t(x)] = qRgb(v, v, v);
        } else if (k == "noise") {
            state = state * 1103515245u + 12345u;
            const int v = 236 + int((state >> 16) % 9u);
            row[std::size_t(x)] = qRgb(v, v - 1, v + 1);
        } else if (k == "desktop") {
            // Buttons, text and gaps every few dozen pixels.
            const int cell = x % 97;
            if (cell > 60 && cell < 90)
                row[std::size_t(x)] = qRgb(48, 96, 192);
            else if (cell % 7 == 3)
                row[std::size_t(x)] = qRgb(30, 30, 30);
        }
    }
    return row;
}

// Worst cases walk the whole line: one colour, a gradient with a step at every pixel, noise.
void run(benchmark::State &state, const char *kind)
{
    const std::vector<QRgb> row = line(kind);
    for (auto _ : state) {
        const zvedges::Edges e =
            zvedges::findEdges(row, Length / 2, zvsettings::ToleranceRange.fallback);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * Length);
}
} // namespace

BENCHMARK_CAPTURE(run, one_colour, "flat");
BENCHMARK_CAPTURE(run, gradient_across, "gradient");
BENCHMARK_CAPTURE(run, noise_within_tolerance, "noise");
BENCHMARK_CAPTURE(run, desktop_edges_near, "desktop");

BENCHMARK_MAIN();
