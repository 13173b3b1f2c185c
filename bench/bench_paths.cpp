// Path timings. Run with --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true, pinned to one core, and quote the
// medians; "per_path" is seconds per slant path, "per_frequency" seconds per
// frequency of a swept path.

#include <benchmark/benchmark.h>

#include <vector>

#include "model/brightness.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/slantgeometry.h"

namespace {

// Frequencies over 1-350 GHz in a scattered order, so that no two paths in a
// row see the same one.
std::vector<double> Frequencies()
{
    std::vector<double> f(64);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = 1.0 + 349.0 * static_cast<double>((i * 37) % 64) / 63.0;
    return f;
}

void PerPath(benchmark::State& state)
{
    state.counters["per_path"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A ground-to-space path through the 922 standard layers of the reference
// atmosphere at a new frequency and elevation every time. What depends only
// on the atmosphere (its layers, their line terms, the refractive index) is
// worked out once for the edition and reused, as a link budget over many
// frequencies and elevations would: each path traces the ray and evaluates
// the line shapes of every layer.
void BM_SlantPath(benchmark::State& state)
{
    const auto edition = static_cast<Edition>(state.range(0));
    const LayeredAtmosphere air(edition, ReferenceAtmosphere(), 0.0, 100.0);
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const RayPath ray = air.Trace(5.0 + static_cast<double>(i % 8) * 10.0);
        const PathLoss loss = air.Attenuation(ray, f[i % f.size()]);
        benchmark::DoNotOptimize(loss);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_SlantPath)
    ->Arg(static_cast<int>(Edition::P676_9))
    ->Arg(static_cast<int>(Edition::P676_13))
    ->Unit(benchmark::kMicrosecond);

// The parts of a path on their own: the ray alone, and the line shapes alone
// (one frequency through a ray traced once).
void BM_SlantPathRay(benchmark::State& state)
{
    const LayeredAtmosphere air(Edition::P676_13, ReferenceAtmosphere(), 0.0, 100.0);
    std::size_t i = 0;
    for (auto _ : state) {
        const RayPath ray = air.Trace(5.0 + static_cast<double>(i % 8) * 10.0);
        benchmark::DoNotOptimize(ray.Bending);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_SlantPathRay)->Unit(benchmark::kMicrosecond);

void BM_SlantPathShapes(benchmark::State& state)
{
    const LayeredAtmosphere air(Edition::P676_13, ReferenceAtmosphere(), 0.0, 100.0);
    const RayPath ray = air.Trace(30.0);
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const PathLoss loss = air.Attenuation(ray, f[i % f.size()]);
        benchmark::DoNotOptimize(loss);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_SlantPathShapes)->Unit(benchmark::kMicrosecond);

// Everything from the profile on, as one SlantPath call does it.
void BM_SlantPathFromScratch(benchmark::State& state)
{
    const ReferenceAtmosphere profile;
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const SlantPathResult r = SlantPath(Edition::P676_13, f[i % f.size()], {30.0, 0.0, 100.0}, profile);
        benchmark::DoNotOptimize(r.Loss);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_SlantPathFromScratch)->Unit(benchmark::kMicrosecond);

// One path swept over many frequencies (the command line's --frequencies):
// the layers' terms are read block by block while every frequency runs over
// them.
void BM_SlantPathSpectrum(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const LayeredAtmosphere air(Edition::P676_13, ReferenceAtmosphere(), 0.0, 100.0);
    const RayPath ray = air.Trace(30.0);
    std::vector<double> f(n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = 1.0 + 349.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    std::vector<PathLoss> out(n);
    for (auto _ : state) {
        air.Attenuation(ray, f, out);
        benchmark::ClobberMemory();
    }
    state.counters["per_frequency"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SlantPathSpectrum)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A station at 5 km looking 1 degree below its horizon to the top of the
// atmosphere, as one SlantPath call: the grazing height, then its two upward
// legs. Against it, the two legs alone from a grazing height found once.
void BM_DescendingPath(benchmark::State& state)
{
    const ReferenceAtmosphere profile;
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const SlantPathResult r = SlantPath(Edition::P676_13, f[i % f.size()], {-1.0, 5.0, 100.0}, profile);
        benchmark::DoNotOptimize(r.Loss);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_DescendingPath)->Unit(benchmark::kMicrosecond);

void BM_DescendingPathLegs(benchmark::State& state)
{
    const ReferenceAtmosphere profile;
    const double grazing = GrazingHeight(Edition::P676_13, -1.0, 5.0, profile);
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const double x = f[i % f.size()];
        const SlantPathResult down = SlantPath(Edition::P676_13, x, {0.0, grazing, 5.0}, profile);
        const SlantPathResult up = SlantPath(Edition::P676_13, x, {0.0, grazing, 100.0}, profile);
        benchmark::DoNotOptimize(down.Loss);
        benchmark::DoNotOptimize(up.Loss);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_DescendingPathLegs)->Unit(benchmark::kMicrosecond);

// The grazing height of BM_DescendingPath alone: what the downward path costs
// beyond its two legs.
void BM_GrazingHeight(benchmark::State& state)
{
    const ReferenceAtmosphere profile;
    for (auto _ : state) {
        const double h = GrazingHeight(Edition::P676_13, -1.0, 5.0, profile);
        benchmark::DoNotOptimize(h);
    }
    PerPath(state);
}
BENCHMARK(BM_GrazingHeight)->Unit(benchmark::kMicrosecond);

// The brightness temperatures of the ground-to-space path of
// BM_SlantPathFromScratch, from the profile on; and through a layered
// atmosphere prepared once, beside the attenuation alone of
// BM_SlantPathShapes.
void BM_BrightnessFromScratch(benchmark::State& state)
{
    const ReferenceAtmosphere profile;
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const BrightnessTemperatures t
            = BrightnessTemperature(Edition::P676_13, f[i % f.size()], 30.0, 0.0, profile);
        benchmark::DoNotOptimize(t);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_BrightnessFromScratch)->Unit(benchmark::kMicrosecond);

void BM_BrightnessShapes(benchmark::State& state)
{
    const LayeredAtmosphere air(Edition::P676_13, ReferenceAtmosphere(), 0.0, 100.0);
    const RayPath ray = air.Trace(30.0);
    const std::vector<double> f = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const BrightnessTemperatures t = air.Brightness(ray, f[i % f.size()], {});
        benchmark::DoNotOptimize(t);
        ++i;
    }
    PerPath(state);
}
BENCHMARK(BM_BrightnessShapes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
