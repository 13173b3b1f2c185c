// quorvane-cli annex2: the approximate slant-path method of P.676-13 Annex
// 2, from surface values or from the P.2145 maps at a station.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "model/annex2.h"
#include "model/p2145.h"

namespace qvcli {
namespace {

// Names the option that a bad argument came from, so that Reported can open the usage error with
// it. Both Weibull parameters give --p2145, because they are read from the maps and have no option
// of their own. The switch has no default label, so a compiler that warns of unhandled enumerators
// points here when one is added.
const char* OptionOf(Annex2Argument Which)
{
    switch (Which) {
    case Annex2Argument::Frequency: return "--frequency";
    case Annex2Argument::Elevation: return "--elevation";
    case Annex2Argument::Pressure: return "--pressure";
    case Annex2Argument::Temperature: return "--temperature";
    case Annex2Argument::WaterVapourDensity: return "--density";
    case Annex2Argument::WaterVapourContent: return "--content";
    case Annex2Argument::Probability: return "--probability";
    case Annex2Argument::WeibullScale:
    case Annex2Argument::WeibullShape: return "--p2145";
    }
    // Reached only by a value outside the cases above; the message would then start with a bare
    // colon.
    return "";
}

// The same for the arguments of the P.2145 model. The overload is picked by the type of
// e.Argument() in the two handlers of Reported.
const char* OptionOf(P2145Argument Which)
{
    switch (Which) {
    case P2145Argument::Latitude: return "--latitude";
    case P2145Argument::Longitude: return "--longitude";
    case P2145Argument::Height: return "--height";
    case P2145Argument::Month: return "--month";
    case P2145Argument::Probability: return "--probability";
    }
    return "";
}

// The model's reports in the tool's terms: a bad argument is a usage error
// naming its option, a coefficient or map file that cannot be used an input
// error naming the file and line.
template <typename F> auto Reported(F&& Body)
{
    // The return type follows Body, so a lambda may hand back a loaded table or, where it fills
    // the result by reference, a plain 0. Exceptions of other types pass through unchanged.
    try {
        return Body();
    } catch (const Annex2ArgumentError& e) {
        throw UsageError(std::string(OptionOf(e.Argument())) + ": " + e.what());
    } catch (const P2145ArgumentError& e) {
        throw UsageError(std::string(OptionOf(e.Argument())) + ": " + e.what());
    } catch (const DataFileError& e) {
        throw InputError(e.what());
    }
}

// A file that cannot be read at all is said as every input of the tool is
// ("cannot read FILE: why"); what is wrong inside it the model names.
void CheckReadable(const std::string& Path)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read straight after the failed open, before another call can change it.
    if (fd < 0)
        throw InputError(CannotReadMessage(Path, errno));
    struct stat info {};
    // Opening a directory read-only succeeds on POSIX, so it has to be recognised here, and EISDIR
    // is supplied by hand below. The answer is kept in a variable so that the descriptor is closed
    // on both outcomes. If fstat itself fails, the path is not taken for a directory.
    const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    if (directory)
        throw InputError(CannotReadMessage(Path, EISDIR));
}

} // namespace

