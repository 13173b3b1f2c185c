#pragma once
// The commands of quorvane-cli and the pure work behind each of them.
//
// A command is a function that adds its subcommand and options to the tool
// and returns what runs it (see Command). To add one: write AddXCommand in
// its own source, using the shared option groups of options.h (atmosphere,
// sweep, output form and destination) and the writers of output.h and
// blocks.h, and list it in AllCommands (commands.cpp). The tool's parsing,
// messages and exit statuses (tool.cpp) then apply to it unchanged.

#include <CLI/CLI.hpp>

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/cli_core.h"
#include "cli/csvread.h"
#include "cli/output.h"
#include "model/annex2.h"
#include "model/edition.h"
#include "model/spectrum.h"

namespace qvcli {

class OutputOptions;
class Progress;

// What a command's Run may throw, and what the tool makes of it
// (ReportFailure):
//   UsageError                              message and the --help line, exit 2
//   InputError, and the model's input errors: PathArgumentError,
//   ProfileError, std::domain_error (an atmosphere that is not physical),
//   std::invalid_argument, std::out_of_range   message, exit 2
//   FloatingPointError, RayTrappedError, LayerFaultError,
//   ComputationError, OutputError, std::bad_alloc   message, exit 1
//   OutputClosed                            no message, exit 0: the reader has all it wanted
//   anything else                           "internal error: ...", exit 1
// Run returns the exit status otherwise.
struct Command {
    CLI::App* App = nullptr;
    std::function<int()> Run;
};
using CommandAdder = Command (*)(CLI::App& Tool);

// Every command, in the order --help lists them.
std::span<const CommandAdder> AllCommands();

// The "edition" column that every table carries, the same in every row.
Column EditionColumn(Edition Which);

// One line of a text result, "Name: value unit"; the value with Digits
// significant digits (0: the shortest text that reads back the same).
void AppendTextLine(
    std::string& Out, std::string_view Name, double Value, std::string_view Unit, int Digits = 0);
// Writes the warning for a frequency outside 1 to 1000 GHz to standard
// error, where F is one.
void WarnIfUndefined(std::string_view Option, double F);

// "Name: text".
void AppendTextLine(std::string& Out, std::string_view Name, std::string_view Text);

// The end of every help text.
extern const char* const kExitCodes;

// Parses the command line, runs the chosen command and returns the exit
// status; every message goes to Err as "quorvane-cli: ...". No exception
// leaves it.
int RunTool(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err);

// The one place where the tool turns a failure into its message and exit
// status (the table above): writes the message for Failure to Err, one line
// (control characters escaped, a long text cut), and returns the status.
int ReportFailure(std::exception_ptr Failure, std::ostream& Err) noexcept;

// ---- point
struct PointInput {
    double Frequency = 24.048;
    Atmosphere Air;
    Edition Which = Edition::P676_9;
    int Digits = 0; // significant digits of the results; 0: shortest round trip
};
Command AddPointCommand(CLI::App& Tool);
// The four components of one point in the chosen form; throws
// FloatingPointError when the model faults.
std::string FormatPoint(const PointInput& In, Format Form);
// The text lines of a point's inputs: frequency, atmosphere and edition.
void AppendPointInputLines(std::string& Out, const PointInput& In);
// The end of a point's run: the warning for a frequency F (given by Option)
// outside 1 to 1000 GHz, then Result written to the output opened; returns
// the exit status.
int WritePointResult(
    const std::string& Result, std::string_view Option, double F, const OutputOptions& Output);

// ---- sweep
Command AddSweepCommand(CLI::App& Tool);
// The sweep's columns, in CSV and JSON alike: frequency_GHz, the
// atmosphere (pressure_hPa, temperature_C, density_g_m3), dry_dB_km,
// oxygen_dB_km, water_dB_km, total_dB_km, error and edition.
TableWriter SweepWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits = 0);
// Computes the sweep in blocks and writes it as it goes; a faulting
// frequency gets empty losses and the fault's message in the error column.
// Returns the number of faulting frequencies.
// Frequencies outside 1 to 1000 GHz are counted in *Undefined where given.
std::size_t WriteSweep(Edition Which, const Atmosphere& Air, const SweepPlan& Plan, Format Form, Sink& Out,
    Progress* Meter = nullptr, unsigned Threads = 0, int Digits = 0, std::size_t* Undefined = nullptr);
// What the sweep and the dispersion share, their four components aside:
// the columns, with the four components' names (dry, oxygen, water, total)
// between the atmosphere and the error;
TableWriter ComponentsWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits,
    const std::array<const char*, 4>& Components);
