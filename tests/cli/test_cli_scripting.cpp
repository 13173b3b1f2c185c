// quorvane-cli as scripts use it, run as built: one name per quantity in
// every command and form, the edition in every row, the form taken from the
// file name, files exported with ';' and decimal commas, options that a run
// would ignore, warnings outside the method's frequencies, digits, and the
// style of the messages.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_core.h"
#include "model/p676.h"
#include "tests/cli/cli_run.h"
#include "tests/cli/strict_formats.h"

namespace {

// The process id in the name keeps test programs that run at the same time from overwriting each
// other's files. Within one program the tests share the prefix, so each needs a name of its own.
// The tests put the result in single quotes when they pass it on a command line.
std::string TestPath(const std::string& name)
{
    return std::string(QUORVANE_TEST_DIR) + "/" + std::to_string(getpid()) + "-scripting-" + name;
}

// Runs the tool with the given arguments (and redirections); standard error
// is kept apart from standard output.
CliRun Cli(const std::string& args)
{
    // The arguments reach the shell as they stand, so a caller must quote what the shell would act
    // on: ';' and '|' as delimiters, labels with spaces, and an empty value as ''. Each run uses
    // the same file for standard error, so runs must follow one another and not overlap.
    return RunCommand(std::string("'") + QUORVANE_CLI + "' " + args, TestPath("stderr.txt"));
}

// The first JSON object of a run's output: the object itself, the first
// item of an array or the first line of NDJSON.
strict::Value FirstObject(const std::string& json)
{
    // The first line is cut with its newline. Output without a newline gives npos, and npos + 1
    // wraps to 0, so the text to parse becomes empty. A single object therefore has to stand on
    // one line ended by a newline; an array is passed on whole.
    const std::string first = json.substr(0, json.find('\n') + 1);
    strict::JsonReader lines(json[0] == '[' ? json : first);
    const auto doc = lines.Document();
    EXPECT_TRUE(doc) << lines.Error << "\n" << json;
    // The failure is already recorded by EXPECT_TRUE. ASSERT cannot be used in a function that
    // returns a value, so an empty value goes back and the caller's own checks fail on it instead
    // of reading a missing document.
    if (!doc)
        return {};
    return doc->Type == strict::Value::Kind::Array ? doc->Items.at(0) : *doc;
}

// One list of names per command is held against the CSV header, the JSON keys and the NDJSON keys.
// The vectors are compared element by element, so the order of the columns is fixed as well as
// their names.
TEST(CliNames, CsvHeaderIsTheJsonKeysInEveryCommand)
{
    const std::string rows = TestPath("names.csv");
    // One row under the short input names is enough here, because both grid runs at the end look
    // at names and the edition and not at the results.
    WriteFile(rows, "f,P,t,rho\n60,1013,15,7.5\n");
    const struct {
        std::string Args;
        std::vector<std::string> Columns;
    } cases[] = {
        {"point -f 60",
            {"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3", "dry_dB_km", "oxygen_dB_km",
                "water_dB_km", "total_dB_km", "error", "edition"}},
        {"sweep --from 60 --to 61 --points 2",
            {"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3", "dry_dB_km", "oxygen_dB_km",
                "water_dB_km", "total_dB_km", "error", "edition"}},
        {"path --distance 2 -f 60",
            {"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3", "distance_km", "dry_dB",
                "oxygen_dB", "water_dB", "total_dB", "error", "edition"}},
        {"slant -e 30 -f 60 --upper-height 10",
            {"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km", "dry_dB", "oxygen_dB",
                "water_dB", "total_dB", "bending_rad", "error", "edition"}},
        {"slant -e 30 --upper-height 10 frequencies --from 60 --to 61 --points 2",
            {"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km", "dry_dB", "oxygen_dB",
                "water_dB", "total_dB", "bending_rad", "error", "edition"}},
        {"slant -e 30 -f 60 --ray --sky",
            {"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km", "emissivity",
                "surface_temperature_K", "dry_dB", "oxygen_dB", "water_dB", "total_dB", "bending_rad",
                "excess_length_m", "lowest_height_km", "arrival_elevation_deg", "brightness_down_K",
                "brightness_up_K", "sky_noise_K", "error", "edition"}},
        {"slant --space-elevation -85 -f 60",
            {"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km", "space_elevation_deg",
                "space_height_km", "dry_dB", "oxygen_dB", "water_dB", "total_dB", "bending_rad",
                "excess_length_m", "lowest_height_km", "arrival_elevation_deg", "error", "edition"}},
        {"slant -e -1 --height 5 frequencies --from 60 --to 61 --points 2",
            {"frequency_GHz", "elevation_deg", "lower_height_km", "upper_height_km", "dry_dB", "oxygen_dB",
                "water_dB", "total_dB", "bending_rad", "error", "edition"}},
        {"dispersion -f 60",
            {"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3", "dry_deg_km", "oxygen_deg_km",
                "water_deg_km", "total_deg_km", "error", "edition"}},
        {"dispersion frequencies --from 60 --to 61 --points 2",
            {"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3", "dry_deg_km", "oxygen_deg_km",
                "water_deg_km", "total_deg_km", "error", "edition"}},
        // Annex 2's own default is P.676-13; the edition column says which.
        {"annex2 -f 60 -e 30 --edition 9",
            {"frequency_GHz", "elevation_deg", "pressure_hPa", "temperature_C", "density_g_m3", "oxygen_dB",
                "oxygen_zenith_dB", "water_dB", "water_zenith_dB", "total_dB", "error", "edition"}},
    };
    // Of these cases only annex2 passes --edition. Expecting P.676-9 in the rows of the others
    // therefore also fixes the edition they use when none is given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun csv = Cli(c.Args + " --format csv");
        ASSERT_EQ(csv.status, 0) << csv.err;
        const strict::Table t = strict::ReadCsv(csv.out);
        ASSERT_EQ(t.Error, "");
        EXPECT_EQ(t.Header, c.Columns);
        // Provenance: a saved file says which edition computed each row.
        for (std::size_t r = 0; r < t.Rows.size(); ++r)
            EXPECT_EQ(t.At(r, "edition"), "P.676-9");
        for (const char* form : {"json", "ndjson"}) {
            const CliRun json = Cli(c.Args + " --format " + form);
            ASSERT_EQ(json.status, 0) << json.err;
            const strict::Value first = FirstObject(json.out);
            EXPECT_EQ(first.Keys, c.Columns) << form;
            // The error key is there in a successful run too, with null as its value, so the set
            // of keys does not depend on whether a row failed.
            EXPECT_EQ(first["error"].Type, strict::Value::Kind::Null) << form;
            // The sweeps start at 60 and the single points are at 60, so the first object is at 60
            // in every case. A new case must keep to that or this check fails.
            EXPECT_EQ(first["frequency_GHz"].Number, 60) << form;
        }
    }
    // grid passes its input's columns through and appends the same result
    // names, with the inputs keyed by their names in JSON.
    const strict::Table grid = strict::ReadCsv(Cli("grid '" + rows + "' --edition 13").out);
    EXPECT_EQ(grid.Header,
        (std::vector<std::string>{"f", "P", "t", "rho", "dry_dB_km", "oxygen_dB_km", "water_dB_km",
            "total_dB_km", "error", "edition"}));
    // An edition other than the P.676-9 expected above shows that the column follows the option
    // and is not a fixed text.
    EXPECT_EQ(grid.At(0, "edition"), "P.676-13");
    EXPECT_EQ(FirstObject(Cli("grid --format json '" + rows + "'").out).Keys,
        (std::vector<std::string>{"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3",
            "dry_dB_km", "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"}));
    std::remove(rows.c_str());
}

