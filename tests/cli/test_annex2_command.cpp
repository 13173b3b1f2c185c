// quorvane-cli annex2: its forms, and its mistakes named by option.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

using qvcli::Format;
using qvcli::FormatNumber;

TEST(FormatAnnex2, TheWaterPartIsShownOrSaidToBeUnavailable)
{
    qvcli::Annex2Result r;
    r.Frequency = 30;
    r.Elevation = 30;
    r.Source = "surface 1013 hPa, 15 \u00B0C, 7.5 g/m\u00B3";
    r.Oxygen = {0.25, 0.125};
    r.Water = Annex2Attenuation{1.5, 0.75};
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Text),
        "Annex 2 slant path at 30 GHz, elevation 30\u00B0, surface 1013 hPa, 15 \u00B0C, 7.5 g/m\u00B3, "
        "ITU-R "
        "P.676-13\nOxygen Attenuation 0.25 dB (zenith 0.125 dB)\nWater Vapour Loss 1.5 dB (zenith 0.75 dB)\n"
        "Total Gas Loss 1.75 dB\n");
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Csv),
        "f_GHz,elevation_deg,oxygen_dB,oxygen_zenith_dB,water_dB,water_zenith_dB,total_dB\n"
        "30,30,0.25,0.125,1.5,0.75,1.75\n");
    r.Water.reset();
    const std::string text = qvcli::FormatAnnex2(r, Format::Text);
    EXPECT_NE(text.find("Water Vapour Loss unavailable: it needs the Part 2 coefficient file (--part2 FILE)"),
        std::string::npos);
    EXPECT_EQ(text.find("Total"), std::string::npos);
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Csv),
        "f_GHz,elevation_deg,oxygen_dB,oxygen_zenith_dB,water_dB,water_zenith_dB,total_dB\n30,30,0.25,0.125,,"
        ",\n");
}

TEST(Annex2Command, MistakesNameTheirOptionWithStatus2)
{
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"-f", "30", "-e", "3"}, "--elevation: elevation 3 degrees is outside 5 to 90 degrees"},
        {{"-f", "400", "-e", "30"}, "--frequency: frequency 400 GHz is outside 1 to 350 GHz"},
        {{"-f", "30", "-e", "30", "--content", "20"},
            "--content: water vapour from the content needs the Part 2"},
        {{"-f", "30", "-e", "30", "--latitude", "10"},
            "--latitude: the station and probability need --p2145 DIR"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0"},
            "--probability: required with --p2145"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0",
             "--probability", "1"},
            "/nonexistent/"},
        {{"-f", "30", "-e", "30", "--part2", "/nonexistent/R11010000020002TXTM.txt"},
            "/nonexistent/R11010000020002TXTM.txt: cannot be opened"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"quorvane-cli", "annex2"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        SCOPED_TRACE(c.message);
        EXPECT_EQ(qvcli::RunTool(static_cast<int>(argv.size()), argv.data(), out, err), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

} // namespace
