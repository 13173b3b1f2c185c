#pragma once
// The option groups that quorvane-cli's commands share, on CLI11: numbers
// in the tool's own syntax, the atmosphere, a frequency sweep, and the
// output form and destination. A command adds the groups it needs to its
// subcommand and reads their values after parsing; values are checked when
// read, and a bad one throws UsageError naming the option.

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

#include "cli/cli_core.h"
#include "cli/output.h"
#include "model/edition.h"

namespace qvcli {

// A number taken as text and read with ParseNumber, so that "." is the
// separator whatever the locale, and an empty value ("") is a mistake, not
// the default.
class NumberOption {
public:
    NumberOption(std::string Flags, std::string Help);
    CLI::Option* AddTo(CLI::App& App);
    bool Given() const;
    // The value, or Fallback where the option was not given.
    double Value(double Fallback) const;
    // The same, refused outside the quantity's physical range.
    double Checked(Quantity Q, double Fallback) const;
    // The long name, "--frequency".
    const std::string& Name() const { return FName; }
    // The value's text as given (empty where the option was not given).
    const std::string& Text() const { return FText; }

private:
    std::string FFlags, FHelp, FName, FText;
    CLI::Option* FOption = nullptr;
};

// A whole number of items (--points), with the same rules.
class CountOption {
public:
    // Allowed: the range for messages ("1 to 100000000").
    CountOption(std::string Flags, std::string Help, std::string Allowed);
    CLI::Option* AddTo(CLI::App& App);
    bool Given() const;
    long long Value() const;

private:
    std::string FFlags, FHelp, FAllowed, FName, FText;
    CLI::Option* FOption = nullptr;
};

// -p/--pressure, -t/--temperature, -d/--density, with the estimator's
// defaults.
class AtmosphereOptions {
public:
    void AddTo(CLI::App& App);
    Atmosphere Value() const; // checked

private:
    NumberOption FPressure{"-p,--pressure",
        "total barometric pressure in hPa, dry air and water vapour together (default 1013)"};
    NumberOption FTemperature{"-t,--temperature", "air temperature in \u00B0C (default 15)"};
    NumberOption FDensity{"-d,--density", "water-vapour density in g/m\u00B3 (default 7.5)"};
};

// --from, --to, --step or --points, --log.
class SweepOptions {
public:
    void AddTo(CLI::App& App);
    SweepRequest Value() const;

private:
    NumberOption FFrom{"--from", "first frequency in GHz"};
    NumberOption FTo{"--to", "last frequency in GHz"};
    NumberOption FStep{"--step", "spacing in GHz (with --log: a factor above 1)"};
    CountOption FPoints{
        "--points", "number of frequencies, both ends included", "1 to " + std::to_string(kMaxSweepPoints)};
    bool FLog = false;
};

// The form that a file name's extension names: .csv, .json, .ndjson or
// .txt (text), in either case; nothing for any other name. Without
// --format, .txt is the text form where the command has one and names
// nothing elsewhere; with --format, only .csv, .json and .ndjson can
// contradict it.
std::optional<Format> FormatOfFile(std::string_view Path);

// --format, -o/--output and --digits, which every command takes. Without
// --format the form is the one that the -o file's extension names, or the
// command's default.
class OutputOptions {
public:
    // TextDefault: the command's default form is the human-readable text
    // (point); otherwise CSV.
    explicit OutputOptions(bool TextDefault = false);
    void AddTo(CLI::App& App);
    Format Form() const; // checked: a --format that the -o extension contradicts is refused
    // The sink for -o FILE or standard output; throws OutputError when the
    // file cannot be created (UsageError for an empty -o).
    std::unique_ptr<Sink> Open() const;
    // Whether --format was given (not only implied by -o or the default).
    bool FormatGiven() const { return FFormatOption != nullptr && FFormatOption->count() > 0; }
    // The -o path as given; empty for standard output.
    const std::string& File() const { return FFile; }
    // The destination for CheckDistinctFiles; throws UsageError for an
    // empty -o.
    RunFile Destination() const;
    // --digits: significant digits of the results, 1 to 17; 0 when not
    // given (the shortest text that reads back as the same double).
    int Digits() const; // checked

private:
    bool FTextDefault;
    std::string FFormat;
    std::string FFile;
    std::string FDigits;
    CLI::Option* FDigitsOption = nullptr;
    CLI::Option* FFormatOption = nullptr;
    CLI::Option* FFileOption = nullptr;
};

// The edition that a text names: its number (9, 10, 11, 12, 13), or its
// name as the tool writes it ("P.676-13", "ITU-R P.676-13"); nothing for
// any other text.
std::optional<Edition> ParseEdition(std::string_view Text);

// --edition 9|10|13 (11 and 12 mean 13), P.676-9 when not given.
class EditionOption {
public:
    void AddTo(CLI::App& App);
    Edition Value() const; // checked
    bool Given() const { return FOption != nullptr && FOption->count() > 0; }

private:
    std::string FText;
    CLI::Option* FOption = nullptr;
};

// The edition every command computes with when --edition is not given.
inline constexpr Edition kDefaultEdition = Edition::P676_9;

// What every command takes besides its own options.
struct CommonOptions {
    EditionOption Edition;
    OutputOptions Output;
    explicit CommonOptions(bool TextDefault = false) : Output(TextDefault) {}
    void AddTo(CLI::App& App)
    {
        Edition.AddTo(App);
        Output.AddTo(App);
    }
};

} // namespace qvcli
