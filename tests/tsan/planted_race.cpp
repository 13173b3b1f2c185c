// Two threads compute spectra with the model and add their totals into one
// variable without a lock: a data race that ThreadSanitizer must report.
// The model's own work on the threads is race-free, so the one report is
// about the variable below.

#include <array>
#include <cstdio>
#include <thread>
#include <vector>

#include "model/spectrum.h"

namespace {

double g_sum = 0.0; // written by both threads, unguarded on purpose

void AddSpectrum(double from)
{
    std::vector<double> f(64), dry(64), oxygen(64), water(64), total(64);
    std::vector<FloatingPointFault> status(64);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = from + static_cast<double>(i);
    AttenuationSpectrum(Atmosphere{}, f, SpectrumOutputs{dry, oxygen, water, total, status});
    for (double t : total)
        g_sum += t;
}

} // namespace

int main()
{
    std::thread a(AddSpectrum, 1.0);
    std::thread b(AddSpectrum, 100.0);
    a.join();
    b.join();
    std::printf("sum %g\n", g_sum);
    return 0;
}