// Text gives one labelled line per value; the other formats give a table of a single row through
// TableWriter. An empty R.Water means that no water vapour was computed: its values and the total
// are then withheld, so that oxygen alone is not read as the total.
std::string FormatAnnex2(const Annex2Result& R, Format Form)
{
    std::string s;
    // The 0.0 is never shown: both branches below test R.Water before they use the total. With
    // 0.05 dB of oxygen and 0.20 dB of water vapour it is 0.25 dB.
    const double total = R.Water ? R.Oxygen.Slant + R.Water->Slant : 0.0;
    if (Form == Format::Text) {
        AppendTextLine(s, "Frequency", R.Frequency, "GHz");
        AppendTextLine(s, "Elevation", R.Elevation, "\u00B0");
        for (const Annex2Input& in : R.Inputs)
            AppendTextLine(s, in.Label, in.Value, in.Unit);
        AppendTextLine(s, "Edition", std::string("ITU-R ") + EditionName(R.Which));
        AppendTextLine(s, "Oxygen Attenuation", R.Oxygen.Slant, "dB", R.Digits);
        AppendTextLine(s, "Oxygen zenith attenuation", R.Oxygen.Zenith, "dB", R.Digits);
        if (R.Water) {
            AppendTextLine(s, "Water Vapour Loss", R.Water->Slant, "dB", R.Digits);
            AppendTextLine(s, "Water vapour zenith attenuation", R.Water->Zenith, "dB", R.Digits);
            AppendTextLine(s, "Total Gas Loss", total, "dB", R.Digits);
        } else {
            // Reached from the command with --p2145 and no --part2; from surface values the water
            // vapour is computed by one of two methods.
            AppendTextLine(
                s, "Water Vapour Loss", "unavailable (it needs the Part 2 coefficient file, --part2 FILE)");
        }
        return s;
    }
    // The order of the columns must match that of the cells below: frequency, elevation, the
    // inputs, five results, the error. With the three surface inputs that makes 2 + 3 + 5 + 1 = 11
    // cells. The edition has no cell, its column being built from R.Which.
    std::vector<Column> columns = {Named(columns::kFrequency), Named(columns::kElevation)};
    for (const Annex2Input& in : R.Inputs)
        columns.push_back(Named(in.Column));
    for (const char* result : {columns::kPathOxygen, columns::kOxygenZenith, columns::kPathWater,
             columns::kWaterZenith, columns::kPathTotal})
        columns.push_back(Named(result, true));
    // Empty in this command's row, since a failure throws before the result is formatted.
    columns.push_back(Named(columns::kError));
    columns.push_back(EditionColumn(R.Which));
    // One path is one object in JSON, not an array of one.
    TableWriter writer(Form == Format::Json ? Format::Ndjson : Form, std::move(columns));
    writer.SetDigits(R.Digits);
    const Cell none = Cell::None();
    std::vector<Cell> cells = {Cell::Of(R.Frequency), Cell::Of(R.Elevation)};
    for (const Annex2Input& in : R.Inputs)
        cells.push_back(Cell::Of(in.Value));
    cells.insert(cells.end(),
        {Cell::Of(R.Oxygen.Slant), Cell::Of(R.Oxygen.Zenith), R.Water ? Cell::Of(R.Water->Slant) : none,
            R.Water ? Cell::Of(R.Water->Zenith) : none, R.Water ? Cell::Of(total) : none, none});
    writer.Begin(s);
    writer.Row(s, 0, cells);
    writer.End(s, 1);
    return s;
}

