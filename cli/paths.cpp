// quorvane-cli path and slant: the attenuation in dB along a terrestrial
// path through one atmosphere and along a slant path through the layered
// reference atmosphere or a user's profile.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "cli/blocks.h"
#include "cli/columns.h"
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
    // Two arguments can lead to one option: --height sets both the lower end of an upward path and
    // the earth end of a path given from space. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point here when PathArgument grows; a value outside
    // the cases falls through to the empty string.
    switch (Which) {
    case PathArgument::Frequency: return "--frequency";
    case PathArgument::Distance: return "--distance";
    case PathArgument::Elevation: return "--elevation";
    case PathArgument::LowerHeight: return "--height";
    case PathArgument::UpperHeight: return "--upper-height";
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
    // The body's result is returned by value, so callers can build an object inside the lambda and
    // receive it outside. With Atmosphere "air.csv", a std::domain_error comes out as an
    // InputError whose text starts "air.csv: "; a PathArgumentError is prefixed with its option
    // instead and does not use Atmosphere.
    try {
        return Body();
    } catch (const PathArgumentError& e) {
        throw UsageError(std::string(OptionOf(e.Argument())) + ": " + e.what());
    } catch (const std::domain_error& e) {
        // With no name to blame, the bare throw passes on the same exception object, so its
        // dynamic type survives for the handlers further out.
        if (Atmosphere.empty())
            throw;
        throw InputError(Atmosphere + ": " + e.what());
    }
}

// Shared by the text forms of path and slant, so both print the losses with the same labels and in
// the same order. Digits goes to these lines because they are results; the callers print their
// inputs without it.
void AppendLosses(std::string& s, const PathLoss& Loss, int Digits)
{
    AppendTextLine(s, "Dry air continuum Loss", Loss.Dry, "dB", Digits);
    AppendTextLine(s, "Oxygen Attenuation", Loss.Oxygen, "dB", Digits);
    AppendTextLine(s, "Water Vapour Loss", Loss.Water, "dB", Digits);
    AppendTextLine(s, "Total Gas Loss", Loss.Total, "dB", Digits);
}

// One row in CSV, or one object in JSON (not an array of one), as point does.
std::string OneRow(Format Form, int Digits, std::vector<Column> Columns, std::span<const Cell> Cells)
{
    // Ndjson writes the row as a bare object, which is what a single result in JSON should be. The
    // row number 0 and the total 1 given to End describe a table of one row. Cells must hold one
    // entry for each column made with Named, in column order; fixed columns, the edition among
    // them, carry their own value and take no cell.
    TableWriter writer(Form == Format::Json ? Format::Ndjson : Form, std::move(Columns));
    writer.SetDigits(Digits);
    std::string s;
    writer.Begin(s);
    writer.Row(s, 0, Cells);
    writer.End(s, 1);
    return s;
}

// The ray's bending: one value for the path, whatever the frequency.
Column BendingColumn(double Bending)
{
    Column c = FixedColumn(columns::kBending, Cell::Of(Bending));
    // A fixed column otherwise holds an input here, such as the elevation or a height. The bending
    // is a result that happens to be constant over the table, so it has to be marked as computed
    // by hand, where Named takes that as its second argument.
    c.Computed = true;
    return c;
}

// The columns of a slant path, for one frequency and for many alike: the
// path (with its space end, when it was given by it) and the surface of the
// sky temperatures as inputs, then the losses, the bending and the extras
// asked for.
std::vector<Column> SlantColumns(const SlantInput& In, double Bending, const SlantExtras& Extra = {})
{
    // The order here is a contract with FormatSlant and WriteSlantRows, which fill cells for the
    // Named columns alone. With a space end, Ray and Sky all present there are 21 columns: 9 fixed
    // ones and 12 that need a cell (frequency, four losses, three ray values, three temperatures,
    // error). A Named column added here needs its cell added at the same place there.
    std::vector<Column> c{Named(columns::kFrequency),
        FixedColumn(columns::kElevation, Cell::Of(In.Geometry.Elevation)),
        FixedColumn(columns::kLowerHeight, Cell::Of(In.Geometry.LowerHeight)),
        FixedColumn(columns::kUpperHeight, Cell::Of(In.Geometry.UpperHeight))};
    if (In.Space) {
        c.push_back(FixedColumn(columns::kSpaceElevation, Cell::Of(In.Space->SpaceElevation)));
        c.push_back(FixedColumn(columns::kSpaceHeight, Cell::Of(In.Space->SpaceHeight)));
    }
    if (Extra.Sky) {
        c.push_back(FixedColumn(columns::kEmissivity, Cell::Of(Extra.Surface.Emissivity)));
        c.push_back(FixedColumn(columns::kSurfaceTemperature, Cell::Of(Extra.Surface.Temperature)));
    }
    for (const char* name :
        {columns::kPathDry, columns::kPathOxygen, columns::kPathWater, columns::kPathTotal})
        c.push_back(Named(name, true));
    c.push_back(BendingColumn(Bending));
    if (Extra.Ray)
        for (const char* name : {columns::kExcessLength, columns::kLowestHeight, columns::kArrivalElevation})
            c.push_back(Named(name, true));
    if (Extra.Sky)
        for (const char* name : {columns::kBrightnessDown, columns::kBrightnessUp, columns::kSkyNoise})
            c.push_back(Named(name, true));
    // The error column is present even when a single result cannot have a fault to show, so that a
    // single row and a sweep keep the same closing columns.
    c.push_back(Named(columns::kError));
    c.push_back(EditionColumn(In.Which));
    return c;
}

} // namespace