TEST(CliEditionLabels, TheToolsOwnLabelsAreAccepted)
{
    // Upper and lower case are equal, and the prefix may be left out, be P.676- or be ITU-R
    // P.676-. Editions 11 and 12 are accepted but reported as P.676-13, so the name in the output
    // can differ from the one given. The inner quotes are for the shell, since those labels hold a
    // space.
    const struct {
        const char* Given;
        const char* Named;
    } accepted[] = {{"13", "P.676-13"}, {"P.676-13", "P.676-13"}, {"'ITU-R P.676-13'", "P.676-13"},
        {"P.676-9", "P.676-9"}, {"'ITU-R P.676-10'", "P.676-10"}, {"p.676-11", "P.676-13"},
        {"'itu-r p.676-12'", "P.676-13"}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.Given);
        const CliRun run = Cli(std::string("point -f 60 --format json --edition ") + c.Given);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FirstObject(run.out)["edition"].Text, c.Named);
    }
    // Each label breaks one part of the accepted form: a number past 13, the prefix without P.676,
    // the missing point, no number at all, the missing space after ITU-R, and a hyphen with
    // nothing after it. The last entry is the contrast, a valid label with a space behind it.
    for (const char* refused :
        {"P.676-14", "'ITU-R 13'", "P676-13", "'ITU-R'", "'ITU-RP.676-13'", "P.676-", "'P.676-13 '"}) {
        SCOPED_TRACE(refused);
        const CliRun run = Cli(std::string("point --edition ") + refused);
        // A trailing space is trimmed like any value's; the rest are no edition.
        if (std::string(refused) == "'P.676-13 '") {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 2);
        // The search starts after the quoted value and stops at 13, so neither the start of the
        // message nor what follows the list is fixed here.
        EXPECT_NE(run.err.find(": not an edition (allowed: 9, 10, 11, 12 or 13"), std::string::npos)
            << run.err;
    }
}

