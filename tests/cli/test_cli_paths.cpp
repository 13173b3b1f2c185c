// quorvane-cli path and slant, run as built: the numbers are the model's
// own paths, every table is rectangular, and each mistake is one message
// naming its option.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_core.h"
#include "model/brightness.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/slantgeometry.h"
#include "model/userprofile.h"
#include "tests/cli/cli_run.h"
#include "tests/cli/strict_formats.h"

namespace {

// Runs the built quorvane-cli as a child process and compares what it prints with the model called
// directly in the test process. Cli starts the tool, Csv checks that a run was clean and parses
// its table, and Number turns a cell back into a double for exact comparison; tests that expect a
// warning or a failure look at the raw CliRun instead. Files that tests write get their names from
// TestPath, whose process number keeps test processes running side by side apart, and the tests
// remove them at their end.
std::string TestPath(const std::string& name)
{
    return std::string(QUORVANE_TEST_DIR) + "/" + std::to_string(getpid()) + "-paths-" + name;
}

CliRun Cli(const std::string& args)
{
    // Each call names the same standard error file, so the runs within one test process have to
    // follow one another, not overlap.
    return RunCommand(std::string("'") + QUORVANE_CLI + "' " + args, TestPath("stderr.txt"));
}

// The tool writes the shortest text that reads back as the same double, so
// its numbers compare exactly with the model's.
double Number(const std::string& text)
{
    // The expectation does not stop the test, so a cell that is no number yields -1e300, which no
    // loss, angle or height compared here equals.
    const auto v = qvcli::ParseNumber(text);
    EXPECT_TRUE(v.has_value()) << "'" << text << "'";
    return v.value_or(-1e300);
}

strict::Table Csv(const CliRun& run)
{
    // For runs that must succeed in silence: a warning on standard error fails here, so tests that
    // expect one call strict::ReadCsv themselves. These are EXPECT and not ASSERT because gtest's
    // ASSERT macros return without a value, which a function returning a table cannot do.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    strict::Table t = strict::ReadCsv(run.out);
    EXPECT_EQ(t.Error, "");
    return t;
}

// The columns of a slant path, for one frequency and for many.
const std::vector<std::string> kSlantColumns{"frequency_GHz", "elevation_deg", "lower_height_km",
    "upper_height_km", "dry_dB", "oxygen_dB", "water_dB", "total_dB", "bending_rad", "error", "edition"};

TEST(CliPath, TheTerrestrialPathInEveryForm)
{
    // The command line below gives only the distance and the frequency, so the 1013 hPa, 15
    // degrees and 7.5 g/m3 passed here also pin the tool's defaults.
    const PathLoss model = TerrestrialPath(Edition::P676_9, 60, 1013, 15, 7.5, 2.5);
    const CliRun text = Cli("path --distance 2.5 -f 60");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(
        text.out.rfind("Distance: 2.5 km\nFrequency: 60 GHz\nPressure: 1013 hPa\nTemperature: 15", 0), 0u)
        << text.out;
    // The model's total goes through the tool's own FormatNumber, so the text form has to agree to
    // the last digit.
    EXPECT_NE(
        text.out.find("\nTotal Gas Loss: " + qvcli::FormatNumber(model.Total) + " dB\n"), std::string::npos)
        << text.out;

    const strict::Table t = Csv(Cli("path --distance 2.5 -f 60 --format csv"));
    EXPECT_EQ(t.Header,
        (std::vector<std::string>{"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3",
            "distance_km", "dry_dB", "oxygen_dB", "water_dB", "total_dB", "error", "edition"}));
    // Fatal, unlike the checks around it, because the lines below read row 0.
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(Number(t.At(0, "dry_dB")), model.Dry);
    EXPECT_EQ(Number(t.At(0, "oxygen_dB")), model.Oxygen);
    EXPECT_EQ(Number(t.At(0, "water_dB")), model.Water);
    EXPECT_EQ(Number(t.At(0, "total_dB")), model.Total);
    // 2.5 km of the 14.8349 dB/km of oxygen at 60 GHz.
    EXPECT_NEAR(Number(t.At(0, "oxygen_dB")), 37.08725, 2.5 * 0.5e-4);

    // A path of no length must lose exactly 0, and "-t -5" must be read as a temperature and not
    // as an option named -5.
    const CliRun json = Cli("path --distance 0 -f 22 -p 900 -t -5 -d 3 --format json");
    EXPECT_EQ(json.status, 0);
    strict::JsonReader reader(json.out);
    const auto doc = reader.Document();
    // The document is dereferenced below, so a parse failure has to end the test here and show the
    // reader's error.
    ASSERT_TRUE(doc) << reader.Error;
    EXPECT_EQ((*doc)["total_dB"].Number, 0.0);
    EXPECT_EQ((*doc)["distance_km"].Number, 0.0);
    EXPECT_EQ((*doc)["temperature_C"].Number, -5.0);
}

TEST(CliSlant, TheFourLossesAndTheBendingAreTheModelsPath)
{
    // Each row pairs a command line with the model call it must amount to. Geometry is elevation,
    // lower height and upper height; what Args leaves out must come from the defaults. "-e 30"
    // alone therefore means 24.048 GHz, heights 0 to 100 km, 7.5 g/m3 at the surface and a scale
    // height of 2 km.
    const struct {
        const char* Args;
        double Frequency;
        SlantPathGeometry Geometry;
        double SurfaceDensity, ScaleHeight;
    } cases[] = {
        {"-e 30", 24.048, {30, 0, 100}, 7.5, 2},
        {"-e 5 -f 60 --height 0.5", 60, {5, 0.5, 100}, 7.5, 2},
        {"--elevation 90 -f 183.310091 --upper-height 12", 183.310091, {90, 0, 12}, 7.5, 2},
        {"-e 0 -f 10 --height 1 --upper-height 3 --rho0 12 --scale-height 1.5", 10, {0, 1, 3}, 12, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const SlantPathResult model = SlantPath(
            Edition::P676_9, c.Frequency, c.Geometry, ReferenceAtmosphere(c.SurfaceDensity, c.ScaleHeight));
        const strict::Table t = Csv(Cli(std::string("slant --format csv ") + c.Args));
        EXPECT_EQ(t.Header, kSlantColumns);
        ASSERT_EQ(t.Rows.size(), 1u);
        // The heights are compared with the row's geometry, not with a model result: they show
        // which ends the tool used when the options were left out.
        EXPECT_EQ(Number(t.At(0, "lower_height_km")), c.Geometry.LowerHeight);
        EXPECT_EQ(Number(t.At(0, "upper_height_km")), c.Geometry.UpperHeight);
        EXPECT_EQ(Number(t.At(0, "dry_dB")), model.Loss.Dry);
        EXPECT_EQ(Number(t.At(0, "oxygen_dB")), model.Loss.Oxygen);
        EXPECT_EQ(Number(t.At(0, "water_dB")), model.Loss.Water);
        EXPECT_EQ(Number(t.At(0, "total_dB")), model.Loss.Total);
        EXPECT_EQ(Number(t.At(0, "bending_rad")), model.Bending);

        // The same arguments without --format give the text form, whose total and bending must be
        // the same doubles as in the table.
        const CliRun text = Cli(std::string("slant ") + c.Args);
        EXPECT_EQ(text.status, 0);
        EXPECT_NE(text.out.find("\nTotal Gas Loss: " + qvcli::FormatNumber(model.Loss.Total) + " dB\n"),
            std::string::npos)
            << text.out;
        EXPECT_NE(text.out.find("\nRay bending: " + qvcli::FormatNumber(model.Bending) + " rad\n"),
            std::string::npos)
            << text.out;
    }
}

// The quantities beyond the losses: the ray's geometry, the brightness and
// sky noise temperatures, a ray below the horizon, one from space, and the
// seasonal atmospheres, each the model's own number.
TEST(CliSlant, TheRayTheSkyAndTheAtmospheresAreTheModels)
{
    // The rows below hold pointers to these two atmospheres, so both must be declared first and
    // outlive the loop.
    const ReferenceAtmosphere global;
    const SeasonalAtmosphere winter(SeasonalProfile::HighLatitudeWinter);
    const struct {
        const char* Args;
        const AtmosphereProfile* Air;
        double Frequency;
        SlantPathGeometry Geometry;
        // Has to agree with --sky in Args, since it decides whether the temperatures are checked;
        // the ray's geometry has no such field and is worked out in the loop.
        bool Sky;
    } cases[] = {
        {"-e 30 --ray", &global, 24.048, {30, 0, 100}, false},
        {"-e -1 --height 5 -f 28", &global, 28, {-1, 5, 100}, false},
        {"-e 20 -f 22.235 --sky --atmosphere high-latitude-winter", &winter, 22.235, {20, 0, 100}, true},
        {"-e 45 -f 60 --height 1 --sky --emissivity 0.5 --surface-temperature 270 --ray", &global, 60,
            {45, 1, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const SlantPathResult model = SlantPath(Edition::P676_9, c.Frequency, c.Geometry, *c.Air);
        const CliRun json = Cli(std::string("slant --format json ") + c.Args);
        ASSERT_EQ(json.status, 0) << json.err;
        strict::JsonReader reader(json.out);
        const auto doc = reader.Document();
        ASSERT_TRUE(doc) << reader.Error;
        EXPECT_EQ((*doc)["total_dB"].Number, model.Loss.Total);
        // The ray's geometry when asked for, and always for a ray below the
        // horizon.
        const bool ray = std::string(c.Args).find("--ray") != std::string::npos || c.Geometry.Elevation < 0;
        // Compared with the flag itself, so the key must also be absent when nobody asked for it:
        // "-e 30 --ray" has it through the option, "-e -1 --height 5" through its negative
        // elevation.
        EXPECT_EQ(doc->Has("excess_length_m"), ray);
        if (ray) {
            EXPECT_EQ((*doc)["excess_length_m"].Number, model.ExcessLength);
            EXPECT_EQ((*doc)["lowest_height_km"].Number, model.LowestHeight);
            EXPECT_EQ((*doc)["arrival_elevation_deg"].Number, model.ArrivalElevation);
        }
        if (c.Sky) {
            // The 0.5 and 270 repeat the options of the last row and must change with them; the
            // winter row gives no surface options and so tests the default surface.
            const SurfaceEmission surface = std::string(c.Args).find("--emissivity") != std::string::npos
                ? SurfaceEmission{0.5, 270}
                : SurfaceEmission{};
            // The call takes a lower height but no upper one.
            const BrightnessTemperatures b = BrightnessTemperature(
                Edition::P676_9, c.Frequency, c.Geometry.Elevation, c.Geometry.LowerHeight, *c.Air, surface);
            EXPECT_EQ((*doc)["brightness_down_K"].Number, b.Downwelling);
            EXPECT_EQ((*doc)["brightness_up_K"].Number, b.Upwelling);
            EXPECT_EQ((*doc)["sky_noise_K"].Number, b.SkyNoise);
            const CliRun text = Cli(std::string("slant ") + c.Args);
            EXPECT_NE(text.out.find("Sky noise temperature: " + qvcli::FormatNumber(b.SkyNoise) + " K\n"),
                std::string::npos)
                << text.out;
        }
    }
    // Without the new options the output is what it was: no new columns.
    EXPECT_EQ(Csv(Cli("slant -e 30 --format csv")).Header,
        (std::vector<std::string>{"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km",
            "dry_dB", "oxygen_dB", "water_dB", "total_dB", "bending_rad", "error", "edition"}));

    // From the geostationary orbit down to a station at 0.5 km.
    const SpaceEarthPathResult down = SpaceToEarthPath(Edition::P676_13, 20, {-85, 0.5, 35786}, global);
    const strict::Table t
        = Csv(Cli("slant --space-elevation -85 --height 0.5 -f 20 --edition 13 --format csv"));
    ASSERT_EQ(t.Rows.size(), 1u);
    // For a path from space this column holds the elevation at the ground station, as the model
    // finds it; the -85 degrees given at the space end has a column of its own below.
    EXPECT_EQ(Number(t.At(0, "elevation_deg")), down.EarthElevation);
    // The upper height stays at 100 km, the top of the atmosphere the tool computes with, although
    // the ray starts at 35786 km.
    EXPECT_EQ(Number(t.At(0, "upper_height_km")), 100.0);
    EXPECT_EQ(Number(t.At(0, "space_elevation_deg")), -85.0);
    EXPECT_EQ(Number(t.At(0, "space_height_km")), 35786.0);
    EXPECT_EQ(Number(t.At(0, "total_dB")), down.Path.Loss.Total);
    EXPECT_EQ(Number(t.At(0, "excess_length_m")), down.Path.ExcessLength);

    // A ray below the horizon swept over frequencies.
    const strict::Table sweep = Csv(Cli("slant -e -1 --height 5 frequencies --from 10 --to 30 --points 3"));
    // Three points from 10 to 30 GHz are 10, 20 and 30. The command names no format: with
    // "frequencies" the output is CSV by default, or Csv could not read it.
    ASSERT_EQ(sweep.Rows.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        // The model is given the frequency as printed in the row, so the comparison holds for the
        // very double the tool used.
        const double f = Number(sweep.At(r, "frequency_GHz"));
        EXPECT_EQ(
            Number(sweep.At(r, "total_dB")), SlantPath(Edition::P676_9, f, {-1, 5, 100}, global).Loss.Total);
    }
}

// --digits rounds the ray's geometry and the sky's temperatures like the
// losses, and leaves the inputs (the surface, the space end) as given; the
// text form writes each of them as "Name: value unit".
TEST(CliSlant, DigitsAndTextLinesCoverTheRayAndTheSky)
{
    // Results must come out rounded and are compared as numbers; Inputs must come out as typed and
    // are compared as text.
    const struct {
        const char* Args;
        std::vector<const char*> Results;
        std::vector<std::pair<const char*, const char*>> Inputs;
    } cases[] = {
        {"-e 30 -f 22.235 --ray --sky --emissivity 0.875 --surface-temperature 283.25",
            {"excess_length_m", "arrival_elevation_deg", "brightness_down_K", "brightness_up_K",
                "sky_noise_K"},
            {{"emissivity", "0.875"}, {"surface_temperature_K", "283.25"}}},
        {"--space-elevation -85 --height 0.5 -f 20", {"total_dB", "excess_length_m", "lowest_height_km"},
            {{"space_elevation_deg", "-85"}, {"space_height_km", "35786"}, {"lower_height_km", "0.5"}}},
        {"-e -1 --height 5 -f 28", {"bending_rad", "excess_length_m", "lowest_height_km"},
            {{"elevation_deg", "-1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun full = Cli(std::string("slant --format json ") + c.Args);
        // Differs from the run above only in --digits 3, so the full run serves as the reference
        // for the rounding.
        const CliRun rounded = Cli(std::string("slant --format json --digits 3 ") + c.Args);
        ASSERT_EQ(full.status, 0) << full.err;
        ASSERT_EQ(rounded.status, 0) << rounded.err;
        strict::JsonReader a(full.out), b(rounded.out);
        const auto exact = a.Document();
        const auto three = b.Document();
        ASSERT_TRUE(exact && three);
        for (const char* key : c.Results) {
            SCOPED_TRACE(key);
            // The digits are counted in the number's text, because the parsed double no longer
            // shows how many were written.
            const std::string text = (*three)[key].Text;
            std::size_t digits = 0;
            bool leading = true;
            // The exponent is cut off first, as its digits are not significant ones; without an
            // 'e' find gives npos and the whole text is taken.
            for (char ch : text.substr(0, text.find('e'))) {
                if (ch < '0' || ch > '9')
                    continue;
                // Zeros before the first other digit only place the decimal point. "0.00123"
                // counts 1, 2 and 3, hence 3; in "1.05" the zero comes after the 1 and counts,
                // hence 3 again.
                leading = leading && ch == '0';
                digits += !leading;
            }
            EXPECT_LE(digits, 3u) << text;
            // Rounding to three digits moves a value by at most half a unit of the third, which
            // weighs most just above a power of ten: 0.005 in 1.00 is 5e-3 of it.
            EXPECT_NEAR((*three)[key].Number, (*exact)[key].Number, 5e-3 * std::abs((*exact)[key].Number));
        }
        // Several inputs have more than three digits, so rounding them would show: 283.25 would
        // become 283, and 35786 would become 35800.
        for (const auto& [key, given] : c.Inputs)
            EXPECT_EQ((*three)[key].Text, given) << key;

        const CliRun text = Cli(std::string("slant ") + c.Args);
        ASSERT_EQ(text.status, 0) << text.err;
        std::istringstream in(text.out);
        std::size_t lines = 0;
        // The count is in the loop header, so the lines skipped by "continue" below are still
        // counted.
        for (std::string line; std::getline(in, line); ++lines) {
            const std::size_t colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            // The values of these two lines are names, not numbers.
            if (line.rfind("Edition", 0) == 0 || line.rfind("Atmosphere", 0) == 0)
                continue;
            const std::string value = line.substr(colon + 2);
            // Cutting at the first blank drops the unit, so "30 GHz" is parsed as "30"; a value
            // without a unit is taken whole.
            EXPECT_TRUE(qvcli::ParseNumber(value.substr(0, value.find(' ')))) << line;
        }
        // The inputs, the losses and the bending, then three lines of the
        // ray's geometry and, with --sky, two lines of the surface and three
        // of the temperatures.
        const bool sky = std::string(c.Args).find("--sky") != std::string::npos;
        const bool space = std::string(c.Args).find("--space") != std::string::npos;
        // For the rows above this makes 19 lines with --sky, 16 from space and 14 for the ray
        // below the horizon, so a line added to the text form has to be added here too.
        EXPECT_EQ(lines, 11u + 3u + (sky ? 5u : 0u) + (space ? 2u : 0u)) << text.out;
    }
}

TEST(CliSlant, LayersFileHasEveryLayerInTheValidationSheetsColumns)
{
    const std::string file = TestPath("layers.csv");
    const CliRun run = Cli("slant -e 20 -f 22 --layers '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The file is read into memory and removed at once, so that a fatal check further down does
    // not leave it behind.
    const strict::Table t = strict::ReadCsv(ReadFile(file));
    std::remove(file.c_str());
    ASSERT_EQ(t.Error, "");
    EXPECT_EQ(t.Header,
        (std::vector<std::string>{"i", "delta_km", "r_km", "h_km", "h_mid_km", "P_hPa", "T_K", "rho_g_m3",
            "p_hPa", "e_hPa", "n", "beta_rad", "alpha_rad", "a_km", "gamma_o_dB_km", "gamma_w_dB_km",
            "gamma_dB_km", "gamma_continuum_dB_km", "gamma_oxygen_dB_km", "edition"}));
    // The last argument, true, asks the model to keep its layers, which are indexed below.
    const SlantPathResult model = SlantPath(Edition::P676_9, 22, {20, 0, 100}, ReferenceAtmosphere(), true);
    // The number of layers from 0 to 100 km. It also guards the row numbers below, of which 921 is
    // the last.
    ASSERT_EQ(t.Rows.size(), 922u);
    // The first layer, one in the middle and the last.
    for (std::size_t r : {std::size_t{0}, std::size_t{400}, std::size_t{921}}) {
        SCOPED_TRACE(r);
        const SlantLayer& l = model.Layers[r];
        EXPECT_EQ(Number(t.At(r, "i")), l.Index);
        EXPECT_EQ(Number(t.At(r, "h_mid_km")), l.Middle);
        EXPECT_EQ(Number(t.At(r, "p_hPa")), l.DryPressure);
        EXPECT_EQ(Number(t.At(r, "beta_rad")), l.Entry);
        EXPECT_EQ(Number(t.At(r, "a_km")), l.Length);
        // This column joins the dry continuum and the oxygen lines, which the model keeps apart,
        // so the sum is formed here in the same way.
        EXPECT_EQ(Number(t.At(r, "gamma_o_dB_km")), l.GammaDry + l.GammaOxygen);
        EXPECT_EQ(Number(t.At(r, "gamma_dB_km")), l.Gamma);
    }
    // The rows count from 0 but the layers from 1, so row 921 is layer 922.
    EXPECT_EQ(t.At(921, "i"), "922");
    EXPECT_EQ(t.At(921, "edition"), "P.676-9");
}

TEST(CliSlant, FrequenciesSweepTheSamePath)
{
    // The same columns as one slant path, one row per frequency.
    const strict::Table t
        = Csv(Cli("slant -e 10 --upper-height 30 frequencies --from 1 --to 301 --points 7"));
    EXPECT_EQ(t.Header, kSlantColumns);
    ASSERT_EQ(t.Rows.size(), 7u);
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        const double f = Number(t.At(r, "frequency_GHz"));
        // Seven points span six steps: (301 - 1) / 6 is 50, so row r is at 1 + 50 r, from 1 to 301
        // GHz. Compared exactly, so the steps may not gather rounding errors.
        EXPECT_EQ(f, 1.0 + 50.0 * static_cast<double>(r));
        const SlantPathResult one = SlantPath(Edition::P676_9, f, {10, 0, 30}, ReferenceAtmosphere());
        // Exact equality: a frequency within a sweep must give the same double as a path computed
        // for it alone.
        EXPECT_EQ(Number(t.At(r, "total_dB")), one.Loss.Total) << f;
        EXPECT_EQ(Number(t.At(r, "water_dB")), one.Loss.Water) << f;
    }
    const CliRun json
        = Cli("slant -e 10 --upper-height 30 frequencies --from 1 --to 2 --step 0.5 --format json");
    EXPECT_EQ(json.status, 0);
    strict::JsonReader reader(json.out);
    const auto doc = reader.Document();
    ASSERT_TRUE(doc) << reader.Error;
    // From 1 to 2 in steps of 0.5 gives 1, 1.5 and 2, both ends included; item 1 below is
    // therefore 1.5 GHz.
    ASSERT_EQ(doc->Items.size(), 3u);
    const double bending = SlantPath(Edition::P676_9, 1.5, {10, 0, 30}, ReferenceAtmosphere()).Bending;
    EXPECT_EQ(doc->Items[1]["frequency_GHz"].Number, 1.5);
    EXPECT_EQ(doc->Items[1]["bending_rad"].Number, bending);
    EXPECT_EQ(doc->Items[1]["upper_height_km"].Number, 30.0);
}

TEST(CliSlant, AProfileFileIsTheAtmosphere)
{
    const std::string file = TestPath("profile.csv");
    // Two rows with the same air at 0 and 50 km, so whatever lies between them is uniform. The
    // path below, from 2 to 12 km, stays within them.
    WriteFile(file, "h_km,P_hPa,T_K,rho_g_m3\n0,1013,288.15,7.5\n50,1013,288.15,7.5\n");
    // The same atmosphere all the way up: straight up, the slant path is the
    // terrestrial path over the height difference.
    const strict::Table t
        = Csv(Cli("slant -e 90 -f 50 --height 2 --upper-height 12 --format csv --profile '" + file + "'"));
    // The terrestrial path takes degrees Celsius where the profile has kelvins, hence 288.15 -
    // 273.15. Its length is the height difference, 12 - 2 = 10 km.
    const PathLoss straight = TerrestrialPath(Edition::P676_9, 50, 1013, 288.15 - 273.15, 7.5, 10);
    // Not exact, unlike the other comparisons: the slant loss is summed layer by layer and the
    // terrestrial one comes from a single length, so they may differ in the last digits.
    EXPECT_NEAR(Number(t.At(0, "total_dB")), straight.Total, 1e-12 * straight.Total);
    EXPECT_EQ(Number(t.At(0, "bending_rad")), 0.0);
    const CliRun text = Cli("slant -e 90 --upper-height 12 --profile '" + file + "'");
    EXPECT_NE(text.out.find("\nAtmosphere: profile " + file + "\n"), std::string::npos) << text.out;
    std::remove(file.c_str());
}

TEST(CliPaths, EveryPathCommandComputesWithTheChosenEdition)
{
    // Number is what is typed after --edition, and Name is what the output must report. The two
    // differ for 11, which is computed with the tables of P.676-13 and says so.
    const struct {
        const char* Number;
        Edition Which;
        const char* Name;
    } editions[] = {{"9", Edition::P676_9, "P.676-9"}, {"10", Edition::P676_10, "P.676-10"},
        {"11", Edition::P676_13, "P.676-13"}, {"13", Edition::P676_13, "P.676-13"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.Number);
        const std::string edition = std::string(" --edition ") + e.Number;
        // Pressure, temperature and density are again the tool's defaults; only frequency,
        // distance and edition are given on the command line.
        const PathLoss terrestrial = TerrestrialPath(e.Which, 118.750343, 1013, 15, 7.5, 3);
        const strict::Table path = Csv(Cli("path --distance 3 -f 118.750343 --format csv" + edition));
        EXPECT_EQ(Number(path.At(0, "total_dB")), terrestrial.Total);

        const SlantPathResult slant = SlantPath(e.Which, 325.152919, {20, 0, 100}, ReferenceAtmosphere());
        const CliRun json = Cli("slant -e 20 -f 325.152919 --format json" + edition);
        EXPECT_EQ(json.status, 0);
        strict::JsonReader reader(json.out);
        const auto doc = reader.Document();
        ASSERT_TRUE(doc) << reader.Error;
        EXPECT_EQ((*doc)["total_dB"].Number, slant.Loss.Total);
        EXPECT_EQ((*doc)["edition"].Text, e.Name);
        const CliRun text = Cli("slant -e 20 -f 325.152919" + edition);
        // The text form puts "ITU-R " before the name, while JSON gives the name alone.
        EXPECT_NE(text.out.find(std::string("\nEdition: ITU-R ") + e.Name + "\n"), std::string::npos)
            << text.out;

        // After the word "frequencies" the edition still belongs to the path.
        const strict::Table sweep
            = Csv(Cli("slant -e 20 frequencies --from 325.152919 --to 325.152919 --points 1" + edition));
        // A sweep with equal ends and one point is a single frequency, so its row must match the
        // single path computed above.
        EXPECT_EQ(Number(sweep.At(0, "total_dB")), slant.Loss.Total);
    }
    // The water-vapour table changed from -10 to -13, so the paths differ.
    EXPECT_NE(SlantPath(Edition::P676_10, 325.152919, {20, 0, 100}, ReferenceAtmosphere()).Loss.Water,
        SlantPath(Edition::P676_13, 325.152919, {20, 0, 100}, ReferenceAtmosphere()).Loss.Water);
}

TEST(CliSlant, MistakesAreOneMessageNamingTheOption)
{
    // The heights run 0, 1, 0.5, so the third row goes back down and the profile must be refused.
    const std::string bad = TestPath("bad.csv");
    WriteFile(bad, "0,1000,290,10\n1,900,280,5\n0.5,800,270,4\n");
    // The vapour density drops from 20 to 2 g/m3 within 100 m, which bends a level ray so strongly
    // that it cannot leave the layer. The profile also ends at 10 km, below the default upper
    // height of 100 km, which gives a second mistake.
    const std::string duct = TestPath("duct.csv");
    WriteFile(duct, "0,1013,293,20\n0.1,1001,292,2\n10,260,223,0.05\n");
    // Starts at 1 km, so the default lower height of 0 km lies beneath it.
    const std::string high = TestPath("high.csv");
    WriteFile(high, "1,900,280,5\n30,12,226,0.001\n");
    // Status 2 stands for a mistake in the options or in an input file. The trapped ray alone has
    // 1: its arguments are acceptable, and the failure shows only while the ray is traced.
    const struct {
        std::string Args;
        int Status;
        std::string Message;
    } cases[] = {
        {"path", 2, "--distance is required"},
        {"path --distance -1", 2, "--distance: distance -1 km"},
        {"path --distance x", 2, "--distance: 'x': not a number"},
        {"path --distance 1 -f -2", 2, "--frequency: -2: out of range"},
        {"slant", 2, "--elevation is required"},
        {"slant -e -1", 2, "--elevation: elevation -1 degrees from 0 km: the ray meets the Earth"},
        {"slant -e 91", 2, "--elevation: elevation 91 degrees is above 90"},
        {"slant -e -3 --height 3", 2, "--elevation: elevation -3 degrees from 3 km: the ray meets the Earth"},
        {"slant --space-elevation -81", 2,
            "--space-elevation: space elevation -81 degrees: the ray turns above"},
        {"slant --space-elevation 5", 2, "--space-elevation: space elevation 5 degrees"},
        {"slant --space-elevation -85 --space-height 0", 2, "--space-height: space height 0 km"},
        {"slant --space-elevation -85 --upper-height 50", 2,
            "--upper-height: not used with --space-elevation (the upper end is the space station)"},
        {"slant --space-elevation -85 --to 50", 2, "--to: '50': a frequency, given only after 'frequencies'"},
        {"slant -e 30 --space-elevation -85", 2, "excludes"},
        {"slant -e 30 --space-height 1000", 2, "--space-height requires --space-elevation"},
        {"slant -e 30 --atmosphere tropics", 2,
            "--atmosphere: 'tropics': not a reference atmosphere (allowed: global, low-latitude, "
            "mid-latitude-summer, mid-latitude-winter, high-latitude-summer or high-latitude-winter)"},
        {"slant -e 30 --atmosphere low-latitude --rho0 3", 2,
            "--rho0: not used with --atmosphere low-latitude (only the global reference atmosphere takes "
            "it)"},
        {"slant -e 30 --atmosphere high-latitude-winter --scale-height 3", 2,
            "--scale-height: not used with --atmosphere high-latitude-winter"},
        {"slant -e 30 --sky --emissivity 2", 2, "--emissivity: emissivity 2 is outside 0 to 1"},
        {"slant -e 30 --sky --emissivity inf", 2, "--emissivity: 'inf': not a finite number"},
        {"slant -e 30 --emissivity 0.5", 2, "--emissivity requires --sky"},
        {"slant -e 30 --surface-temperature 280", 2, "--surface-temperature requires --sky"},
        {"slant -e 30 --upper-height 20 --sky", 2,
            "--upper-height: upper height 20 km: the brightness temperatures"},
        {"slant -e -1 --height 2 --sky", 2, "--elevation: elevation -1 degrees: the brightness temperature"},
        {"slant -e 30 --sky frequencies --from 1 --to 2 --points 2", 2,
            "--sky: the temperatures are for one frequency, not with frequencies"},
        {"slant -e 30 --ray frequencies --from 1 --to 2 --points 2", 2,
            "--ray: the ray's geometry is for one frequency, not with frequencies"},
        {"slant -e 30 --height 5 --upper-height 5", 2,
            "--upper-height: upper height 5 km is not above the lower height 5 km"},
        {"slant -e 30 --upper-height 100.5", 2,
            "--upper-height: upper height 100.5 km is outside 0 to 100 km"},
        {"slant -e 30 --height -1", 2, "--height: lower height -1 km is outside 0 to 100 km"},
        {"slant -e 30 --rho0 -1", 2, "--rho0: -1: out of range"},
        {"slant -e 30 --scale-height 0", 2, "--scale-height: 0: out of range (allowed: above 0 km)"},
        {"slant -e 30 --scale-height 1e-400", 2,
            "--scale-height: '1e-400': too small to represent (it underflows to 0), and 0 is out of range "
            "(allowed: above 0 km)"},
        {"slant -e 30 --profile /nonexistent/p.csv", 2,
            "cannot read the profile /nonexistent/p.csv: No such file or directory"},
        {"slant -e 30 --profile '" + bad + "'", 2,
            bad + ": row 3: height 0.5 km is not above the previous row's 1 km"},
        {"slant -e 30 --profile '" + bad + "' --rho0 3", 2, "excludes"},
        {"slant -e 30 --upper-height 20 --profile '" + high + "'", 2,
            "--height: lower height 0 km is below the atmosphere profile, which starts at 1 km"},
        {"slant -e 30 --profile '" + duct + "'", 2,
            "--upper-height: upper height 100 km is above the atmosphere profile"},
        {"slant -e 0 --upper-height 10 --profile '" + duct + "'", 1, "the ray is trapped at"},
        {"slant -e 30 --layers x.csv frequencies --from 1 --to 2 --points 2", 2, "--layers"},
        {"slant -e 30 frequencies --from 1 --to 2", 2, "give either --step or --points"},
        {"slant -e 30 --edition 8", 2, "--edition"},
        {"path --distance 1 --edition 14", 2, "--edition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        EXPECT_EQ(run.status, c.Status);
        // Nothing may reach standard output before the refusal, so a script reading it never gets
        // part of a result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quorvane-cli: ", 0), 0u) << run.err;
        // The prefix is at position 0, as just checked; searching from 1 finds a second one, which
        // would mean a second message.
        EXPECT_EQ(run.err.find("quorvane-cli: ", 1), std::string::npos) << "one message: " << run.err;
        // Message is only a part of the text, enough to tell which option and which reason are
        // meant.
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
    }
    std::remove(bad.c_str());
    std::remove(duct.c_str());
    std::remove(high.c_str());
}

// The model refuses an atmosphere that is not physical at some layer (a
// scale height or a surface density that puts more vapour in the air than it
// can hold, a profile whose values between rows are not physical): the tool
// reported none of them and ended with "terminate called".
TEST(CliSlant, AnAtmosphereThatIsNotPhysicalIsOneMessageNotACrash)
{
    const std::string profile = TestPath("unphysical.csv");
    // Each row is physical; the density falls linearly while the pressure
    // falls exponentially, so between the last two rows the vapour pressure
    // passes the pressure.
    WriteFile(profile, "0,1013,300,25\n0.05,1007,301,1\n2,790,290,1\n100,0.00032,195,0\n");
    // Both values are named even if one was typed: --scale-height 15 is reported with the default
    // --rho0 7.5, because the two together make the air unphysical. In the profile, halfway
    // between the last rows, at 51 km, the density is 0.5 g/m3 and the pressure about 0.50 hPa;
    // near 242 K that much vapour alone has about 0.56 hPa.
    const struct {
        std::string Args;
        std::string Message;
    } cases[] = {
        {"slant --elevation 30 --scale-height 15", "--rho0 7.5 with --scale-height 15: the atmosphere at "},
        {"slant -e 30 --scale-height 11", "--rho0 7.5 with --scale-height 11: the atmosphere at "},
        {"slant -e 30 --rho0 800", "--rho0 800 with --scale-height 2: the atmosphere at "},
        {"slant -e 30 --scale-height 15 frequencies --from 1 --to 100 --points 4",
            "--rho0 7.5 with --scale-height 15: the atmosphere at "},
        {"slant -e 30 --profile '" + profile + "'", profile + ": the atmosphere at "},
        {"slant -e 30 --profile '" + profile + "' frequencies --from 1 --to 2 --points 2",
            profile + ": the atmosphere at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        // A process ended by abort would have no exit status of 2, so this also tells a reported
        // error from a crash.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quorvane-cli: " + c.Message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(" km is not physical"), std::string::npos) << run.err;
        // One line break in all, so the message is a single line with nothing after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    std::remove(profile.c_str());
}

// No output may replace an input or another output: the profile, the
// layer table and the results are three files, or the run is refused before
// anything is written.
TEST(CliSlant, NoOutputOverwritesAnInputOrAnotherOutput)
{
    // The same profile gets three names: its own, a symbolic link and a hard link. The tool has to
    // recognise the file and not the spelling of its name.
    const std::string profile = TestPath("own.csv");
    const std::string link = TestPath("own-link.csv");
    const std::string hard = TestPath("own-hard.csv");
    const std::string layers = TestPath("own-layers.csv");
    const std::string text = "h,P,T,rho\n0,1013,288,0\n100,0.0003,195,0\n";
    WriteFile(profile, text);
    // symlink and link fail if the name exists, so leftovers of an earlier process with the same
    // number are removed first.
    std::remove(link.c_str());
    std::remove(hard.c_str());
    ASSERT_EQ(symlink(profile.c_str(), link.c_str()), 0);
    // The hard link is the harder case: resolving the path does not lead back to the other name,
    // so only the identity of the file shows that they are one. The "::" is needed because the
    // local string named link hides the function.
    ASSERT_EQ(::link(profile.c_str(), hard.c_str()), 0);
    const std::string p = " --profile '" + profile + "'";
    // The last row gives no -o at all: the results then go to standard output, where "--layers -"
    // would write as well.
    const struct {
        std::string Args;
        std::string Message;
    } cases[] = {
        {"slant -e 30" + p + " -o '" + profile + "'", "-o '" + profile + "' is the input file of --profile"},
        {"slant -e 30" + p + " --layers '" + profile + "'", "--layers '" + profile + "' is the input file"},
        {"slant -e 30" + p + " -o '" + link + "'", "is the input file of --profile"},
        {"slant -e 30" + p + " --layers '" + hard + "'", "is the input file of --profile"},
        {"slant -e 30" + p + " frequencies --from 1 --to 2 --points 2 -o '" + link + "'",
            "is the input file of --profile"},
        {"slant -e 30 --layers '" + layers + "' -o '" + layers + "'", "is the same file as --layers"},
        {"slant -e 30 --layers - ", "-o (standard output) is the same file as --layers - (standard output)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
        // Read again after each refusal, since the message alone would not show that the file had
        // been left untouched.
        EXPECT_EQ(ReadFile(profile), text);
        // No command before this point may create the layer table, so finding it means that the
        // tool wrote before it had compared the names.
        EXPECT_FALSE(std::ifstream(layers).good()) << "the layer table was written";
    }
    // Two files of their own are fine, and the profile stays.
    const std::string results = TestPath("own-results.csv");
    // Runs after the refusals, because it creates the layer table that the loop above requires to
    // be absent.
    const CliRun both
        = Cli("slant -e 30 --format csv" + p + " --layers '" + layers + "' -o '" + results + "'");
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(ReadFile(profile), text);
    EXPECT_EQ(strict::ReadCsv(ReadFile(results)).Rows.size(), 1u);
    EXPECT_EQ(strict::ReadCsv(ReadFile(layers)).Rows.size(), 922u);
    // Removing the symbolic link takes away the link itself and not its target, so the order of
    // the names does not matter.
    for (const std::string& f : {profile, link, hard, layers, results})
        std::remove(f.c_str());
}

// An empty file name is a mistake, as -o "" is: it computed with the
// reference atmosphere, or wrote no layers and said nothing.
TEST(CliPaths, AnEmptyFileNameIsAUsageError)
{
    // The message names an option by its long form however it was typed, so -o is answered as
    // --output.
    const struct {
        const char* Args;
        const char* Message;
    } cases[] = {
        {"slant -e 30 --profile ''", "--profile: the file name is empty"},
        {"slant -e 30 --layers ''", "--layers: the file name is empty"},
        {"slant -e 30 -o ''", "--output: the file name is empty"},
        {"grid ''", "FILE: the file name is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        // Standard input is empty, so a command that took '' for "read standard input" would end
        // at once instead of waiting.
        const CliRun run = Cli(c.Args + std::string(" < /dev/null"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string("quorvane-cli: ") + c.Message, 0), 0u) << run.err;
    }
}

// A frequency at which a layer faults (an overflow far above any line) is
// that frequency's row, with empty losses and the fault, as in a sweep; the
// other frequencies are computed and the status says that a row failed.
TEST(CliSlant, AFrequencyThatFaultsIsItsOwnRowAndTheSweepGoesOn)
{
    const CliRun run = Cli("slant -e 30 frequencies --from 1 --to 1e200 --points 3");
    // Status 1 although a table was printed: some of its rows failed.
    EXPECT_EQ(run.status, 1);
    // The faults are in their rows; the one message is the warning for the
    // frequencies above 1000 GHz, as in a sweep.
    EXPECT_EQ(run.err,
        "quorvane-cli: warning: 2 of 3 frequencies are outside 1 to 1000 GHz, where the line-by-line method "
        "is defined (computed all the same)\n");
    const strict::Table t = strict::ReadCsv(run.out);
    ASSERT_EQ(t.Error, "");
    ASSERT_EQ(t.Rows.size(), 3u);
    // The first frequency must give the same loss as when computed alone, untouched by the faults
    // after it.
    const SlantPathResult one = SlantPath(Edition::P676_9, 1, {30, 0, 100}, ReferenceAtmosphere());
    EXPECT_EQ(Number(t.At(0, "total_dB")), one.Loss.Total);
    EXPECT_EQ(t.At(0, "error"), "");
    for (std::size_t r : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(r);
        // The cells are compared as text: a failed row has empty losses, not 0 or "inf", which
        // could be taken for results.
        EXPECT_EQ(t.At(r, "total_dB"), "");
        EXPECT_EQ(t.At(r, "dry_dB"), "");
        EXPECT_EQ(t.At(r, "error").rfind("Floating point overflow in the layer at ", 0), 0u)
            << t.At(r, "error");
    }
    // Two points are just the two ends, so item 0 is 1 GHz and item 1 is 1e200 GHz.
    const CliRun json = Cli("slant -e 30 frequencies --from 1 --to 1e200 --points 2 --format json");
    EXPECT_EQ(json.status, 1);
    strict::JsonReader reader(json.out);
    const auto doc = reader.Document();
    ASSERT_TRUE(doc) << reader.Error;
    ASSERT_EQ(doc->Items.size(), 2u);
    EXPECT_EQ(doc->Items[0]["total_dB"].Number, one.Loss.Total);
    // The key must be there with the value null, which a reader can tell from a missing column;
    // null is the JSON form of the empty CSV cell.
    EXPECT_TRUE(doc->Items[1].Has("total_dB"));
    EXPECT_EQ(doc->Items[1]["total_dB"].Type, strict::Value::Kind::Null);
    EXPECT_EQ(doc->Items[0]["error"].Type, strict::Value::Kind::Null);
    EXPECT_NE(doc->Items[1]["error"].Text.find("overflow"), std::string::npos);
    // So also for a ray below the horizon, whose two legs are swept together.
    const CliRun down = Cli("slant -e -1 --height 5 frequencies --from 1 --to 1e200 --points 2");
    EXPECT_EQ(down.status, 1);
    const strict::Table d = strict::ReadCsv(down.out);
    ASSERT_EQ(d.Rows.size(), 2u);
    EXPECT_EQ(Number(d.At(0, "total_dB")),
        SlantPath(Edition::P676_9, 1, {-1, 5, 100}, ReferenceAtmosphere()).Loss.Total);
    EXPECT_EQ(d.At(1, "total_dB"), "");
    EXPECT_EQ(d.At(1, "error").rfind("Floating point overflow in the layer at ", 0), 0u) << d.At(1, "error");
    // Every frequency computes: status 0, every error empty.
    const strict::Table fine = Csv(Cli("slant -e 30 frequencies --from 1 --to 100 --points 3"));
    // Csv has already required status 0 and an empty standard error, so what is left to check is
    // that no row carries a fault.
    for (std::size_t r = 0; r < fine.Rows.size(); ++r)
        EXPECT_EQ(fine.At(r, "error"), "");
}

// Profiles as spreadsheets write them (CR line ends, quotes), and files that
// are no profile, each answered with the file and the line.
TEST(CliSlant, ProfilesAsSpreadsheetsWriteThemAndFilesThatAreNoProfile)
{
    const std::string file = TestPath("sheet.csv");
    // The reference is built from numbers in memory, without any file, so each way of writing the
    // profile below must parse to these same two rows.
    const SlantPathResult model = SlantPath(
        Edition::P676_9, 50, {90, 2, 12}, UserProfile({{0, 1013, 288.15, 7.5}, {50, 1013, 288.15, 7.5}}));
    // The first text ends its lines with a bare CR. The second has a comma and a line break inside
    // quoted header fields, where neither may separate anything.
    for (const char* text : {"h_km,P_hPa,T_K,rho_g_m3\r0,1013,288.15,7.5\r50,1013,288.15,7.5\r",
             "\"h, km\",\"P\nhPa\",T,rho\n\"0\",1013,\"288.15\",7.5\n\"50\",1013,288.15,7.5\n"}) {
        SCOPED_TRACE(text);
        WriteFile(file, text);
        const strict::Table t = Csv(
            Cli("slant -e 90 -f 50 --height 2 --upper-height 12 --format csv --profile '" + file + "'"));
        EXPECT_EQ(Number(t.At(0, "total_dB")), model.Loss.Total);
    }
    // A first row with a typo reads as a header: the run says so.
    WriteFile(file, "0,1013,288.1S,7.5\n1,1000,288,7.5\n50,1013,288.15,7.5\n");
    // With its first line taken as a header the profile starts at 1 km, so --height 1 is needed
    // for the run to succeed.
    const CliRun typo = Cli("slant -e 90 --height 1 --upper-height 12 --profile '" + file + "'");
    EXPECT_EQ(typo.status, 0);
    // The line is still skipped and the path computed with status 0; the warning is the one sign
    // that a row may have been lost.
    EXPECT_EQ(typo.err,
        "quorvane-cli: " + file
            + ": line 1 is taken as a header, though some of its fields are numbers (were it a row, a number "
              "in "
              "it is mistyped)\n");

    const struct {
        std::string Text;
        std::string Message;
    } bad[] = {
        {"0,1013,288,7.5\n1,\"1000,288,7.5\n",
            ": row 2: a quoted field opens on line 2 and is not closed by the end of the file"},
        {"0,1013,288,7.5\n1,10\x1B[31m00,288,7.5\n", ": row 2: pressure '10\\x1B[31m00' is not a number"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.Text);
        WriteFile(file, c.Text);
        const CliRun run = Cli("slant -e 30 --profile '" + file + "'");
        EXPECT_EQ(run.status, 2);
        // The whole of standard error is compared, so nothing may follow the message.
        EXPECT_EQ(run.err, "quorvane-cli: " + file + c.Message + "\n");
    }
    // /dev/zero is refused at its first 64 kB, not read until memory runs out.
    const CliRun zero = Cli("slant -e 30 --profile /dev/zero");
    // /dev/zero has neither a line end nor an end of file, so only the limit on the length of a
    // row stops the reading.
    EXPECT_EQ(zero.status, 2);
    EXPECT_EQ(
        zero.err, "quorvane-cli: /dev/zero: row 1: a row longer than 65536 bytes: is this a profile?\n");
    std::remove(file.c_str());
}

// A frequency of -0 is 0: the losses are 0, never "-0".
TEST(CliSlant, MinusZeroIsZero)
{
    const CliRun run = Cli("slant -e 30 -f -0 --format csv");
    EXPECT_EQ(run.status, 0);
    const strict::Table t = strict::ReadCsv(run.out);
    ASSERT_EQ(t.Rows.size(), 1u);
    // Compared as text on purpose: as doubles -0 and 0 are equal, so a printed "-0" would pass a
    // numeric comparison.
    for (const char* column : {"frequency_GHz", "dry_dB", "oxygen_dB", "water_dB", "total_dB"})
        EXPECT_EQ(t.At(0, column), "0") << column;
}

} // namespace
