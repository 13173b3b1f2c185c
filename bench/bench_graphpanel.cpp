// Painting cost of the graph panel: a full Paint of a 1000 x 700 panel with
// 1 or 10 curves of 10 000 to 1 000 000 points (a smooth signal plus noise),
// PlotArray alone, and, for comparison, the same curve drawn with one
// polyline through every point (no per-column thinning).
//
//   QT_QPA_PLATFORM=offscreen ./bench_graphpanel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/plot/curveclip.h"
#include "controls/graphpanel/graphpanel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Curve {
    std::vector<double> x, y;
};

// The seed depends on the index alone, so a curve is the same in every run while different curves
// get different noise. There must be at least two points, because x is spread over 0 to 10 in
// points - 1 steps: 10000 points give a step of 10/9999.
Curve MakeCurve(int points, int index)
{
    Curve c;
    c.x.resize(points);
    c.y.resize(points);
    std::mt19937 rng(1234u + static_cast<unsigned>(index));
    std::normal_distribution<double> noise(0.0, 0.25);
    for (int i = 0; i < points; ++i) {
        const double x = 10.0 * i / (points - 1);
        c.x[i] = x;
        c.y[i] = 5.0 + 3.0 * std::sin(0.6 * (index + 1) * x + 0.3 * index) + noise(rng);
    }
    return c;
}

// A panel as a host would set it up: fixed ranges, grid, labels, caption.
void SetUp(GraphPanel& p, const std::vector<Curve>& curves)
{
    p.resize(1000, 700);
    // Stays set while the ranges and curves go in and is cleared as the last step, so callers
    // start timing with painting enabled.
    p.FNoPaint = true;
    p.FXMin = 0;
    p.FXMax = 10;
    p.FXTick = 1;
    p.FYMin = 0;
    p.FYMax = 10;
    p.FYTick = 1;
    p.FGrid = true;
    p.FXLabel = QStringLiteral("x");
    p.FYLabel = QStringLiteral("y");
    p.FCaption = QStringLiteral("benchmark");
    for (const Curve& c : curves) {
        // The curves are const here, so AddGraph is handed writable copies, which live only until
        // the end of this pass.
        std::vector<double> x = c.x, y = c.y;
        p.AddGraph(x.data(), y.data(), 0, static_cast<int>(x.size()) - 1, -1, -1, qv::clBtnFace);
    }
    p.FNoPaint = false;
}

void BM_PaintCurves(benchmark::State& state)
{
    const int curves = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    // The curves are generated and added before the timed loop, so only Paint is measured.
    std::vector<Curve> data;
    for (int i = 0; i < curves; ++i)
        data.push_back(MakeCurve(points, i));
    GraphPanel p;
    SetUp(p, data);
    for (auto _ : state) {
        p.Paint();
        benchmark::DoNotOptimize(p.Picture().constBits());
    }
    // Counts points, not paints: 10 curves of 1000000 points make 10000000 items per iteration.
    state.SetItemsProcessed(state.iterations() * curves * std::int64_t(points));
}
BENCHMARK(BM_PaintCurves)
    ->ArgNames({"curves", "points"})
    ->ArgsProduct({{1, 10}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_PlotArray(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    Curve c = MakeCurve(points, 0);
    GraphPanel p;
    SetUp(p, {});
    // The panel has no curves of its own; this untimed paint draws the empty plot, and the loop
    // then draws the curve over it again and again.
    p.Paint();
    for (auto _ : state)
        p.PlotArray(c.x.data(), c.y.data(), 0, points - 1, 0, 1, qv::clBlue);
    state.SetItemsProcessed(state.iterations() * std::int64_t(points));
}
BENCHMARK(BM_PlotArray)
    ->ArgName("points")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same curve with every work point handed to one polyline per run.
void BM_PlotArrayEveryPoint(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    Curve c = MakeCurve(points, 0);
    GraphPanel p;
    SetUp(p, {});
    p.Paint();
    qv::Canvas& canvas = p.Canvas();
    const qv::plot::PlotRange range{p.FXMin, p.FXMax, p.FYMin, p.FYMax};
    // Declared outside the loop to keep its capacity between iterations, so each iteration must
    // leave it empty.
    std::vector<QPoint> run;
    for (auto _ : state) {
        const auto map = qv::plot::PixelMapping::Of(qv::FrameOf(p));
        std::vector<std::vector<QPoint>> runs;
        qv::plot::PreClip(c.x.data(), c.y.data(), 0, points - 1, range,
            qv::plot::PointSink{[&](double x, double y, bool gap) {
                // A gap ends the current run. A run of one point has no line to draw and is
                // dropped: A, B, gap, C, gap yields only the run A-B.
                if (gap) {
                    if (run.size() >= 2)
                        runs.push_back(run);
                    run.clear();
                    return;
                }
                run.emplace_back(map.X(x), map.Y(y));
            }});
        // The last run need not be followed by a gap, so it is stored here; without this a curve
        // with no gaps would not be drawn at all.
        if (run.size() >= 2)
            runs.push_back(run);
        run.clear();
        // Confines the drawing to the plot area, starting one pixel inside the left and top
        // margins.
        canvas.SetClipRect(p.FLeftMargin + 1, p.FTopMargin + 1, p.FLeftMargin + p.FPlotWidth,
            p.FTopMargin + p.FPlotHeight + 1);
        const qv::PenHandle pen = canvas.CreatePen(0, 1, qv::clBlue);
        const qv::PenHandle previous = canvas.SelectPen(pen);
        for (const auto& r : runs)
            canvas.Polyline(r);
        canvas.ClearClip();
        // The earlier pen goes back before the new one is deleted, so the canvas never has a
        // deleted pen selected and the next iteration finds it as this one did.
        canvas.SelectPen(previous);
        canvas.DeletePen(pen);
    }
    // Counts the same items as BM_PlotArray, so the two rates compare directly. Mapping, clipping
    // and building the runs are all inside the timed loop.
    state.SetItemsProcessed(state.iterations() * std::int64_t(points));
}
BENCHMARK(BM_PlotArrayEveryPoint)
    ->ArgName("points")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace
