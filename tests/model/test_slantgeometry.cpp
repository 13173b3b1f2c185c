#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/slantgeometry.h"
#include "model/userprofile.h"

namespace {

constexpr double kRadian = std::numbers::pi / 180.0;

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// n r at a single height, from the profile's atmosphere and P.453 as the
// test writes them out, in place of the model's own.
double IndexRadius(const AtmosphereProfile& air, double h)
{
    const AtmosphereState s = air.At(h);
    const double e = s.WaterVapourDensity * s.Temperature / 216.7;
    const double N = 77.6 * (s.Pressure - e) / s.Temperature + 72.0 * e / s.Temperature
        + 3.75e5 * e / (s.Temperature * s.Temperature);
    return (1.0 + N * 1e-6) * (6371.0 + h);
}

TEST(GrazingHeight, IsWhereTheInvariantOfTheStationIsMet)
{
    const ReferenceAtmosphere magra;
    const SeasonalAtmosphere tropics(SeasonalProfile::LowLatitude);
    const SeasonalAtmosphere winter(SeasonalProfile::HighLatitudeWinter);
    const struct {
        const AtmosphereProfile* Air;
        double Station, Elevation;
    } cases[] = {
        {&magra, 3.0, -1.0},
        {&magra, 3.0, -1.5},
        {&magra, 10.0, -0.5},
        {&magra, 10.0, -2.5},
        {&magra, 1.0, -0.1},
        {&magra, 99.0, -9.0},
        {&tropics, 16.5, -1.0}, // the ray turns near the jump at 15 km
        {&tropics, 5.0, -1.8},
        {&winter, 8.0, -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Station << " km, " << c.Elevation << " deg");
        const double hG = GrazingHeight(Edition::P676_13, c.Elevation, c.Station, *c.Air);
        ASSERT_GE(hG, 0.0);
        ASSERT_LT(hG, c.Station);
        const double invariant = IndexRadius(*c.Air, c.Station) * std::cos(c.Elevation * kRadian);
        // Found to 1e-12 km, where n r grows by about 0.8 km per km.
        EXPECT_NEAR(IndexRadius(*c.Air, hG), invariant, 1e-11);
        EXPECT_GE(IndexRadius(*c.Air, hG), invariant);
        // The edition chooses line tables only.
        EXPECT_EQ(Bits(GrazingHeight(Edition::P676_9, c.Elevation, c.Station, *c.Air)), Bits(hG));
    }
    // A ray that leaves level or upward is lowest at the station.
    EXPECT_EQ(GrazingHeight(Edition::P676_13, 0.0, 4.0, magra), 4.0);
    EXPECT_EQ(GrazingHeight(Edition::P676_13, -0.0, 4.0, magra), 4.0);
    EXPECT_EQ(GrazingHeight(Edition::P676_13, 30.0, 4.0, magra), 4.0);
    // Just below the horizon it turns just below the station.
    const double shallow = GrazingHeight(Edition::P676_13, -1e-4, 4.0, magra);
    EXPECT_LT(shallow, 4.0);
    EXPECT_GT(shallow, 4.0 - 1e-5);
}

// With a duct (n r falling with height) below the station, n r = C has
// several roots. The descending ray turns at the highest: n r stays above
// the station's invariant all the way down to it.
TEST(GrazingHeight, TheDescendingRayTurnsAtTheFirstHeightItReaches)
{
    // The vapour drops from 15 to 2 g/m3 between 0.5 and 0.6 km: about 780
    // N-units per km, far past the 157 at which n r stops growing.
    const UserProfile ducting(
        {{0, 1013, 290, 15}, {0.5, 955, 287, 15}, {0.6, 944, 286, 2}, {3, 700, 270, 1}});
    const double station = 2.0;
    for (double elevation : {-0.2, -0.5, -0.8, -0.9, -1.0, -1.1, -1.3}) {
        SCOPED_TRACE(elevation);
        const double invariant = IndexRadius(ducting, station) * std::cos(elevation * kRadian);
        double lowest = 0.0;
        try {
            lowest = GrazingHeight(Edition::P676_13, elevation, station, ducting);
            EXPECT_NEAR(IndexRadius(ducting, lowest), invariant, 1e-11);
        } catch (const RayMeetsEarthError& e) {
            EXPECT_EQ(e.Argument(), PathArgument::Elevation);
        }
        for (double h = station; h > lowest + 1e-6; h -= 1e-3)
            ASSERT_GT(IndexRadius(ducting, h), invariant) << "n r falls to the invariant at " << h << " km";
    }
}

TEST(GrazingHeight, ARayThatMeetsTheEarthIsAnErrorWithTheLimitingElevation)
{
    const ReferenceAtmosphere magra;
    // From 3 km in the reference atmosphere, by hand from the invariant:
    // cos(limit) = n(0) R / (n(3) (R + 3)), about -1.55 degrees.
    const double limit = -std::acos(IndexRadius(magra, 0.0) / IndexRadius(magra, 3.0)) / kRadian;
    EXPECT_NEAR(limit, -1.55, 0.01);
    try {
        GrazingHeight(Edition::P676_13, limit - 1e-6, 3.0, magra);
        ADD_FAILURE() << "the ray below the limit passed";
    } catch (const RayMeetsEarthError& e) {
        EXPECT_EQ(e.Argument(), PathArgument::Elevation);
        EXPECT_NEAR(e.LimitElevation(), limit, 1e-12);
        EXPECT_NE(std::string(e.what()).find("meets the Earth"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("-1.55"), std::string::npos) << e.what();
    }
    const double justAbove = GrazingHeight(Edition::P676_13, limit + 1e-6, 3.0, magra);
    EXPECT_GE(justAbove, 0.0);
    EXPECT_LT(justAbove, 1e-3);
    // The whole path exists just above the limit and not below it.
    EXPECT_GT(SlantPath(Edition::P676_13, 28, {limit + 1e-6, 3.0, 100.0}, magra).Loss.Total, 0.0);
    EXPECT_THROW(SlantPath(Edition::P676_13, 28, {limit - 1e-6, 3.0, 100.0}, magra), RayMeetsEarthError);

    const struct {
        double Station, Elevation;
    } into[] = {{0.0, -1e-9}, {0.0, -30.0}, {5.0, -90.0}, {99.0, -20.0}};
    for (const auto& c : into) {
        SCOPED_TRACE(testing::Message() << c.Station << " km, " << c.Elevation << " deg");
        try {
            GrazingHeight(Edition::P676_10, c.Elevation, c.Station, magra);
            ADD_FAILURE() << "passed";
        } catch (const RayMeetsEarthError& e) {
            EXPECT_LE(e.LimitElevation(), 0.0);
            EXPECT_GT(e.LimitElevation(), c.Elevation);
        }
    }
    // A profile that starts above the ground cannot tell where the ray goes
    // below it.
    const UserProfile raised({{1, 900, 280, 5}, {30, 12, 226, 0.001}});
    try {
        GrazingHeight(Edition::P676_13, -3.0, 5.0, raised);
        ADD_FAILURE() << "passed";
    } catch (const RayMeetsEarthError&) {
        ADD_FAILURE() << "the ground is not in the profile";
    } catch (const PathArgumentError& e) {
        EXPECT_EQ(e.Argument(), PathArgument::Elevation);
        EXPECT_NE(std::string(e.what()).find("below the atmosphere profile"), std::string::npos) << e.what();
    }
}

// The path of a ray that leaves below the horizon is, to the bit, the two
// upward paths from its grazing height that leave it horizontally.
TEST(DescendingPath, IsItsTwoUpwardLegsFromTheGrazingHeight)
{
    const ReferenceAtmosphere magra;
    const SeasonalAtmosphere summer(SeasonalProfile::MidLatitudeSummer);
    const struct {
        const AtmosphereProfile* Air;
        double Frequency;
        SlantPathGeometry Geometry;
    } cases[] = {
        {&magra, 28.0, {-1.0, 3.0, 100.0}},
        {&magra, 60.0, {-2.5, 10.0, 100.0}},
        {&magra, 183.31, {-0.5, 2.0, 30.0}},
        {&summer, 22.235, {-1.2, 6.0, 100.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Frequency << " GHz, " << c.Geometry.Elevation << " deg from "
                                        << c.Geometry.LowerHeight << " km");
        const SlantPathResult down = SlantPath(Edition::P676_13, c.Frequency, c.Geometry, *c.Air, true);
        const double hG
            = GrazingHeight(Edition::P676_13, c.Geometry.Elevation, c.Geometry.LowerHeight, *c.Air);
        EXPECT_EQ(down.LowestHeight, hG);
        const SlantPathResult toStation
            = SlantPath(Edition::P676_13, c.Frequency, {0.0, hG, c.Geometry.LowerHeight}, *c.Air, true);
        const SlantPathResult toFarEnd
            = SlantPath(Edition::P676_13, c.Frequency, {0.0, hG, c.Geometry.UpperHeight}, *c.Air, true);
        EXPECT_EQ(Bits(down.Loss.Total), Bits(toStation.Loss.Total + toFarEnd.Loss.Total));
        EXPECT_EQ(Bits(down.Loss.Dry), Bits(toStation.Loss.Dry + toFarEnd.Loss.Dry));
        EXPECT_EQ(Bits(down.Loss.Oxygen), Bits(toStation.Loss.Oxygen + toFarEnd.Loss.Oxygen));
        EXPECT_EQ(Bits(down.Loss.Water), Bits(toStation.Loss.Water + toFarEnd.Loss.Water));
        EXPECT_EQ(Bits(down.Bending), Bits(toStation.Bending + toFarEnd.Bending));
        EXPECT_EQ(Bits(down.ExcessLength), Bits(toStation.ExcessLength + toFarEnd.ExcessLength));
        EXPECT_EQ(Bits(down.ArrivalElevation), Bits(toFarEnd.ArrivalElevation));
        ASSERT_EQ(down.DescentLayers.size(), toStation.Layers.size());
        ASSERT_EQ(down.Layers.size(), toFarEnd.Layers.size());
        EXPECT_EQ(down.DescentLayers.front().Bottom, hG);
        EXPECT_EQ(down.Layers.front().Bottom, hG);
        for (std::size_t k = 0; k < down.Layers.size(); ++k)
            ASSERT_EQ(Bits(down.Layers[k].Length), Bits(toFarEnd.Layers[k].Length)) << k;

        // Many frequencies give each single path to the bit.
        const double f[] = {c.Frequency, 10.0};
        std::vector<PathLoss> out(2);
        SlantRay ray;
        const double bending = SlantPathSpectrum(Edition::P676_13, c.Geometry, *c.Air, f, out, &ray);
        EXPECT_EQ(Bits(out[0].Total), Bits(down.Loss.Total));
        EXPECT_EQ(Bits(out[0].Water), Bits(down.Loss.Water));
        EXPECT_EQ(Bits(out[1].Total), Bits(SlantPath(Edition::P676_13, 10.0, c.Geometry, *c.Air).Loss.Total));
        EXPECT_EQ(Bits(bending), Bits(down.Bending));
        EXPECT_EQ(Bits(ray.ExcessLength), Bits(down.ExcessLength));
        EXPECT_EQ(ray.LowestHeight, hG);
        EXPECT_EQ(Bits(ray.ArrivalElevation), Bits(down.ArrivalElevation));
    }
}

// The descending ray comes back up through the station's height at the
// elevation it left with, and carries on as the upward ray from there. The
// two sides differ by their layerings and by the point against the layer
// refractive index, within the margins found for the layered method.
TEST(DescendingPath, IsDownAndBackUpThenOnUpward)
{
    const ReferenceAtmosphere magra;
    const struct {
        double Frequency, Station, Elevation;
        double Tolerance;     // relative, of the attenuation
        double ArrivalMargin; // relative, of the arrival elevation of the first leg
    } cases[] = {
        {28.0, 3.0, -1.0, 1e-4, 3e-3},
        {60.0, 10.0, -2.5, 1e-4, 1e-3},
        {22.235, 8.0, -2.0, 1e-4, 1e-3},
        {183.31, 2.0, -0.5, 2e-3, 1e-2},
        {118.75, 4.0, -1.5, 1e-4, 3e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.Frequency << " GHz, " << c.Elevation << " deg from " << c.Station << " km");
        const SlantPathResult down
            = SlantPath(Edition::P676_13, c.Frequency, {c.Elevation, c.Station, 100.0}, magra);
        const SlantPathResult leg
            = SlantPath(Edition::P676_13, c.Frequency, {0.0, down.LowestHeight, c.Station}, magra);
        const SlantPathResult on
            = SlantPath(Edition::P676_13, c.Frequency, {-c.Elevation, c.Station, 100.0}, magra);
        const double composed = 2.0 * leg.Loss.Total + on.Loss.Total;
        EXPECT_NEAR(down.Loss.Total, composed, c.Tolerance * composed);
        EXPECT_NEAR(leg.ArrivalElevation, -c.Elevation, c.ArrivalMargin * -c.Elevation);
        EXPECT_NEAR(down.ArrivalElevation, on.ArrivalElevation, 1e-3 * on.ArrivalElevation);
    }
}

TEST(DescendingPath, TendsToTheLevelPathAsTheElevationRisesToZero)
{
    const ReferenceAtmosphere magra;
    const SlantPathResult level = SlantPath(Edition::P676_13, 28.0, {0.0, 4.0, 100.0}, magra);
    double previous = 0.0;
    for (double elevation : {-0.1, -0.01, -1e-3, -1e-5}) {
        SCOPED_TRACE(elevation);
        const SlantPathResult r = SlantPath(Edition::P676_13, 28.0, {elevation, 4.0, 100.0}, magra);
        const double gap = std::abs(r.Loss.Total - level.Loss.Total) / level.Loss.Total;
        if (previous > 0.0) {
            EXPECT_LT(gap, previous);
        }
        previous = gap;
        EXPECT_LE(r.LowestHeight, 4.0);
    }
    EXPECT_LT(previous, 1e-5);
    // So close to level that the grazing height rounds to the station's:
    // then there is no leg down to it.
    const SlantPathResult flat = SlantPath(Edition::P676_13, 28.0, {-1e-9, 4.0, 100.0}, magra, true);
    EXPECT_NEAR(flat.Loss.Total, level.Loss.Total, 1e-9 * level.Loss.Total);
    EXPECT_LE(flat.DescentLayers.size(), 1u);
}

TEST(SpaceToEarth, TheElevationAtEitherEndGivesTheOther)
{
    const ReferenceAtmosphere magra;
    const SeasonalAtmosphere winter(SeasonalProfile::MidLatitudeWinter);
    const struct {
        const AtmosphereProfile* Air;
        double SpaceElevation, EarthHeight, SpaceHeight;
    } cases[] = {
        {&magra, -85.0, 0.0, 35786.0},
        {&magra, -89.999, 0.3, 35786.0},
        {&magra, -90.0, 0.0, 35786.0},
        {&magra, -60.0, 1.0, 550.0},
        {&magra, -30.0, 2.0, 550.0},
        {&magra, -30.0, 0.0, 100.0},
        {&magra, -12.0, 0.5, 60.0},
        {&winter, -80.0, 0.0, 20200.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SpaceElevation << " deg from " << c.SpaceHeight << " km");
        const SpaceEarthGeometry g{c.SpaceElevation, c.EarthHeight, c.SpaceHeight};
        const double earth = EarthElevationFromSpace(Edition::P676_13, g, *c.Air);
        EXPECT_GE(earth, 0.0);
        EXPECT_LE(earth, 90.0);
        const double back
            = SpaceElevationFromEarth(Edition::P676_13, earth, c.EarthHeight, c.SpaceHeight, *c.Air);
        EXPECT_NEAR(back, c.SpaceElevation, 1e-9);
        // The invariant of the ray, written out: n r cos is the same at both
        // ends, with n = 1 above 100 km.
        const double space
            = c.SpaceHeight > 100.0 ? 6371.0 + c.SpaceHeight : IndexRadius(*c.Air, c.SpaceHeight);
        const double atSpace = space * std::cos(c.SpaceElevation * kRadian);
        const double atEarth = IndexRadius(*c.Air, c.EarthHeight);
        EXPECT_NEAR(atEarth * std::cos(earth * kRadian), atSpace, 1e-12 * atEarth);
    }
    // From the geostationary orbit, worked by hand with n(0) = 1.00031772037
    // of the reference atmosphere: cos = 42157 cos(85 deg) / (6371 n(0)).
    const SpaceEarthGeometry geo{-85.0, 0.0, 35786.0};
    EXPECT_NEAR(EarthElevationFromSpace(Edition::P676_9, geo, magra), 54.793315379279456, 1e-9);
    EXPECT_NEAR(
        EarthElevationFromSpace(Edition::P676_9, {-88.0, 0.0, 35786.0}, magra), 76.65246012026843, 1e-9);
}

// Seen from the geostationary orbit the Earth fills only the cone within
// about 8.7 degrees of the nadir: a ray outside it passes the Earth by.
TEST(SpaceToEarth, ARayThatPassesAboveTheEarthStationIsAnError)
{
    const ReferenceAtmosphere magra;
    // cos(limit) = 6371 n(0) / 42157, by hand.
    const double limit = -81.30505721796798;
    EXPECT_GT(EarthElevationFromSpace(Edition::P676_13, {limit - 1e-6, 0.0, 35786.0}, magra), 0.0);
    for (double elevation : {-81.0, limit + 1e-6, -10.0, -1e-9}) {
        SCOPED_TRACE(elevation);
        try {
            EarthElevationFromSpace(Edition::P676_13, {elevation, 0.0, 35786.0}, magra);
            ADD_FAILURE() << "reached the Earth";
        } catch (const RayMissesEarthError& e) {
            EXPECT_EQ(e.Argument(), PathArgument::SpaceElevation);
            EXPECT_NEAR(e.LimitElevation(), limit, 1e-9);
            EXPECT_NE(std::string(e.what()).find("misses"), std::string::npos) << e.what();
        }
        EXPECT_THROW(
            SpaceToEarthPath(Edition::P676_13, 20.0, {elevation, 0.0, 35786.0}, magra), RayMissesEarthError);
    }
}

TEST(SpaceToEarth, ThePathIsTheReciprocalPathFromTheEarthStation)
{
    const ReferenceAtmosphere magra;
    const struct {
        double SpaceElevation, EarthHeight, SpaceHeight;
    } cases[] = {{-85.0, 0.0, 35786.0}, {-40.0, 1.5, 550.0}, {-30.0, 0.0, 100.0}, {-10.0, 0.2, 40.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SpaceElevation << " deg from " << c.SpaceHeight << " km");
        const SpaceEarthGeometry g{c.SpaceElevation, c.EarthHeight, c.SpaceHeight};
        const SpaceEarthPathResult down = SpaceToEarthPath(Edition::P676_13, 30.0, g, magra, true);
        EXPECT_EQ(Bits(down.EarthElevation), Bits(EarthElevationFromSpace(Edition::P676_13, g, magra)));
        const SlantPathResult up = SlantPath(Edition::P676_13, 30.0,
            {down.EarthElevation, c.EarthHeight, std::min(c.SpaceHeight, 100.0)}, magra, true);
        EXPECT_EQ(Bits(down.Path.Loss.Total), Bits(up.Loss.Total));
        EXPECT_EQ(Bits(down.Path.Bending), Bits(up.Bending));
        EXPECT_EQ(Bits(down.Path.ExcessLength), Bits(up.ExcessLength));
        EXPECT_EQ(down.Path.Layers.size(), up.Layers.size());
        // Traced up from the earth station, the layered ray reaches a space
        // station inside the atmosphere at the elevation it was sent with,
        // up to the layers' against the point refractive index.
        if (c.SpaceHeight <= 100.0) {
            EXPECT_NEAR(down.Path.ArrivalElevation, -c.SpaceElevation, 5e-5 * -c.SpaceElevation);
        }
    }
}

TEST(SpaceToEarth, BadArgumentsAreNamed)
{
    const ReferenceAtmosphere magra;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        SpaceEarthGeometry Geometry;
        PathArgument Argument;
        const char* Text;
    } cases[] = {
        {{0.0, 0.0, 35786.0}, PathArgument::SpaceElevation, "space elevation 0 degrees"},
        {{10.0, 0.0, 35786.0}, PathArgument::SpaceElevation, "below its horizontal"},
        {{-90.5, 0.0, 35786.0}, PathArgument::SpaceElevation, "space elevation -90.5"},
        {{nan, 0.0, 35786.0}, PathArgument::SpaceElevation, "space elevation"},
        {{-50.0, -0.1, 35786.0}, PathArgument::EarthHeight, "earth height -0.1 km is outside 0 to 100 km"},
        {{-50.0, 100.0, 35786.0}, PathArgument::EarthHeight, "earth height 100 km is not below 100 km"},
        {{-50.0, 5.0, 5.0}, PathArgument::SpaceHeight,
            "space height 5 km is not above the earth height 5 km"},
        {{-50.0, 5.0, nan}, PathArgument::SpaceHeight, "space height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            EarthElevationFromSpace(Edition::P676_13, c.Geometry, magra);
            ADD_FAILURE() << "accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), c.Argument);
            EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << e.what();
        }
        EXPECT_THROW(SpaceToEarthPath(Edition::P676_13, 20.0, c.Geometry, magra), PathArgumentError);
    }
    EXPECT_THROW(SpaceElevationFromEarth(Edition::P676_13, -1.0, 0.0, 500.0, magra), PathArgumentError);
    EXPECT_THROW(SpaceElevationFromEarth(Edition::P676_13, 90.5, 0.0, 500.0, magra), PathArgumentError);
    EXPECT_THROW(SpaceToEarthPath(Edition::P676_13, -1.0, {-50.0, 0.0, 500.0}, magra), PathArgumentError);
    // A space station inside the atmosphere needs the profile up to it.
    const UserProfile low({{0, 1013, 288, 7.5}, {30, 12, 226, 0.001}});
    try {
        EarthElevationFromSpace(Edition::P676_13, {-30.0, 0.0, 50.0}, low);
        ADD_FAILURE() << "accepted";
    } catch (const PathArgumentError& e) {
        EXPECT_EQ(e.Argument(), PathArgument::SpaceHeight);
    }
}

// The excess path length, from the ITU's own layer sheets for P.676-13: the
// sum of a (n - 1) over their columns a and n, by hand (a = delta at zenith).
TEST(ExcessLength, MatchesTheSumOverTheValidationLayers)
{
    const ReferenceAtmosphere magra;
    const struct {
        SlantPathGeometry Geometry;
        double Metres;
    } cases[] = {
        {{30.0, 0.0, 100.0}, 4.788247242729956},
        {{90.0, 0.0, 100.0}, 2.401005450750139},
        {{30.0, 1.3, 100.0}, 4.036748768772067},
        {{90.0, 1.3, 100.0}, 2.0242708129528575},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.Geometry.Elevation << " deg from " << c.Geometry.LowerHeight << " km");
        const SlantPathResult r = SlantPath(Edition::P676_13, 28.0, c.Geometry, magra);
        EXPECT_NEAR(r.ExcessLength, c.Metres, 1e-9 * c.Metres);
        // The geometry does not depend on the frequency or the edition.
        EXPECT_EQ(
            Bits(SlantPath(Edition::P676_9, 183.0, c.Geometry, magra).ExcessLength), Bits(r.ExcessLength));
    }
    // One atmosphere at every height, straight up from 0.5 to 12 km: 11.5 km
    // times N = 317.653 N-units of 1013 hPa, 288.15 K and 7.5 g/m3, by hand.
    const UserProfile uniform({{0, 1013, 288.15, 7.5}, {100, 1013, 288.15, 7.5}});
    EXPECT_NEAR(
        SlantPath(Edition::P676_13, 10.0, {90.0, 0.5, 12.0}, uniform).ExcessLength, 3.653009993657324, 1e-11);
    // Next to no air, next to no excess length.
    const UserProfile thin({{0, 1e-9, 250, 0}, {100, 1e-9, 250, 0}});
    const SlantPathResult r = SlantPath(Edition::P676_13, 10.0, {5.0, 0.0, 100.0}, thin);
    EXPECT_GE(r.ExcessLength, 0.0);
    EXPECT_LT(r.ExcessLength, 1e-9);
}

} // namespace
