#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/referenceatmosphere.h"

namespace {

// Worked by hand from the segment formulas, at a height inside each
// segment (their geopotential heights in the comments). They agree with the
// U.S. Standard Atmosphere 1976 tables, which the reference follows below
// 86 km, to the tables' five or six digits.
struct LevelCase {
    double Height;      // km
    double Temperature; // K
    double Pressure;    // hPa
};

const LevelCase kLevels[] = {
    {0.0, 288.15, 1013.25},
    {5.0, 255.67554322180348, 540.482809123109},       // 4.99607 km'
    {15.0, 216.65, 121.1192943739718},                 // 14.9647 km', isothermal
    {25.0, 221.55206472628424, 25.492652174567194},    // 24.9021 km'
    {40.0, 250.34964610242113, 2.871516854550676},     // 39.7499 km'
    {49.0, 270.65, 0.903402881608236},                 // 48.6252 km', isothermal
    {60.0, 247.02088477279676, 0.21959579859019995},   // 59.4390 km'
    {80.0, 198.63857625086885, 0.010525341342482796},  // 79.0057 km'
    {88.0, 186.8673, 0.002617340340687513},            // geometric from 86 km
    {95.0, 188.41827640311323, 0.0007596655323041114}, // the elliptic segment
    {100.0, 195.08134433524688, 0.0003201243640545924},
};

TEST(ReferenceAtmosphere, TemperatureAndPressureInsideEverySegment)
{
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(testing::Message() << c.Height << " km");
        EXPECT_NEAR(ReferenceTemperature(c.Height), c.Temperature, 1e-10 * c.Temperature);
        EXPECT_NEAR(ReferencePressure(c.Height), c.Pressure, 1e-10 * c.Pressure);
        const AtmosphereState s = ReferenceAtmosphere().At(c.Height);
        EXPECT_EQ(s.Temperature, ReferenceTemperature(c.Height));
        EXPECT_EQ(s.Pressure, ReferencePressure(c.Height));
    }
}

// The geopotential boundaries 11, 20, 32, 47, 51 and 71 km' as geometric
// heights, h = 6356.766 h' / (6356.766 - h').
const double kBoundaries[] = {11.019067832000108, 20.06312368170136, 32.1619032229809, 47.35009222212044,
    51.41247962579011, 71.80197067469582};

TEST(ReferenceAtmosphere, SegmentsJoinWithinTheirPublishedRounding)
{
    for (double h : kBoundaries) {
        SCOPED_TRACE(testing::Message() << h << " km");
        const double below = h - 1e-9;
        const double above = h + 1e-9;
        // The temperature is continuous (a slope of at most 2.8 K/km' over
        // 2e-9 km).
        EXPECT_NEAR(ReferenceTemperature(below), ReferenceTemperature(above), 1e-8);
        // The base pressures are rounded to seven digits.
        EXPECT_NEAR(ReferencePressure(below) / ReferencePressure(above), 1.0, 3e-5);
    }
    // At 86 km the temperature jumps from the geopotential formula's
    // 186.9459 K to the constant 186.8673 K; the pressure joins within 2e-5.
    EXPECT_NEAR(ReferenceTemperature(86.0 - 1e-9), 186.9459083121355, 1e-8);
    EXPECT_EQ(ReferenceTemperature(86.0), 186.8673);
    EXPECT_NEAR(ReferencePressure(86.0 - 1e-9) / ReferencePressure(86.0), 1.0, 2e-5);
    EXPECT_NEAR(ReferencePressure(86.0), 0.0037339659496247886, 1e-15);
    // At 91 km the ellipse starts at the constant's value.
    EXPECT_NEAR(ReferenceTemperature(91.0 + 1e-9), 186.8673, 1e-6);
}

TEST(ReferenceAtmosphere, WaterVapourFallsOffDownToTheMixingRatioFloor)
{
    struct Case {
        double Height, SurfaceDensity, ScaleHeight, Density;
    };
    const Case cases[] = {
        {0.0, 7.5, 2.0, 7.5}, {2.0, 7.5, 2.0, 2.7590958087858173}, // 7.5 / e
        {10.0, 7.5, 2.0, 0.050534602493141005},                    // 7.5 e^-5
        {23.0, 7.5, 2.0, 7.597570198973033e-05},                   // still above the floor
        {24.0, 7.5, 2.0, 5.8395811330015235e-05},                  // 2e-6 P 216.7 / T
        {30.0, 7.5, 2.0, 2.290424902573545e-05},
        {30.0, 1.0, 2.0, 2.290424902573545e-05}, // the floor does not depend on rho0
        {3.0, 10.0, 1.5, 1.353352832366127},     // 10 e^-2
        {50.0, 0.0, 2.0, 0.0},                   // a dry atmosphere stays dry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.Height << " km, " << c.SurfaceDensity << " g/m3, " << c.ScaleHeight);
        EXPECT_NEAR(ReferenceWaterVapourDensity(c.Height, c.SurfaceDensity, c.ScaleHeight), c.Density,
            1e-12 * c.Density);
        EXPECT_EQ(ReferenceAtmosphere(c.SurfaceDensity, c.ScaleHeight).At(c.Height).WaterVapourDensity,
            ReferenceWaterVapourDensity(c.Height, c.SurfaceDensity, c.ScaleHeight));
    }
    // With the reference values the floor takes over at 23.3065 km, where
    // e / P reaches 2e-6.
    EXPECT_EQ(ReferenceWaterVapourDensity(23.3060), 7.5 * std::exp(-23.3060 / 2.0));
    EXPECT_NE(ReferenceWaterVapourDensity(23.3070), 7.5 * std::exp(-23.3070 / 2.0));
    const double h = 23.3070;
    const double floorDensity = 2e-6 * ReferencePressure(h) * 216.7 / ReferenceTemperature(h);
    EXPECT_NEAR(ReferenceWaterVapourDensity(h), floorDensity, 1e-18);
}

TEST(ReferenceAtmosphere, RejectsHeightsAndWaterVapourOutsideItsRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double h : {-1e-9, 100.0 + 1e-9, nan}) {
        SCOPED_TRACE(h);
        EXPECT_THROW(ReferenceTemperature(h), std::out_of_range);
        EXPECT_THROW(ReferencePressure(h), std::out_of_range);
        EXPECT_THROW(ReferenceWaterVapourDensity(h), std::out_of_range);
        EXPECT_THROW(ReferenceAtmosphere().At(h), std::out_of_range);
    }
    EXPECT_THROW(ReferenceAtmosphere(-0.1, 2.0), std::invalid_argument);
    EXPECT_THROW(ReferenceAtmosphere(7.5, 0.0), std::invalid_argument);
    EXPECT_THROW(ReferenceAtmosphere(nan, 2.0), std::invalid_argument);
    EXPECT_THROW(ReferenceWaterVapourDensity(1.0, 7.5, -2.0), std::invalid_argument);
}

} // namespace