TEST(CliOutputForm, TheExtensionOfDashOChoosesTheFormUnlessFormatIsGiven)
{
    const std::string base = TestPath("form");
    // One byte is enough to tell the forms apart: CSV starts with the f of frequency_GHz, text
    // with the F of Frequency, and a JSON sweep with '['. A single object starts with '{' in both
    // JSON and NDJSON, so for the commands with one result this byte does not separate those two.
    const struct {
        std::string Args;
        std::string File;
        int Status;
        char First; // the first byte written: '{' or '[' JSON, 'f' CSV, 'F' text
    } cases[] = {
        {"point", "p.json", 0, '{'},
        {"point", "p.ndjson", 0, '{'},
        {"point", "p.csv", 0, 'f'},
        {"point", "p.txt", 0, 'F'},
        {"point", "p.CSV", 0, 'f'},
        {"point", "p.out", 0, 'F'}, // no form named: the command's default
        {"sweep --from 1 --to 2 --points 2", "s.json", 0, '['},
        {"sweep --from 1 --to 2 --points 2", "s.txt", 0, 'f'}, // no text form: CSV
        {"sweep --from 1 --to 2 --points 2 --format ndjson", "s.txt", 0, '{'},
        {"point --format json", "p.json", 0, '{'},
        {"point --format csv", "p.txt", 0, 'f'},
        {"path --distance 1", "p.csv", 0, 'f'},
        {"slant -e 30", "s.ndjson", 0, '{'},
        {"dispersion", "d.txt", 0, 'F'},
        {"dispersion", "d.json", 0, '{'},
        {"dispersion frequencies --from 1 --to 2 --points 2", "d.json", 0, '['},
        {"dispersion frequencies --from 1 --to 2 --points 2", "d.txt", 0, 'f'},
        {"annex2 -e 30", "a.csv", 0, 'f'},
        {"annex2 -e 30", "a.txt", 0, 'F'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args + " -o " + c.File);
        const std::string path = base + c.File;
        // A file left from an earlier run would otherwise be read below as if this run had written
        // it.
        std::remove(path.c_str());
        const CliRun run = Cli(c.Args + " -o '" + path + "'");
        EXPECT_EQ(run.status, c.Status) << run.err;
        // Standard error must stay empty even where the extension names a form the command lacks,
        // as with a sweep written to s.txt: the change to CSV is silent.
        EXPECT_EQ(run.err, "");
        const std::string written = ReadFile(path);
        // The next check reads the first byte, so an empty file has to end the test here.
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written[0], c.First) << written;
        std::remove(path.c_str());
    }
    // A --format that the extension contradicts is a mistake, and nothing is written.
    for (const std::string& args : {"point --format csv -o '" + base + "c.json'",
             "sweep --from 1 --to 2 --points 2 --format json -o '" + base + "c.csv'",
             "point --format text -o '" + base + "c.ndjson'"}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        // With a start position of 0, rfind can match only at the beginning, so this tests the
        // prefix of the message. The next check looks for the part that follows the quoted format.
        EXPECT_EQ(run.err.rfind("quorvane-cli: --format: '", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("': not the form that -o '"), std::string::npos) << run.err;
    }
    // No case above uses the name c.json, so content here would mean that the refused run had
    // written to its target.
    EXPECT_EQ(ReadFile(base + "c.json"), "");
}

TEST(CliGridExports, SemicolonsAndDecimalCommasAreReadOrRefusedNeverLost)
{
    const std::string path = TestPath("semicolon.csv");
    // Lines end in CR LF and the second data row has a comma in its frequency. Split at ',' the
    // header is a single field, which is the count of 1 against 4 in the message below.
    WriteFile(path, "f;P;t;rho\r\n60;1013;15;7,5\r\n22,23508;1013;-5;2\r\n");
    // Read with ',' the header is one column: said so, with status 2 and no output.
    const CliRun plain = Cli("grid '" + path + "'");
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(plain.out, "");
    // The whole message is compared, so the header must be quoted without the carriage return that
    // ends it in the file.
    EXPECT_EQ(plain.err,
        "quorvane-cli: line 1: the header 'f;P;t;rho' has 1 column where f,P,t,rho need 4 (fields separated "
        "by "
        "';' or tabs need --delimiter)\n");

    double dry, oxygen, water;
    // The expected values come straight from the model and are compared for exact equality further
    // down. That holds only if grid uses the same default edition and its CSV carries enough
    // digits to read back as the same double. The three parts must be passed but are not looked
    // at; only the returned total is used.
    const double at60 = GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water);
    const double at22 = GaseousAttenuation(22.23508, 1013, -5, 2, dry, oxygen, water);
    const CliRun read = Cli("grid --delimiter ';' --decimal-comma '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.err;
    const strict::Table t = strict::ReadCsv(read.out);
    ASSERT_EQ(t.Error, "");
    // The checks below index rows 0 and 1, so the count has to be certain first.
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.At(0, "rho"), "7.5"); // written as computed, in the tool's own CSV
    EXPECT_EQ(*qvcli::ParseNumber(t.At(0, "total_dB_km")), at60);
    EXPECT_EQ(*qvcli::ParseNumber(t.At(1, "total_dB_km")), at22);

    // The first row holds the same conditions as at60, so that value serves again. The second
    // differs only in its pressure, written with a point.
    WriteFile(path, "f\tP\tt\trho\n60\t1013\t15\t7,5\n60\t1.013\t15\t7,5\n");
    const CliRun tab = Cli("grid --delimiter tab --decimal-comma '" + path + "'");
    EXPECT_EQ(tab.status, 1); // the second row's point is not taken for a thousands separator
    const strict::Table tabbed = strict::ReadCsv(tab.out);
    ASSERT_EQ(tabbed.Error, "");
    EXPECT_EQ(*qvcli::ParseNumber(tabbed.At(0, "total_dB_km")), at60);
    EXPECT_EQ(tabbed.At(1, "error"), "P: '1.013': not a number");
    EXPECT_EQ(tab.err, "quorvane-cli: line 3: P: '1.013': not a number\n");

    // A decimal comma cannot be told from a ',' that separates fields. The first case shows that
    // leaving --delimiter out counts as ',' and is refused just as when it is written out.
    const struct {
        const char* Args;
        const char* Message;
    } refused[] = {
        {"grid --decimal-comma", "--decimal-comma: needs --delimiter ';' or tab"},
        {"grid --delimiter , --decimal-comma", "--decimal-comma: needs --delimiter ';' or tab"},
        {"grid --delimiter '|'", "--delimiter: '|': not a delimiter (allowed: ',', ';' or tab)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(std::string(c.Args) + " '" + path + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
    }
    std::remove(path.c_str());
}

TEST(CliOptions, EveryOptionMeansOneThingAndNoneIsIgnored)
{
    // Messages are searched for as parts of standard error, so an entry may give just the words
    // that matter, as "--upper-height" does.
    const struct {
        const char* Args;
        const char* Message;
    } refused[] = {
        // --to is a frequency; before 'frequencies' it would be the path's upper height.
        {"slant -e 30 --to 10",
            "--to: '10': a frequency, given only after 'frequencies' (the upper height of "
            "the path is --upper-height)"},
        {"slant -e 30 --to 10 frequencies --from 1 --to 2 --points 2", "--upper-height"},
        // Given, but not used by the run.
        {"sweep --from 5 --to 6 --points 1", "--to: 6: not used: --points 1 is the one frequency --from 5"},
        {"slant -e 30 frequencies --from 5 --to 6 --points 1", "--to: 6: not used"},
        {"slant -e 30 frequencies --from 1 --to 2 --points 2 -f 5",
            "--frequency: not used with 'frequencies'"},
        {"slant -e 30 -f 5 frequencies --from 1 --to 2 --points 2",
            "--frequency: not used with 'frequencies'"},
        // A spectrum has no text form: asked for, it is refused rather than turned into CSV.
        {"slant -e 30 frequencies --from 1 --to 2 --points 2 --format text",
            "--format: 'text': not a format with 'frequencies' (allowed: csv, json or ndjson)"},
        {"dispersion -f 5 frequencies --from 1 --to 2 --points 2",
            "--frequency: not used with 'frequencies'"},
        {"dispersion frequencies --from 5 --to 6 --points 1", "--to: 6: not used"},
        {"dispersion frequencies --from 1 --to 2 --points 2 --format text",
            "--format: 'text': not a format with 'frequencies' (allowed: csv, json or ndjson)"},
        {"annex2 -e 30 --month 3", "--month: 3: not used without --p2145 DIR"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        EXPECT_EQ(run.status, 2);
        // The refusal has to come before any output, so that a script cannot pick up a partial
        // result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
    }
    // The same sweep with what it uses.
    EXPECT_EQ(Cli("sweep --from 5 --to 5 --points 1").status, 0);
    // This is the accepted counterpart of the --to cases. The height is given by its own option
    // before 'frequencies' and --to only after it, so the path ends at 10 km while the spectrum
    // starts at 1 GHz.
    const CliRun slant
        = Cli("slant -e 30 --upper-height 10 frequencies --from 1 --to 2 --points 2 --format json");
    ASSERT_EQ(slant.status, 0) << slant.err;
    EXPECT_EQ(FirstObject(slant.out)["upper_height_km"].Number, 10);
    EXPECT_EQ(FirstObject(slant.out)["frequency_GHz"].Number, 1);
}

TEST(CliWarnings, FrequenciesOutsideTheMethodAreComputedWithOneWarning)
{
    const std::string rows = TestPath("warn.csv");
    // The first and third rows lie outside the range but are computed, the second lies inside, and
    // the last is negative and refused.
    WriteFile(rows, "f,P,t,rho\n0.5,1013,15,7.5\n60,1013,15,7.5\n5000,1013,15,7.5\n-1,1013,15,7.5\n");
    // The text ends in a newline and standard error is compared whole, so a second warning in the
    // same run would fail the case.
    const std::string outside
        = "outside 1 to 1000 GHz, where the line-by-line method is defined (computed all the same)\n";
    // Both limits count as inside: 1 and 1000 give no warning. Points are evenly spaced with both
    // ends included, which gives the counts: 0.5, 1, 1.5, 2 has one outside, 0.25, 0.5, 0.75, 1
    // has three, and 990, 1000, 1010 has one. For grid, -1 is among the 4 rows but not among the 2
    // warned about.
    const struct {
        std::string Args;
        int Status;
        std::string Warning; // the whole of standard error
    } cases[] = {
        {"point -f 5000", 0, "quorvane-cli: warning: --frequency: 5000: " + outside},
        {"point -f 0.5 --format json", 0, "quorvane-cli: warning: --frequency: 0.5: " + outside},
        {"point -f 1", 0, ""},
        {"point -f 1000", 0, ""},
        {"path --distance 1 -f 1200", 0, "quorvane-cli: warning: --frequency: 1200: " + outside},
        {"slant -e 30 -f 0.9", 0, "quorvane-cli: warning: --frequency: 0.9: " + outside},
        {"sweep --from 0.5 --to 2 --points 4", 0, "quorvane-cli: warning: 1 of 4 frequencies are " + outside},
        {"sweep --from 1 --to 1000 --points 4", 0, ""},
        {"dispersion -f 1200", 0, "quorvane-cli: warning: --frequency: 1200: " + outside},
        {"dispersion -f 1000 --format json", 0, ""},
        {"dispersion frequencies --from 0.25 --to 1 --points 4", 0,
            "quorvane-cli: warning: 3 of 4 frequencies are " + outside},
        {"slant -e 30 frequencies --from 990 --to 1010 --points 3", 0,
            "quorvane-cli: warning: 1 of 3 frequencies are " + outside},
        // Counted among the rows computed; the refused row has its own message.
        {"grid '" + rows + "'", 1,
            "quorvane-cli: line 5: f: -1: out of range (allowed: 0 GHz and above)\n"
            "quorvane-cli: warning: 2 of 4 rows have a frequency "
                + outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        EXPECT_EQ(run.status, c.Status);
        EXPECT_EQ(run.err, c.Warning);
        // A result is still printed, also in the grid case, which ends with status 1 because of
        // its refused row.
        EXPECT_NE(run.out, "");
    }
    std::remove(rows.c_str());
}

TEST(CliDigits, SignificantDigitsOfTheResultsInEveryForm)
{
    double dry, oxygen, water;
    const double total = GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water);
    // The texts expected below rest on this value: 15.0175 gives 15 at three digits, with the
    // trailing zero dropped, 15.02 at four and 2e+01 at one. If the model changes, this line fails
    // first and shows that those texts need new values.
    ASSERT_NEAR(total, 15.0175, 1e-4); // so three digits are "15"
    const CliRun text = Cli("point -f 60.125 --digits 3");
    ASSERT_EQ(text.status, 0) << text.err;
    // Rounded to three digits the frequency would read 60.1, so 60.125 shows that the option
    // leaves inputs alone.
    EXPECT_EQ(text.out.rfind("Frequency: 60.125 GHz\n", 0), 0u) << text.out; // the input as given
    const CliRun csv = Cli("point -f 60 --digits 3 --format csv");
    const strict::Table t = strict::ReadCsv(csv.out);
    ASSERT_EQ(t.Error, "");
    EXPECT_EQ(t.At(0, "total_dB_km"), "15");
    EXPECT_EQ(t.At(0, "water_dB_km"), "0.174"); // 0.17446
    EXPECT_EQ(t.At(0, "density_g_m3"), "7.5");  // inputs as computed with
    const CliRun json = Cli("point -f 24.048 --digits 2 --format json");
    // The number is compared as the text that was written, because its parsed value would not show
    // how many digits were printed.
    EXPECT_EQ(FirstObject(json.out)["total_dB_km"].Text, "0.18"); // 0.17811
    EXPECT_EQ(FirstObject(json.out)["frequency_GHz"].Text, "24.048");
    const CliRun lines = Cli("point -f 60 --digits 4");
    EXPECT_NE(lines.out.find("\nTotal Gas Loss: 15.02 dB/km\n"), std::string::npos) << lines.out;

    const strict::Table sweep = strict::ReadCsv(Cli("sweep --from 60 --to 60 --points 1 --digits 1").out);
    // One digit cannot show the tens and units of 15 without suggesting a precision it lacks, so
    // the number takes the exponent form. Scripts must be ready to read that.
    EXPECT_EQ(sweep.At(0, "total_dB_km"), "2e+01");
    // The other commands round their results the same way, and only them.
    const struct {
        std::string Args;
        const char* Column;
    } rounded[] = {
        {"dispersion -f 60", "total_deg_km"},
        {"dispersion frequencies --from 60 --to 61 --points 2", "oxygen_deg_km"},
        {"annex2 -f 60 -e 30", "total_dB"},
        {"path -f 60 --distance 2", "total_dB"},
    };
    for (const auto& c : rounded) {
        SCOPED_TRACE(c.Args);
        const strict::Table full = strict::ReadCsv(Cli(c.Args + " --format csv").out);
        const strict::Table two = strict::ReadCsv(Cli(c.Args + " --format csv --digits 2").out);
        ASSERT_EQ(two.Error, "");
        ASSERT_EQ(full.Error, "");
        std::string expected;
        // The expected text is the value of the full run, written with two digits by the tool's
        // own number writer. The total must therefore be rounded from its full value and not added
        // up from parts already rounded.
        qvcli::AppendNumber(expected, *qvcli::ParseNumber(full.At(0, c.Column)), 2);
        EXPECT_EQ(two.At(0, c.Column), expected);
        // A result that happened to need no more than two digits would pass the check above
        // without any rounding. This line rules that out.
        EXPECT_NE(two.At(0, c.Column), full.At(0, c.Column));
        EXPECT_EQ(two.At(0, "frequency_GHz"), "60");
    }
    // 0 and 18 are refused as numbers out of range, the others as text, an empty value and a
    // negative. The quotes in '' are removed by the shell, so the tool receives an empty argument.
    for (const char* bad : {"0", "18", "x", "''", "-3"}) {
        SCOPED_TRACE(bad);
        const CliRun run = Cli(std::string("point --digits ") + bad);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("quorvane-cli: --digits: ", 0), 0u) << run.err;
    }
}

