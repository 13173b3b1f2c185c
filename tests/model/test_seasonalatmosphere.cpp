/*
 * Checks the seasonal temperature, pressure and water-vapour functions against constants worked
 * out apart from the model, with the heights chosen around the points where one formula hands over
 * to the next. The free functions are tested first. SeasonalAtmosphere is then compared with them
 * for exact equality, so the hand-worked numbers vouch for the object too. The last two tests
 * cover the choice of a profile from latitude and season, and the exceptions for bad latitudes,
 * heights and profile values. The tests share constant tables but no mutable state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/seasonalatmosphere.h"

namespace {

using SP = SeasonalProfile;

// The temperature at each segment bound (the upper segment's formula, which
// includes its lower bound) and just below it (the lower segment's formula
// at the bound), worked by hand from P.835-6's tables.
struct TemperatureBound {
    SP Profile;
    double Height; // km
    double At;     // K
    // Differs from At where the published segments do not meet, and then the pair also shows which
    // segment owns the bound. Where the two are equal, as at 52 km in the low-latitude profile,
    // the pair checks that the segments join.
    double Below;  // K
};

// The steps between segments are part of the expected result and must not be smoothed: the
// mid-latitude summer profile drops from 193.94 K to 175 K at 80 km, while most other steps are
// far below 1 K.
const TemperatureBound kTemperatureBounds[] = {
    {SP::LowLatitude, 17, 194.0, 194.117154},
    {SP::LowLatitude, 47, 270.0, 269.99},
    {SP::LowLatitude, 52, 270.0, 270.0},
    {SP::LowLatitude, 80, 184.0, 184.0008},
    {SP::MidLatitudeSummer, 13, 215.15, 215.16289},
    {SP::MidLatitudeSummer, 17, 215.15, 215.15},
    {SP::MidLatitudeSummer, 47, 275.0, 274.5615493423361}, // 215.15 exp(30 * 0.008128)
    {SP::MidLatitudeSummer, 53, 275.0, 275.0},
    {SP::MidLatitudeSummer, 80, 175.0, 193.9381936687227}, // 275 + 20 (1 - exp(1.62))
    {SP::MidLatitudeWinter, 10, 218.0, 218.9171},
    {SP::MidLatitudeWinter, 33, 218.0, 218.0},
    {SP::MidLatitudeWinter, 47, 265.0, 264.9994},
    {SP::MidLatitudeWinter, 53, 265.0, 265.0},
    {SP::MidLatitudeWinter, 80, 210.0, 210.001},
    {SP::HighLatitudeSummer, 10, 225.0, 225.0124},
    {SP::HighLatitudeSummer, 23, 225.0, 225.0},
    {SP::HighLatitudeSummer, 48, 277.0, 277.0021872053667}, // 225 exp(25 * 0.008317)
    {SP::HighLatitudeSummer, 53, 277.0, 277.0},
    {SP::HighLatitudeSummer, 79, 171.0, 171.0006},
    {SP::HighLatitudeWinter, 8.5, 217.5, 217.58643625},
    {SP::HighLatitudeWinter, 30, 217.5, 217.5},
    {SP::HighLatitudeWinter, 50, 260.0, 260.0},
    {SP::HighLatitudeWinter, 54, 260.0, 260.0},
};

TEST(SeasonalAtmosphere, TemperatureSegmentsStartAtTheirLowerBound)
{
    for (const TemperatureBound& c : kTemperatureBounds) {
        SCOPED_TRACE(testing::Message() << SeasonalProfileName(c.Profile) << " at " << c.Height << " km");
        EXPECT_NEAR(SeasonalTemperature(c.Profile, c.Height), c.At, 1e-12 * c.At);
        // 1e-10 km below, by the slope of the segment below (at most 6.4 K/km).
        EXPECT_NEAR(SeasonalTemperature(c.Profile, c.Height - 1e-10), c.Below, 1e-9);
    }
    // The ground and the top.
    const struct {
        SP Profile;
        double Ground, Top;
    } ends[] = {
        {SP::LowLatitude, 300.4222, 184.0}, {SP::MidLatitudeSummer, 294.9838, 175.0},
        {SP::MidLatitudeWinter, 272.7241, 210.0}, {SP::HighLatitudeSummer, 286.8374, 171.0},
        {SP::HighLatitudeWinter, 257.4345, 183.318}, // 260 - 46 * 1.667
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(SeasonalProfileName(c.Profile));
        // Exact, not near: at height zero the formula has to return its ground value without any
        // rounding.
        EXPECT_EQ(SeasonalTemperature(c.Profile, 0.0), c.Ground);
        // 100 km itself still belongs to the atmosphere; the last test refuses 100.000001 km.
        EXPECT_NEAR(SeasonalTemperature(c.Profile, 100.0), c.Top, 1e-12 * c.Top);
    }
}

// The pressure: the quadratic to 10 km inclusive, then exponentials that
// start from the quadratic's own value at 10 km and its continuation's at
// 72 km. Worked by hand: P10 = c0 + 10 c1 + 100 c2, P72 = P10 exp(-62 k1).
struct PressureCase {
    SP Profile;
    // In hPa, the number in each name being the height in km. At5 and At10 test the quadratic,
    // At40 and At72 the first exponential, At100 the second.
    double Ground, At5, At10, At40, At72, At100;
};

// For the low-latitude profile the decay rates are 0.147 and 0.165 per km: 284.8526 exp(-30 *
// 0.147) = 3.4624 at 40 km, and 0.031366 exp(-28 * 0.165) = 0.00030904 at 100 km.
const PressureCase kPressures[] = {
    {SP::LowLatitude, 1012.0306, 557.6516, 284.8526, 3.462434150739928, 0.031366082453972606,
        0.00030904361365737606},
    {SP::MidLatitudeSummer, 1012.8186, 551.6491, 283.7096, 3.4485407819088336, 0.031240222861169537,
        0.0003078035447571433},
    {SP::MidLatitudeWinter, 1018.8627, 518.1532, 258.9787, 3.1479322821495423, 0.028517019883345405,
        0.00037176293398722706},
    {SP::HighLatitudeSummer, 1008.0278, 540.3008, 269.6138, 4.0430144497609115, 0.0458211531494306,
        0.00045146647726976795},
    {SP::HighLatitudeWinter, 1010.8828, 513.5273, 243.8718, 2.964305218637348, 0.026853548070120165,
        0.0004026844429878777},
};

TEST(SeasonalAtmosphere, PressureJoinsAtTenAndSeventyTwoKilometres)
{
    for (const PressureCase& c : kPressures) {
        SCOPED_TRACE(SeasonalProfileName(c.Profile));
        const SP p = c.Profile;
        EXPECT_EQ(SeasonalPressure(p, 0.0), c.Ground);
        EXPECT_NEAR(SeasonalPressure(p, 5.0), c.At5, 1e-12 * c.At5);
        EXPECT_NEAR(SeasonalPressure(p, 10.0), c.At10, 1e-12 * c.At10);
        EXPECT_NEAR(SeasonalPressure(p, 40.0), c.At40, 1e-12 * c.At40);
        // An error in the value at 10 km or in the first decay rate shows here and carries on into
        // the value at 100 km.
        EXPECT_NEAR(SeasonalPressure(p, 72.0), c.At72, 1e-12 * c.At72);
        EXPECT_NEAR(SeasonalPressure(p, 100.0), c.At100, 1e-12 * c.At100);
        // Continuous across both bounds (the exponentials start from the
        // formulas' own values, not rounded ones).
        for (double b : {10.0, 72.0})
            EXPECT_NEAR(SeasonalPressure(p, b + 1e-12) / SeasonalPressure(p, b), 1.0, 1e-12) << b;
    }
}

TEST(SeasonalAtmosphere, WaterVapourEndsAtItsTopWithoutAFloor)
{
    const struct {
        SP Profile;
        // Densities in g/m3, but Top is a height in km: 10 for the two winter profiles and 15 for
        // the others.
        double Ground, At5, Top, AtTop;
    } cases[] = {
        {SP::LowLatitude, 19.6542, 1.3984347227239367, 15, 4.00594304974937e-05},
        {SP::MidLatitudeSummer, 14.3542, 1.1393040372160899, 15, 0.004744200199106985},
        {SP::MidLatitudeWinter, 3.4742, 0.3875062647144784, 10, 0.00998435647550663},
        {SP::HighLatitudeSummer, 8.988, 1.0095102924625434, 15, 1.6067938874075155e-05},
        {SP::HighLatitudeWinter, 1.2319, 0.21900903221741536, 10, 0.002373612299964056},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SeasonalProfileName(c.Profile));
        EXPECT_EQ(SeasonalWaterVapourDensity(c.Profile, 0.0), c.Ground);
        EXPECT_NEAR(SeasonalWaterVapourDensity(c.Profile, 5.0), c.At5, 1e-12 * c.At5);
        // The top is the formula's own, and above it the air is dry: no
        // mixing-ratio floor as in the mean annual global atmosphere.
        EXPECT_NEAR(SeasonalWaterVapourDensity(c.Profile, c.Top), c.AtTop, 1e-12 * c.AtTop);
        // The top belongs to the formula and anything above it is exactly zero, so the density may
        // step down: in mid-latitude winter from 0.00998 to 0.
        EXPECT_EQ(SeasonalWaterVapourDensity(c.Profile, c.Top + 1e-9), 0.0);
        EXPECT_EQ(SeasonalWaterVapourDensity(c.Profile, 50.0), 0.0);
        // The profile object reads the same three functions.
        const SeasonalAtmosphere air(c.Profile);
        EXPECT_EQ(air.Profile(), c.Profile);
        EXPECT_EQ(air.Bottom(), 0.0);
        EXPECT_EQ(air.Top(), 100.0);
        // Both ends of the range, a height just under the 10 km pressure bound, and bounds of the
        // vapour and temperature formulas. At 15 km the winter profiles are already dry while the
        // others still hold vapour.
        for (double h : {0.0, 3.3, 9.99, 15.0, 47.0, 80.0, 100.0}) {
            const AtmosphereState s = air.At(h);
            EXPECT_EQ(s.Temperature, SeasonalTemperature(c.Profile, h)) << h;
            EXPECT_EQ(s.Pressure, SeasonalPressure(c.Profile, h)) << h;
            EXPECT_EQ(s.WaterVapourDensity, SeasonalWaterVapourDensity(c.Profile, h)) << h;
        }
    }
}

TEST(SeasonalAtmosphere, LatitudeAndSeasonChooseTheProfile)
{
    // The sign of the latitude does not matter, and 22 and 45 degrees belong to the band poleward
    // of them. Below 22 degrees both seasons give the same profile.
    const struct {
        double Latitude;
        Season Which;
        SP Profile;
    } cases[] = {
        {0, Season::Summer, SP::LowLatitude},
        {-21.999, Season::Winter, SP::LowLatitude},
        {22, Season::Summer, SP::MidLatitudeSummer},
        {-22, Season::Winter, SP::MidLatitudeWinter},
        {44.999, Season::Summer, SP::MidLatitudeSummer},
        {45, Season::Summer, SP::HighLatitudeSummer},
        {-45, Season::Winter, SP::HighLatitudeWinter},
        {90, Season::Winter, SP::HighLatitudeWinter},
        {-90, Season::Summer, SP::HighLatitudeSummer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeasonalProfileFor(c.Latitude, c.Which), c.Profile) << c.Latitude;
    // NaN compares false with everything, so a test such as "below -90 or above 90" would let it
    // through; the range check has to be one that NaN fails.
    for (double bad : {90.001, -91.0, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            SeasonalProfileFor(bad, Season::Summer);
            ADD_FAILURE() << bad << " accepted";
        } catch (const std::invalid_argument& e) {
            // The message has to name the latitude, so the wording is part of what callers can
            // rely on.
            EXPECT_NE(std::string(e.what()).find("latitude"), std::string::npos) << e.what();
        }
    }
}

TEST(SeasonalAtmosphere, HeightsOutsideTheAtmosphereAreRefused)
{
    // Zero and 100 km are accepted in the tests above, so these values lie just outside inclusive
    // limits.
    for (double h : {-1e-9, 100.000001, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(h);
        EXPECT_THROW(SeasonalTemperature(SP::LowLatitude, h), std::out_of_range);
        EXPECT_THROW(SeasonalPressure(SP::MidLatitudeWinter, h), std::out_of_range);
        EXPECT_THROW(SeasonalWaterVapourDensity(SP::HighLatitudeSummer, h), std::out_of_range);
        // The constructor accepts this profile, so the exception comes from At.
        EXPECT_THROW(SeasonalAtmosphere(SP::HighLatitudeWinter).At(h), std::out_of_range);
    }
    // A value that is no enumerator is refused on construction, before any height is asked for,
    // and with a different exception type from a bad height.
    EXPECT_THROW(SeasonalAtmosphere(static_cast<SP>(17)), std::invalid_argument);
    EXPECT_THROW(SeasonalProfileName(static_cast<SP>(-1)), std::invalid_argument);
}

} // namespace
