#pragma once
// The work of quorvane-cli, apart from its argument parsing: number syntax,
// frequency lists, and the three output forms.

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/fpfault.h"
#include "model/spectrum.h"

namespace qvcli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFaults = 1; // bad rows or floating-point faults
inline constexpr int kExitUsage = 2;  // bad options or arguments

// A mistake in how the tool was called; main prints it and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A finite decimal number in C syntax ("." as separator, optional sign and
// exponent), the whole text and nothing else, spaces around allowed.
std::optional<double> ParseNumber(std::string_view text);

// The shortest text that reads back as the same double ("." always).
void AppendNumber(std::string& out, double v);
std::string FormatNumber(double v);

struct SweepRequest {
    double From = 0;
    double To = 0;
    std::optional<double> Step;      // linear: added; --log: a factor > 1
    std::optional<long long> Points; // evenly spaced, both ends included
    bool Log = false;
};

inline constexpr long long kMaxSweepPoints = 100'000'000;

// The frequencies of a sweep, from From up to To; throws UsageError for an
// impossible request.
std::vector<double> SweepFrequencies(const SweepRequest& sweep);

struct PointInput {
    double Frequency = 24.048;
    Atmosphere Air;
};

enum class PointFormat { Text, Csv, Json };
PointFormat ParsePointFormat(std::string_view name); // throws UsageError

// The four components of one point in the chosen form; throws
// FloatingPointError when the model faults.
std::string FormatPoint(const PointInput& in, PointFormat format);

// The sweep's CSV header.
inline constexpr std::string_view kSweepHeader = "f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km";

// Computes and writes a sweep as CSV (header first). A faulting frequency
// gets empty values and the fault's message in a sixth column. Returns the
// number of faulting frequencies.
std::size_t WriteSweep(const Atmosphere& air, std::span<const double> frequencies, std::ostream& out);

// Reads rows f,P,t,rho (a first line that does not start with a number is a
// header: echoed with the result columns appended) and writes each row back
// with dry,oxygen,water,total appended; a faulting row gets empty values and
// the message in an error column. Malformed rows are reported on err with
// their line number and left out. Returns kExitOk, or kExitFaults if any row
// faulted or was malformed.
int RunGrid(std::istream& in, std::ostream& out, std::ostream& err);

} // namespace qvcli