// The file is opened twice: once through the system call, to learn the exact reason of a failure
// and to turn away directories, then as a stream for the parser. System failures and parse
// failures both leave as InputError carrying the path, so the caller needs no handling of its own.
UserProfile ReadProfileFile(const std::string& Path, std::ostream& Err)
{
    // This builds the exception and leaves the throw to the call site. errno is passed as an
    // argument there, so it is read before the message is put together and before later calls can
    // overwrite it.
    const auto refuse = [&Path](int error) {
        return InputError("cannot read the profile " + Path + ": " + std::strerror(error));
    };
    {
        // Opened once by hand first: std::ifstream says only that it failed,
        // and opens a directory as if it were a file.
        const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw refuse(errno);
        struct stat info {};
        // Opening a directory read-only succeeds, so the descriptor has to be asked what it is.
        // The answer is kept in a variable because the descriptor is closed before it is acted on,
        // on both outcomes. If fstat itself fails, the file counts as no directory and the stream
        // below gets its try.
        const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        ::close(fd);
        // No system call has failed at this point, so errno says nothing useful and the reason is
        // given explicitly.
        if (directory)
            throw refuse(EISDIR);
    }
    std::ifstream file(Path, std::ios::binary);
    // The C++ standard does not promise that a stream sets errno when opening fails. A zero would
    // print as a message of success, so EIO stands in for it.
    if (!file)
        throw refuse(errno != 0 ? errno : EIO);
    try {
        ProfileReadNotes notes;
        UserProfile profile = ReadProfileCsv(file, &notes);
        // To code reading from a stream, a read error in the middle of the file looks much like
        // its end. Without this test a profile cut short by such an error could be accepted as a
        // complete one with fewer rows.
        if (file.bad())
            throw refuse(EIO);
        // Zero means that there is nothing to mention. Otherwise this is a notice and not a
        // refusal: the profile is still returned, without the line that was taken as a header.
        if (notes.MixedHeaderLine != 0)
            Err << kMessagePrefix << Path << ": line " << notes.MixedHeaderLine
                << " is taken as a header, though some of its fields are numbers (were it a row, a number "
                   "in it is mistyped)\n";
        return profile;
    } catch (const ProfileError& e) {
        throw InputError(Path + ": " + e.what());
    }
}

