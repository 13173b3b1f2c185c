// Cost of one recomputation of each quorvane-plots tab at its defaults, as a
// change of a field triggers it: the model or formula over the tab's points,
// the curves stored and the panel painted, on a tab of 800 x 560.
//
//   QT_QPA_PLATFORM=offscreen ./bench_plots --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true

#include "controls/graphpanel/graphpanel.h"
#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/ducttab.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

template <class Tab> void Recompute(benchmark::State& state)
{
    Tab tab;
    tab.resize(800, 560);
    tab.show();
    for (auto _ : state)
        tab.Recompute();
}

void SlantAgainstFrequency(benchmark::State& state)
{
    plots::SlantTab tab;
    tab.resize(800, 560);
    tab.show();
    tab.AxisChoice()->setCurrentIndex(plots::SlantTab::kAgainstFrequency);
    for (auto _ : state)
        tab.Recompute();
}

// What one mouse move over a plot costs with the readout on: the nearest of
// the spectrum's points (five curves of 10 000, on a log y axis) and the box.
void SpectrumReadout(benchmark::State& state)
{
    plots::SpectrumTab tab;
    tab.resize(800, 560);
    tab.show();
    GraphPanel& panel = *tab.Panel();
    const int x = panel.FLeftMargin + panel.FPlotWidth / 3, y = panel.FTopMargin + panel.FPlotHeight / 2;
    for (auto _ : state) {
        panel.UpdateReadout(x, y);
        benchmark::DoNotOptimize(panel.ReadoutShown());
    }
}

BENCHMARK(SpectrumReadout)->Name("Spectrum/readout of a mouse move")->Unit(benchmark::kMillisecond);
BENCHMARK(Recompute<plots::SpectrumTab>)->Name("Spectrum/10000 points")->Unit(benchmark::kMillisecond);
BENCHMARK(Recompute<plots::SlantTab>)->Name("SlantPath/against elevation")->Unit(benchmark::kMillisecond);
BENCHMARK(SlantAgainstFrequency)->Name("SlantPath/against frequency")->Unit(benchmark::kMillisecond);
BENCHMARK(Recompute<plots::AntennaTab>)->Name("AntennaPattern")->Unit(benchmark::kMillisecond);
BENCHMARK(Recompute<plots::CoverageTab>)->Name("Coverage/300x200")->Unit(benchmark::kMillisecond);
BENCHMARK(Recompute<plots::DuctTab>)->Name("Ducts")->Unit(benchmark::kMillisecond);

} // namespace
