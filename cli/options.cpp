/*
 * Turns command-line options into checked values. AddTo registers an option with CLI11, which
 * stores the text as typed in a member; the parsing waits until the command's action calls Value,
 * Checked, Digits or Form, and these throw UsageError in the tool's own wording. Because CLI11
 * writes into the members, an option object must stay where it is between AddTo and the end of
 * parsing. The atmosphere and sweep groups are put together from the number and count options and
 * hand on their checks.
 */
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
    // The last "--" is used, so of two long names the second appears in messages. Flags without a
    // long name are shown whole.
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

// FName is taken from the member FFlags, since the parameter has been moved from. This relies on
// FFlags being declared before FName in the class.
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
    // Goes by the count, so an option given with an empty text is still given, and Value refuses
    // it instead of using the fallback.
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
        // Separates a number that cannot be represented, such as "1e999", from text that is no
        // number.
        if (LooksLikeNumber(FText))
            throw UsageError(NotFiniteMessage(FName, Echo(Trimmed(FText))));
        throw UsageError(NotANumberMessage(FName, Echo(FText)));
    }
    return *v;
}

double NumberOption::Checked(Quantity Q, double Fallback) const
{
    const double v = Value(Fallback);
    // The fallback is checked as well. The typed text goes along only when there is one.
    if (const auto problem = Given() ? CheckRange(FName, Q, v, FText) : CheckRange(FName, Q, v))
        throw UsageError(*problem);
    return v;
}

CountOption::CountOption(std::string Flags, std::string Help, std::string Allowed)
    : FFlags(std::move(Flags)), FHelp(std::move(Help)), FAllowed(std::move(Allowed)), FName(LongName(FFlags))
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

// There is no fallback here, so SweepOptions::Value asks Given() first.
long long CountOption::Value() const
{
    const std::string_view text = Trimmed(FText);
    if (text.empty())
        throw UsageError(EmptyValueMessage(FName));
    long long n = 0;
    // std::from_chars accepts a minus sign but no plus, so a leading '+' is stepped over: "+5"
    // reads as 5.
    const auto [end, ec] = std::from_chars(text.data() + (text.front() == '+'), text.data() + text.size(), n);
    // On overflow from_chars still moves past the digits. So "99999999999999999999" is out of
    // range, but with an "x" after it the text is not a whole number. "2.5" stops at the point and
    // fails the next test.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        throw UsageError(ValueMessage(FName, Echo(text), "out of range (allowed: " + FAllowed + ")"));
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError(ValueMessage(FName, Echo(FText), "not a whole number"));
    // FAllowed is only wording for the overflow message; a count that fits the type is returned
    // without being compared with it.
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
    // A default-constructed Atmosphere supplies the values of the options that were not given, so
    // the defaults are kept in one place.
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
    // CLI11 then refuses --step and --points together. Neither being given is not refused at this
    // point.
    step->excludes(points);
    App.add_flag("--log", FLog, "logarithmic spacing");
}

SweepRequest SweepOptions::Value() const
{
    SweepRequest sweep;
    // The 0 is never used after a normal parse, as --from and --to are required.
    sweep.From = FFrom.Checked(Quantity::Frequency, 0);
    sweep.To = FTo.Checked(Quantity::Frequency, 0);
    // Step and Points are set only when given; otherwise they keep what SweepRequest starts with.
    // The step is parsed but not range-checked here.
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
                     "(P.676-10) or 13 (P.676-13, in force; 11 and 12 have the same tables and mean 13); "
                     "also written P.676-13 or \"ITU-R P.676-13\"")
                  ->type_name("N");
}

namespace {

// Strips Prefix from the start of Text, letters in either case.
bool StripPrefix(std::string_view& Text, std::string_view Prefix)
{
    // Text is left untouched unless the whole prefix matches, so the caller can go on with it
    // after a false. Only the letters A to Z are folded.
    if (Text.size() < Prefix.size())
        return false;
    for (std::size_t k = 0; k < Prefix.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(Text[k]) != lower(Prefix[k]))
            return false;
    }
    Text.remove_prefix(Prefix.size());
    return true;
}

} // namespace

