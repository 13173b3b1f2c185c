#pragma once
// The brightness temperature of the atmosphere along a slant path (P.676-13
// Annex 1 section 4), in K: what a radiometer sees through the layers of the
// path. Each layer lets through its transmittance L = 10^(-a gamma / 10) of
// what reaches it and adds its own blackbody emission weighted by 1 - L, at
// its mid-point temperature. Downwelling: an earth station looking up the
// ray, with the cosmic background behind the top of the atmosphere.
// Upwelling: looking down the same ray from above the atmosphere onto the
// surface at the station, which emits with its emissivity and reflects the
// downwelling sky. The ray and the layers are those of the slant path from
// the station up to 100 km, traced from the station's end.
//
// Beside it, the sky noise temperature of Recommendation ITU-R P.618-14,
// section 3, from a path's attenuation: one isothermal slab at a mean
// radiating temperature, with a 2.7 K background. The two methods differ
// slightly even where the path is transparent.

#include <span>

#include "model/paths.h"

// The Earth's surface below the station, for the upwelling temperature.
struct SurfaceEmission {
    double Emissivity = 0.95;   // 0 to 1
    double Temperature = 290.0; // K, above 0
};

struct BrightnessTemperatures {
    double Downwelling = 0; // K, at the station looking up
    double Upwelling = 0;   // K, at the top of the atmosphere looking down
    // K, P.618's sky noise temperature from the path's total attenuation,
    // with the mean radiating temperature 37.34 K + 0.81 T of the air
    // temperature T at the station.
    double SkyNoise = 0;
    PathLoss Loss; // the path's attenuation (dB), as SlantPath gives it
};

// The blackbody brightness 0.048 f / (exp(0.048 f / T) - 1) in K of a body at
// Temperature (K, above 0) at Frequency (GHz, above 0), eq (26); it tends to
// T - 0.024 f at low frequencies. Throws PathArgumentError naming the
// frequency or the temperature.
double BlackbodyBrightness(double Frequency, double Temperature);

// The cosmic background, 2.73 K, as a brightness at Frequency (GHz).
inline constexpr double kCosmicBackgroundTemperature = 2.73; // K

// The brightness temperatures of the slant path from a station at
// StationHeight (km, 0 to below 100) whose antenna points at apparent
// Elevation (degrees, 0 to 90), at Frequency (GHz, above 0), through the
// profile, which must reach 100 km. Throws PathArgumentError naming the
// frequency, the elevation (below 0 is not defined: the ray would have to
// be composed), the lower height, the emissivity or the surface temperature;
// and as SlantPath for the profile and the layers. The loss it returns is
// SlantPath's, to the bit.
BrightnessTemperatures BrightnessTemperature(Edition Which, double Frequency, double Elevation,
    double StationHeight, const AtmosphereProfile& Profile, const SurfaceEmission& Surface = {});

// The same at many frequencies, Out[k] for Frequencies[k], each equal to a
// single call's; the layers' atmosphere and the ray are worked out once.
// Throws as BrightnessTemperature before anything is written, and
// std::invalid_argument if Out is shorter than the frequencies.
void BrightnessTemperatureSpectrum(Edition Which, double Elevation, double StationHeight,
    const AtmosphereProfile& Profile, std::span<const double> Frequencies,
    std::span<BrightnessTemperatures> Out, const SurfaceEmission& Surface = {});

// P.618's mean radiating temperature 37.34 + 0.81 T (K) from the surface
// temperature T (K, above 0); throws PathArgumentError naming it.
double MeanRadiatingTemperature(double SurfaceTemperature);

// P.618's default mean radiating temperature where no local data are known.
inline constexpr double kDefaultMeanRadiatingTemperature = 275.0; // K

// The sky noise temperature T_mr (1 - 10^(-A/10)) + 2.7 10^(-A/10) in K for
// the total attenuation A (dB, 0 or more, +inf allowed) of the path and the
// mean radiating temperature T_mr (K, above 0). Throws PathArgumentError
// naming the argument.
double SkyNoiseTemperature(
    double Attenuation, double MeanRadiatingTemperature = kDefaultMeanRadiatingTemperature);
