#pragma once
// Attenuation over many frequencies at one atmosphere. Each point equals, bit
// for bit, what GaseousAttenuation returns for that frequency: the line
// strengths, widths and interference terms are computed once for the
// atmosphere, with the same expressions, and the line shapes of a block of
// frequencies are then evaluated side by side, each point's sums in table
// order.

#include <cstddef>
#include <span>

#include "model/edition.h"
#include "model/fpfault.h"

struct Atmosphere {
    double Pressure = 1013.0;        // hPa, total barometric pressure (see model/p676.h)
    double Temperature = 15.0;       // degrees C
    double WaterVapourDensity = 7.5; // g/m3
};

// Output places, each as long as the list of frequencies. Status[i] is None
// where point i was computed, and otherwise the fault GaseousAttenuation
// would throw for that frequency; the four values of a faulting point are
// left as they were, and no other point is affected by it.
struct SpectrumOutputs {
    std::span<double> Dry;
    std::span<double> Oxygen;
    std::span<double> Water;
    std::span<double> Total;
    std::span<FloatingPointFault> Status;
};

// Computes every point on the calling thread with the line tables of the
// edition and returns how many faulted. Throws std::invalid_argument if an
// output is not as long as Frequencies, or for an Edition that is not one of
// the enumerators. The caller's floating-point environment is left as it was.
std::size_t AttenuationSpectrum(
    Edition Which, const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out);

// The same on up to Threads threads (0: one per hardware thread), each on a
// contiguous share of the frequencies; small spectra use fewer threads.
std::size_t AttenuationSpectrumParallel(Edition Which, const Atmosphere& Air,
    std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads = 0);

// Both with the P.676-9 tables.
std::size_t AttenuationSpectrum(
    const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out);
std::size_t AttenuationSpectrumParallel(const Atmosphere& Air, std::span<const double> Frequencies,
    const SpectrumOutputs& Out, unsigned Threads = 0);
