#pragma once
// The loops the Python package runs over whole arrays: plain C++ over
// contiguous buffers, no Python, so that they run with the interpreter's lock
// released and on several threads. Each element is computed by the model's
// own call (or, for many frequencies at one atmosphere or one ray, its span
// form, which gives the same bits); nothing of the model is computed here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/atmosphereprofile.h"
#include "model/edition.h"

namespace qv::python {

// What became of one element. The first three are the model's floating-point
// faults (the values of FloatingPointFault).
enum class Outcome : std::uint8_t {
    Computed = 0,
    DivisionByZero = 1,
    InvalidOperation = 2,
    Overflow = 3,
    RayTrapped = 4,     // the ray is turned back before the upper height
    BadArgument = 5,    // an input outside what the model covers
    BadAtmosphere = 6,  // the profile's atmosphere is not physical, or the profile cannot be built
    RayMeetsEarth = 7,  // a ray below the horizon reaches the ground still descending
    RayMissesEarth = 8, // a ray sent down from space turns above the earth station
};

// The first element (lowest index) that did not compute, with what the
// model said about it; Index is -1 when every element computed.
struct FirstFailure {
    std::ptrdiff_t Index = -1;
    Outcome What = Outcome::Computed;
    std::string Message;
    std::string Argument; // for BadArgument: "frequency", "elevation", ...
    int Layer = 0;        // for RayTrapped and layer faults
    double Height = 0;    // km, likewise
    double Limit = 0;     // degrees, for RayMeetsEarth and RayMissesEarth: the model's limit elevation
};

// Runs Work(k) for k in [0, Count) on up to Threads threads (0: one per
// hardware thread), each taking the next item as it finishes one. Items
// must be independent.
void ForEachItem(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work);

// The number of threads worth starting for Points elements that cost about
// the same as a point of a spectrum each.
unsigned ThreadsFor(std::size_t Points, unsigned Threads);

// Specific attenuation of Rows x Columns elements: row g at the atmosphere
// (Pressure[g], Temperature[g], Density[g]), its Columns frequencies at
// Frequency[g * Columns ...]. Out holds four planes of Rows * Columns values
// (dry, oxygen, water, total); Status one Outcome per element.
void SpecificAttenuationRows(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, std::size_t Rows, std::size_t Columns, double* Out,
    std::uint8_t* Status, unsigned Threads);

// The same layout for the specific phase dispersion (deg/km: dry, oxygen,
// water, total), each element the bits of SpecificPhaseDispersion.
void PhaseDispersionRows(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, std::size_t Rows, std::size_t Columns, double* Out,
    std::uint8_t* Status, unsigned Threads);

// Element-wise over N elements: the terrestrial path (Out: 4 planes).
FirstFailure TerrestrialPaths(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, const double* Distance, std::size_t N, double* Out,
    std::uint8_t* Status, unsigned Threads);

// Element-wise over N elements: the dry-air continuum term N''D.
FirstFailure DryAirContinua(const double* Frequency, const double* DryPressure, const double* VapourPressure,
    const double* Temperature, std::size_t N, double* Out, std::uint8_t* Status, unsigned Threads);

// The planes of a slant path's result: its losses and what its ray does.
inline constexpr std::size_t kSlantPlanes = 8; // dry, oxygen, water, total (dB), bending (rad),
                                               // excess length (m), lowest height (km),
                                               // arrival elevation (degrees)

// Slant paths of N elements, element i through Profiles[ProfileIndex[i]]
// (ProfileIndex null: all through Profiles[0]). Out holds kSlantPlanes
// planes of N values. Elements that share a profile and heights share its
// layered atmosphere, and those that share the elevation too share the
// ray, as SlantPathSpectrum does.
FirstFailure SlantPaths(Edition Which, const double* Frequency, const double* Elevation,
    const double* LowerHeight, const double* UpperHeight, const std::int64_t* ProfileIndex,
    const std::vector<std::shared_ptr<const AtmosphereProfile>>& Profiles, std::size_t N, double* Out,
    std::uint8_t* Status, unsigned Threads);

// Paths from a space station down to an earth station, element-wise by
// SpaceToEarthPath through one profile. Out holds 1 + kSlantPlanes planes:
// the elevation at the earth station (degrees), then the slant path's.
FirstFailure SpaceEarthPaths(Edition Which, const double* Frequency, const double* SpaceElevation,
    const double* EarthHeight, const double* SpaceHeight, const AtmosphereProfile& Profile, std::size_t N,
    double* Out, std::uint8_t* Status, unsigned Threads);

// The ray geometry of slantgeometry.h, element-wise through one profile.
enum class RayGeometryKind : int {
    Grazing = 0,        // (elevation, station height): GrazingHeight
    EarthFromSpace = 1, // (space elevation, earth height, space height): EarthElevationFromSpace
    SpaceFromEarth = 2, // (earth elevation, earth height, space height): SpaceElevationFromEarth
};
FirstFailure RayGeometries(RayGeometryKind Kind, Edition Which, const double* A, const double* B,
    const double* C, const AtmosphereProfile& Profile, std::size_t N, double* Out, std::uint8_t* Status,
    unsigned Threads);

// Brightness temperatures of N elements through one profile, each the bits
// of BrightnessTemperature: elements that share the elevation, the station
// height and the surface are computed by BrightnessTemperatureSpectrum. Out
// holds seven planes: downwelling, upwelling, sky noise (K), then the
// path's dry, oxygen, water and total (dB).
FirstFailure BrightnessOfPaths(Edition Which, const double* Frequency, const double* Elevation,
    const double* StationHeight, const double* Emissivity, const double* SurfaceTemperature,
    const AtmosphereProfile& Profile, std::size_t N, double* Out, std::uint8_t* Status, unsigned Threads);

} // namespace qv::python
