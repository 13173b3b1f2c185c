#pragma once
// The physics behind the plot tabs that the attenuation model does not
// cover: the far-field pattern of a uniformly illuminated aperture, the
// two-ray propagation factor over a smooth curved earth, and a
// modified-refractivity profile with a surface and an elevated trapping
// layer. Pure functions of their arguments, with no Qt, so they can be
// checked against values worked by hand.

#include <optional>
#include <span>
#include <vector>

namespace plots {

// Mean radius of the earth (km); the effective radius is k times this.
inline constexpr double kEarthRadiusKm = 6371.0;
// Speed of light (m/s), for wavelengths from frequencies.
inline constexpr double kSpeedOfLight = 299792458.0;

// Wavelength in metres of a frequency in GHz.
double WavelengthMetres(double FrequencyGHz);

// Relative field strength sin(u)/u of a uniformly illuminated line aperture
// ApertureWavelengths long, at Angle degrees off boresight, with
// u = pi * ApertureWavelengths * sin(Angle). 1 on boresight.
double ApertureField(double ApertureWavelengths, double AngleDegrees);

// The same as a power ratio in dB (20 log10 |field|). A null gives
// FloorDb rather than minus infinity, and no value is below FloorDb.
double AperturePatternDb(double ApertureWavelengths, double AngleDegrees, double FloorDb);

// Geometry of the specular reflection between two antennas over a sphere of
// radius EarthRadiusKm: the ground distance from the lower end's foot to the
// reflection point and the two antenna heights above the plane tangent
// there. nullopt where there is no reflection in view (an end at or below
// that plane, or no distance between the ends).
struct Reflection {
    double D1Km;         // from the transmitter to the reflection point
    double D2Km;         // from the reflection point to the receiver
    double EffectiveTxM; // transmitter height above the tangent plane
    double EffectiveRxM; // receiver height above the tangent plane
};
std::optional<Reflection> CurvedEarthReflection(
    double RangeKm, double TxHeightM, double RxHeightM, double EarthRadiusKm);

// Two-ray propagation factor F (ratio of the field to the free-space field)
// in dB, 20 log10 |1 - exp(-j 2 pi dR / lambda)| with the path difference
// dR = 2 h1' h2' / d of the reflection over a smooth earth of effective
// radius k * 6371 km, reflection coefficient -1 (grazing incidence). Ranges
// in km, heights in m, frequency in GHz. A null gives FloorDb; nullopt where
// CurvedEarthReflection finds no reflection (beyond the two-ray region).
std::optional<double> TwoRayFactorDb(
    double RangeKm, double TxHeightM, double RxHeightM, double FrequencyGHz, double KFactor, double FloorDb);

// A modified-refractivity profile M(h), h in metres above the surface: the
// standard gradient of 0.118 M-units per metre everywhere except in two
// trapping layers where M falls linearly: a surface layer from 0 to
// SurfaceHeight by SurfaceDeficit M-units, and an elevated layer from
// ElevatedBase to ElevatedBase + ElevatedThickness by ElevatedDeficit.
// Where the layers overlap, the elevated one holds.
struct DuctProfile {
    double SurfaceM = 330.0;         // M at the surface
    double SurfaceHeight = 15.0;     // m, 0 for no surface layer
    double SurfaceDeficit = 6.0;     // M-units
    double ElevatedBase = 150.0;     // m
    double ElevatedThickness = 20.0; // m, 0 for no elevated layer
    double ElevatedDeficit = 6.0;    // M-units
};

inline constexpr double kStandardMGradient = 0.118; // M-units per metre

// Gradient dM/dh (M-units per metre) at height h (m).
double MGradient(const DuctProfile& Profile, double HeightM);

// M at height h (m): the surface value plus the integral of the gradient.
double ModifiedRefractivity(const DuctProfile& Profile, double HeightM);

// The heights, rising from 0 to TopM, at which the profile changes gradient,
// so that straight lines between them are the profile itself.
std::vector<double> ProfileBreakpoints(const DuctProfile& Profile, double TopM);

// A duct: the heights between which energy can be trapped, from the top of
// a trapping layer down to where M comes back to its value there (or to the
// surface when it never does).
struct Duct {
    double Bottom; // m
    double Top;    // m
};

// The ducts of the profile below TopM, highest first.
std::vector<Duct> FindDucts(const DuctProfile& Profile, double TopM);

// Frequencies (GHz, rising, each once) for a quantity whose peaks are
// cusps at line centres, as the attenuation of a long path through the
// upper air is: far up, the lines are so narrow that the total falls by 1 %
// within a few hundred kHz of a centre, and no even sampling finds the
// peaks. `even` points from f0 to f1 inclusive, every centre inside the
// range, and around each centre points at distances growing by a factor of
// 2^(1/density) from 0.1 MHz up to the even spacing, on both sides. density
// 10 is the same rule ten times denser: ten times the even points and ten
// times the points per octave around each centre.
std::vector<double> LineRefinedFrequencies(
    double f0, double f1, int even, std::span<const double> centres, int density = 1);

} // namespace plots
