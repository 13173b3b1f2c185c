// Model timings. Run with --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true and quote the medians; "per_point"
// and "per_call" are seconds per evaluated frequency.

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "model/p676.h"
#include "model/spectrum.h"

namespace {

// One call per iteration, cycling through a spread of frequencies over the
// estimator's range at its default atmosphere.
void BM_GaseousAttenuation(benchmark::State& state) {
  std::vector<double> freqs(1024);
  for (std::size_t i = 0; i < freqs.size(); ++i)
    freqs[i] = 0.1 + (350.0 - 0.1) * static_cast<double>((i * 389) % 1024) / 1023;
  std::size_t i = 0;
  double dry, oxygen, water;
  for (auto _ : state) {
    double total = GaseousAttenuation(freqs[i], 1013, 15, 7.5, dry, oxygen, water);
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(water);
    i = (i + 1) & 1023;
  }
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GaseousAttenuation);

// A whole spectrum from 1 to 350 GHz at the default atmosphere; the first
// argument is the number of points, the second the number of threads.
void BM_AttenuationSpectrum(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
  std::vector<FloatingPointFault> status(n);
  for (std::size_t i = 0; i < n; ++i)
    f[i] = 1.0 + (350.0 - 1.0) * static_cast<double>(i) / static_cast<double>(n - 1);
  const SpectrumOutputs out{dry, oxygen, water, total, status};
  for (auto _ : state) {
    const std::size_t faults = threads == 1
                                   ? AttenuationSpectrum(Atmosphere{}, f, out)
                                   : AttenuationSpectrumParallel(Atmosphere{}, f, out, threads);
    benchmark::DoNotOptimize(faults);
    benchmark::ClobberMemory();
  }
  state.counters["per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["threads"] = threads;
}

void SpectrumArgs(benchmark::internal::Benchmark* b) {
  const long all = std::max(1u, std::thread::hardware_concurrency());
  for (long n : {10'000L, 100'000L, 1'000'000L}) b->Args({n, 1});
  b->Args({1'000'000L, all});
}
BENCHMARK(BM_AttenuationSpectrum)->Apply(SpectrumArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
