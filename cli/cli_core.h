#pragma once
// The arithmetic of quorvane-cli, apart from its argument parsing and its
// output: number syntax, frequency lists and the limits of the inputs.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/fpfault.h"
#include "model/spectrum.h"

namespace qvcli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFaults = 1; // bad rows, floating-point faults, failed writes
inline constexpr int kExitUsage = 2;  // bad options or arguments, unreadable input

// A mistake in how the tool was called; main prints it and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A finite decimal number in C syntax ("." as separator, optional sign and
// exponent), the whole text and nothing else, spaces around allowed. A
// number too small for a double ("1e-400") is 0, the nearest double; -0 is
// 0.
std::optional<double> ParseNumber(std::string_view text);

// True for a number text too small for a double, which ParseNumber reads
// as 0 ("1e-400", "-2e-324").
bool Underflows(std::string_view text);

// True for every text that reads as a number in C syntax, the non-finite
// ones ("nan", "inf", "1e999") included: it tells a row of values, some of
// them impossible, from a header of names.
bool LooksLikeNumber(std::string_view text);

// The shortest text that reads back as the same double ("." always).
void AppendNumber(std::string& out, double v);
// The double with Digits significant digits (1 to 17), as printf's %.*g
// writes it ("." always).
void AppendNumber(std::string& out, double v, int Digits);
std::string FormatNumber(double v);

// A text for a message: the whole of a short one, the start of a long one
// (never cut inside a UTF-8 character) with its length, so that a 20 MB
// field cannot flood the terminal. Quoted with '...'; control characters
// (a line end inside a quoted CSV field) written as escapes (\n, \x00), so
// that every message is one line.
std::string Echo(std::string_view text);

// Text with its control characters written as escapes (\n, \x1B), so that
// a message is one line and drives no terminal.
std::string EscapeControls(std::string_view text);

// A column name from a header as messages show it: the name itself, or, when
// it is long or holds control characters, its Echo.
std::string NameForMessage(std::string_view name);

// The four inputs of the model and their physical limits.
enum class Quantity { Frequency, Pressure, Temperature, Density };

// The allowed range of a quantity, such as "above 0 hPa".
const char* AllowedRange(Quantity q);
// True where v is finite and inside the allowed range.
bool InRange(Quantity q, double v);
// "NAME: SHOWN: out of range (allowed: RANGE)".
std::string OutOfRange(std::string_view name, Quantity q, std::string_view shown);
// That message for v, or nothing where v is allowed.
std::optional<std::string> CheckRange(std::string_view name, Quantity q, double v);
// The same for v read from Text; where Text underflowed to 0 and 0 is not
// allowed, the message says so.
std::optional<std::string> CheckRange(std::string_view name, Quantity q, double v, std::string_view text);

// The frequencies, in GHz, for which the line-by-line method of P.676
// Annex 1 is defined. Outside them the tool computes all the same and warns.
inline constexpr double kLowestDefinedFrequency = 1;
inline constexpr double kHighestDefinedFrequency = 1000;
inline bool FrequencyDefined(double f)
{
    return f >= kLowestDefinedFrequency && f <= kHighestDefinedFrequency;
}
// The warning, without the prefixes, for one frequency outside that range.
std::string UndefinedFrequencyWarning(std::string_view name, double f);
// The warning for Count of Total items outside it; Items says what they
// are ("frequencies are", "rows have a frequency").
std::string UndefinedFrequenciesWarning(std::size_t Count, std::size_t Total, std::string_view Items);

struct SweepRequest {
    double From = 0;
    double To = 0;
    std::optional<double> Step;      // linear: added; --log: a factor > 1
    std::optional<long long> Points; // evenly spaced, both ends included
    bool Log = false;
};

inline constexpr long long kMaxSweepPoints = 100'000'000;

// The frequencies of a sweep, one at a time, so that a sweep of any length
// needs no list of them. A linear step that is a decimal number gives the
// decimal frequencies (0.1 apart from 0.1: 0.3, not 0.30000000000000004),
// each the double nearest to that decimal; --points and --log keep the
// double arithmetic of an evenly spaced or geometric series, with both ends
// exactly as given.
class SweepPlan {
public:
    // Throws UsageError for an impossible request, naming the option.
    explicit SweepPlan(const SweepRequest& sweep);
    std::size_t Size() const { return FCount; }
    double operator[](std::size_t i) const;

private:
    enum class Kind { Points, LogPoints, DecimalStep, Step, LogStep };
    Kind FKind = Kind::Points;
    std::size_t FCount = 0;
    SweepRequest FSweep;
    // A decimal step: frequency i is (FStart + i * FIncrement) * 10^FExponent.
    long long FStart = 0;
    long long FIncrement = 0;
    int FExponent = 0;
};

// All frequencies of a sweep at once (small sweeps and tests).
std::vector<double> SweepFrequencies(const SweepRequest& sweep);

} // namespace qvcli
