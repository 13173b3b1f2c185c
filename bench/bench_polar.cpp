// Cost of the polar view: PlotPolar of one antenna pattern of 3 601 to
// 1 000 001 points (0 .. 360 degrees, or 0 .. 180 mirrored, which draws twice
// as many), and a full Paint in polar mode with four such patterns, on a
// 700 x 700 panel.
//
//   QT_QPA_PLATFORM=offscreen ./bench_polar --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include "controls/graphpanel/graphpanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A lobed pattern in dB over the given span of angles.
void AddPattern(GraphPanel& p, int points, double span, int index)
{
    std::vector<double> angle(points), value(points);
    for (int i = 0; i < points; ++i) {
        const double a = span * i / (points - 1);
        angle[i] = a;
        const double t = a * 3.141592653589793 / 180.0;
        const double field = std::fabs(std::cos(2.0 * t + 0.2 * index)) * (0.6 + 0.4 * std::cos(t));
        value[i] = 20.0 * std::log10(std::max(field, 1e-4));
    }
    p.AddGraph(angle.data(), value.data(), 0, points - 1, -1, -1, qv::clBtnFace);
}

void SetUp(GraphPanel& p, bool mirror)
{
    p.resize(700, 700);
    p.FNoPaint = true;
    p.FPolar = true;
    p.FPolarMirror = mirror;
    p.FPolarCenter = -40;
    p.FPolarFloor = -40;
    p.FXMin = -40;
    p.FXMax = 40;
    p.FXTick = 10;
    p.FYMin = -40;
    p.FYMax = 40;
    p.FYTick = 10;
    p.FCaption = QStringLiteral("benchmark");
}

void BM_PlotPolar(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const bool mirror = state.range(1) != 0;
    GraphPanel p;
    SetUp(p, mirror);
    AddPattern(p, points, mirror ? 180.0 : 360.0, 0);
    p.FNoPaint = false;
    p.Paint();
    for (auto _ : state) {
        p.PlotPolar();
        benchmark::DoNotOptimize(p.Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points) * (mirror ? 2 : 1));
}
BENCHMARK(BM_PlotPolar)
    ->ArgNames({"points", "mirror"})
    ->ArgsProduct({{3601, 100001, 1000001}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_PaintPolar(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    GraphPanel p;
    SetUp(p, false);
    for (int i = 0; i < 4; ++i)
        AddPattern(p, points, 360.0, i);
    p.FShowLegend = true;
    p.FNoPaint = false;
    for (auto _ : state) {
        p.Paint();
        benchmark::DoNotOptimize(p.Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * 4 * std::int64_t(points));
}
BENCHMARK(BM_PaintPolar)->ArgName("points")->Arg(3601)->Arg(100001)->Unit(benchmark::kMillisecond);

} // namespace
