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
    const PhaseDispersion r = SpecificPhaseDispersion(Edition::P676_13, 22, 1013, 15, 7.5);
    const std::string d = FormatNumber(r.Dry), o = FormatNumber(r.Oxygen), w = FormatNumber(r.Water),
                      t = FormatNumber(r.Total);
    const std::vector<std::string> text = Lines(qvcli::FormatDispersionPoint(in, Format::Text));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0],
        "Phase dispersion at 22 GHz, pressure 1013 hPa, temperature 15 \u00B0C, "
        "water-vapour density 7.5 g/m\u00B3, ITU-R P.676-13");
    EXPECT_EQ(text[1], "Dry air (Debye) " + d + " deg/km");
    EXPECT_EQ(text[2], "Oxygen lines " + o + " deg/km");
    EXPECT_EQ(text[3], "Water vapour lines " + w + " deg/km");
    EXPECT_EQ(text[4], "Total phase dispersion " + t + " deg/km");
    EXPECT_EQ(qvcli::FormatDispersionPoint(in, Format::Csv),
        "f_GHz,P_hPa,t_C,rho_g_m3,dry_deg_km,oxygen_deg_km,water_deg_km,total_deg_km\n22,1013,15,7.5," + d
            + "," + o + "," + w + "," + t + "\n");
    EXPECT_EQ(qvcli::FormatDispersionPoint(in, Format::Json),
        "{\"frequency_GHz\": 22, \"pressure_hPa\": 1013, \"temperature_C\": 15, \"density_g_m3\": 7.5, "
        "\"dry_deg_km\": "
            + d + ", \"oxygen_deg_km\": " + o + ", \"water_deg_km\": " + w + ", \"total_deg_km\": " + t
            + ", \"edition\": \"P.676-13\"}\n");
}

TEST(WriteDispersionSweep, RowsAreTheSpectrumsAndAFaultKeepsItsPlace)
{
    // At no pressure only f = 0 faults (0 / 0 in the Debye term).
    const qvcli::SweepPlan plan({0, 20, std::nullopt, 3, false});
    const Atmosphere air{0, 15, 0};
    FileSink out;
    EXPECT_EQ(qvcli::WriteDispersionSweep(Edition::P676_9, air, plan, Format::Csv, out.Out, nullptr, 2), 1u);
    const std::vector<std::string> rows = Lines(out.Text());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "f_GHz,dry_deg_km,oxygen_deg_km,water_deg_km,total_deg_km,error");
    EXPECT_EQ(rows[1], "0,,,,,Invalid floating point operation");
    const PhaseDispersion r = SpecificPhaseDispersion(Edition::P676_9, 20, 0, 15, 0);
    EXPECT_EQ(rows[3],
        "20," + FormatNumber(r.Dry) + "," + FormatNumber(r.Oxygen) + "," + FormatNumber(r.Water) + ","
            + FormatNumber(r.Total) + ",");
}

TEST(DispersionCommand, AFrequencyAndASweepTogetherAreAUsageError)
{
    const char* argv[] = {
        "quorvane-cli", "dispersion", "-f", "22", "frequencies", "--from", "1", "--to", "2", "--points", "2"};
    std::ostringstream out, err;
    EXPECT_EQ(qvcli::RunTool(static_cast<int>(std::size(argv)), argv, out, err), 2);
    EXPECT_NE(err.str().find("--frequency"), std::string::npos) << err.str();
}

} // namespace
