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
#include "model/slantgeometry.h"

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

struct SurfaceEmission;
struct BrightnessTemperatures;

// A horizontal path of Distance km (0 or more) through one atmosphere: the
// specific attenuation of GaseousAttenuation with the same inputs (total
// pressure in hPa, temperature in degrees C, density in g/m3) times the
// distance. Throws PathArgumentError for a negative or non-finite distance,
// and FloatingPointError where GaseousAttenuation faults or a loss overflows.
PathLoss TerrestrialPath(Edition Which, double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double Distance);

// Where a slant path runs: from a station at LowerHeight (km above mean sea
// level) where the ray leaves at apparent Elevation (degrees above the local
// horizontal, -90 to 90), to UpperHeight (100 km: the top of the
// atmosphere, an Earth-space path). A ray that leaves below the horizon
// descends to its grazing height (model/slantgeometry.h), where it is
// horizontal, and rises from there through the station's height to the far
// end: it is computed as the two paths that leave the grazing height
// horizontally, one up to the station and one up to the far end.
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

// What the ray of a slant path does, the same at every frequency.
struct SlantRay {
    double Bending = 0; // rad, the ray's total change of direction
    // m, the excess atmospheric path length: the sum over the layers of the
    // ray's length times (n - 1), the extra electrical length of the ray
    // over the same geometric length in vacuum (not the difference between
    // the bent ray and a straight line).
    double ExcessLength = 0;
    // km, the ray's lowest point: the lower height, or the grazing height of
    // a ray that leaves below the horizon.
    double LowestHeight = 0;
    // degrees above the local horizontal, where the ray reaches the upper
    // height (90 degrees less the last layer's exit angle).
    double ArrivalElevation = 0;
};

struct SlantPathResult : SlantRay {
    PathLoss Loss;
    // The layers from the lowest point of the ray to the upper height,
    // lowest first, when asked for.
    std::vector<SlantLayer> Layers;
    // For a ray that leaves below the horizon, when asked for: the layers
    // from the grazing height up to the station, lowest first, which the
    // ray crosses downward before it rises through Layers. Each is traced
    // from the grazing height as a path of its own; empty otherwise.
    std::vector<SlantLayer> DescentLayers;
};

// A slant path at one frequency (GHz, 0 or more). The profile must cover
// the ray's lowest point to UpperHeight. Throws PathArgumentError for a
// frequency below 0, an elevation outside -90 to 90 degrees, heights outside
// 0 to 100 km or outside the profile, or an UpperHeight not above
// LowerHeight; RayMeetsEarthError for a ray below the horizon that meets the
// Earth before it turns; RayTrappedError where the ray is turned back;
// LayerFaultError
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
// frequencies. The bending is the same at every frequency; it is returned,
// and with Ray given, the rest of what the ray does is written there.
double SlantPathSpectrum(Edition Which, const SlantPathGeometry& Geometry, const AtmosphereProfile& Profile,
    std::span<const double> Frequencies, std::span<PathLoss> Out, SlantRay* Ray = nullptr);

// A path from a space station down to an earth station (model/
// slantgeometry.h): the attenuation is the same both ways, so it is the slant
// path up from the earth station at the elevation where the ray arrives
// there, to the space station or, above 100 km, to the top of the
// atmosphere. Throws as EarthElevationFromSpace and SlantPath.
struct SpaceEarthPathResult {
    double EarthElevation = 0; // degrees, apparent, at the earth station
    SlantPathResult Path;      // up from the earth station
};
SpaceEarthPathResult SpaceToEarthPath(Edition Which, double Frequency, const SpaceEarthGeometry& Geometry,
    const AtmosphereProfile& Profile, bool WithLayers = false);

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

    // The brightness temperatures along Ray at Frequency (model/
    // brightness.h), for layers that reach the top of the atmosphere;
    // throws PathArgumentError for a frequency that is not above 0, a bad
    // surface or layers that end below 100 km, LayerFaultError for a fault.
    BrightnessTemperatures Brightness(
        const RayPath& Ray, double Frequency, const SurfaceEmission& Surface) const;

private:
    // A single path at one frequency reads every layer's terms once: it
    // computes them layer by layer where they are used instead of keeping
    // them all.
    enum class Terms { Kept, OnTheFly };
    LayeredAtmosphere(
        Edition Which, const AtmosphereProfile& Profile, double LowerHeight, double UpperHeight, Terms Keep);
    friend SlantPathResult SlantPath(
        Edition, double, const SlantPathGeometry&, const AtmosphereProfile&, bool);
    friend BrightnessTemperatures BrightnessTemperature(
        Edition, double, double, double, const AtmosphereProfile&, const SurfaceEmission&);

    struct Data;
    std::unique_ptr<Data> FData;
};
