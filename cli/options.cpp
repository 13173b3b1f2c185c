#include "cli/options.h"
#include "cli/messages.h"

#include <unistd.h>

#include <charconv>
#include <limits>

namespace qvcli {
namespace {

// "-f,--frequency" -> "--frequency".
std::string LongName(const std::string& flags)
{
    const std::size_t dashes = flags.rfind("--");
    return dashes == std::string::npos ? flags : flags.substr(dashes);
}

std::string_view Trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

NumberOption::NumberOption(std::string Flags, std::string Help)
    : FFlags(std::move(Flags)), FHelp(std::move(Help)), FName(LongName(FFlags))
{}

CLI::Option* NumberOption::AddTo(CLI::App& App)
{
    FOption = App.add_option(FFlags, FText, FHelp)->type_name("NUMBER");
    return FOption;
}

bool NumberOption::Given() const
{
    return FOption != nullptr && FOption->count() > 0;
}

double NumberOption::Value(double Fallback) const
{
    if (!Given())
        return Fallback;
    if (Trimmed(FText).empty())
        throw UsageError(EmptyValueMessage(FName));
    const std::optional<double> v = ParseNumber(FText);
    if (!v) {
        if (LooksLikeNumber(FText))
            throw UsageError(FName + ": " + Echo(Trimmed(FText)) + " is not a finite number");
        throw UsageError(NotANumberMessage(FName, Echo(FText)));
    }
    return *v;
}

double NumberOption::Checked(Quantity Q, double Fallback) const
{
    if (Given() && !Trimmed(FText).empty() && !ParseNumber(FText) && LooksLikeNumber(FText))
        throw UsageError(OutOfRange(FName, Q, Echo(Trimmed(FText))));
    const double v = Value(Fallback);
    if (const auto problem = Given() ? CheckRange(FName, Q, v, FText) : CheckRange(FName, Q, v))
        throw UsageError(*problem);
    return v;
}

CountOption::CountOption(std::string Flags, std::string Help)
    : FFlags(std::move(Flags)), FHelp(std::move(Help)), FName(LongName(FFlags))
{}

CLI::Option* CountOption::AddTo(CLI::App& App)
{
    FOption = App.add_option(FFlags, FText, FHelp)->type_name("COUNT");
    return FOption;
}

bool CountOption::Given() const
{
    return FOption != nullptr && FOption->count() > 0;
}

long long CountOption::Value() const
{
    const std::string_view text = Trimmed(FText);
    if (text.empty())
        throw UsageError(EmptyValueMessage(FName));
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data() + (text.front() == '+'), text.data() + text.size(), n);
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<long long>::min()
                                   : std::numeric_limits<long long>::max();
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError(FName + ": " + Echo(FText) + " is not a whole number");
    return n;
}

void AtmosphereOptions::AddTo(CLI::App& App)
{
    FPressure.AddTo(App);
    FTemperature.AddTo(App);
    FDensity.AddTo(App);
}

Atmosphere AtmosphereOptions::Value() const
{
    const Atmosphere defaults;
    return {FPressure.Checked(Quantity::Pressure, defaults.Pressure),
        FTemperature.Checked(Quantity::Temperature, defaults.Temperature),
        FDensity.Checked(Quantity::Density, defaults.WaterVapourDensity)};
}

void SweepOptions::AddTo(CLI::App& App)
{
    FFrom.AddTo(App)->required();
    FTo.AddTo(App)->required();
    CLI::Option* step = FStep.AddTo(App);
    CLI::Option* points = FPoints.AddTo(App);
    step->excludes(points);
    App.add_flag("--log", FLog, "logarithmic spacing");
}

SweepRequest SweepOptions::Value() const
{
    SweepRequest sweep;
    sweep.From = FFrom.Checked(Quantity::Frequency, 0);
    sweep.To = FTo.Checked(Quantity::Frequency, 0);
    if (FStep.Given())
        sweep.Step = FStep.Value(0);
    if (FPoints.Given())
        sweep.Points = FPoints.Value();
    sweep.Log = FLog;
    return sweep;
}

void EditionOption::AddTo(CLI::App& App)
{
    FOption = App.add_option("--edition", FText,
                     "edition of ITU-R P.676 whose line tables are used: 9 (P.676-9, the default), 10 "
                     "(P.676-10) or 13 (P.676-13, in force; 11 and 12 have the same tables and mean 13)")
                  ->type_name("N");
}

Edition EditionOption::Value() const
{
    if (FOption == nullptr || FOption->count() == 0)
        return kDefaultEdition;
    const std::string_view text = Trimmed(FText);
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::optional<Edition> edition
        = ec == std::errc() && end == text.data() + text.size() && !text.empty() ? EditionFromNumber(number)
                                                                                 : std::nullopt;
    if (!edition)
        throw UsageError("--edition must be 9, 10 or 13 (11 and 12 mean 13), not " + Echo(FText));
    return *edition;
}

OutputOptions::OutputOptions(bool TextDefault) : FTextDefault(TextDefault) {}

void OutputOptions::AddTo(CLI::App& App)
{
    FFormatOption
        = App.add_option("--format", FFormat,
                 FTextDefault ? "text (default), csv, json or ndjson" : "csv (default), json or ndjson")
              ->type_name("FORMAT");
    FFileOption
        = App.add_option("-o,--output", FFile, "write to this file instead of standard output (- too)")
              ->type_name("FILE");
}

Format OutputOptions::Form() const
{
    if (FFormatOption == nullptr || FFormatOption->count() == 0)
        return FTextDefault ? Format::Text : Format::Csv;
    return ParseFormat(FFormat, FTextDefault);
}

RunFile OutputOptions::Destination() const
{
    if (FFileOption != nullptr && FFileOption->count() > 0 && FFile.empty())
        throw UsageError("--output: the file name is empty");
    return {"-o", FFile, STDOUT_FILENO};
}

std::unique_ptr<Sink> OutputOptions::Open() const
{
    return Sink::Open(Destination().Path);
}

} // namespace qvcli
