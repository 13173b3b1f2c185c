/*
 * Checks the Annex 2 attenuation functions and the P.2145 map reader against values worked by
 * hand. The expected attenuations are built as specific attenuation times equivalent height, or as
 * a coefficient times the water vapour content, so a failure points to one factor. Coefficient
 * tables are written to temporary files and read back through the real loader, while the map tests
 * read a synthetic data set whose formulas are known. Further tests feed bad arguments and spoiled
 * files, and check that the exception names the argument, or the file and line, at fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "model/annex2.h"
#include "model/p2145.h"
#include "model/p676.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Annex 1's oxygen-plus-continuum and water-vapour attenuation at a surface
// state, the gamma_o and gamma_w of Annex 2.
double GammaOxygen(double f, const SurfaceState& s)
{
    double dry, oxygen, water;
    // The call fills three separate outputs in the order dry, oxygen, water. The continuum comes
    // back apart from the oxygen lines, so both must be added to get gamma_o.
    GaseousAttenuation(
        Edition::P676_13, f, s.Pressure, s.Temperature, s.WaterVapourDensity, dry, oxygen, water);
    return dry + oxygen;
}

// Makes the same call as GammaOxygen but keeps only the water output, so that a product with h_w
// tests the height and not the attenuation model.
double GammaWater(double f, const SurfaceState& s)
{
    double dry, oxygen, water;
    GaseousAttenuation(
        Edition::P676_13, f, s.Pressure, s.Temperature, s.WaterVapourDensity, dry, oxygen, water);
    return water;
}

// Pressure is in hPa, temperature in degrees Celsius and density in g/m3. The hand-worked sums
// need kelvin, hence 15 appears in them as 288.15.
const SurfaceState kStandard{1013.25, 15.0, 7.5};

// h_o = a + b T + c P + d rho with T = 288.15 K, P = 1013.25 hPa,
// rho = 7.5 g/m3 and the Part 1 rows (at 60.25 GHz the mean of the 60.0
// and 60.5 GHz rows), worked by hand.
TEST(Annex2Oxygen, EquivalentHeightAndPathWorkedByHand)
{
    struct Case {
        double f, height;
    };
    // 1 and 350 GHz are the two ends of the accepted range, 118.75 GHz has a row of its own, and
    // 60.25 GHz falls between two rows and so exercises the interpolation.
    for (const Case c : {Case{1.0, 5.7595569648}, Case{118.75, 68.443436015}, Case{350.0, 5.4574097942},
             Case{60.25, 11.782030345812}}) {
        SCOPED_TRACE(c.f);
        const double gamma = GammaOxygen(c.f, kStandard);
        const Annex2Attenuation zenith = Annex2Oxygen(Edition::P676_13, c.f, 90, kStandard);
        // The tolerance is relative because gamma differs greatly between 1 GHz and the oxygen
        // lines. An absolute one would be too loose for the first or too tight for the second.
        EXPECT_NEAR(zenith.Zenith, gamma * c.height, 1e-10 * gamma * c.height);
        EXPECT_DOUBLE_EQ(zenith.Slant, zenith.Zenith);
        // 1 / sin(30 degrees) = 2.
        const Annex2Attenuation slant = Annex2Oxygen(Edition::P676_13, c.f, 30, kStandard);
        EXPECT_DOUBLE_EQ(slant.Zenith, zenith.Zenith);
        EXPECT_DOUBLE_EQ(slant.Slant, 2 * zenith.Zenith);
    }
}

TEST(Annex2Oxygen, CoefficientsAreTheRowsAndLinearBetweenThem)
{
    // Rows of data/p676/oxygen_height_coefficients.csv.
    const OxygenHeightCoefficients r118 = Annex2OxygenCoefficients(118.75);
    // Exact equality is intended: at a tabulated frequency the interpolation must return the row
    // itself, with no rounding added.
    EXPECT_EQ(r118.A, -55.54675);
    EXPECT_EQ(r118.B, 0.4334093);
    EXPECT_EQ(r118.C, -0.00209104);
    EXPECT_EQ(r118.D, 0.162939);
    // A quarter of the way from 118.5 (a = -27.81343) to 118.75 GHz.
    EXPECT_NEAR(Annex2OxygenCoefficients(118.5625).A, -27.81343 + 0.25 * (-55.54675 + 27.81343), 1e-12);
    EXPECT_EQ(Annex2OxygenCoefficients(1.0).A, -2.700258);
    EXPECT_EQ(Annex2OxygenCoefficients(350.0).D, 0.0009670673);

    // The file as the loader reads it gives the compiled-in rows.
    const Annex2CoefficientTable file = Annex2CoefficientTable::Load(
        fs::path(QUORVANE_DATA_DIR) / "p676" / "oxygen_height_coefficients.csv");
    // An ASSERT, since the loop below indexes 700 rows and must not run on a shorter table.
    ASSERT_EQ(file.Rows().size(), 700u);
    for (std::size_t i = 0; i < 700; ++i) {
        const auto& a = file.Rows()[i];
        const auto& b = Annex2OxygenTable().Rows()[i];
        // Both tables must hold the same doubles, so a change to the CSV file has to be matched in
        // the compiled-in rows, and the other way round.
        EXPECT_EQ(a.F, b.F);
        EXPECT_EQ(a.A, b.A);
        EXPECT_EQ(a.B, b.B);
        EXPECT_EQ(a.C, b.C);
        EXPECT_EQ(a.D, b.D);
    }
}

TEST(Annex2Oxygen, StatisticalUsesTheMeanGammaAndTheExceededHeight)
{
    // The two states differ in all three fields, so swapping them, or taking gamma and height from
    // the same one, gives a different result. The temperatures are 280 K and 290 K.
    const SurfaceState mean{1000, 6.85, 7};
    const SurfaceState exceeded{1003, 16.85, 8.3};
    const double f = 1.0;
    // h_o from the 1.0 GHz row with T = 290 K, P = 1003 hPa, rho = 8.3 g/m3.
    const double height = -2.700258 + 0.02724587 * 290 + 0.0005971574 * 1003 + 0.0005130385 * 8.3;
    // The height comes to about 5.804 km, from -2.700258 + 7.901302 + 0.598949 + 0.004258.
    const Annex2Attenuation a = Annex2OxygenStatistical(Edition::P676_13, f, 90, mean, exceeded);
    EXPECT_NEAR(a.Zenith, GammaOxygen(f, mean) * height, 1e-12 * a.Zenith);
}

// h_w of eq (37) and Table 4, worked by hand.
TEST(Annex2WaterVapour, EquivalentHeightWorkedByHand)
{
    struct Case {
        double f, height;
    };
    // The height rises near the water-vapour lines, to 2.81 at 22.23508 GHz and 3.04 at 183.310087
    // GHz, against about 1.84 between them. It depends on frequency alone, so the surface state
    // enters the product below only through gamma.
    for (const Case c : {Case{1.0, 1.8409793658063}, Case{22.23508, 2.8072750099543},
             Case{100.0, 1.8418091291524}, Case{183.310087, 3.0422181263530}, Case{350.0, 1.8596462480923}}) {
        EXPECT_NEAR(Annex2WaterVapourHeight(c.f), c.height, 1e-12) << c.f;
        const Annex2Attenuation a = Annex2WaterVapour(Edition::P676_13, c.f, 90, kStandard);
        EXPECT_NEAR(a.Zenith, GammaWater(c.f, kStandard) * c.height, 1e-12 * a.Zenith) << c.f;
    }
}

fs::path TempFile(const std::string& name, const std::string& text)
{
    // The process id in the directory name keeps test processes that run at the same time from
    // overwriting each other's files.
    const fs::path dir = fs::temp_directory_path() / ("quorvane-annex2-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / name;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a caller can open it. An existing file of that name is replaced.
    std::ofstream(file) << text;
    return file;
}

// A Part 2 file in the ITU's layout, made-up numbers: a_V only, so that K_V
// is a_V(f), linear between the rows.
TEST(Annex2WaterVapour, ContentMethodWithASyntheticPart2File)
{
    // Each line holds a frequency and then the a, b, c and d coefficients. The rows have to reach
    // from 1 to 350 GHz, or the loader refuses the table.
    const Annex2CoefficientTable part2 = LoadAnnex2WaterVapourTable(
        TempFile("part2-a.txt", "1 0.01 0 0 0\n175.5 0.03 0 0 0\n350 0.05 0 0 0\n"));
    // 88.25 GHz is half way from 1 to 175.5 GHz: a_V = 0.02.
    const Annex2Attenuation a = Annex2WaterVapourFromContent(part2, 88.25, 30, kStandard, 20);
    // 0.02 times a content of 20 gives 0.4 at the zenith, and 1 / sin(30 degrees) doubles it to
    // 0.8 on the slant.
    EXPECT_NEAR(a.Zenith, 0.02 * 20, 1e-15);
    EXPECT_NEAR(a.Slant, 0.02 * 20 * 2, 1e-14);

    // b_V multiplies the density, c_V the temperature (K), d_V the pressure:
    // 0.1 + 0.01 * 7.5 + 0.001 * 288.15 + 0.0001 * 1013.25 = 0.564475.
    const Annex2CoefficientTable terms = LoadAnnex2WaterVapourTable(TempFile(
        "part2-b.txt", "f aV bV cV dV\n1.0, 0.1, 0.01, 0.001, 0.0001\n\n350.0, 0.1, 0.01, 0.001, 0.0001\n"));
    // This file also shows that the loader takes a heading line, commas and an empty line. Its two
    // rows carry equal coefficients, so 30 GHz yields the same ones, and 0.564475 * 10 = 5.64475.
    EXPECT_NEAR(Annex2WaterVapourFromContent(terms, 30, 90, kStandard, 10).Zenith, 5.64475, 1e-13);
}

TEST(Annex2WaterVapour, WeibullContent)
{
    // p = 1 %: (-ln 0.01)^(1/2) = 2.145966...; p = 100/e: exactly lambda.
    EXPECT_NEAR(Annex2WeibullContent(25, 2, 1), 53.649150657233676, 1e-12);
    // At p = 100/e the term -ln(p/100) is 1, and 1 to the power 1/k stays 1 whatever the shape,
    // which leaves lambda alone.
    EXPECT_NEAR(Annex2WeibullContent(25, 3, 100 / std::exp(1.0)), 25, 1e-12);
    // A zero scale is a valid input and gives zero content, whereas a zero shape is refused.
    EXPECT_EQ(Annex2WeibullContent(0, 2, 50), 0);
}

struct ArgumentCase {
    const char* name;
    double f, elevation;
    SurfaceState surface;
    Annex2Argument which;
};

TEST(Annex2, InputsOutsideTheMethodAreRefusedByName)
{
    // NAN compares false with every bound, so a range check that only looks for values below or
    // above the limits would let it through. In the last case the density is valid by itself, but
    // e = rho T / 216.7 = 10 * 288.15 / 216.7 is about 13.3 hPa, more than the total pressure of
    // 10 hPa.
    const ArgumentCase cases[] = {
        {"below 1 GHz", 0.99, 30, kStandard, Annex2Argument::Frequency},
        {"above 350 GHz", 350.5, 30, kStandard, Annex2Argument::Frequency},
        {"not a frequency", NAN, 30, kStandard, Annex2Argument::Frequency},
        {"below 5 degrees", 60, 4.99, kStandard, Annex2Argument::Elevation},
        {"above 90 degrees", 60, 90.5, kStandard, Annex2Argument::Elevation},
        {"no pressure", 60, 30, {0, 15, 7.5}, Annex2Argument::Pressure},
        {"absolute zero", 60, 30, {1013, -273.15, 7.5}, Annex2Argument::Temperature},
        {"negative density", 60, 30, {1013, 15, -1}, Annex2Argument::WaterVapourDensity},
        {"vapour above the pressure", 60, 30, {10, 15, 10}, Annex2Argument::WaterVapourDensity},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The oxygen and the water-vapour method must refuse the same inputs and blame the same
        // argument.
        for (int method = 0; method < 2; ++method)
            try {
                if (method == 0)
                    Annex2Oxygen(Edition::P676_13, c.f, c.elevation, c.surface);
                else
                    Annex2WaterVapour(Edition::P676_13, c.f, c.elevation, c.surface);
                ADD_FAILURE() << "accepted";
            } catch (const Annex2ArgumentError& e) {
                EXPECT_EQ(e.Argument(), c.which);
                EXPECT_NE(std::string(e.what()).find(Annex2ArgumentName(c.which)), std::string::npos)
                    << e.what();
            }
    }
    const Annex2CoefficientTable part2
        = LoadAnnex2WaterVapourTable(TempFile("part2-c.txt", "1 1 0 0 0\n350 1 0 0 0\n"));
    // The table and the other arguments are valid here, so the negative content is what must raise
    // the error.
    EXPECT_THROW(Annex2WaterVapourFromContent(part2, 60, 30, kStandard, -1), Annex2ArgumentError);
    EXPECT_THROW(Annex2WeibullContent(25, 2, 100), Annex2ArgumentError);
    // The shape is used as 1/k, which has no value at k = 0.
    EXPECT_THROW(Annex2WeibullContent(25, 0, 50), Annex2ArgumentError);
}

TEST(Annex2, BadCoefficientFilesNameFileAndLine)
{
    struct Case {
        const char* name;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"not a number", "1 1 0 0 0\n2 1 x 0 0\n350 1 0 0 0\n", 2},
        {"four numbers", "1 1 0 0 0\n2 1 0 0\n350 1 0 0 0\n", 2},
        {"frequencies not increasing", "1 1 0 0 0\n3 1 0 0 0\n2 1 0 0 0\n350 1 0 0 0\n", 3},
        // A table cut short is reported at its last row; one that starts
        // above 1 GHz at its first.
        {"cut short", "# f a b c d\n1 1 0 0 0\n2 1 0 0 0\n\n", 3},
        {"starts late", "2 1 0 0 0\n350 1 0 0 0\n", 1},
        {"one row", "1 1 0 0 0\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subtraction gives the case's index only because c is a reference into the array.
        // With a copy it would be meaningless.
        const fs::path file = TempFile(std::string("bad-") + std::to_string(&c - cases) + ".txt", c.text);
        try {
            LoadAnnex2WaterVapourTable(file);
            ADD_FAILURE() << "loaded";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
        }
    }
    EXPECT_THROW(LoadAnnex2WaterVapourTable("/nonexistent/R11010000020002TXTM.txt"), DataFileError);
}

// The synthetic maps of tests/model/data/p2145-synthetic (see its README:
// made-up numbers on a 45-degree grid, every map's formula given there).
class P2145 : public testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so no test sees maps that another one has
    // used.
    P2145Maps Maps{fs::path(QUORVANE_MODEL_TEST_DATA) / "p2145-synthetic"};
};

TEST_F(P2145, MeanIsBilinearAndScaledToTheStationHeight)
{
    struct Case {
        const char* name;
        P2145Quantity which;
        P2145Site site;
        double value;
    };
    // A site is latitude, longitude and height in km. Pressure scales by exp(-(height - 0.5) / 8),
    // so 2.5 km gives exp(-2/8) and -0.1 km, below the grid, gives exp(0.6/8). Content falls with
    // a scale of 2 km, hence exp(-0.5) one km up. Longitude 200 wraps to -160: 1000 - 16 = 984.
    const Case cases[] = {
        // On Z_ground (0.5 km) no scaling: 1000 + 0.5 la + 0.1 lo.
        {"pressure, linear map", P2145Quantity::Pressure, {10, 20, 0.5}, 1007},
        {"pressure, 2 km above the grid", P2145Quantity::Pressure, {10, 20, 2.5},
            1007 * std::exp(-2.0 / 8.0)},
        {"pressure, below sea level", P2145Quantity::Pressure, {10, 20, -0.1}, 1007 * std::exp(0.6 / 8.0)},
        {"pressure, north pole and 180 degrees", P2145Quantity::Pressure, {90, 180, 0.5}, 1063},
        {"pressure, longitude 200 is -160", P2145Quantity::Pressure, {0, 200, 0.5}, 984},
        // 280 + 0.1 la, lapse rate -6.5 K/km over 1 km.
        {"temperature, lapse rate", P2145Quantity::Temperature, {10, 20, 1.5}, 281 - 6.5},
        {"density", P2145Quantity::WaterVapourDensity, {-30, 100, 0.5}, 8},
        {"content, 1 km up", P2145Quantity::WaterVapourContent, {-30, 100, 1.5}, 20 * std::exp(-0.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Maps.Mean(c.which, 0, c.site), c.value, 1e-10 * c.value) << c.name;
    // Month 0 selects the annual maps and month 1 a monthly set, whose mean pressure lies 10 hPa
    // below the annual 1007.
    EXPECT_NEAR(Maps.Mean(P2145Quantity::Pressure, 1, {10, 20, 0.5}), 997, 1e-10);
}

TEST_F(P2145, ExceededIsInterpolatedInTheLogarithmOfTheProbability)
{
    // Level maps 1000 + 10 log10(p) give exactly that between any two levels.
    for (double p : {0.015, 0.5, 3.0, 7.0, 50.0, 97.0})
        EXPECT_NEAR(
            Maps.Exceeded(P2145Quantity::Pressure, 0, p, {10, 20, 0.5}), 1000 + 10 * std::log10(p), 1e-10)
            << p;
    // At a level, on a node, on Z_ground: the file's own number.
    EXPECT_EQ(Maps.Exceeded(P2145Quantity::Pressure, 0, 2, {45, 0, 0.5}), 1003.0102999566398);
    // Monthly: 30 - 5 log10(p), minus 10.
    EXPECT_NEAR(Maps.Exceeded(P2145Quantity::WaterVapourContent, 1, 1.5, {0, 0, 0.5}),
        20 - 5 * std::log10(1.5), 1e-10);

    struct Refused {
        int month;
        double p;
    };
    // The monthly range is narrower than the annual one: month 1 refuses 0.05 %, although the
    // annual maps answer at 0.015 % above.
    for (const Refused r : {Refused{0, 0.005}, Refused{0, 99.5}, Refused{1, 0.05}, Refused{0, NAN}})
        try {
            Maps.Exceeded(P2145Quantity::Pressure, r.month, r.p, {0, 0, 0});
            ADD_FAILURE() << r.p;
        } catch (const P2145ArgumentError& e) {
            EXPECT_EQ(e.Argument(), P2145Argument::Probability);
        }
    EXPECT_THROW(Maps.Mean(P2145Quantity::Pressure, 13, {0, 0, 0}), P2145ArgumentError);
    EXPECT_THROW(Maps.Mean(P2145Quantity::Pressure, 0, {91, 0, 0}), P2145ArgumentError);
    EXPECT_THROW(Maps.Mean(P2145Quantity::Pressure, 0, {0, -181, 0}), P2145ArgumentError);
}

TEST_F(P2145, Annex2StatisticsAtAStation)
{
    // A grid node at the ground height of the maps, so neither interpolation in position nor
    // height scaling alters the values.
    const P2145Site site{0, 0, 0.5};
    // Means: P = 1000 hPa, T = 280 K, rho = 7 g/m3. At 2 %: P = 1000 + 10
    // log10 2, T = 290 + 2 log10 2, rho = 8 + log10 2.
    const SurfaceState mean{1000, 280 - 273.15, 7};
    const double l2 = std::log10(2.0);
    // The exceeded state, not the mean one, goes into the height: with log10 2 = 0.30103 it is
    // about 290.60 K, 1003.01 hPa and 8.30 g/m3.
    const double height
        = -2.700258 + 0.02724587 * (290 + 2 * l2) + 0.0005971574 * (1000 + 10 * l2) + 0.0005130385 * (8 + l2);
    const Annex2Attenuation o = Annex2OxygenExceeded(Edition::P676_13, Maps, site, 0, 2, 1.0, 90);
    EXPECT_NEAR(o.Zenith, GammaOxygen(1.0, mean) * height, 1e-10 * o.Zenith);

    // K_V = 0.1 + 0.01 * 7 + 0.001 * 280 + 0.0001 * 1000 = 0.55 from the means.
    const Annex2CoefficientTable part2 = LoadAnnex2WaterVapourTable(
        TempFile("part2-d.txt", "1 0.1 0.01 0.001 0.0001\n350 0.1 0.01 0.001 0.0001\n"));
    const Annex2Attenuation w = Annex2WaterVapourExceeded(part2, Maps, site, 0, 2, 60, 30);
    // The coefficient comes from the mean state but the content is the one exceeded at 2 %: 0.55 *
    // 28.49485 is about 15.672.
    EXPECT_NEAR(w.Zenith, 0.55 * (30 - 5 * l2), 1e-12);
    EXPECT_NEAR(w.Slant, 2 * w.Zenith, 1e-12);
    // Weibull: lambda = 25, k = 2 at the equator on the grid height.
    const Annex2Attenuation wb = Annex2WaterVapourWeibull(part2, Maps, site, 1, 60, 90);
    // The content is the 1 % value from the WeibullContent test, 25 * 2.145966, which makes the
    // attenuation about 29.507.
    EXPECT_NEAR(wb.Zenith, 0.55 * 53.649150657233676, 1e-11);
}

// Copies of the synthetic set with one file spoiled.
class BadMaps : public testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("quorvane-p2145-" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would make the recursive copy
        // fail on files that already exist.
        fs::remove_all(Root);
        fs::copy(fs::path(QUORVANE_MODEL_TEST_DATA) / "p2145-synthetic", Root, fs::copy_options::recursive);
    }
    // Runs even when the test body has failed, so the copy does not stay behind.
    void TearDown() override { fs::remove_all(Root); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(Root / file) << text; }
    fs::path Root;
};

TEST_F(BadMaps, MissingMalformedAndTruncatedFilesNameFileAndLine)
{
    // A full row has nine values, one for each 45 degrees from -180 to 180, and a full map has
    // five rows, from pole to pole.
    const std::string row = "1 2 3 4 5 6 7 8 9\n";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"not a number", "P_Annual/P_mean.TXT", row + row + "1 2 3 x 5 6 7 8 9\n" + row + row, 3},
        {"short last line", "P_Annual/P_mean.TXT", row + row + row + row + "1 2 3\n", 5},
        {"blank line inside", "P_Annual/P_mean.TXT", row + row + "\n" + row + row, 3},
        {"one line", "P_Annual/P_mean.TXT", row, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file, c.text);
        // Each case rewrites the same file, so new maps are needed to read it afresh. They are
        // built outside the try block: the error is expected from Mean, not from the constructor.
        const P2145Maps maps(Root);
        try {
            maps.Mean(P2145Quantity::Pressure, 0, {0, 0, 0});
            ADD_FAILURE() << "read";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.File(), Root / c.file);
            EXPECT_EQ(e.Line(), c.line) << e.what();
        }
    }
    // A Z_ground of another shape than its value map.
    Write("P_Annual/P_mean.TXT", row + row + row + row + row);
    // The value map has just been made whole again, which leaves the four rows here against its
    // five as the only fault.
    Write("P_Annual/Z_ground.TXT", row + row + row + row);
    EXPECT_THROW(P2145Maps(Root).Mean(P2145Quantity::Pressure, 0, {0, 0, 0}), DataFileError);
    // No Weibull folder.
    fs::remove_all(Root / "Weibull_Annual");
    try {
        P2145Maps(Root).Weibull({0, 0, 0});
        ADD_FAILURE() << "read";
    } catch (const DataFileError& e) {
        // The message must name the parameter whose file could not be read, as there is no line to
        // report.
        EXPECT_NE(std::string(e.what()).find("lambdaV"), std::string::npos) << e.what();
    }
}

} // namespace
