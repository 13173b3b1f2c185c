// Model timings. Run with --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true and quote the medians; "per_point"
// and "per_call" are seconds per evaluated frequency. Each runs with every
// edition (the argument "edition" is its number), side by side.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "model/annex2.h"
#include "model/dispersion.h"
#include "model/edition.h"
#include "model/p676.h"
#include "model/spectrum.h"

namespace {

Edition EditionArg(std::int64_t number)
{
    return EditionFromNumber(static_cast<int>(number)).value();
}

constexpr int kEditionNumbers[] = {9, 10, 13};

// One call per iteration, cycling through a spread of frequencies over the
// estimator's range at its default atmosphere.
void BM_GaseousAttenuation(benchmark::State& state)
{
    const Edition edition = EditionArg(state.range(0));
    std::vector<double> freqs(1024);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        freqs[i] = 0.1 + (350.0 - 0.1) * static_cast<double>((i * 389) % 1024) / 1023;
    std::size_t i = 0;
    double dry, oxygen, water;
    for (auto _ : state) {
        double total = GaseousAttenuation(edition, freqs[i], 1013, 15, 7.5, dry, oxygen, water);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(water);
        i = (i + 1) & 1023;
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GaseousAttenuation)->ArgName("edition")->Arg(9)->Arg(10)->Arg(13);

// A whole spectrum from 1 to 350 GHz at the default atmosphere; the first
// argument is the number of points, the second the number of threads, the
// third the edition.
void BM_AttenuationSpectrum(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    const Edition edition = EditionArg(state.range(2));
    std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
    std::vector<FloatingPointFault> status(n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = 1.0 + (350.0 - 1.0) * static_cast<double>(i) / static_cast<double>(n - 1);
    const SpectrumOutputs out{dry, oxygen, water, total, status};
    for (auto _ : state) {
        const std::size_t faults = threads == 1
            ? AttenuationSpectrum(edition, Atmosphere{}, f, out)
            : AttenuationSpectrumParallel(edition, Atmosphere{}, f, out, threads);
        benchmark::DoNotOptimize(faults);
        benchmark::ClobberMemory();
    }
    state.counters["per_point"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
}

void SpectrumArgs(benchmark::internal::Benchmark* b)
{
    const long all = std::max(1u, std::thread::hardware_concurrency());
    b->ArgNames({"points", "threads", "edition"});
    for (long n : {10'000L, 100'000L, 1'000'000L})
        for (int e : kEditionNumbers)
            b->Args({n, 1, e});
    for (int e : kEditionNumbers)
        b->Args({1'000'000L, all, e});
}
BENCHMARK(BM_AttenuationSpectrum)->Apply(SpectrumArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

// The phase dispersion, as the attenuation above: one call per iteration,
// and a spectrum on one thread, each point as fast as an attenuation point.
void BM_SpecificPhaseDispersion(benchmark::State& state)
{
    const Edition edition = EditionArg(state.range(0));
    std::vector<double> freqs(1024);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        freqs[i] = 0.1 + (350.0 - 0.1) * static_cast<double>((i * 389) % 1024) / 1023;
    std::size_t i = 0;
    for (auto _ : state) {
        const PhaseDispersion r = SpecificPhaseDispersion(edition, freqs[i], 1013, 15, 7.5);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 1023;
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpecificPhaseDispersion)->ArgName("edition")->Arg(9)->Arg(13);

void BM_PhaseDispersionSpectrum(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const Edition edition = EditionArg(state.range(1));
    std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
    std::vector<FloatingPointFault> status(n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = 1.0 + (350.0 - 1.0) * static_cast<double>(i) / static_cast<double>(n - 1);
    const SpectrumOutputs out{dry, oxygen, water, total, status};
    for (auto _ : state) {
        const std::size_t faults = PhaseDispersionSpectrum(edition, Atmosphere{}, f, out);
        benchmark::DoNotOptimize(faults);
        benchmark::ClobberMemory();
    }
    state.counters["per_point"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhaseDispersionSpectrum)
    ->ArgNames({"points", "edition"})
    ->Args({100'000L, 9})
    ->Args({100'000L, 13})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An Annex 2 path from surface values: oxygen and water vapour (method 1)
// at a new frequency and elevation every time.
void BM_Annex2Instantaneous(benchmark::State& state)
{
    std::vector<double> freqs(1024);
    for (std::size_t i = 0; i < freqs.size(); ++i)
        freqs[i] = 1.0 + 349.0 * static_cast<double>((i * 389) % 1024) / 1023;
    const SurfaceState surface{1013.25, 15, 7.5};
    std::size_t i = 0;
    for (auto _ : state) {
        const double elevation = 5.0 + static_cast<double>(i % 8) * 10.0;
        const Annex2Attenuation o = Annex2Oxygen(Edition::P676_13, freqs[i], elevation, surface);
        const Annex2Attenuation w = Annex2WaterVapour(Edition::P676_13, freqs[i], elevation, surface);
        benchmark::DoNotOptimize(o.Slant + w.Slant);
        i = (i + 1) & 1023;
    }
    state.counters["per_path"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Annex2Instantaneous);

} // namespace

BENCHMARK_MAIN();
