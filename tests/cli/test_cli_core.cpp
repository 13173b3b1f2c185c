#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_core.h"
#include "model/p676.h"

namespace {

using qvcli::ParseNumber;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

TEST(ParseNumber, AcceptsDecimalNumbers)
{
    const std::pair<const char*, double> cases[]
        = {{"1", 1}, {"-2.5", -2.5}, {"+3", 3}, {" 4 ", 4}, {"1e3", 1000}, {"1E-3", 1e-3}, {".5", 0.5},
            {"5.", 5}, {"0", 0}, {"-0.0083608", -0.0083608}, {"24.048", 24.048}, {"\t7.5\r", 7.5}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ParseNumber(text).has_value());
        EXPECT_EQ(*ParseNumber(text), value);
    }
}

TEST(ParseNumber, RejectsEverythingElse)
{
    for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "inf", "-inf", "nan", "0x10", "--1", "+-1",
             "++1", "1e", "1 2", "1e999", "12abc", "+"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseNumber(text).has_value());
    }
}

TEST(FormatNumber, WritesShortestRoundTripWithPoint)
{
    const std::pair<double, const char*> cases[]
        = {{0.1, "0.1"}, {24.048, "24.048"}, {1013, "1013"}, {-0.0083608, "-0.0083608"}, {1e-7, "1e-07"},
            {0, "0"}, {15, "15"}, {1e22, "1e+22"}, {0.30000000000000004, "0.30000000000000004"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qvcli::FormatNumber(value), text);

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        const std::string text = qvcli::FormatNumber(v);
        ASSERT_EQ(ParseNumber(text), v) << text;
    }
}

struct SweepCase {
    const char* name;
    qvcli::SweepRequest sweep;
    std::vector<double> expected;
};

