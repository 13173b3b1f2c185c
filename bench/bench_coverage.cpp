// Cost of CoverGraph: classifying a grid into colour bands and writing the
// raster, flat and over a curved earth, for a smooth field (neighbouring
// values mostly in the same band) and a noisy one (bands jump from cell to
// cell), without the repaint; and CoverGraph with its repaint of a
// 1000 x 700 panel.
//
//   QT_QPA_PLATFORM=offscreen ./bench_coverage --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include "controls/graphpanel/graphpanel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

enum Field { kSmooth, kNoisy };

void SetUp(GraphPanel& p, int columns, int rows, Field field, bool curved, int levels)
{
    p.resize(1000, 700);
    p.FNoPaint = true;
    p.FXMin = 0;
    p.FXMax = 100;
    p.FXTick = 10;
    p.FYMin = 0;
    p.FYMax = 300;
    p.FYTick = 50;
    p.FGrid = true;
    p.FCurvature = curved;
    p.FCurvFactor = 0.0589;
    p.FLevelCount = levels;
    for (int i = 1; i <= levels; ++i)
        p.FLevel[i] = 100.0 + 60.0 * i / levels;
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> any(95.0f, 165.0f);
    float** grid = p.AllocateCoverGraph(columns, rows);
    for (int j = 0; j < columns; ++j)
        for (int k = 0; k < rows; ++k)
            grid[j][k] = field == kSmooth ? static_cast<float>(130.0 + 30.0 * std::sin(0.02 * j + 0.03 * k))
                                          : any(rng);
}

// Args: columns, rows, field, curved, levels.
void BM_CoverGraph(benchmark::State& state)
{
    GraphPanel p;
    SetUp(p, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
        static_cast<Field>(state.range(2)), state.range(3) != 0, static_cast<int>(state.range(4)));
    for (auto _ : state) {
        p.CoverGraph();
        benchmark::DoNotOptimize(p.FRasterBits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_CoverGraph)
    ->ArgNames({"columns", "rows", "noisy", "curved", "levels"})
    ->Args({300, 200, kSmooth, 0, 5})
    ->Args({300, 200, kNoisy, 0, 5})
    ->Args({1000, 700, kSmooth, 0, 10})
    ->Args({1000, 700, kNoisy, 0, 10})
    ->Args({1000, 700, kNoisy, 0, 200})
    ->Args({1000, 700, kSmooth, 1, 10})
    ->Args({2000, 2000, kSmooth, 0, 10})
    ->Args({2000, 2000, kSmooth, 1, 10})
    ->Unit(benchmark::kMillisecond);

void BM_CoverGraphAndPaint(benchmark::State& state)
{
    GraphPanel p;
    SetUp(p, 1000, 700, kSmooth, state.range(0) != 0, 10);
    p.FNoPaint = false;
    for (auto _ : state) {
        p.CoverGraph();
        benchmark::DoNotOptimize(p.Picture().constBits());
    }
}
BENCHMARK(BM_CoverGraphAndPaint)->ArgName("curved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
