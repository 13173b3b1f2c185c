#pragma once
// The radiative sums of the brightness temperature over the layers of a path
// (model/brightness.h), apart from how the layers' attenuation is found.

#include <span>

#include "model/brightness.h"

namespace pathdetail {

// Throws PathArgumentError for a frequency that is not a finite number above
// 0 (eq 26 is 0/0 at 0 GHz).
void CheckRadiometerFrequency(double Frequency);

// Throws PathArgumentError for an emissivity outside 0 to 1 or a surface
// temperature that is not a finite number above 0.
void CheckSurface(const SurfaceEmission& Surface);

struct Radiance {
    double Down; // K
    double Up;   // K
};

// The downwelling and upwelling brightness of layers with ray lengths Length
// (km), total specific attenuations Gamma (dB/km) and temperatures
// Temperature (K), lowest first, at Frequency (GHz). Runs in the caller's
// held environment and raises no fault for physical inputs.
Radiance RadiativeTransfer(double Frequency, std::span<const double> Length, std::span<const double> Gamma,
    std::span<const double> Temperature, const SurfaceEmission& Surface);

} // namespace pathdetail
