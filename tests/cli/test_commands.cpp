// The work behind point, sweep and grid, called directly: the results are
// the model's own, every table is rectangular, and rows in trouble keep
// their place with the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/commands.h"
#include "cli/pathcommands.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/userprofile.h"
#include "tests/cli/file_sink.h"
#include "tests/cli/strict_formats.h"

namespace {

using qvcli::Format;
using qvcli::FormatNumber;
using qvcli::ParseNumber;

// One answer of the model, in dB/km. The total is the function's return value; the other three
// come back through its reference parameters.
struct Losses {
    double dry, oxygen, water, total;
};

// Calls the model function itself, with no command code between, to supply the expected values.
// The tests can therefore ask for exact equality with what a command prints, without a tolerance.
// Arguments are GHz, hPa, degrees C and g/m3, in that order, and the edition is P.676-9 unless a
// test names another.
Losses Model(double f, double p, double t, double rho, Edition which = Edition::P676_9)
{
    Losses l{};
    l.total = GaseousAttenuation(which, f, p, t, rho, l.dry, l.oxygen, l.water);
    return l;
}

// Splits at '\n' and drops it. A final newline adds no empty entry, so "a\nb\n" and "a\nb" both
// give two lines, and empty text gives none. Tests that care about the last newline must compare
// the whole string instead.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FormatPoint, EachFormatCarriesTheFourComponents)
{
    const qvcli::PointInput in; // the estimator's defaults
    const Losses l = Model(24.048, 1013, 15, 7.5);
    // The expected losses go through the same FormatNumber as the commands, so the comparisons
    // below are of text, digit for digit.
    const std::string d = FormatNumber(l.dry), o = FormatNumber(l.oxygen), w = FormatNumber(l.water),
                      t = FormatNumber(l.total);

    // Text: one "Name: value unit" line per quantity, for people and awk.
    const std::vector<std::string> text = Lines(qvcli::FormatPoint(in, Format::Text));
    // Comparing the whole vector fixes the order, the units and the number of lines at once; an
    // added line fails here.
    EXPECT_EQ(text,
        (std::vector<std::string>{"Frequency: 24.048 GHz", "Pressure: 1013 hPa", "Temperature: 15 \u00B0C",
            "Water-vapour density: 7.5 g/m\u00B3", "Edition: ITU-R P.676-9",
            "Dry air continuum Loss: " + d + " dB/km", "Oxygen Attenuation: " + o + " dB/km",
            "Water Vapour Loss: " + w + " dB/km", "Total Gas Loss: " + t + " dB/km"}));
    // The one figure in this test that does not come from calling the model: without it, a wrong
    // model would agree with itself in the other checks. The tolerance accepts what rounds to
    // 0.17811 at five decimals.
    EXPECT_NEAR(*ParseNumber(t), 0.17811, 0.5e-5);

    // CSV and JSON: the same names, in the same order, with the edition.
    EXPECT_EQ(qvcli::FormatPoint(in, Format::Csv),
        "frequency_GHz,pressure_hPa,temperature_C,density_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_"
        "km,"
        "error,edition\n24.048,1013,15,7.5,"
            + d + "," + o + "," + w + "," + t + ",,P.676-9\n");

    // Left without its closing brace, because the error and edition members are appended in the
    // comparison below.
    const std::string json = "{\"frequency_GHz\": 24.048, \"pressure_hPa\": 1013, \"temperature_C\": 15, "
                             "\"density_g_m3\": 7.5, \"dry_dB_km\": "
        + d + ", \"oxygen_dB_km\": " + o + ", \"water_dB_km\": " + w + ", \"total_dB_km\": " + t;
    EXPECT_EQ(qvcli::FormatPoint(in, Format::Json), json + ", \"error\": null, \"edition\": \"P.676-9\"}\n");
    // One point is one object, in both JSON forms.
    EXPECT_EQ(qvcli::FormatPoint(in, Format::Ndjson), qvcli::FormatPoint(in, Format::Json));
}

// A command that computed one edition and printed the name of another would pass a check of either
// alone, so the name and the losses are compared together for each edition.
TEST(FormatPoint, TheEditionChosenIsTheEditionComputedAndNamed)
{
    for (const Edition edition : {Edition::P676_9, Edition::P676_10, Edition::P676_13}) {
        SCOPED_TRACE(EditionName(edition));
        qvcli::PointInput in;
        in.Frequency = 60;
        in.Which = edition;
        const Losses l = Model(60, 1013, 15, 7.5, edition);
        strict::JsonReader reader(qvcli::FormatPoint(in, Format::Json));
        const auto doc = reader.Document();
        ASSERT_TRUE(doc) << reader.Error;
        EXPECT_EQ((*doc)["edition"].Text, EditionName(edition));
        // Equality of doubles, not nearness: the digits printed must read back as the very number
        // the model returned.
        EXPECT_EQ((*doc)["total_dB_km"].Number, l.total);
        EXPECT_EQ((*doc)["water_dB_km"].Number, l.water);
        const std::vector<std::string> text = Lines(qvcli::FormatPoint(in, Format::Text));
        ASSERT_EQ(text.size(), 9u);
        EXPECT_EQ(text[4], std::string("Edition: ITU-R ") + EditionName(edition));
        EXPECT_EQ(text[8], "Total Gas Loss: " + FormatNumber(l.total) + " dB/km");
    }
}

// A single point has no neighbours to protect, so its fault leaves FormatPoint as an exception.
// WriteSweep differs: it puts the fault in the error column of the row and goes on.
TEST(FormatPoint, FaultPassesAsFloatingPointError)
{
    qvcli::PointInput in;
    in.Air.Pressure = 1e-300; // allowed, and a division by zero in the model
    EXPECT_THROW(qvcli::FormatPoint(in, Format::Csv), FloatingPointError);
}

// One name for each quantity, the same in CSV and JSON, in every command.
const std::vector<std::string> kSweepColumns{"frequency_GHz", "pressure_hPa", "temperature_C", "density_g_m3",
    "dry_dB_km", "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"};

TEST(WriteSweep, RectangularInEveryFormWithTheModelsResults)
{
    // From 0 to 350 GHz in 20,001 points. The lower end is a frequency of exactly 0, which has to
    // compute without a fault for the count of 0 below to hold.
    const qvcli::SweepPlan plan({0, 350, std::nullopt, 20'001, false});
    const Atmosphere air{1013, 15, 7.5};
    // Each form with another edition: the losses are that edition's.
    const std::pair<Format, Edition> cases[] = {
        {Format::Csv, Edition::P676_13}, {Format::Json, Edition::P676_10}, {Format::Ndjson, Edition::P676_9}};
    for (const auto& [form, edition] : cases) {
        SCOPED_TRACE(static_cast<int>(form));
        FileSink out;
        // The return value is the number of rows that faulted, not an exit status: 0 here, 1 in
        // the test with one faulting frequency.
        EXPECT_EQ(qvcli::WriteSweep(edition, air, plan, form, out.Out, nullptr, 4), 0u);
        const std::string text = out.Text();
        std::vector<double> f, total, oxygen;
        if (form == Format::Csv) {
            const strict::Table t = strict::ReadCsv(text);
            ASSERT_EQ(t.Error, "");
            EXPECT_EQ(t.Header, kSweepColumns);
            for (std::size_t r = 0; r < t.Rows.size(); ++r) {
                // ASSERT rather than EXPECT inside the row loops: one wrong row ends the test
                // instead of reporting thousands of failures.
                ASSERT_EQ(t.At(r, "edition"), EditionName(edition));
                ASSERT_EQ(t.At(r, "pressure_hPa"), "1013");
                f.push_back(*ParseNumber(t.At(r, "frequency_GHz")));
                oxygen.push_back(*ParseNumber(t.At(r, "oxygen_dB_km")));
                total.push_back(*ParseNumber(t.At(r, "total_dB_km")));
                ASSERT_EQ(t.At(r, "error"), "") << r;
            }
        } else {
            strict::JsonReader reader(text);
            std::vector<strict::Value> rows;
            // Json is a single array whose items are the rows, while Ndjson is one document on
            // each line. They need different reader calls, but yield the same list of rows for the
            // checks that follow.
            if (form == Format::Json) {
                const auto doc = reader.Document();
                ASSERT_TRUE(doc) << reader.Error;
                rows = doc->Items;
            } else {
                const auto lines = reader.Lines();
                ASSERT_TRUE(lines) << reader.Error;
                rows = *lines;
            }
            for (const strict::Value& row : rows) {
                // The keys of JSON are the columns of CSV, in the same order.
                ASSERT_EQ(row.Keys, kSweepColumns);
                ASSERT_EQ(row["edition"].Text, EditionName(edition));
                // A row without trouble has a null error in JSON, where CSV has an empty field.
                ASSERT_EQ(row["error"].Type, strict::Value::Kind::Null);
                ASSERT_EQ(row["pressure_hPa"].Number, 1013);
                f.push_back(row["frequency_GHz"].Number);
                oxygen.push_back(row["oxygen_dB_km"].Number);
                total.push_back(row["total_dB_km"].Number);
            }
        }
        // Has to come before the loop, which uses one index for the plan and for the rows read
        // back.
        ASSERT_EQ(f.size(), plan.Size());
        // A sample of 21 rows, from 0 to 19,940 in steps of 997, keeps the recomputation cheap.
        // Equality of f[i] with plan[i] also shows that the rows came out in the order of the
        // plan.
        for (std::size_t i = 0; i < f.size(); i += 997) {
            ASSERT_EQ(f[i], plan[i]);
            const Losses l = Model(f[i], 1013, 15, 7.5, edition);
            EXPECT_EQ(total[i], l.total) << f[i];
            EXPECT_EQ(oxygen[i], l.oxygen) << f[i];
        }
    }
}

TEST(WriteSweep, FaultingFrequenciesKeepTheShapeAndCarryTheirMessage)
{
    // Two points, so just the two ends: 24 GHz computes and 1e300 GHz overflows. The good row must
    // be unaffected by the fault beside it.
    const qvcli::SweepPlan plan({24, 1e300, std::nullopt, 2, false});
    FileSink out;
    EXPECT_EQ(qvcli::WriteSweep(Edition::P676_9, Atmosphere{}, plan, Format::Csv, out.Out), 1u);
    const strict::Table t = strict::ReadCsv(out.Text());
    ASSERT_EQ(t.Error, "");
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.Rows[0][0], "24");
    EXPECT_EQ(t.At(0, "error"), "");
    // Ten cells, as in the header: the four inputs, four empty losses, the message and the
    // edition. Leaving out the empty losses would shift the message into a loss column.
    EXPECT_EQ(t.Rows[1],
        (std::vector<std::string>{
            "1e+300", "1013", "15", "7.5", "", "", "", "", "Floating point overflow", "P.676-9"}));
}

// What one run of RunGrid leaves behind: its exit status and the complete text of both streams.
struct GridRun {
    int status;
    std::string out, err;
};

// Runs RunGrid over text held in memory. With no columns given, the inputs are the first four
// fields, in the order f, P, t, rho. Exceptions are not caught here, so a test of a usage error
// can expect it from this call.
GridRun Grid(const std::string& input, Format form = Format::Csv, std::vector<std::string> columns = {},
    Edition which = Edition::P676_9)
{
    qvcli::CsvReader in(qvcli::TextSource(input));
    FileSink out;
    std::ostringstream err;
    qvcli::GridSettings settings;
    settings.Form = form;
    settings.Columns = std::move(columns);
    settings.Which = which;
    const int status = qvcli::RunGrid(in, out.Out, err, settings);
    return {status, out.Text(), err.str()};
}

// Rows of the grid's CSV as the tests write them, each with the edition
// column of P.676-9 appended.
std::string Edition9(const std::string& rows)
{
    // The suffix goes in before each '\n', so "a\nb\n" becomes "a,P.676-9\nb,P.676-9\n". Text
    // after the last newline gets none, and a line end inside a quoted field would be taken for
    // the end of a row, so such rows cannot be passed here.
    std::string out;
    for (char c : rows) {
        if (c == '\n')
            out += ",P.676-9";
        out += c;
    }
    return out;
}

// The cells that follow the inputs in a computed row: four losses, then a comma that opens the
// empty error field. Once the edition is appended, the row ends in "total,,P.676-9".
std::string Results(double f, double p, double t, double rho)
{
    const Losses l = Model(f, p, t, rho);
    return FormatNumber(l.dry) + "," + FormatNumber(l.oxygen) + "," + FormatNumber(l.water) + ","
        + FormatNumber(l.total) + ",";
}

TEST(RunGrid, RowsInTroubleKeepTheirPlaceWithTheReason)
{
    const GridRun run = Grid("f,P,t,rho\r\n"
                             "24.0480, 1013 ,15.0,7.5\r\n"
                             "24.048,1013,-273.15,7.5\n"
                             "\n"
                             "1,2,3\n"
                             "1,x,3,4\n"
                             "0,1013,15,7.5\n"
                             "24,1e-300,15,7.5\n"
                             "-1,1013,15,7.5\n"
                             "1,1013,15,7.5,,\n"
                             "1,1013,15,7.5,extra\n");
    EXPECT_EQ(run.status, qvcli::kExitFaults);
    // Numbers that were read are written back in plain form: "24.0480, 1013 ,15.0" becomes
    // "24.048,1013,15". The short row is padded with an empty rho. Two surplus empty fields are
    // dropped without complaint, but a surplus field with text refuses the row, which is then cut
    // to the header's width.
    EXPECT_EQ(run.out,
        "f,P,t,rho,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km,error,edition\n"
            + Edition9("24.048,1013,15,7.5," + Results(24.048, 1013, 15, 7.5)
                + "\n"
                  "24.048,1013,-273.15,7.5,,,,,t: -273.15: out of range (allowed: above -273.15 \u00B0C)\n"
                  "1,2,3,,,,,,\"expected 4 values f,P,t,rho, found 3\"\n"
                  "1,x,3,4,,,,,P: 'x': not a number\n"
                  "0,1013,15,7.5,0,0,0,0,\n"
                  "24,1e-300,15,7.5,,,,,Floating point division by zero\n"
                  "-1,1013,15,7.5,,,,,f: -1: out of range (allowed: 0 GHz and above)\n"
                  "1,1013,15,7.5,"
                + Results(1, 1013, 15, 7.5)
                + "\n"
                  "1,1013,15,7.5,,,,,5 fields where the header has 4\n"));
    EXPECT_EQ(run.err,
        "quorvane-cli: line 3: t: -273.15: out of range (allowed: above -273.15 \u00B0C)\n"
        "quorvane-cli: line 5: expected 4 values f,P,t,rho, found 3\n"
        "quorvane-cli: line 6: P: 'x': not a number\n"
        "quorvane-cli: line 9: f: -1: out of range (allowed: 0 GHz and above)\n"
        "quorvane-cli: line 11: 5 fields where the header has 4\n"
        // The row at 0 GHz, computed, and said once.
        "quorvane-cli: warning: 1 of 9 rows have a frequency outside 1 to 1000 GHz, where the line-by-line "
        "method is defined (computed all the same)\n");
    EXPECT_EQ(strict::ReadCsv(run.out).Error, "");
}

// Header names and fields with line ends inside their quotes still give
// one-line messages: the error stream is read line by line.
TEST(RunGrid, EveryMessageIsOneLine)
{
    const GridRun run = Grid("\"fre\nquency\",P,t,rho\n"
                             ",1013,15,7.5\n"
                             "\"1\n2\",1013,15,7.5\n");
    EXPECT_EQ(run.status, qvcli::kExitFaults);
    EXPECT_EQ(run.err,
        "quorvane-cli: line 3: 'fre\\nquency': the value is empty\n"
        "quorvane-cli: line 4: 'fre\\nquency': '1\\n2': not a number\n");
}

// What makes the first line a header is text among its four inputs. Values such as nan, 1e999 or
// an empty field do not: those lines are rows, refused with a reason, because a row silently taken
// for a header would vanish from the results.
TEST(RunGrid, AFirstRowOfNumbersIsAlwaysComputed)
{
    // The expected out is written without the edition column, except where it begins with a
    // header; the loop below adds the column to the others.
    struct Case {
        const char* name;
        std::string input;
        std::string out;
        int status;
    };
    // Input without a header gives output without one. Rows made of empty fields yield no output
    // and do not use up the place of the first row: after ",,," the line with 60 is still
    // computed. A text in the fifth field, "site A", does not turn its line into a header, as it
    // lies outside the inputs.
    const Case cases[] = {
        {"no header", "60,1013,15,7.5\n", "60,1013,15,7.5," + Results(60, 1013, 15, 7.5) + "\n", 0},
        {"byte-order mark",
            "\xEF\xBB\xBF"
            "60,1013,15,7.5\r\n",
            "60,1013,15,7.5," + Results(60, 1013, 15, 7.5) + "\n", 0},
        {"CR line ends", "60,1013,15,7.5\r24,1013,15,7.5\r",
            "60,1013,15,7.5," + Results(60, 1013, 15, 7.5) + "\n24,1013,15,7.5," + Results(24, 1013, 15, 7.5)
                + "\n",
            0},
        {"not a number first", "nan,1013,15,7.5\n1e999,1013,15,7.5\n",
            "nan,1013,15,7.5,,,,,f: 'nan': not a finite number\n"
            "1e999,1013,15,7.5,,,,,f: '1e999': not a finite number\n",
            1},
        {"an empty value first", "60,,15,7.5\n", "60,,15,7.5,,,,,P: the value is empty\n", 1},
        {"only the first line can be a header", "1,1013,15,7.5\nf,P,t,rho\n",
            "1,1013,15,7.5," + Results(1, 1013, 15, 7.5) + "\nf,P,t,rho,,,,,f: 'f': not a number\n", 1},
        {"a text column after the inputs", "60,1013,15,7.5,site A\n",
            "60,1013,15,7.5,site A," + Results(60, 1013, 15, 7.5) + "\n", 0},
        {"nothing", "", "", 0},
        {"comments and blank lines only", "# none\n\n", "", 0},
        {"rows of empty fields", ",,,\n60,1013,15,7.5\n , ,,\n,,,\n",
            "60,1013,15,7.5," + Results(60, 1013, 15, 7.5) + "\n", 0},
        {"header only", "f,P,t,rho\n",
            "f,P,t,rho,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km,error,edition\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridRun run = Grid(c.input);
        // rfind with position 0 asks whether the text starts with the header. The header-only case
        // already ends in the edition column, so appending ",P.676-9" to it would be wrong.
        EXPECT_EQ(run.out, c.out.rfind("f,P,t,rho,", 0) == 0 ? c.out : Edition9(c.out));
        EXPECT_EQ(run.status, c.status) << run.err;
        // Two of the cases expect no output at all, which leaves no table to read.
        if (!run.out.empty()) {
            EXPECT_EQ(strict::ReadCsv(run.out, false).Error, "");
        }
    }
}

TEST(RunGrid, ExtraColumnsPassThroughAndColumnsNameTheInputs)
{
    // The inputs are out of order and mixed with other columns. The byte-order mark has to be
    // removed before names are matched, or it would become part of "site"; the quoted "rho" must
    // match the plain name.
    const std::string input = "\xEF\xBB\xBF"
                              "site,\"rho\",note,t,P,f\r\n"
                              "\"North, upper\",7.5,\"say \"\"hi\"\"\",15,1013,60\r\n"
                              "South,0,,-10,900.5,24\r\n";
    // The list gives the names of the inputs in the fixed order f, P, t, rho, and each is looked
    // up in the header. The second row is therefore read as f 24, P 900.5, t -10 and rho 0,
    // although rho comes first in the file.
    const GridRun run = Grid(input, Format::Csv, {"f", "P", "t", "rho"});
    EXPECT_EQ(run.status, 0) << run.err;
    const strict::Table t = strict::ReadCsv(run.out);
    ASSERT_EQ(t.Error, "");
    EXPECT_EQ(t.Header,
        (std::vector<std::string>{"site", "rho", "note", "t", "P", "f", "dry_dB_km", "oxygen_dB_km",
            "water_dB_km", "total_dB_km", "error", "edition"}));
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.Rows[0][0], "North, upper");
    EXPECT_EQ(t.Rows[0][2], "say \"hi\"");
    EXPECT_EQ(t.Rows[0][5], "60");
    EXPECT_EQ(t.At(0, "total_dB_km"), FormatNumber(Model(60, 1013, 15, 7.5).total));
    EXPECT_EQ(t.At(1, "total_dB_km"), FormatNumber(Model(24, 900.5, -10, 0).total));
    EXPECT_EQ(t.At(1, "note"), "");

    const GridRun json = Grid(input, Format::Json, {"f", "P", "t", "rho"});
    strict::JsonReader reader(json.out);
    const auto doc = reader.Document();
    ASSERT_TRUE(doc) << reader.Error;
    ASSERT_EQ(doc->Items.size(), 2u);
    const strict::Value& row = doc->Items[0];
    // JSON renames the four inputs to the names of their quantities, so that rho becomes
    // density_g_m3, but leaves them in the places they had in the file. CSV keeps the file's own
    // header names.
    EXPECT_EQ(row.Keys,
        (std::vector<std::string>{"site", "density_g_m3", "note", "temperature_C", "pressure_hPa",
            "frequency_GHz", "dry_dB_km", "oxygen_dB_km", "water_dB_km", "total_dB_km", "error", "edition"}));
    EXPECT_EQ(row["site"].Text, "North, upper");
    EXPECT_EQ(row["frequency_GHz"].Number, 60);
    EXPECT_EQ(row["total_dB_km"].Number, Model(60, 1013, 15, 7.5).total);
    EXPECT_EQ(row["error"].Type, strict::Value::Kind::Null);
}

TEST(RunGrid, RowsAreComputedInTheChosenEdition)
{
    for (const Edition edition : {Edition::P676_9, Edition::P676_10, Edition::P676_13}) {
        SCOPED_TRACE(EditionName(edition));
        // The second row is dry air and is checked by its oxygen loss, the first by its total, so
        // a mix-up of components as well as of editions would show.
        const GridRun run = Grid("60,1013,15,7.5\n118.750343,1013,15,0\n", Format::Ndjson, {}, edition);
        EXPECT_EQ(run.status, 0);
        strict::JsonReader reader(run.out);
        const auto rows = reader.Lines();
        ASSERT_TRUE(rows) << reader.Error;
        ASSERT_EQ(rows->size(), 2u);
        EXPECT_EQ((*rows)[0]["total_dB_km"].Number, Model(60, 1013, 15, 7.5, edition).total);
        EXPECT_EQ((*rows)[1]["oxygen_dB_km"].Number, Model(118.750343, 1013, 15, 0, edition).oxygen);
        EXPECT_EQ((*rows)[1]["edition"].Text, EditionName(edition));
    }
}

TEST(RunGrid, ColumnsThatTheHeaderDoesNotNameAreUsageErrors)
{
    // The first list asks for a name the header lacks, the second gives f twice. Neither can be
    // put right by a later row, so the run is refused as a whole with an exception rather than row
    // by row.
    for (const auto& columns :
        std::vector<std::vector<std::string>>{{"f", "P", "t", "density"}, {"f", "P", "f", "rho"}})
        EXPECT_THROW(Grid("f,P,t,rho\n1,2,3,4\n", Format::Csv, columns), qvcli::UsageError);
    // Empty input is otherwise a successful run with no output, but named columns need a header to
    // be found in.
    EXPECT_THROW(Grid("", Format::Csv, {"f", "P", "t", "rho"}), qvcli::UsageError);
}

TEST(RunGrid, JsonRowsInTroubleHaveNullInputsAndTheirError)
{
    const GridRun run = Grid("f,P,t,rho\n60,abc,15,7.5\n", Format::Ndjson);
    EXPECT_EQ(run.status, qvcli::kExitFaults);
    strict::JsonReader reader(run.out);
    const auto rows = reader.Lines();
    ASSERT_TRUE(rows) << reader.Error;
    ASSERT_EQ(rows->size(), 1u);
    // Only the field that could not be read becomes null; the inputs that were read stay numbers.
    // The losses need all four inputs, so the total is null too.
    EXPECT_EQ((*rows)[0]["frequency_GHz"].Number, 60);
    EXPECT_EQ((*rows)[0]["pressure_hPa"].Type, strict::Value::Kind::Null);
    EXPECT_EQ((*rows)[0]["total_dB_km"].Type, strict::Value::Kind::Null);
    EXPECT_EQ((*rows)[0]["error"].Text, "P: 'abc': not a number");
}

TEST(RunGrid, AHugeBadFieldIsEchoedCut)
{
    // With the x appended below, the field is 5,000,001 bytes long. The message shows its first 40
    // characters, an ellipsis and that size, so one bad field cannot flood the error stream.
    const std::string field(5'000'000, '9');
    const GridRun run = Grid("f,P,t,rho\n" + field + "x,1013,15,7.5\n");
    EXPECT_EQ(run.err,
        "quorvane-cli: line 2: f: '" + std::string(40, '9') + "\u2026' (5000001 bytes): not a number\n");
    // The row itself is passed through whole.
    EXPECT_NE(run.out.find(field + "x,1013"), std::string::npos);
}

// A first line whose quote is never closed took the whole input into a
// header, and the run said nothing. It is a row, refused with the line where
// the quote opens; with --columns, whose names it would hold, a usage error.
TEST(RunGrid, AQuoteLeftOpenInTheFirstLineIsRefusedNotTakenAsAHeader)
{
    // The quote before P takes in everything to the end of the input, so the whole text is one
    // record of two fields, and the two good-looking rows are inside the second.
    const std::string input = "f,\"P,t,rho\n24.048,1013,15,7.5\n60,1013,15,7.5\n";
    const GridRun run = Grid(input);
    EXPECT_EQ(run.status, qvcli::kExitFaults);
    EXPECT_EQ(run.err,
        "quorvane-cli: line 1: a quoted field is not closed: it opens on line 1 and takes the rest of the "
        "input\n");
    // The refused line is a row, so the output has no header. One is put in front here, with names
    // of the test's own, to let the cells be fetched by name. It has ten columns, which also
    // checks that the two fields were padded to full width.
    const strict::Table t = strict::ReadCsv("f,P,t,rho,dry,oxygen,water,total,error,edition\n" + run.out);
    ASSERT_EQ(t.Error, "");
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.At(0, "f"), "f");
    EXPECT_EQ(t.At(0, "P"), "P,t,rho\n24.048,1013,15,7.5\n60,1013,15,7.5\n");
    EXPECT_EQ(t.At(0, "total"), "");
    EXPECT_EQ(t.At(0, "edition"), "P.676-9");

    // A later quote left open names its own line, inside a record that
    // began earlier.
    const GridRun later = Grid("f,P,t,rho\n1,1013,15,7.5\n\"2\n3\",\"x,1,1\n");
    EXPECT_NE(later.err.find("line 3: a quoted field is not closed: it opens on line 4"), std::string::npos)
        << later.err;

    // Caught by hand because the wording matters as well as the type. If Grid returned normally,
    // the ADD_FAILURE would report it.
    try {
        Grid(input, Format::Csv, {"f", "P", "t", "rho"});
        ADD_FAILURE() << "no usage error";
    } catch (const qvcli::UsageError& e) {
        EXPECT_NE(
            std::string(e.what()).find("--columns: the header on line 1 cannot be read"), std::string::npos)
            << e.what();
    }
}

// A header some of whose inputs are numbers may be a first row with a typo
// in one of them: it is still the header, and the run says so.
TEST(RunGrid, AHeaderWithNumbersAmongItsInputsIsMentioned)
{
    // The text 1x5 among the inputs makes the line a header, so the output is that header and one
    // row. The message is only a notice: the status stays kExitOk.
    const GridRun typo = Grid("24.048,1013,1x5,7.5\n60,1013,15,7.5\n");
    EXPECT_EQ(typo.status, qvcli::kExitOk);
    EXPECT_EQ(typo.err,
        "quorvane-cli: line 1: taken as a header, though some of its inputs are numbers (were it a row, a "
        "number in it is mistyped)\n");
    EXPECT_EQ(Lines(typo.out).size(), 2u);
    // Neither header deserves the notice. The first has no numbers, and the 2024 of the second
    // stands in a fifth column, which is not an input.
    for (const char* header : {"f,P,t,rho\n60,1013,15,7.5\n", "f,P,t,rho,2024\n60,1013,15,7.5,a\n"}) {
        SCOPED_TRACE(header);
        EXPECT_EQ(Grid(header).err, "");
    }
}

// A number too small for a double is 0, the nearest double: computed where
// 0 is allowed, refused with that reason where it is not. -0 is 0.
TEST(RunGrid, NumbersTooSmallForADoubleAndMinusZeroReadAsZero)
{
    // Rows one and two are computed at a frequency of 0. In the third the pressure underflows, and
    // as pressure must be above 0, that row alone causes the fault status.
    const GridRun run = Grid("f,P,t,rho\n1e-400,1013,15,-0\n-0,1013,15,7.5\n24,1e-400,15,7.5\n");
    EXPECT_EQ(run.status, qvcli::kExitFaults);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    // Results ends in the comma that opens the empty error field, so the edition follows with a
    // comma of its own.
    EXPECT_EQ(lines[1], "0,1013,15,0," + Results(0, 1013, 15, 0) + ",P.676-9");
    EXPECT_EQ(lines[2], "0,1013,15,7.5," + Results(0, 1013, 15, 7.5) + ",P.676-9");
    EXPECT_EQ(lines[2].find("-0"), std::string::npos);
    // The refused field is written back as it was given.
    EXPECT_EQ(lines[3],
        "24,1e-400,15,7.5,,,,,\"P: '1e-400': too small to represent (it underflows to 0), and 0 is out of "
        "range (allowed: above 0 hPa)\",P.676-9");
}

// Every kind of failure a command can raise, the model's documented errors
// among them, comes out of the one report as one line on standard error with
// its exit status; nothing passes it.
TEST(ReportFailure, EveryDocumentedErrorIsOneMessageWithItsStatus)
{
    // The fourth value falls from 20 to 2 within the lowest 0.1 km. The trapped-ray case below
    // sends a ray at elevation 0 through this profile and relies on that steep change to bend it
    // back.
    const UserProfile duct({{0, 1013, 293, 20}, {0.1, 1001, 292, 2}, {10, 260, 223, 0.05}});
    // Throw is run later, inside the loop's try block, so building the table raises nothing.
    struct Case {
        const char* Name;
        std::function<void()> Throw;
        int Status;
        const char* Message; // the start of the first line, after the prefix
    };
    // Status 2 is for what the user supplied: options, files, profiles and path arguments. Status
    // 1 is for what went wrong afterwards, in the computation, in writing the output or inside the
    // program. A new kind of error needs a row here with the one that fits.
    const Case cases[] = {
        {"usage", [] { throw qvcli::UsageError("--frequency: 'x' is not a number"); }, 2,
            "--frequency: 'x' is not a number"},
        {"input", [] { throw qvcli::InputError("cannot read f: No such file or directory"); }, 2,
            "cannot read f"},
        {"path argument",
            [] {
                SlantPath(Edition::P676_9, 1, {95, 0, 100}, ReferenceAtmosphere());
            },
            2, "elevation 95 degrees is above 90"},
        {"profile",
            [] {
                UserProfile({{1, 900, 280, 5}});
            },
            2, "a profile needs at least two rows"},
        {"not physical",
            [] {
                SlantPath(Edition::P676_9, 1, {30, 0, 100}, ReferenceAtmosphere(7.5, 15));
            },
            2, "the atmosphere at "},
        {"reference atmosphere", [] { ReferenceAtmosphere(-1, 2); }, 2,
            "the surface water-vapour density must be 0 g/m3 or more"},
        {"height outside", [] { ReferenceTemperature(101); }, 2,
            "reference atmosphere: height 101.000000 km"},
        {"edition",
            [] {
                double dry, oxygen, water;
                GaseousAttenuation(static_cast<Edition>(99), 24, 1013, 15, 7.5, dry, oxygen, water);
            },
            2, "not an edition of the line tables"},
        {"fault", [] { throw FloatingPointError(FloatingPointFault::DivisionByZero); }, 1,
            "Floating point division by zero"},
        {"model fault",
            [] {
                // A pressure of 0 passed straight to FormatPoint reaches the model and divides by
                // zero there. In a grid row the same value is refused earlier, by the range check,
                // with a different message.
                qvcli::FormatPoint({24, {0, 15, 7.5}}, Format::Csv);
            },
            1, "Floating point division by zero"},
        {"trapped ray",
            [&] {
                // The one case that captures, by reference; duct is declared before the table and
                // so outlives the calls.
                SlantPath(Edition::P676_13, 20, {0, 0, 10}, duct);
            },
            1, "the ray is trapped at"},
        {"layer fault", [] { throw LayerFaultError(FloatingPointFault::Overflow, 3, 0.25); }, 1,
            "Floating point overflow in the layer at 0.25 km"},
        {"computation", [] { throw qvcli::ComputationError("no path"); }, 1, "no path"},
        {"output", [] { throw qvcli::OutputError("writing f failed: No space left on device"); }, 1,
            "writing f failed"},
        {"memory", [] { throw std::bad_alloc(); }, 1, "out of memory"},
        {"other", [] { throw std::logic_error("a bug"); }, 1, "internal error: a bug"},
        {"not an exception", [] { throw 42; }, 1, "internal error: an exception of an unknown kind"},
        {"control characters", [] { throw qvcli::InputError("p.csv: row 2: '\x1B[2J\n'"); }, 2,
            "p.csv: row 2: '\\x1B[2J\\n'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream err;
        // Matches no expected status, so it fails the comparison below if nothing was thrown.
        int status = -1;
        try {
            c.Throw();
            ADD_FAILURE() << "nothing thrown";
        } catch (...) {
            // Handing over the current exception rather than a std::exception lets even the thrown
            // int of the last but one case reach the report.
            status = qvcli::ReportFailure(std::current_exception(), err);
        }
        EXPECT_EQ(status, c.Status);
        const std::vector<std::string> lines = Lines(err.str());
        const std::string usage = "Run with --help for more information.";
        ASSERT_FALSE(lines.empty());
        // A usage error has a second line that points to --help; every other kind has exactly one.
        EXPECT_EQ(lines.size(), c.Name == std::string("usage") ? 2u : 1u) << err.str();
        if (lines.size() == 2) {
            EXPECT_EQ(lines[1], usage);
        }
        // A match at position 0 alone counts, so the message must follow the program's prefix
        // directly. Only the start is compared, which leaves the rest of the wording free to
        // change.
        EXPECT_EQ(lines[0].rfind(std::string("quorvane-cli: ") + c.Message, 0), 0u) << lines[0];
        // A raw escape byte would be acted on by a terminal. It has to arrive as the visible text
        // \x1B.
        EXPECT_EQ(err.str().find('\x1B'), std::string::npos);
    }
    // A reader that went away is a quiet end.
    std::ostringstream err;
    // Kept out of the table because it has no message: the status is success and the error stream
    // stays empty.
    try {
        throw qvcli::OutputClosed();
    } catch (...) {
        EXPECT_EQ(qvcli::ReportFailure(std::current_exception(), err), qvcli::kExitOk);
    }
    EXPECT_EQ(err.str(), "");
}

} // namespace
