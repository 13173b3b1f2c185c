#pragma once
// quorvane-cli path and slant, and the pure work behind them.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/options.h"
#include "model/brightness.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/userprofile.h"

namespace qvcli {

class Progress;
class SweepPlan;

// A computation that cannot be done with the inputs given (a ray trapped by
// a duct, a floating-point fault in one layer of a path): message, exit 1.
class ComputationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- path
struct PathInput {
    double Frequency = 24.048;
    double Distance = 0;
    Atmosphere Air;
    Edition Which = kDefaultEdition;
};
Command AddPathCommand(CLI::App& Tool);
// The four losses (dB) of a terrestrial path in the chosen form.
std::string FormatPath(const PathInput& In, const PathLoss& Loss, Format Form, int Digits = 0);

// ---- slant
// The profile in the file Path (ReadProfileCsv); a header that may be a
// mistyped first row is mentioned on Err. Throws InputError naming the file
// (with the system's reason where it cannot be opened or read).
UserProfile ReadProfileFile(const std::string& Path, std::ostream& Err);

struct SlantInput {
    double Frequency = 24.048;
    SlantPathGeometry Geometry;
    std::string ProfileFile; // empty: a reference atmosphere
    // With no profile: the mean annual global reference atmosphere, or one
    // of the latitude and season profiles.
    std::optional<SeasonalProfile> Seasonal;
    double SurfaceDensity = kReferenceSurfaceDensity;
    double ScaleHeight = kReferenceScaleHeight;
    Edition Which = kDefaultEdition;
    // A path given by its space end (--space-elevation): then Geometry is
    // the reciprocal path up from the earth station, once worked out.
    std::optional<SpaceEarthGeometry> Space;
};
Command AddSlantCommand(CLI::App& Tool);

// What slant writes beyond the losses and the bending, when asked for (or,
// for the geometry, when the ray leaves below the horizon or comes from
// space).
struct SlantExtras {
    bool Ray = false; // excess path length, lowest height, arrival elevation
    std::optional<BrightnessTemperatures> Sky;
    SurfaceEmission Surface; // the one Sky was computed for
};

// The --atmosphere names: "global" (Out empty), "low-latitude",
// "mid-latitude-summer", "mid-latitude-winter", "high-latitude-summer",
// "high-latitude-winter". False for any other name.
bool AtmosphereFromName(std::string_view Name, std::optional<SeasonalProfile>& Out);
// Those names as a list of choices: "global, low-latitude, ... or
// high-latitude-winter".
std::string AtmosphereChoices();

// The four losses (dB) and the bending (rad) of a slant path, then the
// extras asked for; Digits rounds the results.
std::string FormatSlant(const SlantInput& In, const SlantPathResult& Result, Format Form,
    const SlantExtras& Extra = {}, int Digits = 0);
// The layer-by-layer CSV, with the edition in every row.
void WriteSlantLayers(std::span<const SlantLayer> Layers, Sink& Out, Edition Which, int Digits = 0);
// The path over the frequencies of Plan, written in blocks as they are
// done, in the columns of FormatSlant. A frequency at which a layer faults
// gets empty losses and the fault in its error column, and the sweep goes
// on. Returns the number of frequencies that faulted; those outside 1 to
// 1000 GHz are counted in *Undefined where given.
std::size_t WriteSlantSpectrum(const SlantInput& In, const LayeredAtmosphere& Air, const RayPath& Ray,
    const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter = nullptr, unsigned Threads = 0,
    int Digits = 0, std::size_t* Undefined = nullptr);

} // namespace qvcli