TEST(CliText, LinesAreNameColonValueUnit)
{
    for (const char* args : {"point -f 60", "dispersion -f 60", "annex2 -f 60 -e 30"}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0);
        std::istringstream in(run.out);
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            const std::size_t colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            // A second colon would break scripts that split a line at ':', so neither a value nor
            // its unit may contain one.
            EXPECT_EQ(line.find(':', colon + 1), std::string::npos) << line;
            const std::string value = line.substr(colon + 2);
            // The edition is a name and not a number with a unit, so the checks below do not fit
            // it. The loop's increment still runs after continue, so the line is counted.
            if (line.rfind("Edition", 0) == 0)
                continue;
            // "value unit": awk's $1 after the colon reads the number back.
            const std::size_t space = value.find(' ');
            // The space is required, so a quantity printed without a unit fails here.
            ASSERT_NE(space, std::string::npos) << line;
            EXPECT_TRUE(qvcli::ParseNumber(value.substr(0, space))) << line;
        }
        EXPECT_EQ(lines, CountLines(run.out));
        // Empty output would pass through the loop without a single check, so a least number of
        // lines is needed too.
        EXPECT_GT(lines, 8);
    }
}

TEST(CliMessages, InputAndOutputFailuresSayWhyWithoutPointingAtHelp)
{
    const std::string dir = TestPath("a-directory");
    // A directory left under this name would make mkdir fail. On POSIX systems remove also deletes
    // an empty directory.
    std::remove(dir.c_str());
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    // Input that cannot be read ends with status 2, output that cannot be written with status 1.
    // Both causes used here, a missing parent directory and a directory in place of a file, also
    // fail for root, which a file without permissions might not.
    const struct {
        std::string Args;
        int Status;
        std::string Message;
    } cases[] = {
        {"grid /nonexistent/rows.csv", 2,
            "quorvane-cli: cannot read /nonexistent/rows.csv: No such file or directory\n"},
        {"slant -e 30 --profile /nonexistent/p.csv", 2,
            "quorvane-cli: cannot read the profile /nonexistent/p.csv: No such file or directory\n"},
        {"slant -e 30 --profile '" + dir + "'", 2,
            "quorvane-cli: cannot read the profile " + dir + ": Is a directory\n"},
        // A file that cannot be created is a failed write, status 1 as every write failure.
        {"point -o /nonexistent/out.csv", 1,
            "quorvane-cli: cannot write /nonexistent/out.csv: No such file or directory\n"},
        {"sweep --from 1 --to 2 --points 2 -o '" + dir + "'", 1,
            "quorvane-cli: cannot write " + dir + ": Is a directory\n"},
        {"dispersion -o /nonexistent/out.csv", 1,
            "quorvane-cli: cannot write /nonexistent/out.csv: No such file or directory\n"},
        {"annex2 -e 30 --content 20 --part2 /nonexistent/part2.txt", 2,
            "quorvane-cli: cannot read /nonexistent/part2.txt: No such file or directory\n"},
        {"annex2 -e 30 --content 20 --part2 '" + dir + "'", 2,
            "quorvane-cli: cannot read " + dir + ": Is a directory\n"},
        {"annex2 -e 30 -o /nonexistent/out.csv", 1,
            "quorvane-cli: cannot write /nonexistent/out.csv: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const CliRun run = Cli(c.Args);
        EXPECT_EQ(run.status, c.Status);
        // When the output file cannot be opened, the results must not go to standard output
        // instead.
        EXPECT_EQ(run.out, "");
        // Equality over the whole text is what proves that no pointer to the help follows the
        // reason.
        EXPECT_EQ(run.err, c.Message);
    }
    ::rmdir(dir.c_str());
}

} // namespace
