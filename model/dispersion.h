#pragma once
// Specific phase dispersion of the atmospheric gases (P.676-13 Annex 1,
// section 3): the phase, in degrees per km, that the frequency-dependent
// (dispersive) part N' of the refractivity adds to a wave,
//   Phi = -1.2008 f (N'Ox + N'WV),
// N'Ox from the 44 oxygen lines and the dry air's Debye term, N'WV from the
// 35 water-vapour lines, with the line strengths, widths and interference
// terms of the attenuation model and the tables of the chosen edition. Phi
// is negative just below a line and positive just above it, and tends to 0
// with f; the non-dispersive refractivity (P.453) is not part of it. The
// recommendation states it for 1 to 1000 GHz; the formulas evaluate for any
// frequency of 0 or more.
//
// The inputs are those of GaseousAttenuation (model/p676.h): frequency in GHz,
// TOTAL barometric pressure in hPa (the dry-air pressure is formed as
// P - e), temperature in degrees C, water-vapour density in g/m3.

#include <cstddef>
#include <span>

#include "model/edition.h"
#include "model/fpfault.h"
#include "model/spectrum.h"

// The phase dispersion and its parts, in deg/km. Total is summed from the
// unrounded parts, not from the three below.
struct PhaseDispersion {
    double Dry = 0;    // the dry air's Debye term, N'D
    double Oxygen = 0; // the oxygen lines
    double Water = 0;  // the water-vapour lines
    double Total = 0;
};

// The phase dispersion at one frequency. Faults as GaseousAttenuation: a
// division by zero, invalid operation or overflow throws FloatingPointError
// (the first in the order of the formulas), nothing is returned in part,
// and the caller's floating-point environment is the same on return or
// throw as on entry. An Edition that is not one of the enumerators throws
// std::invalid_argument.
PhaseDispersion SpecificPhaseDispersion(
    Edition Which, double Frequency, double Pressure, double Temperature, double WaterVapourDensity);

// The phase dispersion over many frequencies at one atmosphere, every point
// equal to the bit to SpecificPhaseDispersion at its frequency, written to
// Out as AttenuationSpectrum writes the losses (model/spectrum.h): Dry,
// Oxygen, Water and Total in deg/km, Status the fault of a point that
// faulted (its values left as they were). Returns how many faulted. Throws
// std::invalid_argument if an output is not as long as Frequencies, or for
// an Edition that is not one of the enumerators.
std::size_t PhaseDispersionSpectrum(
    Edition Which, const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out);

// The same on up to Threads threads (0: one per hardware thread).
std::size_t PhaseDispersionSpectrumParallel(Edition Which, const Atmosphere& Air,
    std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads = 0);
