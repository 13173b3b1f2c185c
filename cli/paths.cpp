// quorvane-cli path and slant: the attenuation in dB along a terrestrial
// path through one atmosphere and along a slant path through the layered
// reference atmosphere or a user's profile.

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <vector>

#include "cli/blocks.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/pathcommands.h"
#include "cli/progress.h"
#include "model/referenceatmosphere.h"
#include "model/userprofile.h"

namespace qvcli {
namespace {

// The option a model argument error is about.
const char* OptionOf(PathArgument Which)
{
    switch (Which) {
    case PathArgument::Frequency: return "--frequency";
    case PathArgument::Distance: return "--distance";
    case PathArgument::Elevation: return "--elevation";
    case PathArgument::LowerHeight: return "--height";
    case PathArgument::UpperHeight: return "--to";
    case PathArgument::SpaceElevation: return "--space-elevation";
    case PathArgument::EarthHeight: return "--height";
    case PathArgument::SpaceHeight: return "--space-height";
    case PathArgument::Emissivity: return "--emissivity";
    case PathArgument::SurfaceTemperature: return "--surface-temperature";
    case PathArgument::Temperature: return "--surface-temperature";
    case PathArgument::Attenuation: return "--frequency";
    case PathArgument::MeanRadiatingTemperature: return "--surface-temperature";
    }
    return "";
}

// Runs Body and puts the path model's reports in the tool's terms: a bad
// argument is a usage error naming its option, an atmosphere that is not
// physical at a layer is a mistake of whatever gave it (Atmosphere: the
// profile file, or the options of the reference atmosphere). Everything
// else passes unchanged to the tool's one report of failures (tool.cpp).
template <typename F> auto Reported(F&& Body, const std::string& Atmosphere = {})
{
    try {
        return Body();
    } catch (const PathArgumentError& e) {
        throw UsageError(std::string(OptionOf(e.Argument())) + ": " + e.what());
    } catch (const std::domain_error& e) {
        if (Atmosphere.empty())
            throw;
        throw InputError(Atmosphere + ": " + e.what());
    }
}

void AppendLosses(std::string& s, const PathLoss& Loss)
{
    s += "Dry air continuum Loss ";
    AppendNumber(s, Loss.Dry);
    s += " dB\nOxygen Attenuation ";
    AppendNumber(s, Loss.Oxygen);
    s += " dB\nWater Vapour Loss ";
    AppendNumber(s, Loss.Water);
    s += " dB\nTotal Gas Loss ";
    AppendNumber(s, Loss.Total);
    s += " dB\n";
}

// One row in CSV, or one object in JSON (not an array of one), as point does.
std::string OneRow(Format Form, Edition Which, std::vector<Column> Columns, std::span<const Cell> Cells)
{
    const TableWriter writer(
        Form == Format::Json ? Format::Ndjson : Form, std::move(Columns), std::array{EditionField(Which)});
    std::string s;
    writer.Begin(s);
    writer.Row(s, 0, Cells);
    writer.End(s, 1);
    return s;
}

} // namespace

UserProfile ReadProfileFile(const std::string& Path, std::ostream& Err)
{
    std::ifstream file(Path, std::ios::binary);
    if (!file)
        throw InputError("cannot read the profile " + Echo(Path));
    try {
        ProfileReadNotes notes;
        UserProfile profile = ReadProfileCsv(file, &notes);
        if (notes.MixedHeaderLine != 0)
            Err << kMessagePrefix << Path << ": line " << notes.MixedHeaderLine
                << " is taken as a header, though some of its fields are numbers (were it a row, a number "
                   "in it is mistyped)\n";
        return profile;
    } catch (const ProfileError& e) {
        throw InputError(Path + ": " + e.what());
    }
}

std::string FormatPath(const PathInput& In, const PathLoss& Loss, Format Form)
{
    if (Form == Format::Text) {
        std::string s = "Path of ";
        AppendNumber(s, In.Distance);
        s += " km at ";
        AppendNumber(s, In.Frequency);
        s += " GHz, pressure ";
        AppendNumber(s, In.Air.Pressure);
        s += " hPa, temperature ";
        AppendNumber(s, In.Air.Temperature);
        s += " \u00B0C, water-vapour density ";
        AppendNumber(s, In.Air.WaterVapourDensity);
        s += " g/m\u00B3, ITU-R ";
        s += EditionName(In.Which);
        s += '\n';
        AppendLosses(s, Loss);
        return s;
    }
    const Cell cells[] = {Cell::Of(In.Frequency), Cell::Of(In.Air.Pressure), Cell::Of(In.Air.Temperature),
        Cell::Of(In.Air.WaterVapourDensity), Cell::Of(In.Distance), Cell::Of(Loss.Dry), Cell::Of(Loss.Oxygen),
        Cell::Of(Loss.Water), Cell::Of(Loss.Total)};
    return OneRow(Form, In.Which,
        {{"f_GHz", "frequency_GHz"}, {"P_hPa", "pressure_hPa"}, {"t_C", "temperature_C"},
            {"rho_g_m3", "density_g_m3"}, {"distance_km", "distance_km"}, {"dry_dB", "dry_dB"},
            {"oxygen_dB", "oxygen_dB"}, {"water_dB", "water_dB"}, {"total_dB", "total_dB"}},
        cells);
}

Command AddPathCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        NumberOption Distance{"--distance", "length of the path in km (0 or more)"};
        AtmosphereOptions Air;
        CommonOptions Common{true};
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand("path",
        "the attenuation (dB) of a horizontal path through one atmosphere: specific attenuation times "
        "length");
    app->footer(std::string("The atmosphere is the same all along the path; missing options take the\n"
                            "estimator's defaults (24.048 GHz, 1013 hPa, 15 \u00B0C, 7.5 g/m\u00B3).\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    options->Distance.AddTo(*app)->required();
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    return {app, [options] {
                PathInput in;
                in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
                in.Distance = options->Distance.Value(0);
                in.Which = options->Common.Edition.Value();
                in.Air = options->Air.Value();
                const Format form = options->Common.Output.Form();
                const PathLoss loss = Reported([&] {
                    return TerrestrialPath(in.Which, in.Frequency, in.Air.Pressure, in.Air.Temperature,
                        in.Air.WaterVapourDensity, in.Distance);
                });
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                out->Write(FormatPath(in, loss, form));
                out->Close();
                return kExitOk;
            }};
}

namespace {

struct NamedAtmosphere {
    const char* Name;
    std::optional<SeasonalProfile> Seasonal;
};
const NamedAtmosphere kAtmospheres[] = {
    {"global", std::nullopt},
    {"low-latitude", SeasonalProfile::LowLatitude},
    {"mid-latitude-summer", SeasonalProfile::MidLatitudeSummer},
    {"mid-latitude-winter", SeasonalProfile::MidLatitudeWinter},
    {"high-latitude-summer", SeasonalProfile::HighLatitudeSummer},
    {"high-latitude-winter", SeasonalProfile::HighLatitudeWinter},
};

// One text line "Name value unit".
void AppendLine(std::string& s, const char* Name, double Value, const char* Unit)
{
    s += Name;
    s += ' ';
    AppendNumber(s, Value);
    s += Unit;
    s += '\n';
}

} // namespace

bool AtmosphereFromName(std::string_view Name, std::optional<SeasonalProfile>& Out)
{
    for (const NamedAtmosphere& a : kAtmospheres)
        if (Name == a.Name) {
            Out = a.Seasonal;
            return true;
        }
    return false;
}

std::string DescribeAtmosphere(const SlantInput& In)
{
    std::string s;
    if (!In.ProfileFile.empty())
        return "profile " + In.ProfileFile;
    if (In.Seasonal)
        return std::string("P.835 ") + SeasonalProfileName(*In.Seasonal) + " reference atmosphere";
    s = "reference atmosphere, ";
    AppendNumber(s, In.SurfaceDensity);
    s += " g/m\u00B3 at the ground, scale height ";
    AppendNumber(s, In.ScaleHeight);
    s += " km";
    return s;
}

std::string FormatSlant(
    const SlantInput& In, const SlantPathResult& Result, Format Form, const SlantExtras& Extra)
{
    if (Form == Format::Text) {
        std::string s = "Slant path at ";
        AppendNumber(s, In.Frequency);
        s += " GHz from ";
        AppendNumber(s, In.Geometry.LowerHeight);
        s += " km to ";
        AppendNumber(s, In.Geometry.UpperHeight);
        s += " km, elevation ";
        AppendNumber(s, In.Geometry.Elevation);
        s += "\u00B0, " + DescribeAtmosphere(In) + ", ITU-R " + EditionName(In.Which) + "\n";
        if (In.Space) {
            s += "From the space station at ";
            AppendNumber(s, In.Space->SpaceHeight);
            s += " km, elevation ";
            AppendNumber(s, In.Space->SpaceElevation);
            s += "\u00B0 there\n";
        }
        AppendLosses(s, Result.Loss);
        s += "Ray bending ";
        AppendNumber(s, Result.Bending);
        s += " rad\n";
        if (Extra.Ray) {
            AppendLine(s, "Excess path length", Result.ExcessLength, " m");
            AppendLine(s, "Lowest height", Result.LowestHeight, " km");
            AppendLine(s, "Arrival elevation", Result.ArrivalElevation, "\u00B0");
        }
        if (Extra.Sky) {
            AppendLine(s, "Downwelling brightness temperature", Extra.Sky->Downwelling, " K");
            s += "Upwelling brightness temperature ";
            AppendNumber(s, Extra.Sky->Upwelling);
            s += " K (surface emissivity ";
            AppendNumber(s, Extra.Surface.Emissivity);
            s += ", ";
            AppendNumber(s, Extra.Surface.Temperature);
            s += " K)\n";
            AppendLine(
                s, "Sky noise temperature", Extra.Sky->SkyNoise, " K (P.618, from the Total Gas Loss)");
        }
        return s;
    }
    std::vector<Column> columns{{"f_GHz", "frequency_GHz"}, {"elevation_deg", "elevation_deg"},
        {"h1_km", "lower_height_km"}, {"h2_km", "upper_height_km"}, {"dry_dB", "dry_dB"},
        {"oxygen_dB", "oxygen_dB"}, {"water_dB", "water_dB"}, {"total_dB", "total_dB"},
        {"bending_rad", "bending_rad"}};
    std::vector<Cell> cells{Cell::Of(In.Frequency), Cell::Of(In.Geometry.Elevation),
        Cell::Of(In.Geometry.LowerHeight), Cell::Of(In.Geometry.UpperHeight), Cell::Of(Result.Loss.Dry),
        Cell::Of(Result.Loss.Oxygen), Cell::Of(Result.Loss.Water), Cell::Of(Result.Loss.Total),
        Cell::Of(Result.Bending)};
    if (In.Space) {
        columns.insert(columns.end(),
            {{"space_elevation_deg", "space_elevation_deg"}, {"space_height_km", "space_height_km"}});
        cells.insert(cells.end(), {Cell::Of(In.Space->SpaceElevation), Cell::Of(In.Space->SpaceHeight)});
    }
    if (Extra.Ray) {
        columns.insert(columns.end(),
            {{"excess_m", "excess_length_m"}, {"lowest_km", "lowest_height_km"},
                {"arrival_deg", "arrival_elevation_deg"}});
        cells.insert(cells.end(),
            {Cell::Of(Result.ExcessLength), Cell::Of(Result.LowestHeight),
                Cell::Of(Result.ArrivalElevation)});
    }
    if (Extra.Sky) {
        columns.insert(columns.end(),
            {{"tb_down_K", "downwelling_K"}, {"tb_up_K", "upwelling_K"}, {"sky_noise_K", "sky_noise_K"}});
        cells.insert(cells.end(),
            {Cell::Of(Extra.Sky->Downwelling), Cell::Of(Extra.Sky->Upwelling),
                Cell::Of(Extra.Sky->SkyNoise)});
    }
    return OneRow(Form, In.Which, std::move(columns), cells);
}

void WriteSlantLayers(std::span<const SlantLayer> Layers, Sink& Out)
{
    // The layer-by-layer columns in the order of the recommendation's
    // validation sheets (gamma_o is the dry air: continuum and oxygen lines),
    // then the dry air split into its two parts.
    const TableWriter writer(Format::Csv,
        {{"i", "i"}, {"delta_km", "delta_km"}, {"r_km", "r_km"}, {"h_km", "h_km"}, {"h_mid_km", "h_mid_km"},
            {"P_hPa", "P_hPa"}, {"T_K", "T_K"}, {"rho_g_m3", "rho_g_m3"}, {"p_hPa", "p_hPa"},
            {"e_hPa", "e_hPa"}, {"n", "n"}, {"beta_rad", "beta_rad"}, {"alpha_rad", "alpha_rad"},
            {"a_km", "a_km"}, {"gamma_o_dB_km", "gamma_o_dB_km"}, {"gamma_w_dB_km", "gamma_w_dB_km"},
            {"gamma_dB_km", "gamma_dB_km"}, {"gamma_continuum_dB_km", "gamma_continuum_dB_km"},
            {"gamma_oxygen_dB_km", "gamma_oxygen_dB_km"}});
    std::string s;
    writer.Begin(s);
    for (std::size_t k = 0; k < Layers.size(); ++k) {
        const SlantLayer& l = Layers[k];
        const Cell cells[] = {Cell::Of(static_cast<double>(l.Index)), Cell::Of(l.Thickness),
            Cell::Of(l.Radius), Cell::Of(l.Bottom), Cell::Of(l.Middle), Cell::Of(l.Pressure),
            Cell::Of(l.Temperature), Cell::Of(l.WaterVapourDensity), Cell::Of(l.DryPressure),
            Cell::Of(l.VapourPressure), Cell::Of(l.RefractiveIndex), Cell::Of(l.Entry), Cell::Of(l.Exit),
            Cell::Of(l.Length), Cell::Of(l.GammaDry + l.GammaOxygen), Cell::Of(l.GammaWater),
            Cell::Of(l.Gamma), Cell::Of(l.GammaDry), Cell::Of(l.GammaOxygen)};
        writer.Row(s, k, cells);
        if (s.size() > 1 << 16) {
            Out.Write(s);
            s.clear();
        }
    }
    writer.End(s, Layers.size());
    Out.Write(s);
}

std::size_t WriteSlantSpectrum(const SlantInput& In, const LayeredAtmosphere& Air, const RayPath& Ray,
    const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter, unsigned Threads)
{
    const std::pair<std::string, Cell> constants[] = {{"elevation_deg", Cell::Of(In.Geometry.Elevation)},
        {"lower_height_km", Cell::Of(In.Geometry.LowerHeight)},
        {"upper_height_km", Cell::Of(In.Geometry.UpperHeight)}, {"bending_rad", Cell::Of(Ray.Bending)},
        EditionField(In.Which)};
    const TableWriter writer(Form,
        {{"f_GHz", "frequency_GHz"}, {"dry_dB", "dry_dB"}, {"oxygen_dB", "oxygen_dB"},
            {"water_dB", "water_dB"}, {"total_dB", "total_dB"}, {"error", "error"}},
        constants);
    std::string text;
    writer.Begin(text);
    Out.Write(text);
    std::atomic<std::size_t> faults = 0;
    const auto block = [&](std::size_t begin, std::size_t end, std::string& rows) {
        const std::size_t n = end - begin;
        std::vector<double> f(n);
        std::vector<PathLoss> loss(n);
        std::vector<std::string> errors;
        for (std::size_t i = 0; i < n; ++i)
            f[i] = Plan[begin + i];
        try {
            Air.Attenuation(Ray, f, loss);
        } catch (const LayerFaultError&) {
            // One frequency's fault is that frequency's row, as in a sweep:
            // each is computed alone (to the same bits) to find which.
            errors.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    loss[i] = Air.Attenuation(Ray, f[i]);
                } catch (const LayerFaultError& e) {
                    errors[i] = e.what();
                    ++faults;
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const bool ok = errors.empty() || errors[i].empty();
            const Cell empty = Cell::None();
            const Cell cells[] = {Cell::Of(f[i]), ok ? Cell::Of(loss[i].Dry) : empty,
                ok ? Cell::Of(loss[i].Oxygen) : empty, ok ? Cell::Of(loss[i].Water) : empty,
                ok ? Cell::Of(loss[i].Total) : empty, ok ? empty : Cell::Of(std::string_view(errors[i]))};
            writer.Row(rows, begin + i, cells);
        }
    };
    // A path costs about as much as 900 single points, so small blocks keep
    // every thread busy even on a short sweep.
    StreamBlocks(Plan.Size(), block, Out, Meter, 32, Threads);
    text.clear();
    writer.End(text, Plan.Size());
    Out.Write(text);
    return faults;
}

namespace {

// The sweep of a ray that leaves below the horizon: its two legs, block by
// block, as SlantPathSpectrum composes them; a frequency at which a layer
// faults is its own row, as in the upward sweep. Returns the number of such
// frequencies.
std::size_t WriteComposedSlantSpectrum(const SlantInput& In, const AtmosphereProfile& Profile,
    const std::string& Source, const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter)
{
    SlantRay geometry;
    Reported(
        [&] {
            std::vector<PathLoss> one(1);
            const double f[] = {1.0};
            return SlantPathSpectrum(In.Which, In.Geometry, Profile, f, one, &geometry);
        },
        Source);
    const std::pair<std::string, Cell> constants[] = {{"elevation_deg", Cell::Of(In.Geometry.Elevation)},
        {"lower_height_km", Cell::Of(In.Geometry.LowerHeight)},
        {"upper_height_km", Cell::Of(In.Geometry.UpperHeight)}, {"bending_rad", Cell::Of(geometry.Bending)},
        EditionField(In.Which)};
    const TableWriter writer(Form,
        {{"f_GHz", "frequency_GHz"}, {"dry_dB", "dry_dB"}, {"oxygen_dB", "oxygen_dB"},
            {"water_dB", "water_dB"}, {"total_dB", "total_dB"}, {"error", "error"}},
        constants);
    std::string text;
    writer.Begin(text);
    Out.Write(text);
    std::atomic<std::size_t> faults = 0;
    const auto block = [&](std::size_t begin, std::size_t end, std::string& rows) {
        const std::size_t n = end - begin;
        std::vector<double> f(n);
        std::vector<PathLoss> loss(n);
        std::vector<std::string> errors;
        for (std::size_t i = 0; i < n; ++i)
            f[i] = Plan[begin + i];
        try {
            SlantPathSpectrum(In.Which, In.Geometry, Profile, f, loss);
        } catch (const LayerFaultError&) {
            errors.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    loss[i] = SlantPath(In.Which, f[i], In.Geometry, Profile).Loss;
                } catch (const LayerFaultError& e) {
                    errors[i] = e.what();
                    ++faults;
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const bool ok = errors.empty() || errors[i].empty();
            const Cell empty = Cell::None();
            const Cell cells[] = {Cell::Of(f[i]), ok ? Cell::Of(loss[i].Dry) : empty,
                ok ? Cell::Of(loss[i].Oxygen) : empty, ok ? Cell::Of(loss[i].Water) : empty,
                ok ? Cell::Of(loss[i].Total) : empty, ok ? empty : Cell::Of(std::string_view(errors[i]))};
            writer.Row(rows, begin + i, cells);
        }
    };
    // Each block lays out both legs again: larger blocks than the upward
    // sweep's keep that cost small beside the frequencies.
    StreamBlocks(Plan.Size(), block, Out, Meter, 256, 0);
    text.clear();
    writer.End(text, Plan.Size());
    Out.Write(text);
    return faults;
}

} // namespace

Command AddSlantCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        NumberOption Elevation{"-e,--elevation",
            "apparent elevation of the ray at the station, -90 to 90 degrees (below 0: looking below the "
            "horizon)"};
        NumberOption Height{"--height", "height of the station in km above mean sea level (default 0)"};
        NumberOption To{"--to", "upper end of the path in km (default 100: the top of the atmosphere)"};
        std::string Profile;
        CLI::Option* ProfileOption = nullptr;
        NumberOption SurfaceDensity{
            "--rho0", "water-vapour density at the ground in g/m\u00B3 (default 7.5)"};
        NumberOption ScaleHeight{"--scale-height", "scale height of the water vapour in km (default 2)"};
        std::string Atmosphere;
        NumberOption SpaceElevation{"--space-elevation",
            "instead of --elevation: the elevation at the space station, -90 to below 0 degrees"};
        NumberOption SpaceHeight{"--space-height", "height of the space station in km (default 35786)"};
        bool Ray = false;
        bool Sky = false;
        NumberOption Emissivity{"--emissivity", "emissivity of the surface for --sky, 0 to 1 (default 0.95)"};
        NumberOption SurfaceTemperature{
            "--surface-temperature", "temperature of the surface in K for --sky (default 290)"};
        std::string Layers;
        CLI::Option* LayersOption = nullptr;
        SweepOptions Sweep;
        CommonOptions Common{true};
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand(
        "slant", "the attenuation (dB) and ray bending of a slant path through a layered atmosphere");
    app->footer(
        std::string("The ray leaves the station at --height with apparent elevation --elevation and is\n"
                    "followed, bent by refraction, through up to 922 thin layers up to --to. The\n"
                    "atmosphere is the P.835 mean annual global reference atmosphere, its water vapour\n"
                    "rho0 exp(-h / scale height) down to a mixing ratio of 2e-6, or a --profile: CSV rows\n"
                    "of height km, total pressure hPa, temperature K, water-vapour density g/m\u00B3 with\n"
                    "strictly increasing heights. --layers writes every layer's atmosphere, ray and\n"
                    "specific attenuation as CSV. The command 'slant ... frequencies --from F --to F\n"
                    "--points N' sweeps the same path over frequencies (the options of sweep) and\n"
                    "writes CSV of f_GHz,dry_dB,oxygen_dB,water_dB,total_dB,error (a frequency at which\n"
                    "a layer faults gets empty losses and the fault; exit status 1).\n"
                    "A ray below the horizon descends to its grazing height and rises from there;\n"
                    "--space-elevation gives the path by its elevation at a space station at\n"
                    "--space-height instead, down to the earth station at --height. --atmosphere\n"
                    "chooses the reference atmosphere. --ray adds the excess path length, the\n"
                    "lowest height and the elevation at the upper end; --sky the brightness\n"
                    "temperatures (up to 100 km) and the sky noise temperature.\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    CLI::Option* elevation = options->Elevation.AddTo(*app);
    options->Height.AddTo(*app);
    options->To.AddTo(*app);
    CLI::Option* profile = options->ProfileOption
        = app->add_option("--profile", options->Profile, "atmosphere profile, CSV (instead of the reference)")
              ->type_name("FILE");
    options->SurfaceDensity.AddTo(*app)->excludes(profile);
    options->ScaleHeight.AddTo(*app)->excludes(profile);
    app->add_option("--atmosphere", options->Atmosphere,
           std::string("reference atmosphere: ") + kAtmosphereNames + " (default global)")
        ->type_name("NAME")
        ->excludes(profile);
    CLI::Option* space = options->SpaceElevation.AddTo(*app)->excludes(elevation);
    options->SpaceHeight.AddTo(*app)->needs(space);
    app->add_flag("--ray", options->Ray, "also the excess path length, lowest height and arrival elevation");
    CLI::Option* sky = app->add_flag("--sky", options->Sky, "also the brightness and sky noise temperatures");
    options->Emissivity.AddTo(*app)->needs(sky);
    options->SurfaceTemperature.AddTo(*app)->needs(sky);
    options->LayersOption
        = app->add_option("--layers", options->Layers, "write the layer-by-layer detail to this CSV file")
              ->type_name("FILE");
    options->Common.AddTo(*app);
    CLI::App* sweep = app->add_subcommand("frequencies", "the same slant path over a range of frequencies");
    sweep->footer(
        std::string("Sweeps the path that the options of slant describe: --from, --to, --step or\n"
                    "--points and --log as in sweep, with --to the last frequency (give the path's\n"
                    "upper end with --to before 'frequencies'). Writes f_GHz,dry_dB,oxygen_dB,\n"
                    "water_dB,total_dB,error; JSON objects also carry the elevation, the heights and\n"
                    "the bending.\n\n")
        + kExitCodes);
    // Options of slant itself may also follow the word "frequencies".
    sweep->fallthrough();
    options->Sweep.AddTo(*sweep);

    return {
        app, [options, sweep] {
            SlantInput in;
            in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
            if (!options->Elevation.Given() && !options->SpaceElevation.Given())
                throw UsageError("--elevation is required (or --space-elevation)");
            in.Geometry.Elevation = options->Elevation.Value(0);
            in.Geometry.LowerHeight = options->Height.Value(0.0);
            in.Geometry.UpperHeight = options->To.Value(100.0);
            in.SurfaceDensity = options->SurfaceDensity.Value(kReferenceSurfaceDensity);
            in.ScaleHeight = options->ScaleHeight.Value(kReferenceScaleHeight);
            in.ProfileFile = options->Profile;
            if (!options->Atmosphere.empty() && !AtmosphereFromName(options->Atmosphere, in.Seasonal))
                throw UsageError(
                    "--atmosphere: " + Echo(options->Atmosphere) + " is not one of " + kAtmosphereNames);
            if (in.Seasonal)
                for (const NumberOption* o : {&options->SurfaceDensity, &options->ScaleHeight})
                    if (o->Given())
                        throw UsageError(o->Name() + ": only the global reference atmosphere takes it");
            in.Which = options->Common.Edition.Value();
            SlantExtras extra;
            extra.Ray = options->Ray;
            extra.Surface.Emissivity = options->Emissivity.Value(extra.Surface.Emissivity);
            extra.Surface.Temperature = options->SurfaceTemperature.Value(extra.Surface.Temperature);
            const Format form = options->Common.Output.Form();
            // An empty name is a mistake, not "none given".
            if (options->ProfileOption->count() > 0 && options->Profile.empty())
                throw UsageError("--profile: the file name is empty");
            const bool withLayers = options->LayersOption->count() > 0;
            if (withLayers && options->Layers.empty())
                throw UsageError("--layers: the file name is empty");
            if (sweep->parsed() && withLayers)
                throw UsageError("--layers: the detail is for one frequency, not with frequencies");
            // No output may be an input or the other output: nothing is
            // opened for writing before this holds.
            std::vector<RunFile> inputs;
            if (!in.ProfileFile.empty())
                inputs.push_back({"--profile", in.ProfileFile, STDIN_FILENO});
            std::vector<RunFile> outputs;
            if (withLayers)
                outputs.push_back({"--layers", options->Layers, STDOUT_FILENO});
            outputs.push_back(options->Common.Output.Destination());
            CheckDistinctFiles(inputs, outputs);

            std::unique_ptr<AtmosphereProfile> profile;
            std::string source; // what an atmosphere that is not physical is the fault of
            if (!in.ProfileFile.empty()) {
                profile = std::make_unique<UserProfile>(ReadProfileFile(in.ProfileFile, std::cerr));
                source = in.ProfileFile;
            } else if (in.Seasonal) {
                profile = std::make_unique<SeasonalAtmosphere>(*in.Seasonal);
                source = std::string("--atmosphere ") + options->Atmosphere;
            } else {
                if (!(in.SurfaceDensity >= 0.0))
                    throw UsageError(
                        OutOfRange("--rho0", Quantity::Density, FormatNumber(in.SurfaceDensity)));
                if (!(in.ScaleHeight > 0.0))
                    throw UsageError("--scale-height: "
                        + (Underflows(options->ScaleHeight.Text()) ? Echo(options->ScaleHeight.Text())
                                    + " is too small to represent (it underflows to 0), and 0"
                                                                   : FormatNumber(in.ScaleHeight))
                        + " is out of range (allowed: above 0 km)");
                profile = std::make_unique<ReferenceAtmosphere>(in.SurfaceDensity, in.ScaleHeight);
                source = "--rho0 " + FormatNumber(in.SurfaceDensity) + " with --scale-height "
                    + FormatNumber(in.ScaleHeight);
            }
            if (options->SpaceElevation.Given()) {
                if (options->To.Given())
                    throw UsageError("--to: with --space-elevation the upper end is the space station");
                in.Space = SpaceEarthGeometry{options->SpaceElevation.Value(0), in.Geometry.LowerHeight,
                    options->SpaceHeight.Value(35786.0)};
                in.Geometry.Elevation = Reported(
                    [&] { return EarthElevationFromSpace(in.Which, *in.Space, *profile); }, source);
                in.Geometry.UpperHeight = std::min(in.Space->SpaceHeight, 100.0);
            }
            // A composed ray's geometry is part of its answer.
            extra.Ray = extra.Ray || in.Space || in.Geometry.Elevation < 0.0;
            if (sweep->parsed()) {
                if (options->Sky)
                    throw UsageError("--sky: the temperatures are for one frequency, not with frequencies");
                if (options->Ray)
                    throw UsageError("--ray: the ray's geometry is for one frequency, not with frequencies");
                const SweepPlan plan(options->Sweep.Value());
                if (in.Geometry.Elevation < 0.0) {
                    const std::unique_ptr<Sink> out = options->Common.Output.Open();
                    Progress meter(Progress::Wanted(out->Fd()), plan.Size(), "paths");
                    const std::size_t faults = WriteComposedSlantSpectrum(
                        in, *profile, source, plan, form == Format::Text ? Format::Csv : form, *out, &meter);
                    meter.Finish();
                    out->Close();
                    return faults > 0 ? kExitFaults : kExitOk;
                }
                const auto [air, ray] = Reported(
                    [&] {
                        LayeredAtmosphere layered(
                            in.Which, *profile, in.Geometry.LowerHeight, in.Geometry.UpperHeight);
                        RayPath traced = layered.Trace(in.Geometry.Elevation);
                        return std::pair{std::move(layered), std::move(traced)};
                    },
                    source);
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                Progress meter(Progress::Wanted(out->Fd()), plan.Size(), "paths");
                const std::size_t faults = WriteSlantSpectrum(
                    in, air, ray, plan, form == Format::Text ? Format::Csv : form, *out, &meter);
                meter.Finish();
                out->Close();
                return faults > 0 ? kExitFaults : kExitOk;
            }
            const SlantPathResult result = Reported(
                [&] { return SlantPath(in.Which, in.Frequency, in.Geometry, *profile, withLayers); }, source);
            if (options->Sky)
                extra.Sky = Reported(
                    [&] {
                        if (in.Geometry.UpperHeight != 100.0 && !in.Space)
                            throw PathArgumentError(PathArgument::UpperHeight,
                                "upper height " + FormatNumber(in.Geometry.UpperHeight)
                                    + " km: the brightness temperatures are of the whole atmosphere, up to "
                                      "100 km");
                        return BrightnessTemperature(in.Which, in.Frequency, in.Geometry.Elevation,
                            in.Geometry.LowerHeight, *profile, extra.Surface);
                    },
                    source);
            // Both files are written in full before either is put in its
            // place: a run that fails leaves neither changed.
            std::unique_ptr<Sink> detail;
            if (withLayers) {
                detail = Sink::Open(options->Layers);
                WriteSlantLayers(result.Layers, *detail);
            }
            const std::unique_ptr<Sink> out = options->Common.Output.Open();
            out->Write(FormatSlant(in, result, form, extra));
            if (detail)
                detail->Finish();
            out->Finish();
            if (detail)
                detail->Commit();
            out->Commit();
            return kExitOk;
        }};
}

} // namespace qvcli
