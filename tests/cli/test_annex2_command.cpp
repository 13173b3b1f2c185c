// quorvane-cli annex2: its forms, and its mistakes named by option.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

using qvcli::Format;
using qvcli::FormatNumber;

// The result carries no total of its own: the forms work it out as the slant oxygen plus the slant
// water, here 0.25 + 1.5 = 1.75, and leave the zenith values out of the sum.
TEST(FormatAnnex2, TheWaterPartIsShownOrSaidToBeUnavailable)
{
    // The attenuations set below are exact binary fractions, so the expected texts hold no
    // rounding noise.
    qvcli::Annex2Result r;
    r.Frequency = 30;
    r.Elevation = 30;
    // The first string of an input is its CSV heading and JSON key; the label and the unit appear
    // only in the text form. The order here is the order of the columns.
    r.Inputs = {{"pressure_hPa", "Pressure", "hPa", 1013}, {"temperature_C", "Temperature", "\u00B0C", 15},
        {"density_g_m3", "Water-vapour density", "g/m\u00B3", 7.5}};
    // The slant value comes first, then the zenith one; their ratio of 2 agrees with 1/sin(30°)
    // for the elevation above.
    r.Oxygen = {0.25, 0.125};
    r.Water = Annex2Attenuation{1.5, 0.75};
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Text),
        "Frequency: 30 GHz\nElevation: 30 \u00B0\nPressure: 1013 hPa\nTemperature: 15 \u00B0C\n"
        "Water-vapour density: 7.5 g/m\u00B3\nEdition: ITU-R P.676-13\nOxygen Attenuation: 0.25 dB\n"
        "Oxygen zenith attenuation: 0.125 dB\nWater Vapour Loss: 1.5 dB\n"
        "Water vapour zenith attenuation: 0.75 dB\nTotal Gas Loss: 1.75 dB\n");
    // Error and edition close the row. An empty error is a blank field in CSV but null in JSON.
    const std::string header
        = "frequency_GHz,elevation_deg,pressure_hPa,temperature_C,density_g_m3,oxygen_dB,"
          "oxygen_zenith_dB,water_dB,water_zenith_dB,total_dB,error,edition\n";
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Csv),
        header + "30,30,1013,15,7.5,0.25,0.125,1.5,0.75,1.75,,P.676-13\n");
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Json),
        "{\"frequency_GHz\": 30, \"elevation_deg\": 30, \"pressure_hPa\": 1013, \"temperature_C\": 15, "
        "\"density_g_m3\": 7.5, \"oxygen_dB\": 0.25, \"oxygen_zenith_dB\": 0.125, \"water_dB\": 1.5, "
        "\"water_zenith_dB\": 0.75, \"total_dB\": 1.75, \"error\": null, \"edition\": \"P.676-13\"}\n");
    // --digits rounds the results, not the inputs.
    r.Digits = 1;
    // One significant digit: the exact ties go to the even digit (0.25 to 0.2, 0.75 to 0.8, 1.5 to
    // 2). Were the inputs rounded too, 7.5 would read 8 and 1013 would read 1e+03.
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Csv), header + "30,30,1013,15,7.5,0.2,0.1,2,0.8,2,,P.676-13\n");
    // Zero digits brings back the full values, as 0.125 in the last check shows.
    r.Digits = 0;
    r.Water.reset();
    const std::string text = qvcli::FormatAnnex2(r, Format::Text);
    EXPECT_NE(
        text.find("Water Vapour Loss: unavailable (it needs the Part 2 coefficient file, --part2 FILE)\n"),
        std::string::npos)
        << text;
    // Without the water part there is no total line at all, as oxygen alone would pass for the
    // whole loss.
    EXPECT_EQ(text.find("Total"), std::string::npos);
    // Water, its zenith value, the total and the error are blank, which makes five commas in a row
    // and keeps the edition in its column.
    EXPECT_EQ(qvcli::FormatAnnex2(r, Format::Csv), header + "30,30,1013,15,7.5,0.25,0.125,,,,,P.676-13\n");
}

// Each case goes through RunTool in this process, with string streams in place of the terminal,
// and must give status 2 and a message holding the expected text.
TEST(Annex2Command, MistakesNameTheirOptionWithStatus2)
{
    // The message is matched as a part of the error output, so an expected text may stop early, as
    // the one ending in "350 GHz" does.
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Most cases with the folder /nonexistent expect a mistake in the options to be named although
    // the folder cannot be read. Only the request that is complete expects the path itself in the
    // message.
    const Case cases[] = {
        {{"-f", "30", "-e", "3"}, "--elevation: 3: out of range (allowed: 5 to 90 degrees)"},
        {{"-f", "400", "-e", "30"}, "--frequency: 400: out of range (allowed: 1 to 350 GHz"},
        {{"-f", "30", "-e", "30", "--content", "20"},
            "--content: 20: water vapour from the content needs the Part 2"},
        // Options that the run would not use.
        {{"-f", "30", "-e", "30", "--latitude", "10"}, "--latitude: 10: not used without --p2145 DIR"},
        {{"-f", "30", "-e", "30", "--weibull"}, "--weibull: not used without --p2145 DIR"},
        {{"-f", "30", "-e", "30", "--part2", "k.txt"}, "--part2: 'k.txt': not used without --content"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "-p", "900"},
            "--pressure: not used with --p2145"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--content", "20"},
            "--content: 20: not used with --p2145"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0",
             "--probability", "1", "--weibull"},
            "--weibull: not used without --part2 FILE"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0",
             "--probability", "1", "--month", "13"},
            "--month: 13: not a month (allowed: 1 to 12)"},
        {{"-f", "inf", "-e", "30"}, "--frequency: 'inf': not a finite number"},
        {{"-e", "30", "--content", "20", "--part2", ""}, "--part2: the file name is empty"},
        {{"-e", "30", "--p2145", "", "--latitude", "0"}, "--p2145: the folder name is empty"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0"},
            "--probability: required with --p2145"},
        {{"-f", "30", "-e", "30", "--p2145", "/nonexistent", "--latitude", "0", "--longitude", "0",
             "--probability", "1"},
            "/nonexistent/"},
        {{"-f", "30", "-e", "30", "--content", "20", "--part2", "/nonexistent/R11010000020002TXTM.txt"},
            "cannot read /nonexistent/R11010000020002TXTM.txt: No such file or directory"},
    };
    for (const Case& c : cases) {
        // The program name and the subcommand go in front, so a case lists only what follows
        // annex2.
        std::vector<const char*> argv = {"quorvane-cli", "annex2"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        SCOPED_TRACE(c.message);
        EXPECT_EQ(qvcli::RunTool(static_cast<int>(argv.size()), argv.data(), out, err), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

} // namespace