// Registers the subcommand and returns it with the function that runs it. Nothing is checked or
// computed at this point: the options receive their values when the command line is parsed, and
// the lambda reads them afterwards.
Command AddAnnex2Command(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz, 1 to 350 (default 24.048)"};
        NumberOption Elevation{"-e,--elevation", "elevation of the path at the station in degrees, 5 to 90"};
        AtmosphereOptions Air;
        NumberOption Content{
            "--content", "integrated water-vapour content in kg/m\u00B2 (water by method 2)"};
        std::string Part2, Maps;
        NumberOption Latitude{"--latitude", "station latitude in degrees, -90 to 90"};
        NumberOption Longitude{"--longitude", "station longitude in degrees, -180 to 180"};
        NumberOption Height{"--height", "station height in km above sea level (default 0)"};
        NumberOption Probability{
            "--probability", "percentage of the time exceeded (0.01 to 99; monthly 0.1)"};
        NumberOption Month{"--month", "month 1 to 12 of the monthly maps (default: the annual maps)"};
        bool Weibull = false;
        CommonOptions Common{true};
    };
    // The parser keeps references to members of this object, such as Part2 and Weibull, so it must
    // stay alive at one address after this function returns. The lambda's copy of the pointer sees
    // to that.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand(
        "annex2", "the approximate slant-path attenuation (dB) of P.676-13 Annex 2 from surface values");
    app->footer(
        std::string("Oxygen (with the dry continuum) is its specific attenuation at the surface times an\n"
                    "equivalent height; water vapour its specific attenuation times an equivalent\n"
                    "height, or with --content V (kg/m\u00B2) and --part2 FILE K_V V; both over\n"
                    "sin(elevation). With --p2145 DIR the surface values come from the P.2145 maps\n"
                    "(unpacked as the ITU distributes them) at --latitude, --longitude and --height,\n"
                    "exceeded for --probability % of the year (or of --month): oxygen from the mean\n"
                    "and exceeded surface states, water vapour from V(p) (or its --weibull\n"
                    "approximation) and needs --part2 FILE (the ITU's R11010000020002TXTM.txt). The\n"
                    "method was fitted with the P.676-13 tables, which this command uses unless\n"
                    "--edition says otherwise.\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    options->Elevation.AddTo(*app)->required();
    options->Air.AddTo(*app);
    options->Content.AddTo(*app);
    // An absent option and an empty argument both leave the string empty, so the lambda asks the
    // parser for the count to tell them apart.
    app->add_option("--part2", options->Part2, "the Annex 2 Part 2 (water-vapour) coefficient file")
        ->type_name("FILE");
    app->add_option("--p2145", options->Maps, "folder of the P.2145 maps")->type_name("DIR");
    options->Latitude.AddTo(*app);
    options->Longitude.AddTo(*app);
    options->Height.AddTo(*app);
    options->Probability.AddTo(*app);
    options->Month.AddTo(*app);
    app->add_flag("--weibull", options->Weibull, "water vapour from the Weibull maps (annual only)");
    options->Common.AddTo(*app);
    // The method was fitted with the P.676-13 tables: its default is not the tool's.
    app->get_option("--edition")
        ->description("edition of ITU-R P.676 whose line tables are used: 13 (P.676-13, the default here, "
                      "the tables Annex 2 was fitted with; 11 and 12 mean 13), 9 (P.676-9) or 10 "
                      "(P.676-10); also written P.676-13 or \"ITU-R P.676-13\"");
    return {
        app, [options, app] {
            const Options& o = *options;
            Annex2Result r;
            // The method's own ranges, said as every range is before the
            // model is asked.
            r.Frequency = o.Frequency.Value(24.048);
            // Written as a negated range so that a NaN would fail it too. Both ends are allowed: 1
            // and 350 pass, 350.5 does not.
            if (!(r.Frequency >= 1 && r.Frequency <= 350))
                throw UsageError(ValueMessage(o.Frequency.Name(), FormatNumber(r.Frequency),
                    "out of range (allowed: 1 to 350 GHz, where Annex 2 is fitted)"));
            // The fallback 0 is not used, as the parser requires the option; it would be refused
            // by the range below anyway.
            r.Elevation = o.Elevation.Value(0);
            if (!(r.Elevation >= 5 && r.Elevation <= 90))
                throw UsageError(ValueMessage(o.Elevation.Name(), FormatNumber(r.Elevation),
                    "out of range (allowed: 5 to 90 degrees)"));
            // An empty name is a mistake, not "none given".
            if (app->get_option("--part2")->count() > 0 && o.Part2.empty())
                throw UsageError("--part2: the file name is empty");
            // Without this check an empty folder name would select the surface values below, and
            // the user's wish for the maps would go unnoticed.
            if (app->get_option("--p2145")->count() > 0 && o.Maps.empty())
                throw UsageError("--p2145: the folder name is empty");
            // The option's own value is taken only when it was typed; otherwise it would bring the
            // tool's default instead of the one for this method.
            r.Which = o.Common.Edition.Given() ? o.Common.Edition.Value() : Edition::P676_13;
            r.Digits = o.Common.Output.Digits();
            const Format form = o.Common.Output.Form();
            r.Inputs.clear();
            // The folder name selects the mode: surface values without it, maps with it.
            // Combinations of options are refused here, before a file is opened, so a
            // contradictory command line is reported ahead of an unreadable file.
            if (o.Maps.empty()) {
                // Every option of the maps would be ignored without them.
                for (const NumberOption* n : {&o.Latitude, &o.Longitude, &o.Height, &o.Probability, &o.Month})
                    if (n->Given())
                        throw UsageError(ValueMessage(n->Name(), FormatNumber(n->Value(0)),
                            "not used without --p2145 DIR (the station and probability are of the maps)"));
                if (o.Weibull)
                    throw UsageError(
                        "--weibull: not used without --p2145 DIR (the Weibull maps are of P.2145)");
                // From surface values, the water vapour is from the Part 2
                // file only when it is from --content.
                if (!o.Part2.empty() && !o.Content.Given())
                    throw UsageError(ValueMessage("--part2", Echo(o.Part2),
                        "not used without --content (the water vapour from the surface density takes "
                        "its equivalent height)"));
                // With the check above, --content and --part2 come together or not at all in this
                // mode. The dereference of part2 further down relies on it.
                if (o.Content.Given() && o.Part2.empty())
                    throw UsageError(ValueMessage(o.Content.Name(), FormatNumber(o.Content.Value(0)),
                        "water vapour from the content needs the Part 2 coefficient file (--part2 FILE)"));
            } else {
                if (o.Content.Given())
                    throw UsageError(ValueMessage(o.Content.Name(), FormatNumber(o.Content.Value(0)),
                        "not used with --p2145 (the content comes from the maps)"));
                // The count shows whether the option was typed, so a value equal to its default is
                // refused as well.
                for (const char* name : {"--pressure", "--temperature", "--density"})
                    if (app->get_option(name)->count() > 0)
                        throw UsageError(std::string(name)
                            + ": not used with --p2145 (the surface values come from the maps)");
                // Height and month are left out on purpose: the height falls back to 0 km and a
                // missing month means the annual maps.
                for (const NumberOption* n : {&o.Latitude, &o.Longitude, &o.Probability})
                    if (!n->Given())
                        throw UsageError(n->Name() + ": required with --p2145");
                if (o.Weibull && o.Part2.empty())
                    throw UsageError("--weibull: not used without --part2 FILE (the water vapour needs it)");
                // The Weibull call below takes no month, so a month given with it would be dropped
                // silently.
                if (o.Weibull && o.Month.Given())
                    throw UsageError(ValueMessage(o.Month.Name(), FormatNumber(o.Month.Value(0)),
                        "not used with --weibull (the Weibull maps are annual)"));
            }
            // The coefficient file is read, and then -o written: it may not
            // be the same file.
            std::vector<RunFile> inputs;
            if (!o.Part2.empty())
                inputs.push_back({"--part2", o.Part2, STDIN_FILENO});
            const RunFile outputs[] = {o.Common.Output.Destination()};
            CheckDistinctFiles(inputs, outputs);
            // Stays empty when no file was named: the surface method then uses the density, and
            // the maps method gives oxygen alone.
            std::optional<Annex2CoefficientTable> part2;
            if (!o.Part2.empty()) {
                // Comes before the load, so that a missing file or a directory gets the tool's
                // usual wording and not the model's.
                CheckReadable(o.Part2);
                part2 = Reported([&] { return LoadAnnex2WaterVapourTable(o.Part2); });
            }
            if (o.Maps.empty()) {
                const Atmosphere air = o.Air.Value();
                const SurfaceState surface{air.Pressure, air.Temperature, air.WaterVapourDensity};
                // These entries become the input lines or columns of FormatAnnex2, in this order.
                r.Inputs = {{columns::kPressure, "Pressure", "hPa", air.Pressure},
                    {columns::kTemperature, "Temperature", "\u00B0C", air.Temperature},
                    {columns::kDensity, "Water-vapour density", "g/m\u00B3", air.WaterVapourDensity}};
                Reported([&] {
                    r.Oxygen = Annex2Oxygen(r.Which, r.Frequency, r.Elevation, surface);
                    // Two methods for the water vapour. The one from the content takes the
                    // coefficient table and no edition; the one from the density takes the edition
                    // and no table. Both are given the surface state.
                    if (o.Content.Given()) {
                        const double content = o.Content.Value(0);
                        r.Water = Annex2WaterVapourFromContent(
                            *part2, r.Frequency, r.Elevation, surface, content);
                        // Added last, so the content follows the three surface values in the
                        // output.
                        r.Inputs.push_back(
                            {columns::kContent, "Water-vapour content", "kg/m\u00B2", content});
                    } else {
                        r.Water = Annex2WaterVapour(r.Which, r.Frequency, r.Elevation, surface);
                    }
                    return 0;
                });
            } else {
                const double month = o.Month.Value(0);
                // Given() is needed because 0 stands for no month, while a typed 0 must be
                // refused. The range is tested before the cast, since converting a double beyond
                // the range of int is undefined. So 3 passes, 3.5 fails against 3, and 13 fails
                // the range.
                if (o.Month.Given() && !(month >= 1 && month <= 12 && month == static_cast<int>(month)))
                    throw UsageError(
                        ValueMessage(o.Month.Name(), FormatNumber(month), "not a month (allowed: 1 to 12)"));
                const P2145Maps maps(o.Maps);
                // The fallbacks of latitude and longitude are not used, as both were required
                // above. Their ranges are not tested in this function; a P2145ArgumentError thrown
                // inside Reported comes out as a usage error naming the option.
                const P2145Site site{o.Latitude.Value(0), o.Longitude.Value(0), o.Height.Value(0)};
                const int m = static_cast<int>(month);
                const double p = o.Probability.Value(0);
                r.Inputs = {{columns::kLatitude, "Latitude", "\u00B0", site.Latitude},
                    {columns::kLongitude, "Longitude", "\u00B0", site.Longitude},
                    {columns::kLowerHeight, "Station height", "km", site.Height},
                    {columns::kProbability, "Probability", "%", p}};
                // Listed only for a monthly run, which so has five inputs where an annual one has
                // four.
                if (m != 0)
                    r.Inputs.push_back({columns::kMonth, "Month", "", month});
                Reported([&] {
                    r.Oxygen = Annex2OxygenExceeded(r.Which, maps, site, m, p, r.Frequency, r.Elevation);
                    // Without the table r.Water stays unset and the oxygen is still reported. In
                    // the Weibull call m is left out; the earlier check ensures it is 0 there.
                    if (part2)
                        r.Water = o.Weibull
                            ? Annex2WaterVapourWeibull(*part2, maps, site, p, r.Frequency, r.Elevation)
                            : Annex2WaterVapourExceeded(*part2, maps, site, m, p, r.Frequency, r.Elevation);
                    return 0;
                });
            }
            const std::string text = FormatAnnex2(r, form);
            // The output is opened once the text is complete, so an error thrown above ends the
            // run before this point.
            const std::unique_ptr<Sink> out = o.Common.Output.Open();
            out->Write(text);
            // Closed explicitly and not left to the destructor, so that an error thrown on closing
            // reaches the caller before success is returned.
            out->Close();
            return kExitOk;
        }};
}

} // namespace qvcli