TEST(SweepFrequencies, StepsAndCountsIncludeBothEnds)
{
    const SweepCase cases[] = {
        {"linear step", {1, 2, 0.25, std::nullopt, false}, {1, 1.25, 1.5, 1.75, 2}},
        {"step not reaching the end", {1, 2, 0.3, std::nullopt, false},
            {1, 1 + 0.3, 1 + 2 * 0.3, 1 + 3 * 0.3}},
        {"step of a tenth", {0, 0.5, 0.1, std::nullopt, false}, {0, 0.1, 0.2, 0.1 * 3, 0.4, 0.5}},
        {"single frequency by step", {5, 5, 1, std::nullopt, false}, {5}},
        {"linear points", {1, 2, std::nullopt, 5, false}, {1, 1.25, 1.5, 1.75, 2}},
        {"one point", {3, 7, std::nullopt, 1, false}, {3}},
        {"two points", {3, 7, std::nullopt, 2, false}, {3, 7}},
        {"log points", {1, 100, std::nullopt, 3, true}, {1, 10, 100}},
        {"log points per decade", {1, 1000, std::nullopt, 4, true}, {1, 10, 100, 1000}},
        {"log factor", {1, 1000, 10.0, std::nullopt, true}, {1, 10, 100, 1000}},
        {"log factor not reaching the end", {1, 10, 2.0, std::nullopt, true}, {1, 2, 4, 8}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> f = qvcli::SweepFrequencies(c.sweep);
        ASSERT_EQ(f.size(), c.expected.size());
        for (std::size_t i = 0; i < f.size(); ++i)
            EXPECT_NEAR(f[i], c.expected[i], 1e-12 * std::fabs(c.expected[i])) << i;
        EXPECT_EQ(f.front(), c.expected.front());
        if (c.sweep.Points || c.expected.back() == c.sweep.To) {
            EXPECT_EQ(f.back(), c.expected.back());
        }
    }
}

TEST(SweepFrequencies, ManyPointsAreEvenlySpacedAndEndExactly)
{
    const std::vector<double> f = qvcli::SweepFrequencies({1, 350, std::nullopt, 1'000'000, false});
    ASSERT_EQ(f.size(), 1'000'000u);
    EXPECT_EQ(f.front(), 1);
    EXPECT_EQ(f.back(), 350);
    EXPECT_NEAR(f[500'000] - f[499'999], 349.0 / 999'999, 1e-9);
    const std::vector<double> g = qvcli::SweepFrequencies({0.1, 1000, std::nullopt, 10'001, true});
    EXPECT_EQ(g.back(), 1000);
    EXPECT_NEAR(g[2'500], 1.0, 1e-12); // a quarter of four decades
    EXPECT_NEAR(g[7'500], 100.0, 1e-10);
}

TEST(SweepFrequencies, ImpossibleRequestsAreUsageErrors)
{
    const qvcli::SweepRequest bad[] = {
        {1, 2, 0.5, 3, false},                     // both
        {1, 2, std::nullopt, std::nullopt, false}, // neither
        {2, 1, 0.5, std::nullopt, false},          // backwards
        {1, 2, 0.0, std::nullopt, false},          // no step
        {1, 2, -0.5, std::nullopt, false},         // negative step
        {1, 2, std::nullopt, 0, false},            // no points
        {1, 2, std::nullopt, qvcli::kMaxSweepPoints + 1, false},
        {1, 1e12, 1e-6, std::nullopt, false}, // too many by step
        {0, 100, std::nullopt, 10, true},     // log from zero
        {-1, 100, std::nullopt, 10, true},
        {1, 100, 1.0, std::nullopt, true}, // log factor must exceed 1
        {1, 100, 0.5, std::nullopt, true},
    };
    for (const qvcli::SweepRequest& sweep : bad)
        EXPECT_THROW(qvcli::SweepFrequencies(sweep), qvcli::UsageError) << sweep.From << ".." << sweep.To;
}

TEST(FormatPoint, EachFormatCarriesTheFourComponents)
{
    const qvcli::PointInput in; // the estimator's defaults
    double dry, oxygen, water;
    const double total = GaseousAttenuation(24.048, 1013, 15, 7.5, dry, oxygen, water);
    const std::string d = qvcli::FormatNumber(dry), o = qvcli::FormatNumber(oxygen),
                      w = qvcli::FormatNumber(water), t = qvcli::FormatNumber(total);

    const std::vector<std::string> text = Lines(qvcli::FormatPoint(in, qvcli::PointFormat::Text));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0],
        "Frequency 24.048 GHz, pressure 1013 hPa, temperature 15 \u00B0C, "
        "water-vapour density 7.5 g/m\u00B3");
    EXPECT_EQ(text[1], "Dry air continuum Loss " + d + " dB/km");
    EXPECT_EQ(text[2], "Oxygen Attenuation " + o + " dB/km");
    EXPECT_EQ(text[3], "Water Vapour Loss " + w + " dB/km");
    EXPECT_EQ(text[4], "Total Gas Loss " + t + " dB/km");
    EXPECT_NEAR(*ParseNumber(t), 0.17811, 0.5e-5);

    const std::vector<std::string> csv = Lines(qvcli::FormatPoint(in, qvcli::PointFormat::Csv));
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[0], "f_GHz,P_hPa,t_C,rho_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km");
    EXPECT_EQ(csv[1], "24.048,1013,15,7.5," + d + "," + o + "," + w + "," + t);

    EXPECT_EQ(qvcli::FormatPoint(in, qvcli::PointFormat::Json),
        "{\"frequency_GHz\": 24.048, \"pressure_hPa\": 1013, \"temperature_C\": 15, "
        "\"density_g_m3\": 7.5, \"dry_dB_km\": "
            + d + ", \"oxygen_dB_km\": " + o + ", \"water_dB_km\": " + w + ", \"total_dB_km\": " + t + "}\n");
}

TEST(FormatPoint, FaultPassesAsFloatingPointError)
{
    qvcli::PointInput in;
    in.Air.Temperature = -273.15;
    EXPECT_THROW(qvcli::FormatPoint(in, qvcli::PointFormat::Csv), FloatingPointError);
    EXPECT_EQ(qvcli::ParsePointFormat("json"), qvcli::PointFormat::Json);
    EXPECT_THROW(qvcli::ParsePointFormat("xml"), qvcli::UsageError);
}

TEST(WriteSweep, HeaderThenOneRowPerFrequency)
{
    const std::vector<double> f = {0.1, 60, 183.310091};
    std::ostringstream out;
    EXPECT_EQ(qvcli::WriteSweep(Atmosphere{}, f, out), 0u);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km");
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i + 1]);
        ASSERT_EQ(fields.size(), 5u);
        double dry, oxygen, water;
        const double total = GaseousAttenuation(f[i], 1013, 15, 7.5, dry, oxygen, water);
        EXPECT_EQ(ParseNumber(fields[0]), f[i]);
        EXPECT_EQ(ParseNumber(fields[1]), dry);
        EXPECT_EQ(ParseNumber(fields[2]), oxygen);
        EXPECT_EQ(ParseNumber(fields[3]), water);
        EXPECT_EQ(ParseNumber(fields[4]), total);
    }
    EXPECT_NEAR(*ParseNumber(Fields(lines[2])[2]), 14.8349, 0.5e-4);
}

TEST(WriteSweep, FaultingFrequenciesCarryTheirMessage)
{
    const std::vector<double> f = {0, 24.048};
    std::ostringstream out;
    EXPECT_EQ(qvcli::WriteSweep(Atmosphere{0, 15, 7.5}, f, out), 2u);
    EXPECT_EQ(out.str(),
        "f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km\n"
        "0,,,,,Invalid floating point operation\n"
        "24.048,,,,,Floating point division by zero\n");
}

TEST(RunGrid, HeaderFaultAndMalformedRows)
{
    std::istringstream in("f,P,t,rho\r\n"
                          "24.0480, 1013 ,15.0,7.5\r\n"
                          "24.048,1013,-273.15,7.5\n"
                          "\n"
                          "1,2,3\n"
                          "1,x,3,4\n"
                          "0,1013,15,7.5\n");
    std::ostringstream out, err;
    EXPECT_EQ(qvcli::RunGrid(in, out, err), qvcli::kExitFaults);
    double dry, oxygen, water;
    const double total = GaseousAttenuation(24.048, 1013, 15, 7.5, dry, oxygen, water);
    EXPECT_EQ(out.str(),
        "f,P,t,rho,dry,oxygen,water,total,error\n"
        "24.048,1013,15,7.5,"
            + qvcli::FormatNumber(dry) + "," + qvcli::FormatNumber(oxygen) + "," + qvcli::FormatNumber(water)
            + "," + qvcli::FormatNumber(total)
            + "\n"
              "24.048,1013,-273.15,7.5,,,,,Floating point division by zero\n"
              "0,1013,15,7.5,0,0,0,0\n");
    EXPECT_EQ(err.str(),
        "quorvane-cli: line 5: expected 4 values f,P,t,rho, found 3\n"
        "quorvane-cli: line 6: 'x' is not a number\n");
}

TEST(RunGrid, RowsWithoutHeaderSucceed)
{
    std::istringstream in("60,1013,15,7.5\n183.310091,1013,15,7.5");
    std::ostringstream out, err;
    EXPECT_EQ(qvcli::RunGrid(in, out, err), qvcli::kExitOk);
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> second = Fields(lines[1]);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second[0], "183.310091");
    EXPECT_NEAR(*ParseNumber(second[5]), -0.0083608, 0.5e-7);
    EXPECT_NEAR(*ParseNumber(second[6]), 28.896, 0.5e-3);
}

TEST(RunGrid, OnlyTheFirstLineCanBeAHeader)
{
    std::istringstream in("1,1013,15,7.5\nf,P,t,rho\n");
    std::ostringstream out, err;
    EXPECT_EQ(qvcli::RunGrid(in, out, err), qvcli::kExitFaults);
    EXPECT_EQ(err.str(), "quorvane-cli: line 2: 'f' is not a number\n");
    EXPECT_EQ(Lines(out.str()).size(), 1u);
}

} // namespace