std::string FormatPath(const PathInput& In, const PathLoss& Loss, Format Form, int Digits)
{
    // The text form restates the inputs before the losses and has no error line. Inputs are
    // printed without Digits, so rounding the results does not alter what the user is told about
    // the path that was computed.
    if (Form == Format::Text) {
        std::string s;
        AppendTextLine(s, "Distance", In.Distance, "km");
        AppendTextLine(s, "Frequency", In.Frequency, "GHz");
        AppendTextLine(s, "Pressure", In.Air.Pressure, "hPa");
        AppendTextLine(s, "Temperature", In.Air.Temperature, "\u00B0C");
        AppendTextLine(s, "Water-vapour density", In.Air.WaterVapourDensity, "g/m\u00B3");
        AppendTextLine(s, "Edition", std::string("ITU-R ") + EditionName(In.Which));
        AppendLosses(s, Loss, Digits);
        return s;
    }
    // Ten cells for eleven columns, in the same order as the list below: the edition column brings
    // its own value. The last cell is the error, which is empty because a failed computation
    // throws before there is a loss to format.
    const Cell cells[] = {Cell::Of(In.Frequency), Cell::Of(In.Air.Pressure), Cell::Of(In.Air.Temperature),
        Cell::Of(In.Air.WaterVapourDensity), Cell::Of(In.Distance), Cell::Of(Loss.Dry), Cell::Of(Loss.Oxygen),
        Cell::Of(Loss.Water), Cell::Of(Loss.Total), Cell::None()};
    return OneRow(Form, Digits,
        {Named(columns::kFrequency), Named(columns::kPressure), Named(columns::kTemperature),
            Named(columns::kDensity), Named(columns::kDistance), Named(columns::kPathDry, true),
            Named(columns::kPathOxygen, true), Named(columns::kPathWater, true),
            Named(columns::kPathTotal, true), Named(columns::kError), EditionColumn(In.Which)},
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
    // CLI11 keeps references to the variables it fills, and it fills them when the command line is
    // parsed, after this function has returned. The options therefore live on the heap, and the
    // copy of the pointer in the action keeps them alive until it has run.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand("path",
        "the attenuation (dB) of a horizontal path through one atmosphere: specific attenuation times "
        "length");
    app->footer(std::string("The atmosphere is the same all along the path; missing options take the\n"
                            "estimator's defaults (24.048 GHz, 1013 hPa, 15 \u00B0C, 7.5 g/m\u00B3).\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    // Since parsing fails without --distance, the 0 handed to Value in the action is a formal
    // fallback and not a default distance.
    options->Distance.AddTo(*app)->required();
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    return {app, [options] {
                PathInput in;
                // The fallback is the value PathInput already holds, so the default frequency of
                // 24.048 GHz is set in one place in the code; the help texts repeat it and have to
                // follow if it changes.
                in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
                in.Distance = options->Distance.Value(0);
                in.Which = options->Common.Edition.Value();
                in.Air = options->Air.Value();
                const Format form = options->Common.Output.Form();
                // No atmosphere name is given here, so a std::domain_error from the model goes
                // through unchanged, while a bad argument still becomes a usage error that names
                // its option.
                const PathLoss loss = Reported([&] {
                    return TerrestrialPath(in.Which, in.Frequency, in.Air.Pressure, in.Air.Temperature,
                        in.Air.WaterVapourDensity, in.Distance);
                });
                const std::string result = FormatPath(in, loss, form, options->Common.Output.Digits());
                WarnIfUndefined(options->Frequency.Name(), in.Frequency);
                // The output is opened after the options have been read, the loss computed and the
                // text made. A mistake in any of those ends the command before the destination has
                // been touched.
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                out->Write(result);
                out->Close();
                return kExitOk;
            }};
}

namespace {

// An empty Seasonal stands for the global reference atmosphere, the one that takes a surface
// density and a scale height.
struct NamedAtmosphere {
    const char* Name;
    std::optional<SeasonalProfile> Seasonal;
};
// The one list behind both the parsing of --atmosphere and the choices shown in help and error
// messages. An entry added here is accepted and advertised at once, in the order in which it
// stands.
const NamedAtmosphere kAtmospheres[] = {
    {"global", std::nullopt},
    {"low-latitude", SeasonalProfile::LowLatitude},
    {"mid-latitude-summer", SeasonalProfile::MidLatitudeSummer},
    {"mid-latitude-winter", SeasonalProfile::MidLatitudeWinter},
    {"high-latitude-summer", SeasonalProfile::HighLatitudeSummer},
    {"high-latitude-winter", SeasonalProfile::HighLatitudeWinter},
};

// The one warning of a sweep for its frequencies outside 1 to 1000 GHz.
void WarnOfUndefinedFrequencies(const SweepPlan& Plan, std::size_t Undefined)
{
    // One line for the whole sweep, however many frequencies are concerned, and none when the
    // count is 0. It goes to standard error, so a table written to standard output stays
    // parseable.
    if (Undefined > 0)
        std::cerr << kMessagePrefix << kWarningPrefix
                  << UndefinedFrequenciesWarning(Undefined, Plan.Size(), "frequencies are") << '\n';
}

} // namespace

std::string AtmosphereChoices()
{
    std::string list;
    const std::size_t n = std::size(kAtmospheres);
    for (std::size_t k = 0; k < n; ++k) {
        // With the six names in the table, k = 0 gets no separator, k = 1 to 4 get a comma, and k
        // = 5, where k + 1 equals n, gets " or ".
        if (k > 0)
            list += k + 1 == n ? " or " : ", ";
        list += kAtmospheres[k].Name;
    }
    return list;
}

// The return value tells a known name from an unknown one, and Out cannot do that: "global"
// succeeds and leaves Out empty, just as it may have been before. The match is exact, including
// case. On failure Out keeps its former value.
bool AtmosphereFromName(std::string_view Name, std::optional<SeasonalProfile>& Out)
{
    for (const NamedAtmosphere& a : kAtmospheres)
        if (Name == a.Name) {
            Out = a.Seasonal;
            return true;
        }
    return false;
}

// The tests follow the same precedence as the choice of model in AddSlantCommand: profile file,
// then seasonal profile, then the global reference. The two have to agree, or the text would name
// an atmosphere that was not used. With the default values the last case reads "reference
// atmosphere, 7.5 g/m³ at the ground, scale height 2 km".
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

// Text is written line by line here; the other forms go through SlantColumns and OneRow. In both,
// the space end, the surface and the extras appear under the same conditions, so a new extra has
// to be added to the text, the columns and the cells.
std::string FormatSlant(
    const SlantInput& In, const SlantPathResult& Result, Format Form, const SlantExtras& Extra, int Digits)
{
    if (Form == Format::Text) {
        std::string s;
        AppendTextLine(s, "Frequency", In.Frequency, "GHz");
        AppendTextLine(s, "Elevation", In.Geometry.Elevation, "\u00B0");
        AppendTextLine(s, "Lower height", In.Geometry.LowerHeight, "km");
        AppendTextLine(s, "Upper height", In.Geometry.UpperHeight, "km");
        if (In.Space) {
            AppendTextLine(s, "Space elevation", In.Space->SpaceElevation, "\u00B0");
            AppendTextLine(s, "Space height", In.Space->SpaceHeight, "km");
        }
        // The atmosphere is named in the text form alone; the columns from SlantColumns have no
        // field for it.
        AppendTextLine(s, "Atmosphere", DescribeAtmosphere(In));
        if (Extra.Sky) {
            AppendTextLine(s, "Surface emissivity", Extra.Surface.Emissivity, "");
            AppendTextLine(s, "Surface temperature", Extra.Surface.Temperature, "K");
        }
        AppendTextLine(s, "Edition", std::string("ITU-R ") + EditionName(In.Which));
        AppendLosses(s, Result.Loss, Digits);
        AppendTextLine(s, "Ray bending", Result.Bending, "rad", Digits);
        if (Extra.Ray) {
            AppendTextLine(s, "Excess path length", Result.ExcessLength, "m", Digits);
            AppendTextLine(s, "Lowest height", Result.LowestHeight, "km", Digits);
            AppendTextLine(s, "Arrival elevation", Result.ArrivalElevation, "\u00B0", Digits);
        }
        if (Extra.Sky) {
            AppendTextLine(s, "Downwelling brightness temperature", Extra.Sky->Downwelling, "K", Digits);
            AppendTextLine(s, "Upwelling brightness temperature", Extra.Sky->Upwelling, "K", Digits);
            AppendTextLine(s, "Sky noise temperature", Extra.Sky->SkyNoise, "K", Digits);
        }
        return s;
    }
    // Cells for the Named columns of SlantColumns, in its order. Elevation, heights and bending
    // are missing on purpose, since those columns are fixed. A plain path has 6 cells, one with
    // Ray has 9, and one with Ray and Sky has 12.
    std::vector<Cell> cells{Cell::Of(In.Frequency), Cell::Of(Result.Loss.Dry), Cell::Of(Result.Loss.Oxygen),
        Cell::Of(Result.Loss.Water), Cell::Of(Result.Loss.Total)};
    if (Extra.Ray)
        cells.insert(cells.end(),
            {Cell::Of(Result.ExcessLength), Cell::Of(Result.LowestHeight),
                Cell::Of(Result.ArrivalElevation)});
    if (Extra.Sky)
        cells.insert(cells.end(),
            {Cell::Of(Extra.Sky->Downwelling), Cell::Of(Extra.Sky->Upwelling),
                Cell::Of(Extra.Sky->SkyNoise)});
    // The error cell comes last, after the extras, and is empty because a layer that faults throws
    // before a result exists.
    cells.push_back(Cell::None());
    return OneRow(Form, Digits, SlantColumns(In, Result.Bending, Extra), cells);
}

// Rows gather in one string that is handed to the sink in large pieces, so memory stays bounded
// for long tables and the sink is not called for each row. An empty span still produces the head
// and the end of the table.
void WriteSlantLayers(std::span<const SlantLayer> Layers, Sink& Out, Edition Which, int Digits)
{
    // The layer-by-layer columns in the order of the recommendation's
    // validation sheets (gamma_o is the dry air: continuum and oxygen lines),
    // then the dry air split into its two parts.
    std::vector<Column> table{Named("i")};
    // These 18 names and "i" make 19 columns that need a cell, matched by position with the array
    // in the loop below. P_hPa and p_hPa differ in case alone and are different quantities: the
    // first takes Pressure, the second DryPressure.
    for (const char* name : {"delta_km", "r_km", "h_km", "h_mid_km", "P_hPa", "T_K", "rho_g_m3", "p_hPa",
             "e_hPa", "n", "beta_rad", "alpha_rad", "a_km", "gamma_o_dB_km", "gamma_w_dB_km", "gamma_dB_km",
             "gamma_continuum_dB_km", "gamma_oxygen_dB_km"})
        table.push_back(Named(name, true));
    table.push_back(EditionColumn(Which));
    TableWriter writer(Format::Csv, std::move(table));
    writer.SetDigits(Digits);
    std::string s;
    writer.Begin(s);
    for (std::size_t k = 0; k < Layers.size(); ++k) {
        const SlantLayer& l = Layers[k];
        // The order must follow the names above one by one, as nothing here ties a value to its
        // column except its place. The fifteenth cell is a sum, GammaDry + GammaOxygen, whose two
        // terms come again as the last two cells.
        const Cell cells[] = {Cell::Of(static_cast<double>(l.Index)), Cell::Of(l.Thickness),
            Cell::Of(l.Radius), Cell::Of(l.Bottom), Cell::Of(l.Middle), Cell::Of(l.Pressure),
            Cell::Of(l.Temperature), Cell::Of(l.WaterVapourDensity), Cell::Of(l.DryPressure),
            Cell::Of(l.VapourPressure), Cell::Of(l.RefractiveIndex), Cell::Of(l.Entry), Cell::Of(l.Exit),
            Cell::Of(l.Length), Cell::Of(l.GammaDry + l.GammaOxygen), Cell::Of(l.GammaWater),
            Cell::Of(l.Gamma), Cell::Of(l.GammaDry), Cell::Of(l.GammaOxygen)};
        writer.Row(s, k, cells);
        // The shift binds tighter than the comparison, so the limit is 65536 bytes. It is tested
        // after a whole row has been added, so a piece passed on ends at a row boundary and may be
        // a little longer than the limit.
        if (s.size() > 1 << 16) {
            Out.Write(s);
            s.clear();
        }
    }
    writer.End(s, Layers.size());
    Out.Write(s);
}

namespace {

// The rows of a slant sweep, block by block on Threads threads (0: one per
// hardware thread), after Writer's head and before its end: each block's
// losses from All at once; when a layer faults there, each frequency alone
// from One (to the same bits) to find which, a faulting frequency being its
// own row, as in a sweep. Returns the number of such frequencies; those
// outside 1 to 1000 GHz are counted in Undefined.
template <class AllLosses, class OneLoss>
std::size_t WriteSlantRows(const TableWriter& Writer, const SweepPlan& Plan, Sink& Out, Progress* Meter,
    std::size_t BlockSize, unsigned Threads, std::size_t& Undefined, const AllLosses& All, const OneLoss& One)
{
    // The head has to reach the sink before StreamBlocks starts, because the blocks write rows and
    // nothing else. The same string is cleared and used again for the end of the table.
    std::string text;
    Writer.Begin(text);
    Out.Write(text);
    // Blocks run on several threads at once and add to these two counters, so they must be atomic;
    // ordinary integers would be a data race. The other working data of a block are its own local
    // variables.
    std::atomic<std::size_t> faults = 0;
    std::atomic<std::size_t> undefined = 0;
    const auto block = [&](std::size_t begin, std::size_t end, std::string& rows) {
        const std::size_t n = end - begin;
        std::vector<double> f(n);
        std::vector<PathLoss> loss(n);
        std::vector<std::string> errors;
        std::size_t outside = 0;
        // Frequencies outside the defined range are counted and still computed, so they keep their
        // row in the table. The local count is added to the shared one once per block, which
        // spares the threads contention over it.
        for (std::size_t i = 0; i < n; ++i) {
            f[i] = Plan[begin + i];
            outside += !FrequencyDefined(f[i]);
        }
        undefined += outside;
        try {
            // The fast route: the whole block in one call. The errors vector stays empty unless
            // this throws, so a block without faults allocates no messages.
            All(std::span<const double>(f), std::span<PathLoss>(loss));
        } catch (const LayerFaultError&) {
            // The exception does not leave the loss array in a state that can be relied on, so the
            // whole block is computed again, one frequency at a time. A frequency that works
            // overwrites its entry, and one that faults gets a message, which also marks its
            // losses as not to be printed.
            errors.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    loss[i] = One(f[i]);
                } catch (const LayerFaultError& e) {
                    errors[i] = e.what();
                    ++faults;
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            // The first test has to come first: for a block without faults the vector has no
            // elements, and looking up errors[i] would read past its end.
            const bool ok = errors.empty() || errors[i].empty();
            const Cell empty = Cell::None();
            // Six cells, for the Named columns of SlantColumns without extras: frequency, four
            // losses, error. A row that faulted keeps its frequency, so the reader can see where
            // the gap lies. The error cell views the string in errors, which outlives the call to
            // Row.
            const Cell cells[] = {Cell::Of(f[i]), ok ? Cell::Of(loss[i].Dry) : empty,
                ok ? Cell::Of(loss[i].Oxygen) : empty, ok ? Cell::Of(loss[i].Water) : empty,
                ok ? Cell::Of(loss[i].Total) : empty, ok ? empty : Cell::Of(std::string_view(errors[i]))};
            // The row number counts over the whole sweep and not within the block: in a block that
            // begins at 64, the entry i = 3 is row 67.
            Writer.Row(rows, begin + i, cells);
        }
    };
    // The end of the table and the two totals depend on this call having returned; before that,
    // blocks may still be adding rows and counts.
    StreamBlocks(Plan.Size(), block, Out, Meter, BlockSize, Threads);
    text.clear();
    Writer.End(text, Plan.Size());
    Out.Write(text);
    Undefined = undefined;
    return faults;
}

} // namespace

std::size_t WriteSlantSpectrum(const SlantInput& In, const LayeredAtmosphere& Air, const RayPath& Ray,
    const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter, unsigned Threads, int Digits,
    std::size_t* Undefined)
{
    // The ray has been traced by the caller, and its bending holds for the whole table, so it goes
    // in as a fixed column. No extras are passed, which gives the table exactly the six cells per
    // row that WriteSlantRows fills.
    TableWriter writer(Form, SlantColumns(In, Ray.Bending));
    writer.SetDigits(Digits);
    // WriteSlantRows needs a variable to count into, whereas the caller may pass a null pointer;
    // this local bridges the two.
    std::size_t undefined = 0;
    // A path costs about as much as 900 single points, so small blocks keep
    // every thread busy even on a short sweep.
    const std::size_t faults = WriteSlantRows(
        writer, Plan, Out, Meter, 32, Threads, undefined,
        [&](std::span<const double> f, std::span<PathLoss> loss) { Air.Attenuation(Ray, f, loss); },
        [&](double f) { return Air.Attenuation(Ray, f); });
    if (Undefined != nullptr)
        *Undefined = undefined;
    return faults;
}

namespace {

// The sweep of a ray that leaves below the horizon: its two legs, block by
// block, as SlantPathSpectrum composes them; a frequency at which a layer
// faults is its own row, as in the upward sweep. Returns the number of such
// frequencies.
std::size_t WriteComposedSlantSpectrum(const SlantInput& In, const AtmosphereProfile& Profile,
    const std::string& Source, const SweepPlan& Plan, Format Form, Sink& Out, Progress* Meter, int Digits,
    std::size_t& Undefined)
{
    // A first run at one frequency, made for the geometry it fills in. The bending must be known
    // before the head is written because it is a fixed column, and it does not depend on the
    // frequency, so 1 GHz serves as well as another value. The loss in one is thrown away. Running
    // inside Reported also lets a bad path or atmosphere be reported before the first row.
    SlantRay geometry;
    Reported(
        [&] {
            std::vector<PathLoss> one(1);
            const double f[] = {1.0};
            return SlantPathSpectrum(In.Which, In.Geometry, Profile, f, one, &geometry);
        },
        Source);
    TableWriter writer(Form, SlantColumns(In, geometry.Bending));
    writer.SetDigits(Digits);
    // Each block lays out both legs again: larger blocks than the upward
    // sweep's keep that cost small beside the frequencies.
    return WriteSlantRows(
        writer, Plan, Out, Meter, 256, 0, Undefined,
        [&](std::span<const double> f, std::span<PathLoss> loss) {
            // Called once per block. A sweep of 1000 frequencies makes 4 blocks of up to 256,
            // where blocks of 32 would make 32 and lay out the two legs eight times as often. The
            // geometry is left out here, as it is already known.
            SlantPathSpectrum(In.Which, In.Geometry, Profile, f, loss);
        },
        [&](double f) { return SlantPath(In.Which, f, In.Geometry, Profile).Loss; });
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
        NumberOption UpperHeight{
            "--upper-height", "upper end of the path in km (default 100: the top of the atmosphere)"};
        // --to is the last frequency of a sweep everywhere; before the word
        // "frequencies" it is caught here and refused with the right name.
        std::string OldTo;
        CLI::Option* OldToOption = nullptr;
        std::string Profile;
        // Kept besides the string so that the action can ask whether the option was given. The
        // string alone cannot tell a missing --profile from one given with an empty name.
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
    // Shared with the action for the same reason as in AddPathCommand: the parser writes into
    // these fields after this function has returned.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand(
        "slant", "the attenuation (dB) and ray bending of a slant path through a layered atmosphere");
    app->footer(
        std::string("The ray leaves the station at --height with apparent elevation --elevation and is\n"
                    "followed, bent by refraction, through up to 922 thin layers up to --upper-height.\n"
                    "The atmosphere is the P.835 mean annual global reference atmosphere, its water\n"
                    "vapour rho0 exp(-h / scale height) down to a mixing ratio of 2e-6, one of its\n"
                    "latitude and season profiles (--atmosphere), or a --profile: CSV rows of height\n"
                    "km, total pressure hPa, temperature K, water-vapour density g/m\u00B3 with strictly\n"
                    "increasing heights. A ray below the horizon descends to its grazing height and\n"
                    "rises from there; --space-elevation gives the path by its elevation at a space\n"
                    "station at --space-height instead, down to the earth station at --height. --ray\n"
                    "adds excess_length_m, lowest_height_km and arrival_elevation_deg (always there\n"
                    "for a ray below the horizon or from space); --sky adds brightness_down_K,\n"
                    "brightness_up_K (over a surface of --emissivity and --surface-temperature) and\n"
                    "sky_noise_K (P.618, from the total loss), for a path up to 100 km. --layers\n"
                    "writes every layer's atmosphere, ray and specific attenuation as CSV. The\n"
                    "command 'slant ... frequencies --from F --to F --points N' sweeps the same path\n"
                    "over frequencies (the options of sweep; --from and --to are frequencies wherever\n"
                    "they stand).\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    CLI::Option* elevation = options->Elevation.AddTo(*app);
    options->Height.AddTo(*app);
    options->UpperHeight.AddTo(*app);
    // An empty group name keeps an option out of the help in CLI11 while it is still parsed. That
    // is what lets the action catch it and explain.
    options->OldToOption = app->add_option("--to", options->OldTo)->group("");
    CLI::Option* profile = options->ProfileOption
        = app->add_option("--profile", options->Profile, "atmosphere profile, CSV (instead of the reference)")
              ->type_name("FILE");
    // A profile brings its own water vapour, so these options would have no effect beside one; the
    // parser refuses the combination before the action runs. Their conflict with a seasonal
    // atmosphere depends on the value of --atmosphere, which excludes cannot express, so the
    // action tests that.
    options->SurfaceDensity.AddTo(*app)->excludes(profile);
    options->ScaleHeight.AddTo(*app)->excludes(profile);
    app->add_option("--atmosphere", options->Atmosphere,
           "reference atmosphere: " + AtmosphereChoices() + " (default global)")
        ->type_name("NAME")
        ->excludes(profile);
    // The path is described from one end or the other. This refuses both at once; that one of the
    // two is present is tested in the action.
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
    sweep->footer(std::string("Sweeps the path that the options of slant describe: --from, --to, --step or\n"
                              "--points and --log as in sweep. Writes the columns of slant, one row per\n"
                              "frequency; a frequency at which a layer faults gets empty losses and the\n"
                              "fault in its error column (exit status 1).\n\n")
        + kExitCodes);
    // Options of slant itself may also follow the word "frequencies".
    sweep->fallthrough();
    // This adds a second --to, belonging to the subcommand. Given after the word frequencies it is
    // the sweep's last frequency, while "slant --to 50" without that word fills OldTo and is
    // refused.
    options->Sweep.AddTo(*sweep);

    // The action checks in stages: combinations of options, then values, then file names, then the
    // atmosphere and the geometry. Later stages use what earlier ones have settled, so a new check
    // belongs after the values it reads and before an output is opened.
    return {
        app, [options, sweep] {
            if (options->OldToOption->count() > 0)
                throw UsageError(ValueMessage("--to", Echo(options->OldTo),
                    "a frequency, given only after 'frequencies' (the upper height of the path is "
                    "--upper-height)"));
            const bool spectrum = sweep->parsed();
            // A sweep takes its frequencies from --from and --to: a single
            // one given as well would be ignored.
            if (spectrum && options->Frequency.Given())
                throw UsageError(options->Frequency.Name()
                    + ": not used with 'frequencies' (the frequencies are --from, --to and --step or "
                      "--points)");
            // An empty name is a mistake, not "none given".
            if (options->ProfileOption->count() > 0 && options->Profile.empty())
                throw UsageError("--profile: the file name is empty");
            const bool withLayers = options->LayersOption->count() > 0;
            if (withLayers && options->Layers.empty())
                throw UsageError("--layers: the file name is empty");
            if (spectrum && withLayers)
                throw UsageError("--layers: the detail is for one frequency, not with frequencies");
            if (spectrum && options->Sky)
                throw UsageError("--sky: the temperatures are for one frequency, not with frequencies");
            if (spectrum && options->Ray)
                throw UsageError("--ray: the ray's geometry is for one frequency, not with frequencies");
            if (!options->Elevation.Given() && !options->SpaceElevation.Given())
                throw UsageError("--elevation is required (or --space-elevation)");
            SlantInput in;
            in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
            // The 0 is a placeholder for a path given by its space end; the elevation worked out
            // from --space-elevation replaces it further down, once there is an atmosphere to
            // trace through.
            in.Geometry.Elevation = options->Elevation.Value(0);
            in.Geometry.LowerHeight = options->Height.Value(0.0);
            in.Geometry.UpperHeight = options->UpperHeight.Value(100.0);
            in.SurfaceDensity = options->SurfaceDensity.Value(kReferenceSurfaceDensity);
            in.ScaleHeight = options->ScaleHeight.Value(kReferenceScaleHeight);
            in.ProfileFile = options->Profile;
            if (!options->Atmosphere.empty() && !AtmosphereFromName(options->Atmosphere, in.Seasonal))
                throw UsageError(ValueMessage("--atmosphere", Echo(options->Atmosphere),
                    "not a reference atmosphere (allowed: " + AtmosphereChoices() + ")"));
            // The seasonal profiles carry their own water vapour.
            if (in.Seasonal)
                for (const NumberOption* o : {&options->SurfaceDensity, &options->ScaleHeight})
                    if (o->Given())
                        throw UsageError(o->Name() + ": not used with --atmosphere " + options->Atmosphere
                            + " (only the global reference atmosphere takes it)");
            in.Which = options->Common.Edition.Value();
            SlantExtras extra;
            extra.Ray = options->Ray;
            // The fallbacks are the values SurfaceEmission starts with, so the defaults used for
            // the calculation come from that type and are not repeated in this function.
            extra.Surface.Emissivity = options->Emissivity.Value(extra.Surface.Emissivity);
            extra.Surface.Temperature = options->SurfaceTemperature.Value(extra.Surface.Temperature);
            Format form = options->Common.Output.Form();
            // Text that nobody asked for is quietly turned into CSV; text requested with --format
            // is refused, so that a user does not get a form other than the one named.
            if (spectrum && form == Format::Text) {
                // A spectrum is a table: text is asked for in vain.
                if (options->Common.Output.FormatGiven())
                    throw UsageError(ValueMessage("--format", "'text'",
                        "not a format with 'frequencies' (allowed: " + ChoiceList({"csv", "json", "ndjson"})
                            + ")"));
                form = Format::Csv;
            }
            const int digits = options->Common.Output.Digits();
            // No output may be an input or the other output: nothing is
            // opened for writing before this holds.
            std::vector<RunFile> inputs;
            if (!in.ProfileFile.empty())
                inputs.push_back({"--profile", in.ProfileFile, STDIN_FILENO});
            std::vector<RunFile> outputs;
            if (withLayers)
                outputs.push_back({"--layers", options->Layers, STDOUT_FILENO});
            outputs.push_back(options->Common.Output.Destination());
            // This comes before the profile is read and before a sink is opened. With "--profile
            // air.csv --layers air.csv", for example, the layers would otherwise take the place of
            // the profile they were computed from.
            CheckDistinctFiles(inputs, outputs);

            // From here on the model is used through the base class, whichever of the three it is.
            // Source has to be set in the same branch, because Reported puts it in front of errors
            // about the atmosphere.
            std::unique_ptr<AtmosphereProfile> profile;
            std::string source; // what an atmosphere that is not physical is the fault of
            if (!in.ProfileFile.empty()) {
                profile = std::make_unique<UserProfile>(ReadProfileFile(in.ProfileFile, std::cerr));
                source = in.ProfileFile;
            } else if (in.Seasonal) {
                profile = std::make_unique<SeasonalAtmosphere>(*in.Seasonal);
                source = std::string("--atmosphere ") + options->Atmosphere;
            } else {
                // Written as a negation so that NaN is refused too: a comparison with NaN is
                // false, and a test for below 0 would let it pass. The check stands in this branch
                // because the other two atmospheres do not accept the option.
                if (!(in.SurfaceDensity >= 0.0))
                    throw UsageError(
                        OutOfRange("--rho0", Quantity::Density, FormatNumber(in.SurfaceDensity)));
                // Zero is refused here because the height is divided by this scale. A text such as
                // 1e-400 is too small for a double and becomes 0; reporting "0 is out of range"
                // would puzzle someone who typed something else, so that case quotes the text and
                // gives the reason.
                if (!(in.ScaleHeight > 0.0))
                    throw UsageError(Underflows(options->ScaleHeight.Text())
                            ? ValueMessage("--scale-height", Echo(options->ScaleHeight.Text()),
                                "too small to represent (it underflows to 0), and 0 is out of range "
                                "(allowed: above 0 km)")
                            : ValueMessage("--scale-height", FormatNumber(in.ScaleHeight),
                                "out of range (allowed: above 0 km)"));
                profile = std::make_unique<ReferenceAtmosphere>(in.SurfaceDensity, in.ScaleHeight);
                source = "--rho0 " + FormatNumber(in.SurfaceDensity) + " with --scale-height "
                    + FormatNumber(in.ScaleHeight);
            }
            // This has to wait until the atmosphere exists, since the ray is bent on its way and
            // the elevation at the ground depends on the profile. Afterwards Geometry describes an
            // ordinary path from the earth station, and the code below needs no separate route for
            // it.
            if (options->SpaceElevation.Given()) {
                if (options->UpperHeight.Given())
                    throw UsageError(options->UpperHeight.Name()
                        + ": not used with --space-elevation (the upper end is the space station)");
                in.Space = SpaceEarthGeometry{options->SpaceElevation.Value(0), in.Geometry.LowerHeight,
                    options->SpaceHeight.Value(35786.0)};
                in.Geometry.Elevation = Reported(
                    [&] { return EarthElevationFromSpace(in.Which, *in.Space, *profile); }, source);
                // The layered path ends at 100 km at most: the default station at 35786 km gives
                // an upper height of 100, one at 80 km gives 80. The true height of the station
                // stays in Space for the output.
                in.Geometry.UpperHeight = std::min(in.Space->SpaceHeight, 100.0);
            }
            // A composed ray's geometry is part of its answer.
            extra.Ray = extra.Ray || in.Space || in.Geometry.Elevation < 0.0;
            if (spectrum) {
                // Built before a sink is opened, so that a mistake in the range of frequencies is
                // found while the output is still untouched.
                const SweepPlan plan(options->Sweep.Value());
                // The sign is tested after a path from space has been converted, so such a path
                // may take either route. An elevation of exactly 0 goes the upward way, with a
                // single trace.
                if (in.Geometry.Elevation < 0.0) {
                    const std::unique_ptr<Sink> out = options->Common.Output.Open();
                    Progress meter(Progress::Wanted(out->Fd()), plan.Size(), "paths");
                    std::size_t undefined = 0;
                    const std::size_t faults = WriteComposedSlantSpectrum(
                        in, *profile, source, plan, form, *out, &meter, digits, undefined);
                    meter.Finish();
                    out->Close();
                    WarnOfUndefinedFrequencies(plan, undefined);
                    // Faults do not cut the sweep short or discard its rows; the table is
                    // complete, and the exit status is what tells a script to look at the error
                    // column.
                    return faults > 0 ? kExitFaults : kExitOk;
                }
                // The layers and the ray are worked out once and used for all frequencies of the
                // sweep; what remains per frequency is the attenuation. Doing it before the output
                // is opened means that a trapped ray or an unphysical layer leaves the destination
                // alone.
                const auto [air, ray] = Reported(
                    [&] {
                        LayeredAtmosphere layered(
                            in.Which, *profile, in.Geometry.LowerHeight, in.Geometry.UpperHeight);
                        // The trace needs the layers in place, so it comes before they are moved
                        // into the pair.
                        RayPath traced = layered.Trace(in.Geometry.Elevation);
                        return std::pair{std::move(layered), std::move(traced)};
                    },
                    source);
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                Progress meter(Progress::Wanted(out->Fd()), plan.Size(), "paths");
                std::size_t undefined = 0;
                const std::size_t faults
                    = WriteSlantSpectrum(in, air, ray, plan, form, *out, &meter, 0, digits, &undefined);
                meter.Finish();
                out->Close();
                WarnOfUndefinedFrequencies(plan, undefined);
                return faults > 0 ? kExitFaults : kExitOk;
            }
            // The last argument asks for the layer detail, which is needed when --layers is given
            // and WriteSlantLayers will read it from the result.
            const SlantPathResult result = Reported(
                [&] { return SlantPath(in.Which, in.Frequency, in.Geometry, *profile, withLayers); }, source);
            if (options->Sky)
                extra.Sky = Reported(
                    [&] {
                        // The temperatures are computed without an upper height, so a shorter path
                        // would show losses and temperatures of different extents side by side.
                        // The exact comparison works because the default is the literal 100.0. A
                        // path from space is let through even when its station is below 100 km.
                        // Thrown inside Reported, the error for --upper-height 50 becomes a usage
                        // error that starts with the name of that option.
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
                // The sink for the layers is declared outside the condition because it has to stay
                // open, uncommitted, until the main output has been written as well.
                detail = Sink::Open(options->Layers);
                WriteSlantLayers(result.Layers, *detail, in.Which, digits);
            }
            // Formatting comes before the main output is opened, so a failure in it cannot leave a
            // partly written result.
            const std::string text = FormatSlant(in, result, form, extra, digits);
            WarnIfUndefined(options->Frequency.Name(), in.Frequency);
            const std::unique_ptr<Sink> out = options->Common.Output.Open();
            out->Write(text);
            // Finish runs on both sinks before Commit runs on either. Were the layers committed
            // first, a failure to finish the main output, on a full disk for instance, would leave
            // new layers beside an old result.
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