// one point as a table of one row (the frequency and its four components);
std::string OnePointTable(
    const TableWriter& Writer, double Frequency, double Dry, double Oxygen, double Water, double Total);
// the run of a sweep: Write writes it to the output opened, the progress
// shown where that is a terminal, then one warning for the frequencies
// outside 1 to 1000 GHz; returns the exit status;
int RunSweep(const OutputOptions& Output, const SweepPlan& Plan,
    const std::function<std::size_t(Sink& Out, Progress* Meter, std::size_t* Undefined)>& Write);
// and the sweep written in blocks, the four components of each block from
// Compute, as WriteSweep describes.
using ComponentsSpectrum = std::size_t (*)(
    Edition Which, const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out);
std::size_t WriteComponentsSweep(const TableWriter& Writer, ComponentsSpectrum Compute, Edition Which,
    const Atmosphere& Air, const SweepPlan& Plan, Sink& Out, Progress* Meter, unsigned Threads,
    std::size_t* Undefined);

// ---- grid
Command AddGridCommand(CLI::App& Tool);
struct GridSettings {
    Format Form = Format::Csv;
    Edition Which = Edition::P676_9;
    // Header names of the frequency, pressure, temperature and density
    // columns; empty: the first four columns.
    std::vector<std::string> Columns;
    int Digits = 0; // significant digits of the results; 0: shortest round trip
    // Numbers written with a decimal comma ("7,5"); a point in them is then
    // refused, never taken for a thousands separator.
    bool DecimalComma = false;
};
// Reads rows of f,P,t,rho (and any other columns, passed through) and
// writes each back with dry,oxygen,water,total, error and edition appended. A row
// that is malformed, out of range or faults gets the reason in its error
// column (malformed and out-of-range rows are also reported on Err with
// their line), and the run goes on. Rows computed at a frequency outside
// 1 to 1000 GHz are counted in one warning on Err at the end. Returns kExitOk, or kExitFaults if any
// row failed. Throws UsageError for --columns that the header does not
// name, InputError when the input cannot be read or its header has fewer
// than the four columns of the inputs (as a file separated by ';' read
// with ',' has).
int RunGrid(
    CsvReader& In, Sink& Out, std::ostream& Err, const GridSettings& Settings, Progress* Meter = nullptr);

// ---- dispersion
Command AddDispersionCommand(CLI::App& Tool);
// The dispersion's columns, in CSV and JSON alike: frequency_GHz, the
// atmosphere (pressure_hPa, temperature_C, density_g_m3), dry_deg_km,
// oxygen_deg_km, water_deg_km, total_deg_km, error and edition.
TableWriter DispersionWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits = 0);
// The phase dispersion of one point (deg/km: Debye, oxygen, water, total) in
// the chosen form; throws FloatingPointError when the model faults.
std::string FormatDispersionPoint(const PointInput& In, Format Form);
// The phase dispersion over the plan's frequencies, written as the sweep
// writes the losses, a faulting frequency with empty values and the fault
// in its error column. Returns the number of faulting frequencies;
// frequencies outside 1 to 1000 GHz are counted in *Undefined where given.
std::size_t WriteDispersionSweep(Edition Which, const Atmosphere& Air, const SweepPlan& Plan, Format Form,
    Sink& Out, Progress* Meter = nullptr, unsigned Threads = 0, int Digits = 0,
    std::size_t* Undefined = nullptr);

// ---- annex2
Command AddAnnex2Command(CLI::App& Tool);
// One input of an annex2 run besides the frequency and elevation: its
// column (columns.h), its name and unit in the text form, and its value.
struct Annex2Input {
    const char* Column = "";
    const char* Label = "";
    const char* Unit = "";
    double Value = 0;
};
// What annex2 computed: the oxygen and (where it could be computed) the
// water-vapour attenuation along the path and at zenith, in dB.
struct Annex2Result {
    double Frequency = 0, Elevation = 0;
    Edition Which = Edition::P676_13;
    // The surface values or the station, in the order of the columns.
    std::vector<Annex2Input> Inputs;
    Annex2Attenuation Oxygen;
    std::optional<Annex2Attenuation> Water;
    int Digits = 0; // significant digits of the results; 0: shortest round trip
};
// The columns frequency_GHz, elevation_deg, the inputs, oxygen_dB,
// oxygen_zenith_dB, water_dB, water_zenith_dB, total_dB, error and edition
// (the water and total empty where water vapour was not computed); text as
// "Name: value unit" lines.
std::string FormatAnnex2(const Annex2Result& R, Format Form);

} // namespace qvcli
