// The graph panel's paint against QCustomPlot 2.1 (Debian's Qt 6 build)
// drawing the same curves: 10 curves of 1 000 000 points (a smooth signal
// plus noise, as in bench_graphpanel), fixed ranges 0 .. 10, a grid, axis
// labels and a title, into a 1000 x 700 picture. QCustomPlot draws with its
// adaptive sampling on and without antialiasing, as the panel does, into a
// QImage of the same size. The panel's paint is also measured at a device
// pixel ratio of 2.
//
//   QT_QPA_PLATFORM=offscreen ./bench_peer --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true

#include "controls/graphpanel/graphpanel.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kCurves = 10;
constexpr int kPoints = 1000000;
constexpr int kWidth = 1000, kHeight = 700;

struct Curve {
    std::vector<double> x, y;
};

const std::vector<Curve>& Curves()
{
    static const std::vector<Curve> curves = [] {
        std::vector<Curve> all(kCurves);
        for (int index = 0; index < kCurves; ++index) {
            Curve& c = all[index];
            c.x.resize(kPoints);
            c.y.resize(kPoints);
            std::mt19937 rng(1234u + static_cast<unsigned>(index));
            std::normal_distribution<double> noise(0.0, 0.25);
            for (int i = 0; i < kPoints; ++i) {
                const double x = 10.0 * i / (kPoints - 1);
                c.x[i] = x;
                c.y[i] = 5.0 + 3.0 * std::sin(0.6 * (index + 1) * x + 0.3 * index) + noise(rng);
            }
        }
        return all;
    }();
    return curves;
}

void BM_GraphPanel(benchmark::State& state)
{
    GraphPanel p;
    p.FDeviceRatio = static_cast<double>(state.range(0));
    p.resize(kWidth, kHeight);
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
    for (const Curve& c : Curves()) {
        std::vector<double> x = c.x, y = c.y;
        p.AddGraph(x.data(), y.data(), 0, kPoints - 1, -1, -1, qv::clBtnFace);
    }
    p.FNoPaint = false;
    for (auto _ : state) {
        p.Paint();
        benchmark::DoNotOptimize(p.Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kCurves * std::int64_t(kPoints));
}
BENCHMARK(BM_GraphPanel)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QCustomPlot(benchmark::State& state)
{
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, new QCPTextElement(&plot, QStringLiteral("benchmark")));
    plot.xAxis->setLabel(QStringLiteral("x"));
    plot.yAxis->setLabel(QStringLiteral("y"));
    plot.xAxis->setRange(0, 10);
    plot.yAxis->setRange(0, 10);
    const QColor colours[kCurves] = {Qt::blue, Qt::red, Qt::green, Qt::magenta, Qt::cyan, Qt::yellow,
        Qt::darkMagenta, Qt::black, Qt::darkBlue, Qt::gray};
    for (int i = 0; i < kCurves; ++i) {
        QCPGraph* graph = plot.addGraph();
        const Curve& c = Curves()[i];
        graph->setData(
            QVector<double>(c.x.begin(), c.x.end()), QVector<double>(c.y.begin(), c.y.end()), true);
        graph->setAdaptiveSampling(true);
        graph->setPen(QPen(colours[i]));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QCPPainter painter(&image);
        plot.toPainter(&painter, kWidth, kHeight);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kCurves * std::int64_t(kPoints));
}
BENCHMARK(BM_QCustomPlot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