std::optional<Edition> ParseEdition(std::string_view Text)
{
    Text = Trimmed(Text);
    // "13", "P.676-13" and "ITU-R P.676-13", as the tool names an edition.
    if (StripPrefix(Text, "ITU-R")) {
        // At least one space must follow "ITU-R", so "ITU-RP.676-13" is refused. The "P.676-" is
        // then compulsory, which refuses "ITU-R 13" as well.
        const std::size_t spaces = Text.find_first_not_of(' ');
        if (spaces == 0 || spaces == std::string_view::npos)
            return std::nullopt;
        Text.remove_prefix(spaces);
        if (!StripPrefix(Text, "P.676-"))
            return std::nullopt;
    } else {
        // The result is ignored on purpose: without "ITU-R" the prefix is optional, and "13" and
        // "p.676-13" both leave "13".
        StripPrefix(Text, "P.676-");
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
    // The number must take up the rest of the text, so "13a" is refused; EditionFromNumber then
    // decides which numbers are editions.
    if (ec != std::errc() || end != Text.data() + Text.size() || Text.empty())
        return std::nullopt;
    return EditionFromNumber(number);
}

Edition EditionOption::Value() const
{
    if (FOption == nullptr || FOption->count() == 0)
        return kDefaultEdition;
    const std::optional<Edition> edition = ParseEdition(FText);
    if (!edition)
        throw UsageError(ValueMessage("--edition", Echo(FText),
            "not an edition (allowed: " + ChoiceList({"9", "10", "11", "12", "13"})
                + ", also written P.676-13 or ITU-R P.676-13; 11 and 12 mean 13)"));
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
    FDigitsOption = App.add_option("--digits", FDigits,
                           "significant digits of the results, 1 to 17, in every format (default: the "
                           "shortest text that reads back as the same number)")
                        ->type_name("N");
}

int OutputOptions::Digits() const
{
    // 0 stands for "not given" and cannot be confused with a typed value, since the range check
    // below refuses 0.
    if (FDigitsOption == nullptr || FDigitsOption->count() == 0)
        return 0;
    const std::string_view text = Trimmed(FDigits);
    if (text.empty())
        throw UsageError(EmptyValueMessage("--digits"));
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The form of the text is judged before its size: "3.5" is not a whole number, while "0", "18"
    // and a number too large for an int are out of range.
    if (ec != std::errc() && ec != std::errc::result_out_of_range)
        throw UsageError(ValueMessage("--digits", Echo(FDigits), "not a whole number"));
    if (end != text.data() + text.size())
        throw UsageError(ValueMessage("--digits", Echo(FDigits), "not a whole number"));
    if (ec == std::errc::result_out_of_range || n < 1 || n > 17)
        throw UsageError(ValueMessage("--digits", Echo(text), "out of range (allowed: 1 to 17)"));
    return n;
}

std::optional<Format> FormatOfFile(std::string_view Path)
{
    // Only the last part of the path counts, so the dot in "runs.csv/out" names no form.
    const std::size_t slash = Path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? Path : Path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".csv" names no form, but "a.b.CSV" is
    // CSV.
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == "csv")
        return Format::Csv;
    if (extension == "json")
        return Format::Json;
    if (extension == "ndjson")
        return Format::Ndjson;
    if (extension == "txt")
        return Format::Text;
    return std::nullopt;
}

namespace {

const char* FormatName(Format Form)
{
    switch (Form) {
    case Format::Text: return "text";
    case Format::Csv: return "csv";
    case Format::Json: return "json";
    case Format::Ndjson: return "ndjson";
    }
    // Reached only for a value that is none of the enumerators.
    return "";
}

} // namespace

Format OutputOptions::Form() const
{
    const bool given = FFormatOption != nullptr && FFormatOption->count() > 0;
    // Empty when no file was given or when its extension is not a known one; the file name then
    // has no say in the form.
    const std::optional<Format> named
        = FFileOption != nullptr && FFileOption->count() > 0 ? FormatOfFile(FFile) : std::nullopt;
    if (given) {
        const Format form = ParseFormat(FFormat, FTextDefault);
        // A .txt file may hold any form; the others name theirs.
        if (named && *named != Format::Text && *named != form)
            throw UsageError(ValueMessage("--format", Echo(FFormat),
                "not the form that -o " + Echo(FFile) + " names (allowed: " + FormatName(*named)
                    + ", or a file name of another extension)"));
        return form;
    }
    // A .txt name chooses text only for commands whose default is text; for the others it falls
    // through to CSV.
    if (named && (*named != Format::Text || FTextDefault))
        return *named;
    return FTextDefault ? Format::Text : Format::Csv;
}

RunFile OutputOptions::Destination() const
{
    // An absent option also leaves the name empty, and a given empty name must not pass for that.
    if (FFileOption != nullptr && FFileOption->count() > 0 && FFile.empty())
        throw UsageError("--output: the file name is empty");
    return {"-o", FFile, STDOUT_FILENO};
}

std::unique_ptr<Sink> OutputOptions::Open() const
{
    // Goes through Destination so that the check for an empty name holds here as well.
    return Sink::Open(Destination().Path);
}

} // namespace qvcli
