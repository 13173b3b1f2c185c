// quorvane-cli annex2: the approximate slant-path method of P.676-13 Annex
// 2, from surface values or from the P.2145 maps at a station.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "model/annex2.h"
#include "model/p2145.h"

namespace qvcli {
namespace {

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
    return "";
}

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

} // namespace

std::string FormatAnnex2(const Annex2Result& R, Format Form)
{
    std::string s;
    if (Form == Format::Text) {
        const auto number = [&s](double v) { AppendNumber(s, v); };
        s += "Annex 2 slant path at ";
        number(R.Frequency);
        s += " GHz, elevation ";
        number(R.Elevation);
        s += "\u00B0, " + R.Source + ", ITU-R ";
        s += EditionName(R.Which);
        s += "\nOxygen Attenuation ";
        number(R.Oxygen.Slant);
        s += " dB (zenith ";
        number(R.Oxygen.Zenith);
        s += " dB)\n";
        if (R.Water) {
            s += "Water Vapour Loss ";
            number(R.Water->Slant);
            s += " dB (zenith ";
            number(R.Water->Zenith);
            s += " dB)\nTotal Gas Loss ";
            number(R.Oxygen.Slant + R.Water->Slant);
            s += " dB\n";
        } else {
            s += "Water Vapour Loss unavailable: it needs the Part 2 coefficient file (--part2 FILE)\n";
        }
        return s;
    }
    const TableWriter writer(Form == Format::Json ? Format::Ndjson : Form,
        {{"f_GHz", "frequency_GHz"}, {"elevation_deg", "elevation_deg"}, {"oxygen_dB", "oxygen_dB"},
            {"oxygen_zenith_dB", "oxygen_zenith_dB"}, {"water_dB", "water_dB"},
            {"water_zenith_dB", "water_zenith_dB"}, {"total_dB", "total_dB"}},
        std::array{EditionField(R.Which)});
    const Cell none = Cell::None();
    const Cell cells[]
        = {Cell::Of(R.Frequency), Cell::Of(R.Elevation), Cell::Of(R.Oxygen.Slant), Cell::Of(R.Oxygen.Zenith),
            R.Water ? Cell::Of(R.Water->Slant) : none, R.Water ? Cell::Of(R.Water->Zenith) : none,
            R.Water ? Cell::Of(R.Oxygen.Slant + R.Water->Slant) : none};
    writer.Begin(s);
    writer.Row(s, 0, cells);
    writer.End(s, 1);
    return s;
}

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
    return {
        app, [options, app] {
            const Options& o = *options;
            Annex2Result r;
            r.Frequency = o.Frequency.Value(24.048);
            r.Elevation = o.Elevation.Value(0);
            r.Which = o.Common.Edition.Given() ? o.Common.Edition.Value() : Edition::P676_13;
            const Format form = o.Common.Output.Form();
            std::optional<Annex2CoefficientTable> part2;
            if (!o.Part2.empty())
                part2 = Reported([&] { return LoadAnnex2WaterVapourTable(o.Part2); });
            if (o.Maps.empty()) {
                for (const NumberOption* n : {&o.Latitude, &o.Longitude, &o.Height, &o.Probability, &o.Month})
                    if (n->Given())
                        throw UsageError(n->Name() + ": the station and probability need --p2145 DIR");
                if (o.Weibull)
                    throw UsageError("--weibull: the Weibull maps need --p2145 DIR");
                const Atmosphere air = o.Air.Value();
                const SurfaceState surface{air.Pressure, air.Temperature, air.WaterVapourDensity};
                r.Source = "surface " + FormatNumber(air.Pressure) + " hPa, " + FormatNumber(air.Temperature)
                    + " \u00B0C, " + FormatNumber(air.WaterVapourDensity) + " g/m\u00B3";
                Reported([&] {
                    r.Oxygen = Annex2Oxygen(r.Which, r.Frequency, r.Elevation, surface);
                    if (o.Content.Given()) {
                        if (!part2)
                            throw UsageError("--content: water vapour from the content needs the Part 2"
                                             " coefficient file (--part2 FILE)");
                        r.Water = Annex2WaterVapourFromContent(
                            *part2, r.Frequency, r.Elevation, surface, o.Content.Value(0));
                        r.Source += ", " + FormatNumber(o.Content.Value(0)) + " kg/m\u00B2";
                    } else {
                        r.Water = Annex2WaterVapour(r.Which, r.Frequency, r.Elevation, surface);
                    }
                    return 0;
                });
            } else {
                if (o.Content.Given())
                    throw UsageError("--content: the content comes from the maps with --p2145");
                for (const char* name : {"--pressure", "--temperature", "--density"})
                    if (app->get_option(name)->count() > 0)
                        throw UsageError(
                            std::string(name) + ": the surface values come from the maps with --p2145");
                for (const NumberOption* n : {&o.Latitude, &o.Longitude, &o.Probability})
                    if (!n->Given())
                        throw UsageError(n->Name() + ": required with --p2145");
                const P2145Maps maps(o.Maps);
                const P2145Site site{o.Latitude.Value(0), o.Longitude.Value(0), o.Height.Value(0)};
                const double month = o.Month.Value(0);
                if (o.Month.Given() && !(month >= 1 && month <= 12 && month == static_cast<int>(month)))
                    throw UsageError("--month: " + FormatNumber(month) + " is not a month 1 to 12");
                if (o.Weibull && o.Month.Given())
                    throw UsageError("--weibull: the Weibull maps are annual; leave out --month");
                const int m = static_cast<int>(month);
                const double p = o.Probability.Value(0);
                r.Source = "P.2145 maps at " + FormatNumber(site.Latitude) + "\u00B0, "
                    + FormatNumber(site.Longitude) + "\u00B0, " + FormatNumber(site.Height) + " km, "
                    + FormatNumber(p) + " % of "
                    + (m == 0 ? std::string("the year") : "month " + std::to_string(m));
                Reported([&] {
                    r.Oxygen = Annex2OxygenExceeded(r.Which, maps, site, m, p, r.Frequency, r.Elevation);
                    if (part2)
                        r.Water = o.Weibull
                            ? Annex2WaterVapourWeibull(*part2, maps, site, p, r.Frequency, r.Elevation)
                            : Annex2WaterVapourExceeded(*part2, maps, site, m, p, r.Frequency, r.Elevation);
                    return 0;
                });
            }
            const std::unique_ptr<Sink> out = o.Common.Output.Open();
            out->Write(FormatAnnex2(r, form));
            out->Close();
            return kExitOk;
        }};
}

} // namespace qvcli
