// End-to-end runs of the built quorvane-cli: arguments, exit statuses, and
// what reaches standard output and standard error, read back with the
// strict readers.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model/edition.h"
#include "model/p676.h"
#include "tests/cli/cli_run.h"
#include "tests/cli/strict_formats.h"

namespace {

// Runs the built command-line tool through a shell and judges it from outside: by its exit status,
// by what it prints on each stream and by the files it leaves. Cli turns an argument string into a
// shell line, Shell defines $CLI for it and RunCommand hands back status, out and err; the strict
// readers then take the output apart. Where exact figures matter, the expected value comes from
// calling GaseousAttenuation in this process with the same inputs. Throughout, status 2 means
// input refused before anything is printed, and status 1 means that a computation, a row or a
// write failed. Scratch files are named by TestPath, whose process id prefix keeps test programs
// running at the same time off each other's files.
std::string TestPath(const std::string& name)
{
    return std::string(QUORVANE_TEST_DIR) + "/" + std::to_string(getpid()) + "-" + name;
}

// The single quotes become part of the shell assignment in Shell, so a tool path with spaces stays
// one word.
const std::string kCli = std::string("'") + QUORVANE_CLI + "'";

// Runs a shell command line in which $CLI is the tool; standard error is
// kept apart from standard output.
CliRun Shell(const std::string& line)
{
    // Test programs run side by side: each keeps its own files.
    return RunCommand("CLI=" + kCli + "; " + line, TestPath("stderr.txt"));
}

// Runs the tool with the given arguments (and redirections).
CliRun Cli(const std::string& args, const std::string& environment = "")
{
    // The environment text comes before the command word, so an assignment such as LC_ALL=...
    // holds for this one run of the tool. The arguments are pasted in unquoted: the shell splits
    // them and obeys redirections, and a caller must put its own quotes around file names and
    // empty values.
    return Shell(environment + " \"$CLI\" " + args);
}

// Reads a printed number back as a double, so that a test can compare it exactly with the model's
// result. std::stod throws when the text does not start with a number, so an empty loss cell fails
// the test instead of passing as 0.
double Parse(const std::string& text)
{
    return std::stod(text);
}

TEST(CliPoint, DefaultsInEachFormat)
{
    const CliRun text = Cli("point");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(CountLines(text.out), 9);
    // rfind with position 0 can match only at the very start, so comparing its result with 0 is a
    // prefix test; the same idiom is used throughout.
    EXPECT_EQ(text.out.rfind("Frequency: 24.048 GHz\nPressure: 1013 hPa\nTemperature: 15", 0), 0u);
    EXPECT_NE(text.out.find("\nTotal Gas Loss: 0.1781"), std::string::npos) << text.out;

    const CliRun csv = Cli("point --format csv -f 60");
    EXPECT_EQ(csv.status, 0);
    const strict::Table table = strict::ReadCsv(csv.out);
    ASSERT_EQ(table.Error, "");
    EXPECT_EQ(table.Header,
        (std::vector<std::string>{"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3",
            "dry_dB_km", "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"}));
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(table.At(0, "frequency_GHz"), "60");
    EXPECT_EQ(table.At(0, "edition"), "P.676-9");
    // The tolerance is half a unit in the last decimal of the expected figure: five decimals here,
    // so 0.5e-5. The two JSON checks below follow the same rule.
    EXPECT_NEAR(Parse(table.At(0, "oxygen_dB_km")), 14.83486, 0.5e-5);

    // A single point is one bare object in both forms, with no array around it in json, so the
    // same prefix and the same Document call serve both.
    for (const char* form : {"json", "ndjson"}) {
        const CliRun json = Cli(std::string("point --format ") + form
            + " --frequency 183.310091 --pressure 1013 --temperature 15 --density 7.5");
        EXPECT_EQ(json.status, 0);
        EXPECT_EQ(json.out.rfind("{\"frequency_GHz\": 183.310091, \"pressure_hPa\": 1013", 0), 0u);
        strict::JsonReader reader(json.out);
        const auto doc = reader.Document();
        ASSERT_TRUE(doc) << reader.Error;
        // The expected oxygen figure is negative at this frequency, so the sign is part of what is
        // checked.
        EXPECT_NEAR((*doc)["oxygen_dB_km"].Number, -0.0083608, 0.5e-7) << json.out;
        EXPECT_NEAR((*doc)["water_dB_km"].Number, 28.896, 0.5e-3);
    }
}

TEST(CliPoint, OutputUsesPointWhateverTheLocale)
{
    // This locale writes a decimal comma, which in CSV would split 24.048 into two fields and
    // shift all the columns after it.
    const CliRun run = Cli("point --format csv -f 24.048", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("24,048"), std::string::npos);
    // The leading newline ties the match to the start of the data row, after the header line.
    EXPECT_NE(run.out.find("\n24.048,1013,15,7.5,0.0072840"), std::string::npos) << run.out;
}

TEST(CliPoint, FaultGoesToStandardErrorWithStatus1)
{
    // The pressure 1e-300 is above 0 and so passes the range check; the fault arises only in the
    // computation. That is why the status is 1 and not the 2 of a refused argument.
    const CliRun run = Cli("point -p 1e-300");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: Floating point division by zero\n");
    // A frequency of 1e300 is finite and not negative, so it too is accepted first and faults
    // later. With json asked for, the message is still plain text on standard error.
    const CliRun overflow = Cli("point -f 1e300 --format json");
    EXPECT_EQ(overflow.status, 1);
    EXPECT_EQ(overflow.err, "quorvane-cli: Floating point overflow\n");
}

TEST(CliUsage, EveryMistakeIsOneMessageOnStandardErrorWithStatus2)
{
    // One command line that must be refused. The message is a fragment to be found anywhere in
    // standard error, so a case can pin the full wording or just the option's name.
    struct Case {
        const char* args;
        const char* message;
    };
    // The arguments go through the shell, so '' reaches the tool as an empty argument, and "< /"
    // gives it a directory as standard input, which opens but cannot be read. In the last --log
    // case both bounds are valid doubles, but their ratio, 1e300 / 1e-300 = 1e600, is beyond the
    // largest double, about 1.8e308.
    const Case cases[] = {
        {"", "a command is required (allowed: point, sweep, grid, path, slant, dispersion or annex2)"},
        {"--edition 13", "a command is required"},
        {"frobnicate",
            "unknown command 'frobnicate' (allowed: point, sweep, grid, path, slant, dispersion or annex2)"},
        {"point --bogus", "--bogus"},
        {"point extra", "extra"},
        {"point -f abc", "--frequency: 'abc': not a number"},
        {"point -f 1,5", "--frequency: '1,5': not a number"},
        {"point -f", "--frequency"},
        {"point --format xml", "--format: 'xml': not a format (allowed: text, csv, json or ndjson)"},
        {"sweep --from 1 --to 2 --points 2 --format text",
            "--format: 'text': not a format (allowed: csv, json or ndjson)"},
        // Impossible inputs, each naming the option and the allowed range.
        {"point -f -5", "--frequency: -5: out of range (allowed: 0 GHz and above)"},
        {"point -p 0", "--pressure: 0: out of range (allowed: above 0 hPa)"},
        {"point -p -1013", "--pressure: -1013: out of range (allowed: above 0 hPa)"},
        {"point -t -273.15", "--temperature: -273.15: out of range (allowed: above -273.15 \u00B0C)"},
        {"point -d -0.5", "--density: -0.5: out of range (allowed: 0 g/m\u00B3 and above)"},
        // Values that are no finite number are not "out of range".
        {"point --density nan", "--density: 'nan': not a finite number"},
        {"point -f inf", "--frequency: 'inf': not a finite number"},
        {"point -t 1e999", "--temperature: '1e999': not a finite number"},
        {"sweep --from 1 --to 2 --points 2 -p 0", "--pressure: 0: out of range"},
        // Empty values are mistakes, never the default or 0.
        {"point --frequency ''", "--frequency: the value is empty"},
        {"point -t ' '", "--temperature: the value is empty"},
        {"sweep --from '' --to 10 --points 5", "--from: the value is empty"},
        {"sweep --from 1 --to 10 --points ''", "--points: the value is empty"},
        {"sweep --from 1 --to 10 --step ''", "--step: the value is empty"},
        {"point --format ''", "--format: '': not a format"},
        {"point -o ''", "--output: the file name is empty"},
        {"grid --columns '' /dev/null", "--columns"},
        // Sweeps that cannot be made.
        {"sweep --to 10 --points 5", "--from"},
        {"sweep --from 1 --to 10", "give either --step or --points"},
        {"sweep --from 1 --to 10 --step 1 --points 5", "excludes"},
        {"sweep --from 10 --to 1 --points 5", "--to: 1: below --from 10 (allowed: --from and above)"},
        {"sweep --from 0 --to 10 --points 5 --log",
            "--from: 0: out of range for --log (allowed: above 0 GHz)"},
        {"sweep --from 1 --to 10 --points x", "--points: 'x': not a whole number"},
        {"sweep --from 1 --to 10 --points 1.5", "--points: '1.5': not a whole number"},
        {"sweep --from 1 --to 10 --points 99999999999999999999",
            "--points: '99999999999999999999': out of range (allowed: 1 to 100000000)"},
        {"sweep --from 1 --to 10 --points 0", "--points: 0: out of range (allowed: 1 to 100000000)"},
        {"sweep --from -1e308 --to 1e308 --points 3", "--from: -1e+308: out of range"},
        {"sweep --from 0 --to 1e308 --step 1e-300",
            "--step: 1e-300: the sweep would have more than 100000000 points"},
        {"sweep --from 1e-300 --to 1e300 --points 3 --log", "--to / --from overflows"},
        // Input that cannot be read.
        {"grid /nonexistent/rows.csv", "cannot read /nonexistent/rows.csv: No such file or directory"},
        {"grid /", "cannot read /: Is a directory"},
        {"grid - < /", "cannot read standard input: Is a directory"},
        {"grid --columns f,P,t /dev/null", "--columns: give the four header names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quorvane-cli: ", 0), 0u) << run.err;
        // The search starts at index 1 to step over the prefix just checked at index 0; a second
        // hit would mean a second message.
        EXPECT_EQ(run.err.find("quorvane-cli: ", 1), std::string::npos) << "one message: " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CliUsage, AHugeValueIsEchoedCut)
{
    const std::string huge(100'000, '5'); // one argument holds at most 128 kB
    // The huge text is tried in the three places where it would be echoed: as a number, as a
    // format name and as an unexpected argument.
    for (const std::string& args : {"point -f " + huge + "x", "point --format " + huge, "point " + huge}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("quorvane-cli: ", 0), 0u);
        // The bound covers the whole message, so an argument of 100000 characters cannot flood the
        // terminal or a log.
        EXPECT_LT(run.err.size(), 600u) << run.err.substr(0, 600);
    }
    // The message gives the full length of the value although the echo is cut: 100000 fives and
    // the final x make 100001 bytes.
    EXPECT_NE(Cli("point -f " + huge + "x").err.find("(100001 bytes): not a number"), std::string::npos);
}

TEST(CliUsage, HelpForToolAndCommandsDocumentsExitStatus)
{
    // Help that was asked for is a result, not an error: it goes to standard output with status 0,
    // and standard error stays empty.
    for (const char* args : {"--help", "point --help", "sweep --help", "grid --help", "-h"}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("Exit status: 0 success; 1"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("2 bad"), std::string::npos);
    }
    for (const char* command : {"point", "sweep", "grid"}) {
        const CliRun run = Cli(std::string(command) + " --help");
        EXPECT_NE(run.out.find("--format"), std::string::npos) << command;
        EXPECT_NE(run.out.find("--output"), std::string::npos) << command;
    }
    EXPECT_NE(Cli("sweep --help").out.find("--points"), std::string::npos);
    EXPECT_NE(Cli("point --help").out.find("--frequency"), std::string::npos);
    EXPECT_NE(Cli("grid --help").out.find("--columns"), std::string::npos);
}

TEST(CliUsage, VersionIsTheProjectVersion)
{
    const CliRun run = Cli("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Only the start is compared, because the version output goes on to name the default edition,
    // which another test checks.
    EXPECT_EQ(run.out.rfind(std::string("quorvane-cli ") + QUORVANE_PROJECT_VERSION, 0), 0u) << run.out;
}

TEST(CliEdition, EveryCommandComputesWithTheEditionChosen)
{
    const std::string rows = TestPath("edition-rows.csv");
    WriteFile(rows, "f,P,t,rho\n60,1013,15,7.5\n");
    struct Case {
        const char* option;
        Edition edition;
    };
    // The empty option stands for a run without --edition, which must compute as P.676-9. Editions
    // 11 and 12 are accepted but compute with the P.676-13 tables, and the last case shows that
    // the form with an equals sign works like the one with a space.
    const Case cases[]
        = {{"", Edition::P676_9}, {"--edition 9", Edition::P676_9}, {"--edition 10", Edition::P676_10},
            {"--edition 11", Edition::P676_13}, {"--edition 12", Edition::P676_13},
            {"--edition 13", Edition::P676_13}, {"--edition=13", Edition::P676_13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        double dry, oxygen, water;
        // This call gives the reference figures and fills dry, oxygen and water. The pressure,
        // temperature and density are the tool's defaults, so the runs below need to give only the
        // frequency.
        const double total = GaseousAttenuation(c.edition, 60, 1013, 15, 7.5, dry, oxygen, water);
        const std::string name = EditionName(c.edition);

        const CliRun point = Cli(std::string("point -f 60 --format json ") + c.option);
        ASSERT_EQ(point.status, 0) << point.err;
        strict::JsonReader reader(point.out);
        const auto doc = reader.Document();
        ASSERT_TRUE(doc) << reader.Error;
        // The comparison is exact, without tolerance. It holds only if the tool prints enough
        // digits for the decimal text to read back as the same double.
        EXPECT_EQ((*doc)["total_dB_km"].Number, total);
        EXPECT_EQ((*doc)["water_dB_km"].Number, water);
        EXPECT_EQ((*doc)["edition"].Text, name);

        const CliRun text = Cli(std::string("point -f 60 ") + c.option);
        EXPECT_NE(text.out.find("\nEdition: ITU-R " + name + "\n"), std::string::npos) << text.out;

        // Equal bounds with one point make a sweep of a single row at 60 GHz, comparable with the
        // point run.
        const CliRun sweep = Cli(std::string("sweep --from 60 --to 60 --points 1 ") + c.option);
        const strict::Table swept = strict::ReadCsv(sweep.out);
        ASSERT_EQ(swept.Error, "");
        EXPECT_EQ(Parse(swept.At(0, "total_dB_km")), total);
        EXPECT_EQ(swept.At(0, "edition"), name);
        const CliRun sweepJson
            = Cli(std::string("sweep --from 60 --to 60 --points 1 --format ndjson ") + c.option);
        EXPECT_NE(sweepJson.out.find("\"edition\": \"" + name + "\""), std::string::npos) << sweepJson.out;

        // The grid file holds the same four inputs as its one data row, so its figures must equal
        // the reference too.
        const CliRun grid = Cli(std::string("grid '") + rows + "' " + c.option);
        const strict::Table gridded = strict::ReadCsv(grid.out);
        ASSERT_EQ(gridded.Error, "");
        EXPECT_EQ(Parse(gridded.At(0, "total_dB_km")), total);
        EXPECT_EQ(Parse(gridded.At(0, "oxygen_dB_km")), oxygen);
        EXPECT_EQ(gridded.At(0, "edition"), name);
    }
    std::remove(rows.c_str());

    // The choice matters where the tables differ: at 60 GHz P.676-13 is not
    // P.676-9, and the tool gives each edition's own figure.
    double dry, oxygen, water;
    const double nine = GaseousAttenuation(Edition::P676_9, 60, 1013, 15, 7.5, dry, oxygen, water);
    const double thirteen = GaseousAttenuation(Edition::P676_13, 60, 1013, 15, 7.5, dry, oxygen, water);
    // If the two editions agreed here, the comparison below could not tell whether --edition had
    // any effect.
    ASSERT_NE(nine, thirteen);
    const strict::Table t = strict::ReadCsv(Cli("point -f 60 --format csv --edition 13").out);
    EXPECT_EQ(Parse(t.At(0, "total_dB_km")), thirteen);
}

TEST(CliEdition, OtherEditionsAreRefusedAndTheDefaultIsNamed)
{
    // The quoted empty value reaches the tool as an empty argument, and -9 must be taken as the
    // option's value, not as another option. The values 9.5 and 13x show that a valid number at
    // the start is not enough: the whole text must name an edition.
    for (const char* value : {"8", "14", "0", "x", "''", "9.5", "-9", "13x"}) {
        SCOPED_TRACE(value);
        // Apart from the edition each command line is complete, so the refusal can only come from
        // --edition. The grid input is empty, which leaves no row to blame.
        for (const char* command : {"point", "sweep --from 1 --to 2 --points 2", "grid /dev/null"}) {
            const CliRun run = Cli(std::string(command) + " --edition " + value);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind("quorvane-cli: --edition: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(": not an edition (allowed: 9, 10, 11, 12 or 13, also written P.676-13 or "
                                   "ITU-R P.676-13; 11 and 12 mean 13)"),
                std::string::npos)
                << run.err;
        }
    }
    for (const char* command : {"point", "sweep", "grid", "path", "slant", "dispersion"}) {
        const std::string help = Cli(std::string(command) + " --help").out;
        EXPECT_NE(help.find("--edition"), std::string::npos) << command;
        EXPECT_NE(help.find("9 (P.676-9, the default)"), std::string::npos) << command;
    }
    // Annex 2 was fitted with the P.676-13 tables, and says that they are its default.
    const std::string annex2 = Cli("annex2 --help").out;
    EXPECT_NE(annex2.find("13 (P.676-13, the default here"), std::string::npos) << annex2;
    // The general wording must be absent as well, or the help would name two defaults.
    EXPECT_EQ(annex2.find("9 (P.676-9, the default)"), std::string::npos) << annex2;
    const std::string help = Cli("--help").out;
    EXPECT_NE(
        help.find("--edition 9|10|13 (the edition of ITU-R P.676,\ndefault P.676-9)"), std::string::npos)
        << help;
    EXPECT_NE(Cli("--version").out.find("default edition: ITU-R P.676-9\n"), std::string::npos);
}

TEST(CliSweep, CountsAndBoundsWithAndWithoutLog)
{
    struct Case {
        const char* args;
        std::size_t rows;
        const char* first;
        const char* last;
    };
    // In the second case the rows are 1, 1.3, 1.6 and 1.9; the next would be 2.2, above 2, so the
    // sweep ends below --to instead of adding it. With --log the step is a factor: from 1 to 1000
    // by 10 gives 1, 10, 100 and 1000.
    const Case cases[] = {
        {"sweep --from 1 --to 2 --step 0.25", 5, "1", "2"},
        {"sweep --from 1 --to 2 --step 0.3", 4, "1", "1.9"},
        {"sweep --from 10 --to 20 --points 11", 11, "10", "20"},
        {"sweep --from 1 --to 1000 --points 4 --log", 4, "1", "1000"},
        {"sweep --from 1 --to 1000 --step 10 --log", 4, "1", "1000"},
        {"sweep --from 0.1 --to 0.1 --points 1", 1, "0.1", "0.1"},
        {"sweep --from 100 --to 10000 --points 3 --log", 3, "100", "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 0);
        const strict::Table t = strict::ReadCsv(run.out);
        ASSERT_EQ(t.Error, "");
        EXPECT_EQ(t.Header,
            (std::vector<std::string>{"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3",
                "dry_dB_km", "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"}));
        ASSERT_EQ(t.Rows.size(), c.rows);
        // The bounds are compared as text, so a rounding tail such as 1.9000000000000001 would
        // fail.
        EXPECT_EQ(t.Rows.front()[0], c.first);
        EXPECT_EQ(t.Rows.back()[0], c.last);
    }
    // The middle point tells a logarithmic sweep from a linear one: the geometric mean of 100 and
    // 10000 is 1000, while the linear midpoint would be 5050.
    EXPECT_EQ(strict::ReadCsv(Cli("sweep --from 100 --to 10000 --points 3 --log").out).Rows.at(1)[0], "1000");
}

TEST(CliSweep, DecimalStepsArePrintedAsTypedAndComputedThere)
{
    const CliRun run = Cli("sweep --from 0.1 --to 362.2 --step 0.1");
    EXPECT_EQ(run.status, 0);
    const strict::Table t = strict::ReadCsv(run.out);
    ASSERT_EQ(t.Error, "");
    // From 0.1 to 362.2 in tenths makes 3622 rows; a count spoiled by rounding would lose or add
    // the last one.
    ASSERT_EQ(t.Rows.size(), 3622u);
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        // The expected text is built from whole numbers, so no rounding can enter it: row 2 has 3
        // tenths and gives "0.3", row 9 has 10 tenths and gives "1" without a fraction. Computed
        // in doubles, 0.1 + 2 * 0.1 would print as 0.30000000000000004.
        const std::size_t tenths = r + 1;
        const std::string decimal
            = std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
        ASSERT_EQ(t.Rows[r][0], decimal) << r;
    }
    // The printed frequency is the one computed: the model at that double
    // gives the printed losses to the last bit.
    for (std::size_t r : {0u, 2u, 599u, 1832u, 3621u}) {
        // The rows picked are 0.1, 0.3, 60, 183.3 and 362.2 GHz. The frequency is read back from
        // the printed cell, not recomputed, because the cell is what a user would feed in again.
        const double f = Parse(t.Rows[r][0]);
        double dry, oxygen, water;
        // This overload takes no edition, and the sweep was run without --edition, so the two
        // defaults have to agree for the losses to match.
        const double total = GaseousAttenuation(f, 1013, 15, 7.5, dry, oxygen, water);
        EXPECT_EQ(Parse(t.At(r, "dry_dB_km")), dry) << f;
        EXPECT_EQ(Parse(t.At(r, "oxygen_dB_km")), oxygen) << f;
        EXPECT_EQ(Parse(t.At(r, "total_dB_km")), total) << f;
    }
}

TEST(CliSweep, EveryFormWritesTheSameRows)
{
    const std::string args = "sweep --from 50 --to 70 --points 3 -t -10 -d 2 -p 900";
    // Without --format a sweep writes CSV, which serves as the reference for both JSON forms.
    const strict::Table csv = strict::ReadCsv(Cli(args).out);
    ASSERT_EQ(csv.Error, "");
    const CliRun json = Cli(args + " --format json");
    const CliRun ndjson = Cli(args + " --format ndjson");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(ndjson.status, 0);
    strict::JsonReader jsonReader(json.out), ndjsonReader(ndjson.out);
    // The json form is one document, an array with an item for each row; ndjson has a document on
    // each line and is read with Lines instead.
    const auto array = jsonReader.Document();
    const auto lines = ndjsonReader.Lines();
    ASSERT_TRUE(array) << jsonReader.Error;
    ASSERT_TRUE(lines) << ndjsonReader.Error;
    ASSERT_EQ(array->Items.size(), 3u);
    ASSERT_EQ(lines->size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        for (const auto* row : {&array->Items[r], &(*lines)[r]}) {
            // Text, not Number, is compared, so both JSON forms must print a figure with the same
            // characters as the CSV cell. Two spellings of one value would fail.
            EXPECT_EQ((*row)["frequency_GHz"].Text, csv.At(r, "frequency_GHz"));
            EXPECT_EQ((*row)["total_dB_km"].Text, csv.At(r, "total_dB_km"));
            EXPECT_EQ((*row)["water_dB_km"].Text, csv.At(r, "water_dB_km"));
            // A row without a fault has null here, where the CSV has an empty cell.
            EXPECT_EQ((*row)["error"].Type, strict::Value::Kind::Null);
            EXPECT_EQ((*row)["pressure_hPa"].Number, 900);
            EXPECT_EQ((*row)["temperature_C"].Number, -10);
            EXPECT_EQ((*row)["density_g_m3"].Number, 2);
        }
    }
}

TEST(CliSweep, WritesLargeSweepToFile)
{
    const std::string path = TestPath("sweep.csv");
    // Process ids are used again in time, so a file left by an earlier run could bear this name;
    // removing it ensures that what is read below was written by this run.
    std::remove(path.c_str());
    const CliRun run = Cli("sweep --from 1 --to 350 --points 200000 -o '" + path + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const strict::Table t = strict::ReadCsv(ReadFile(path));
    ASSERT_EQ(t.Error, "");
    ASSERT_EQ(t.Rows.size(), 200000u);
    // The last of 200000 points must be the upper bound itself, not a value close to it from
    // adding up steps.
    EXPECT_EQ(t.Rows.back()[0], "350");
    // The stride samples 101 rows, from 0 to 199900; the table's shape has already been checked by
    // the strict reader for the whole file.
    for (std::size_t r = 0; r < t.Rows.size(); r += 1999)
        ASSERT_EQ(t.At(r, "error"), "") << r;
    std::remove(path.c_str());
}

TEST(CliSweep, FaultingAtmosphereMarksRowsAndExits1)
{
    // The pressure is above 0 and so is accepted; the fault then comes up row by row. Both rows
    // are still written, each with its inputs, four empty loss cells and its own message, and the
    // status tells that something failed.
    const CliRun run = Cli("sweep --from 0 --to 10 --points 2 --pressure 1e-300");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
        "frequency_GHz,pressure_hPa,temperature_C,density_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_"
        "km,"
        "error,edition\n"
        "0,1e-300,15,7.5,,,,,Invalid floating point operation,P.676-9\n"
        "10,1e-300,15,7.5,,,,,Floating point division by zero,P.676-9\n");
    EXPECT_EQ(strict::ReadCsv(run.out).Error, "");
}

TEST(CliOutput, EveryCommandWritesToAFileWithDashO)
{
    const std::string rows = TestPath("o-rows.csv");
    WriteFile(rows, "f,P,t,rho\n60,1013,15,7.5\n");
    const std::string commands[] = {"point", "point --format json", "sweep --from 1 --to 2 --points 3",
        "sweep --from 1 --to 2 --points 3 --format ndjson", "grid '" + rows + "'",
        "grid --format json '" + rows + "'"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const std::string path = TestPath("o.out");
        const CliRun toStdout = Cli(command);
        // The second run differs only in -o, so the file must hold exactly the bytes that the
        // first run printed.
        const CliRun toFile = Cli(command + " -o '" + path + "'");
        EXPECT_EQ(toFile.status, 0);
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(toFile.err, "");
        EXPECT_EQ(ReadFile(path), toStdout.out);
        // Without this check two empty results would count as equal.
        EXPECT_NE(toStdout.out, "");
        std::remove(path.c_str());
    }
    std::remove(rows.c_str());
}

TEST(CliOutput, FailedWritesAreReportedWithStatus1)
{
    const std::string rows = TestPath("full-rows.csv");
    WriteFile(rows, "60,1013,15,7.5\n");
    // The outputs differ in size on purpose. A short one may sit in a buffer until the end, so its
    // failure shows only when it is flushed, while 300000 points run into it midway. Help and
    // version text are held to the same rule.
    const std::string commands[] = {"point", "point --format json", "sweep --from 1 --to 350 --points 5",
        "sweep --from 1 --to 350 --points 300000", "grid '" + rows + "'", "--help", "--version"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // On /dev/full a write fails with "No space left on device". The second form, >&-, starts
        // the tool with standard output closed, so the write fails with "Bad file descriptor"
        // instead.
        const CliRun full = Cli(command + " > /dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "quorvane-cli: writing standard output failed: No space left on device\n");
        const CliRun closed = Cli(command + " >&-");
        EXPECT_EQ(closed.status, 1);
        EXPECT_EQ(closed.err, "quorvane-cli: writing standard output failed: Bad file descriptor\n");
    }
    // With -o the message names the file in place of standard output.
    const CliRun file = Cli("sweep --from 1 --to 350 --points 5 -o /dev/full");
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "quorvane-cli: writing /dev/full failed: No space left on device\n");
    std::remove(rows.c_str());
}

TEST(CliOutput, APipeClosedByItsReaderEndsQuietly)
{
    // 10^8 points would take minutes: the run must stop at the first
    // failed write, with status 0 and no message.
    const std::string status = TestPath("pipe-status");
    // At 15 bytes a line this input is about 3 MB, so grid still has much to write when the reader
    // has gone.
    const std::string rows = TestPath("pipe-rows.csv");
    {
        // The inner block closes the stream, and so flushes the rows to disk, before the tool
        // reads them.
        std::ofstream many(rows);
        for (int i = 0; i < 200000; ++i)
            many << "60,1013,15,7.5\n";
    }
    const std::string commands[] = {"sweep --from 1 --to 350 --points 100000000",
        "sweep --from 1 --to 350 --points 100000000 --format json", "grid '" + rows + "'"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // The status of a pipeline is that of its last command, head, so the tool's own status is
        // saved in a file. Had SIGPIPE killed the tool, the shell would have recorded 141 (128 +
        // 13) there, not 0.
        const CliRun run = Shell("{ \"$CLI\" " + command + "; echo $? > '" + status + "'; } | head -c 100");
        EXPECT_EQ(run.out.size(), 100u);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFile(status), "0\n");
    }
    std::remove(status.c_str());
    std::remove(rows.c_str());
}

TEST(CliOutput, NoProgressLineInFilesOrPipes)
{
    // Long enough (seconds) that a terminal would get a
    // progress line; standard error is a file here.
    const CliRun run = Cli("sweep --from 1 --to 350 --points 4000000 -o /dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Two million rows keep grid busy long enough, and tail keeps the captured output down to the
    // last 200 bytes. A progress line would rewrite itself with carriage returns, which is what
    // the last check looks for.
    const CliRun grid = Shell("yes 60,1013,15,7.5 | head -n 2000000 | \"$CLI\" grid | tail -c 200");
    EXPECT_EQ(grid.status, 0);
    EXPECT_EQ(grid.err, "");
    EXPECT_EQ(grid.out.find('\r'), std::string::npos);
}

TEST(CliGrid, SpreadsheetExportWithExtraColumns)
{
    const std::string path = TestPath("export.csv");
    // The file has a byte-order mark, a comment line, a blank line, CRLF line ends, quoted cells
    // with commas, and a column (RH) that the model does not use. The temperature of Mast 3 is
    // below absolute zero.
    WriteFile(path,
        "\xEF\xBB\xBF# exported\r\n"
        "Site,\"Frequency, GHz\",Pressure,Temp,RH,Rho\r\n"
        "\r\n"
        "\"Mast 1, north\",60,1013,15,80%,7.5\r\n"
        "Mast 2,24.048,1000,-5,,0\r\n"
        "Mast 3,24,1013,-300,,7.5\r\n");
    // A name with a comma is given quoted, as in the file.
    const CliRun quoted = Cli("grid --columns '\"Frequency, GHz\",Pressure,Temp,Rho' '" + path + "'");
    // One bad row gives status 1, but the good rows are computed all the same, as the check of the
    // first row shows.
    EXPECT_EQ(quoted.status, 1) << quoted.err; // Mast 3
    const strict::Table withComma = strict::ReadCsv(quoted.out);
    ASSERT_EQ(withComma.Error, "");
    double dry, oxygen, water;
    EXPECT_EQ(
        Parse(withComma.At(0, "total_dB_km")), GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water));
    // Without the inner quotes the comma splits the name, which makes five names (Frequency, GHz,
    // Pressure, Temp, Rho) where four are needed, so the call is refused as a usage mistake.
    EXPECT_EQ(Cli("grid --columns 'Frequency, GHz,Pressure,Temp,Rho' '" + path + "'").status, 2);

    WriteFile(path,
        "\xEF\xBB\xBF# exported\r\n"
        "Site,Frequency,Pressure,Temp,RH,Rho\r\n"
        "\r\n"
        "\"Mast 1, north\",60,1013,15,80%,7.5\r\n"
        "Mast 2,24.048,1000,-5,,0\r\n"
        "Mast 3,24,1013,-300,,7.5\r\n");
    const CliRun ok = Cli("grid --columns Frequency,Pressure,Temp,Rho '" + path + "'");
    EXPECT_EQ(ok.status, 1); // Mast 3
    EXPECT_EQ(ok.err, "quorvane-cli: line 6: Temp: -300: out of range (allowed: above -273.15 \u00B0C)\n");
    const strict::Table t = strict::ReadCsv(ok.out);
    ASSERT_EQ(t.Error, "");
    // The input columns come first, in their own order and with the unused ones kept; the results
    // are added after them.
    EXPECT_EQ(t.Header,
        (std::vector<std::string>{"Site", "Frequency", "Pressure", "Temp", "RH", "Rho", "dry_dB_km",
            "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"}));
    ASSERT_EQ(t.Rows.size(), 3u);
    EXPECT_EQ(t.At(0, "Site"), "Mast 1, north");
    EXPECT_EQ(t.At(0, "RH"), "80%");
    EXPECT_EQ(Parse(t.At(1, "total_dB_km")), GaseousAttenuation(24.048, 1000, -5, 0, dry, oxygen, water));
    EXPECT_EQ(t.At(1, "error"), "");
    EXPECT_EQ(t.At(2, "total_dB_km"), "");
    EXPECT_EQ(t.At(2, "error"), "Temp: -300: out of range (allowed: above -273.15 \u00B0C)");
    std::remove(path.c_str());
}

TEST(CliGrid, FirstRowsThatAreDataAreComputed)
{
    struct Case {
        const char* name;
        const char* input;
        int status;
        std::size_t rows;
    };
    // A first row is data when it is made of numbers, even behind a byte-order mark, and nan
    // counts as such: that row is kept and reported as bad, not swallowed as a header. In the last
    // two cases a lone carriage return has to end a line, or the whole input would be one record.
    const Case cases[] = {
        {"byte-order mark",
            "\xEF\xBB\xBF"
            "24.048,1013,15,7.5\n",
            0, 1},
        {"nan first", "nan,1013,15,7.5\n24,1013,15,7.5\n", 1, 2},
        {"CR-only line ends", "f,P,t,rho\r24,1013,15,7.5\r60,1013,15,7.5\r", 0, 2},
        {"CR-only without header", "24,1013,15,7.5\r60,1013,15,7.5\r", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TestPath("first.csv");
        WriteFile(path, c.input);
        const CliRun run = Cli("grid < '" + path + "'");
        EXPECT_EQ(run.status, c.status) << run.err;
        // The output has a header only when the input has one, so the reader must be told which to
        // expect. Of the four inputs only the one starting with "f," has it.
        const bool header = std::string(c.input).rfind("f,", 0) == 0;
        const strict::Table t = strict::ReadCsv(run.out, header);
        ASSERT_EQ(t.Error, "");
        EXPECT_EQ(t.Rows.size(), c.rows);
        // Four input cells, four losses, the error and the edition make ten, for a bad row as
        // well.
        EXPECT_EQ(t.Rows.back().size(), 10u);
        std::remove(path.c_str());
    }
}

TEST(CliGrid, AnOutputThatIsTheInputIsRefusedAndTheInputKept)
{
    const std::string path = TestPath("grid-self.csv");
    const std::string link = TestPath("grid-self-link.csv");
    const std::string rows = "f,P,t,rho\n60,1013,15,7.5\n22.235,1013,15,7.5\n";
    WriteFile(path, rows);
    // symlink fails if the name already exists, so a link left from an earlier run has to go
    // first.
    std::remove(link.c_str());
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    // The three calls reach one file by the same name, through a symbolic link and through a
    // redirected standard input. Comparing names would catch only the first.
    const std::string calls[] = {"grid '" + path + "' -o '" + path + "'",
        "grid '" + path + "' -o '" + link + "'", "grid - -o '" + path + "' < '" + path + "'"};
    for (const std::string& call : calls) {
        SCOPED_TRACE(call);
        const CliRun run = Cli(call);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quorvane-cli: -o ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
        // The refusal must come before the output is opened for writing, since truncating it would
        // destroy the input.
        EXPECT_EQ(ReadFile(path), rows);
    }
    std::remove(link.c_str());
    std::remove(path.c_str());
}

TEST(CliGrid, StandardInputWithoutHeaderAndWithDash)
{
    const std::string path = TestPath("grid-in.csv");
    WriteFile(path, "24.048,1013,15,7.5\n");
    const CliRun run = Cli("grid < '" + path + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Input without a header gives output without one, so the row starts at the first byte.
    EXPECT_EQ(run.out.rfind("24.048,1013,15,7.5,0.00728408", 0), 0u) << run.out;
    // A dash names standard input explicitly and must act just like leaving the file out.
    const CliRun dash = Cli("grid - < '" + path + "'");
    EXPECT_EQ(dash.out, run.out);
    std::remove(path.c_str());
}

// A write that fails part-way (here the file-size limit, as a full disk
// would) is reported, and the file is as it was before the run: the old
// one, or none; no part and no temporary file is left.
TEST(CliOutput, AWriteThatFailsPartWayLeavesTheFileAsItWas)
{
    const std::string folder = TestPath("partial");
    // The folder has to start empty, because its whole listing is compared below; no other test
    // puts files in it.
    ASSERT_EQ(system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    // The first file exists before the runs and must keep its text, while the second must never
    // come to exist.
    const std::string old = folder + "/old.csv", fresh = folder + "/fresh.json",
                      layers = folder + "/layers.csv";
    WriteFile(old, "what was there\n");
    WriteFile(layers, "the old layers\n");
    // Past the limit a write fails with EFBIG instead of ending the process.
    const std::string limited = "trap '' XFSZ; ulimit -f 16; ";
    // Each case is a whole shell line and not just arguments, because the trap and the size limit
    // must be set in the shell that starts the tool. In the third case it is the -o output that
    // fails, yet the file given to --layers must keep its old text too.
    const struct {
        std::string Line;
        std::string Message;
    } cases[] = {
        {limited + "\"$CLI\" sweep --from 1 --to 350 --points 100000 -o '" + old + "'",
            "quorvane-cli: writing " + old + " failed: File too large\n"},
        {limited + "\"$CLI\" sweep --from 1 --to 350 --points 100000 --format json -o '" + fresh + "'",
            "quorvane-cli: writing " + fresh + " failed: File too large\n"},
        {"\"$CLI\" slant -e 30 --layers '" + layers + "' -o /dev/full",
            "quorvane-cli: writing /dev/full failed: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // The parentheses run the line in a subshell, so the trap and the limit end with it.
        const CliRun run = Shell("(" + c.Line + ")");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.Message);
        EXPECT_EQ(ReadFile(old), "what was there\n");
        EXPECT_FALSE(std::ifstream(fresh).good()) << "a part of a new file";
        EXPECT_EQ(ReadFile(layers), "the old layers\n");
        // The -A option lists names starting with a dot as well, so a hidden temporary file would
        // show up.
        const CliRun names = Shell("ls -A '" + folder + "'");
        EXPECT_EQ(names.out, "layers.csv\nold.csv\n") << "a file left behind";
    }
    // The same runs, done: the files are replaced whole.
    const CliRun done = Shell("\"$CLI\" sweep --from 1 --to 2 --points 2 -o '" + old + "'");
    EXPECT_EQ(done.status, 0);
    // Three lines are the header and two rows; nothing of the longer or older text remains.
    EXPECT_EQ(CountLines(ReadFile(old)), 3);
    ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
}

// -0 is 0 (the losses at a frequency of -0 were 0,-0,-0,-0), and a number
// too small for a double is 0 where 0 is allowed, said so where not.
TEST(CliUsage, MinusZeroAndNumbersTooSmallForADoubleAreZero)
{
    // The smallest positive double is about 4.9e-324, and 2e-324 is less than half of it, so
    // -2e-324 rounds to -0. It must then be treated as 0 and not refused as a negative frequency.
    for (const char* f : {"-0", "-0.0e5", "1e-400", "-2e-324"}) {
        SCOPED_TRACE(f);
        const CliRun run = Cli(std::string("point --format csv -f ") + f);
        EXPECT_EQ(run.status, 0);
        // The one message is the warning for a frequency below 1 GHz, of 0.
        EXPECT_EQ(run.err,
            "quorvane-cli: warning: --frequency: 0: outside 1 to 1000 GHz, where the line-by-line method is "
            "defined (computed all the same)\n");
        // The whole output is compared, so a minus sign left on the frequency or on one of the
        // losses would fail.
        EXPECT_EQ(run.out,
            "frequency_GHz,pressure_hPa,temperature_C,density_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,"
            "total_dB_km,error,edition\n"
            "0,1013,15,7.5,0,0,0,0,,P.676-9\n");
    }
    // Pressure must be above 0, so here the same underflow is a mistake. The message quotes the
    // text as typed, since "0: out of range" would puzzle someone who typed a positive number.
    const CliRun pressure = Cli("point -p 1e-400");
    EXPECT_EQ(pressure.status, 2);
    EXPECT_EQ(pressure.err.rfind("quorvane-cli: --pressure: '1e-400': too small to represent (it underflows "
                                 "to 0), and 0 is out of range (allowed: above 0 hPa)\n",
                  0),
        0u)
        << pressure.err;
    // At the other end 1e400 is too large for a double and is refused as not finite, rather than
    // as out of range.
    const CliRun huge = Cli("point -p 1e400");
    EXPECT_NE(huge.err.find("--pressure: '1e400': not a finite number"), std::string::npos) << huge.err;
}

// A run ended by a signal (Ctrl-C, a termination) before its file is in
// place leaves no temporary file beside it.
TEST(CliOutput, ARunEndedByASignalLeavesNoTemporaryFile)
{
    const std::string folder = TestPath("signalled");
    ASSERT_EQ(system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    // Paths at ten million frequencies take hours: the signal comes first.
    const CliRun run
        = Shell("timeout -s TERM 0.5 \"$CLI\" slant -e 30 frequencies --from 1 --to 350 --points "
                "10000000 -o '"
            + folder + "/out.csv'; echo $?");
    // timeout exits with 124 when it had to end the command, so this shows that the signal really
    // came before the run was done. The echo is the only thing on standard output.
    EXPECT_EQ(run.out, "124\n");
    // The listing must be empty: neither a finished out.csv nor a temporary file, hidden or not.
    EXPECT_EQ(Shell("ls -A '" + folder + "'").out, "");
    ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
}

// A record without end (/dev/zero) is refused at 64 MiB, not read until
// memory runs out.
TEST(CliGrid, ARecordWithoutEndIsRefused)
{
    const CliRun run = Cli("grid /dev/zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: line 1: a record longer than 67108864 bytes: is this CSV?\n");
}

} // namespace
