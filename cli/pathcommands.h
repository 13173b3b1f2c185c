#pragma once
// quorvane-cli path and slant, and the pure work behind them.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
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
std::string FormatPath(const PathInput& In, const PathLoss& Loss, Format Form);

// ---- slant
// The profile in the file Path (ReadProfileCsv); a header that may be a
// mistyped first row is mentioned on Err. Throws InputError naming the file.
UserProfile ReadProfileFile(const std::string& Path, std::ostream& Err);

struct SlantInput {
    double Frequency = 24.048;
    SlantPathGeometry Geometry;
    std::string ProfileFile; // empty: the reference atmosphere
    double SurfaceDensity = kReferenceSurfaceDensity;
    double ScaleHeight = kReferenceScaleHeight;
    Edition Which = kDefaultEdition;
};
Command AddSlantCommand(CLI::App& Tool);
// The four losses (dB) and the bending (rad) of a slant path.
std::string FormatSlant(const SlantInput& In, const SlantPathResult& Result, Format Form);
// The layer-by-layer CSV.
void WriteSlantLayers(std::span<const SlantLayer> Layers, Sink& Out);
// The path over the frequencies of Plan, written in blocks as they are
// done: f_GHz,dry_dB,oxygen_dB,water_dB,total_dB,error. A frequency at which
// a layer faults gets empty losses and the fault in its error column, and
// the sweep goes on. Returns the number of frequencies that faulted.
std::size_t WriteSlantSpectrum(const SlantInput& In, const LayeredAtmosphere& Air, const RayPath& Ray,
    const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter = nullptr, unsigned Threads = 0);

} // namespace qvcli
