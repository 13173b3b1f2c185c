#pragma once
// Gaseous attenuation along a path, in dB: a terrestrial path through one
// uniform atmosphere, and a slant path through a layered atmosphere, where
// the ray bends by refraction and the specific attenuation changes with
// height (P.676's layered method, with a P.835 or user atmosphere and the
// P.453 refractive index). The edition chooses the line tables; the path
// method is the same in every edition. Every function either returns a whole
// result or throws (see model/patherrors.h); nothing is returned in part.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "model/atmosphereprofile.h"
#include "model/edition.h"
#include "model/pathlayers.h"
#include "model/patherrors.h"
#include "model/raypath.h"

// A path's attenuation in dB and its parts: the dry-air continuum, the oxygen
// lines and the water-vapour lines (the recommendation's dry-air attenuation
// is Dry + Oxygen). Total is summed from the unrounded total of each
// atmosphere, not from the parts.
struct PathLoss {
    double Dry = 0;
    double Oxygen = 0;
    double Water = 0;
    double Total = 0;
};

// A horizontal path of Distance km (0 or more) through one atmosphere: the
// specific attenuation of GaseousAttenuation with the same inputs (total
// pressure in hPa, temperature in degrees C, density in g/m3) times the
// distance. Throws PathArgumentError for a negative or non-finite distance,
// and FloatingPointError where GaseousAttenuation faults or a loss overflows.
PathLoss TerrestrialPath(Edition Which, double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double Distance);

// Where a slant path runs: from a station at LowerHeight (km above mean sea
// level) where the ray leaves at apparent Elevation (degrees above the local
// horizontal, 0 to 90), up to UpperHeight (100 km: the top of the
// atmosphere, an Earth-space path).
struct SlantPathGeometry {
    double Elevation = 90.0;
    double LowerHeight = 0.0;
    double UpperHeight = 100.0;
};

// One layer of a slant path, in the order the layer-by-layer method lists
// them: heights and radius in km, pressures in hPa, temperature in K,
// density in g/m3, angles in rad from the local vertical, specific
// attenuations in dB/km.
struct SlantLayer {
    int Index;        // in the standard numbering of layers
    double Thickness; // delta
    double Radius;    // of the bottom, 6371 km + Bottom
    double Bottom;    // h
    double Middle;    // where the atmosphere is read
    double Pressure;  // total
    double Temperature;
    double WaterVapourDensity;
    double DryPressure;    // P - e
    double VapourPressure; // e
    double RefractiveIndex;
    double Entry;       // beta, at the bottom
    double Exit;        // alpha, at the top
    double Length;      // a, of the ray inside the layer
    double GammaDry;    // dry-air continuum
    double GammaOxygen; // oxygen lines
    double GammaWater;  // water-vapour lines
    double Gamma;       // total
};

struct SlantPathResult {
    PathLoss Loss;
    double Bending = 0;             // rad, the ray's total change of direction
    std::vector<SlantLayer> Layers; // lowest first, when asked for
};

// A slant path at one frequency (GHz, 0 or more). The profile must cover
// LowerHeight to UpperHeight. Throws PathArgumentError for a frequency below
// 0, an elevation below 0 (not supported yet) or above 90 degrees, heights
// outside 0 to 100 km or outside the profile, or an UpperHeight not above
// LowerHeight; RayTrappedError where the ray is turned back; LayerFaultError
// for a floating-point fault of the model in a layer; std::domain_error,
// naming the height, where the profile's atmosphere at a layer is not
// physical. Like every path function it runs in the model's own
// floating-point environment: the caller's modes and traps change nothing,
// and the caller's environment is the same on return or throw as on entry.
SlantPathResult SlantPath(Edition Which, double Frequency, const SlantPathGeometry& Geometry,
    const AtmosphereProfile& Profile, bool WithLayers = false);

// One slant path at many frequencies: Out[k] for Frequencies[k]. The
// atmosphere of the layers and the ray are worked out once. Throws as
// SlantPath (an argument error for the first bad frequency), before anything
// is written; throws std::invalid_argument if Out is shorter than the
// frequencies. The bending is the same at every frequency; it is returned.
double SlantPathSpectrum(Edition Which, const SlantPathGeometry& Geometry, const AtmosphereProfile& Profile,
    std::span<const double> Frequencies, std::span<PathLoss> Out);

// The reusable part of slant paths between two heights: the layers, the
// atmosphere read at their mid-points, and everything of the line-by-line
// model that depends only on that atmosphere, for one edition. Paths at any
// frequency and elevation through it then cost the line shapes and the ray.
class LayeredAtmosphere {
public:
    // Throws as SlantPath does for the heights and the profile.
    LayeredAtmosphere(
        Edition Which, const AtmosphereProfile& Profile, double LowerHeight, double UpperHeight);
    ~LayeredAtmosphere();
    LayeredAtmosphere(LayeredAtmosphere&&) noexcept;
    LayeredAtmosphere& operator=(LayeredAtmosphere&&) noexcept;

    const PathLayers& Layers() const;
    std::span<const double> RefractiveIndex() const;

    // The ray at apparent Elevation (degrees, 0 to 90); throws
    // PathArgumentError or RayTrappedError.
    RayPath Trace(double Elevation) const;

    // The attenuation along Ray at Frequency; throws PathArgumentError for a
    // bad frequency and LayerFaultError for a fault. With Layers given, it
    // receives the layer-by-layer detail.
    PathLoss Attenuation(
        const RayPath& Ray, double Frequency, std::vector<SlantLayer>* Layers = nullptr) const;

    // The same at many frequencies, Out[k] for Frequencies[k].
    void Attenuation(const RayPath& Ray, std::span<const double> Frequencies, std::span<PathLoss> Out) const;

private:
    // A single path at one frequency reads every layer's terms once: it
    // computes them layer by layer where they are used instead of keeping
    // them all.
    enum class Terms { Kept, OnTheFly };
    LayeredAtmosphere(
        Edition Which, const AtmosphereProfile& Profile, double LowerHeight, double UpperHeight, Terms Keep);
    friend SlantPathResult SlantPath(
        Edition, double, const SlantPathGeometry&, const AtmosphereProfile&, bool);

    struct Data;
    std::unique_ptr<Data> FData;
};
