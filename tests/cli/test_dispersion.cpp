// quorvane-cli dispersion: the model's phase dispersion in the tool's forms.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "model/dispersion.h"
#include "tests/cli/file_sink.h"

namespace {

using qvcli::Format;
using qvcli::FormatNumber;

// Runs the dispersion command at three depths: one formatted point, a sweep streamed to a file
// sink, and a whole command line through RunTool. The expected numbers come from
// SpecificPhaseDispersion and pass through FormatNumber, so the tests pin layout, order and
// rounding rather than the physics. Lines splits the output, and a final line end adds no empty
// entry, which is what the row counts rely on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FormatDispersionPoint, EachFormatCarriesTheModelsFourParts)
{
    qvcli::PointInput in;
    in.Frequency = 22;
    in.Which = Edition::P676_13;
    // Pressure, temperature and density are spelled out here while the input above leaves them
    // unset, so this also pins the defaults 1013, 15 and 7.5.
    const PhaseDispersion r = SpecificPhaseDispersion(Edition::P676_13, 22, 1013, 15, 7.5);
    const std::string d = FormatNumber(r.Dry), o = FormatNumber(r.Oxygen), w = FormatNumber(r.Water),
                      t = FormatNumber(r.Total);
    const std::vector<std::string> text = Lines(qvcli::FormatDispersionPoint(in, Format::Text));
    ASSERT_EQ(text.size(), 9u);
    EXPECT_EQ(text[0], "Frequency: 22 GHz");
    EXPECT_EQ(text[1], "Pressure: 1013 hPa");
    EXPECT_EQ(text[2], "Temperature: 15 \u00B0C");
    EXPECT_EQ(text[3], "Water-vapour density: 7.5 g/m\u00B3");
    EXPECT_EQ(text[4], "Edition: ITU-R P.676-13");
    EXPECT_EQ(text[5], "Dry air (Debye) phase dispersion: " + d + " deg/km");
    EXPECT_EQ(text[6], "Oxygen lines phase dispersion: " + o + " deg/km");
    EXPECT_EQ(text[7], "Water vapour lines phase dispersion: " + w + " deg/km");
    EXPECT_EQ(text[8], "Total phase dispersion: " + t + " deg/km");
    EXPECT_EQ(qvcli::FormatDispersionPoint(in, Format::Csv),
        "frequency_GHz,pressure_hPa,temperature_C,density_g_m3,dry_deg_km,oxygen_deg_km,water_deg_km,"
        "total_deg_km,error,edition\n22,1013,15,7.5,"
            + d + "," + o + "," + w + "," + t + ",,P.676-13\n");
    EXPECT_EQ(qvcli::FormatDispersionPoint(in, Format::Json),
        "{\"frequency_GHz\": 22, \"pressure_hPa\": 1013, \"temperature_C\": 15, \"density_g_m3\": 7.5, "
        "\"dry_deg_km\": "
            + d + ", \"oxygen_deg_km\": " + o + ", \"water_deg_km\": " + w + ", \"total_deg_km\": " + t
            + ", \"error\": null, \"edition\": \"P.676-13\"}\n");
    // --digits rounds the results, never the inputs.
    in.Digits = 3;
    std::string rounded;
    qvcli::AppendNumber(rounded, r.Total, 3);
    EXPECT_EQ(Lines(qvcli::FormatDispersionPoint(in, Format::Text))[8],
        "Total phase dispersion: " + rounded + " deg/km");
    // Guards the check above: if three digits gave the same text as the full number, an ignored
    // Digits setting would pass unnoticed.
    EXPECT_NE(rounded, t);
}

TEST(WriteDispersionSweep, RowsAreTheSpectrumsAndAFaultKeepsItsPlace)
{
    // At no pressure only f = 0 faults (0 / 0 in the Debye term).
    const qvcli::SweepPlan plan({0, 20, std::nullopt, 3, false});
    const Atmosphere air{0, 15, 0};
    FileSink out;
    // The return value is the number of faulty rows: one of three points here.
    EXPECT_EQ(qvcli::WriteDispersionSweep(Edition::P676_9, air, plan, Format::Csv, out.Out, nullptr, 2), 1u);
    const std::vector<std::string> rows = Lines(out.Text());
    // The header and three points: a fault neither drops its row nor ends the sweep.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0],
        "frequency_GHz,pressure_hPa,temperature_C,density_g_m3,dry_deg_km,oxygen_deg_km,water_deg_km,"
        "total_deg_km,error,edition");
    // The inputs stay, the four results are empty cells, and the message sits in the error column
    // before the edition.
    EXPECT_EQ(rows[1], "0,0,15,0,,,,,Invalid floating point operation,P.676-9");
    const PhaseDispersion r = SpecificPhaseDispersion(Edition::P676_9, 20, 0, 15, 0);
    // The last point comes after the fault and still carries its values with an empty error cell.
    EXPECT_EQ(rows[3],
        "20,0,15,0," + FormatNumber(r.Dry) + "," + FormatNumber(r.Oxygen) + "," + FormatNumber(r.Water) + ","
            + FormatNumber(r.Total) + ",,P.676-9");
}

TEST(DispersionCommand, AFrequencyAndASweepTogetherAreAUsageError)
{
    const char* argv[] = {
        "quorvane-cli", "dispersion", "-f", "22", "frequencies", "--from", "1", "--to", "2", "--points", "2"};
    std::ostringstream out, err;
    // Status 2 is the usage error; the message names the option in its long form although -f was
    // given.
    EXPECT_EQ(qvcli::RunTool(static_cast<int>(std::size(argv)), argv, out, err), 2);
    EXPECT_NE(err.str().find("--frequency: not used with 'frequencies'"), std::string::npos) << err.str();
}

} // namespace
