/*
 * Checks terrestrial and slant path losses against answers reached another way: single calls of
 * the specific attenuation scaled by a distance, sums over the reported layers, or a uniform
 * atmosphere whose answer is known. Slant path tests ask for the layer detail, recompute each
 * layer from its own pressure, temperature and density, and compare the totals. The spectrum call
 * and a layered atmosphere kept between calls must then agree with the one-frequency call.
 * Comparisons are on exact bits where both routes do the same arithmetic and use a tolerance where
 * they do not. The remaining tests provoke errors and check the exception type, what it names, and
 * that output arrays stay as they were.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/p676.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/userprofile.h"

namespace {

constexpr Edition kEditions[] = {Edition::P676_9, Edition::P676_10, Edition::P676_13};

// Comparing bit patterns is stricter than == on doubles: it tells 0.0 from -0.0, and it lets a NaN
// match an identical NaN.
std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// Equality is exact, so each of the four losses has to be one product of its own attenuation and
// the distance. A total added up from the scaled parts could differ in the last bit.
TEST(TerrestrialPath, IsTheSpecificAttenuationTimesTheDistance)
{
    // The last two rows are the edges: air without water vapour, and a distance of 0, where all
    // four losses must come to 0.
    const struct {
        double Frequency, Pressure, Temperature, Density, Distance;
    } cases[] = {
        {24.048, 1013, 15, 7.5, 10},
        {60, 1013, 15, 7.5, 2.5},
        {183.310091, 900, -5, 3, 0.3},
        {118.75, 500, -30, 0, 42},
        {10, 1013, 15, 7.5, 0},
    };
    for (Edition ed : kEditions)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                << EditionName(ed) << " " << c.Frequency << " GHz, " << c.Distance << " km");
            double dry, oxygen, water;
            const double total = GaseousAttenuation(
                ed, c.Frequency, c.Pressure, c.Temperature, c.Density, dry, oxygen, water);
            const PathLoss loss
                = TerrestrialPath(ed, c.Frequency, c.Pressure, c.Temperature, c.Density, c.Distance);
            EXPECT_EQ(loss.Dry, dry * c.Distance);
            EXPECT_EQ(loss.Oxygen, oxygen * c.Distance);
            EXPECT_EQ(loss.Water, water * c.Distance);
            EXPECT_EQ(loss.Total, total * c.Distance);
        }
    // 2.5 km at 60 GHz in the default atmosphere: 2.5 * 14.8349 dB/km of
    // oxygen, 2.5 * 15.0175 dB/km in all (P.676-9).
    const PathLoss loss = TerrestrialPath(Edition::P676_9, 60, 1013, 15, 7.5, 2.5);
    // The per-kilometre values carry four decimals, so each may be off by 0.00005 dB/km; over 2.5
    // km that allows 0.000125 dB.
    EXPECT_NEAR(loss.Oxygen, 37.08725, 2.5 * 0.00005);
    EXPECT_NEAR(loss.Total, 37.54375, 2.5 * 0.00005);
}

TEST(TerrestrialPath, RejectsANegativeOrUnboundedDistance)
{
    // The tiny -1e-9 shows that there is no tolerance around zero, while distance 0 itself is
    // accepted in the test above.
    for (double d :
        {-1e-9, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(d);
        try {
            TerrestrialPath(Edition::P676_13, 24, 1013, 15, 7.5, d);
            // Reached when the call returns normally; without it, an accepted distance would let
            // the test pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), PathArgument::Distance);
            EXPECT_NE(std::string(e.what()).find("distance"), std::string::npos);
        }
    }
}

// One atmosphere at every height: straight up, the slant path is a
// terrestrial path as long as the height difference.
TEST(SlantPath, UniformProfileStraightUpIsATerrestrialPath)
{
    // With equal values in all three rows, interpolation between them can add no more than
    // rounding. The row at 40 km also lets one of the ranges below end exactly on a row.
    const UserProfile uniform({{0, 1013, 288.15, 7.5}, {40, 1013, 288.15, 7.5}, {100, 1013, 288.15, 7.5}});
    // Profiles hold kelvin while the attenuation calls take degrees Celsius, so 288.15 K becomes
    // 15 here.
    const double t = 288.15 - 273.15;
    const struct {
        double Lower, Upper;
    } heights[] = {{0.0, 100.0}, {0.5, 12.0}, {3.25, 3.5}, {0.0, 40.0}};
    for (Edition ed : kEditions)
        for (double f : {1.0, 22.23508, 60.0, 183.310091, 350.0})
            for (const auto& h : heights) {
                SCOPED_TRACE(testing::Message()
                    << EditionName(ed) << " " << f << " GHz, " << h.Lower << " to " << h.Upper);
                const SlantPathResult r = SlantPath(ed, f, {90.0, h.Lower, h.Upper}, uniform);
                // The standard layers from the ground reach 100.457 km.
                const double length
                    = h.Lower == 0.0 && h.Upper == 100.0 ? 100.45668140236839 : h.Upper - h.Lower;
                const PathLoss straight = TerrestrialPath(ed, f, 1013, t, 7.5, length);
                EXPECT_NEAR(r.Loss.Total, straight.Total, 1e-12 * straight.Total);
                EXPECT_NEAR(r.Loss.Dry, straight.Dry, 1e-12 * straight.Dry);
                // The absolute value keeps the tolerance from going negative if the oxygen share
                // does; a negative tolerance could never be met.
                EXPECT_NEAR(r.Loss.Oxygen, straight.Oxygen, 1e-12 * std::abs(straight.Oxygen));
                EXPECT_NEAR(r.Loss.Water, straight.Water, 1e-12 * straight.Water);
                EXPECT_EQ(r.Bending, 0.0);
            }
}

// Every layer's specific attenuation is a single call's at the layer's
// atmosphere, to the bit, and the path is their sum weighted by the ray's
// lengths, from the lowest layer up.
TEST(SlantPath, LayersUseExactlyTheSingleCallAttenuation)
{
    const ReferenceAtmosphere reference;
    // This profile starts at 0.2 km and ends at 20 km, so the path that uses it below runs exactly
    // from its first row to its last.
    const UserProfile sounding(
        {{0.2, 990, 295, 14}, {1.5, 850, 287, 9}, {5, 560, 262, 2}, {20, 55, 217, 0.001}});
    // Dry above 10 km: those layers' water-vapour loss is 0.
    const SeasonalAtmosphere winter(SeasonalProfile::MidLatitudeWinter);
    // The paths cover the standard layers from the ground to 100 km, rescaled layers from 1.2 km,
    // a ray that leaves horizontally, and a profile given by rows.
    const struct {
        const AtmosphereProfile* Profile;
        SlantPathGeometry Geometry;
    } paths[] = {
        {&reference, {30.0, 0.0, 100.0}},
        {&winter, {20.0, 0.0, 100.0}},
        {&reference, {5.0, 1.2, 100.0}},
        {&reference, {0.0, 0.0, 8.0}},
        {&sounding, {12.0, 0.2, 20.0}},
    };
    for (Edition ed : kEditions)
        for (double f : {0.5, 22.23508, 57.0, 118.750343, 325.152919})
            for (const auto& p : paths) {
                SCOPED_TRACE(testing::Message()
                    << EditionName(ed) << " " << f << " GHz, " << p.Geometry.Elevation << " deg from "
                    << p.Geometry.LowerHeight << " km");
                const SlantPathResult r = SlantPath(ed, f, p.Geometry, *p.Profile, true);
                ASSERT_FALSE(r.Layers.empty());
                // The sums build on a default PathLoss, so its members have to start at zero.
                PathLoss sum;
                for (const SlantLayer& l : r.Layers) {
                    double dry, oxygen, water;
                    // The attenuation takes the layer's total pressure, not its DryPressure.
                    const double total = GaseousAttenuation(
                        ed, f, l.Pressure, l.Temperature - 273.15, l.WaterVapourDensity, dry, oxygen, water);
                    ASSERT_EQ(Bits(l.Gamma), Bits(total)) << "layer " << l.Index;
                    ASSERT_EQ(Bits(l.GammaDry), Bits(dry)) << "layer " << l.Index;
                    ASSERT_EQ(Bits(l.GammaOxygen), Bits(oxygen)) << "layer " << l.Index;
                    ASSERT_EQ(Bits(l.GammaWater), Bits(water)) << "layer " << l.Index;
                    // Floating-point addition depends on order, so the bit comparison below holds
                    // only if the layers are added in list order and the total is summed from its
                    // own attenuation, not from the dry and water sums.
                    sum.Total += l.Length * total;
                    sum.Dry += l.Length * dry;
                    sum.Oxygen += l.Length * oxygen;
                    sum.Water += l.Length * water;
                }
                EXPECT_EQ(Bits(r.Loss.Total), Bits(sum.Total));
                EXPECT_EQ(Bits(r.Loss.Dry), Bits(sum.Dry));
                EXPECT_EQ(Bits(r.Loss.Oxygen), Bits(sum.Oxygen));
                EXPECT_EQ(Bits(r.Loss.Water), Bits(sum.Water));
                // Without the detail the result is the same.
                const SlantPathResult bare = SlantPath(ed, f, p.Geometry, *p.Profile);
                // Asking for the layers may add detail but must not alter the loss or the bending.
                EXPECT_TRUE(bare.Layers.empty());
                EXPECT_EQ(Bits(bare.Loss.Total), Bits(r.Loss.Total));
                EXPECT_EQ(Bits(bare.Bending), Bits(r.Bending));
            }
}

TEST(SlantPath, LayerDetailReadsTheAtmosphereAtMidPointsWithDryPressure)
{
    const SlantPathResult r
        = SlantPath(Edition::P676_13, 22.0, {20.0, 0.0, 100.0}, ReferenceAtmosphere(), true);
    ASSERT_EQ(r.Layers.size(), 922u);
    EXPECT_EQ(r.Layers.front().Index, 1);
    EXPECT_EQ(r.Layers.back().Index, 922);
    // Entry is measured from the vertical in radians: an elevation of 20 degrees enters the first
    // layer at 90 - 20 = 70 degrees, about 1.2217. The arc cosine of -1 supplies pi.
    EXPECT_NEAR(r.Layers.front().Entry, 70.0 * std::acos(-1.0) / 180.0, 1e-15);
    for (const SlantLayer& l : r.Layers) {
        SCOPED_TRACE(l.Index);
        // These equalities are exact, so a change to the order of operations in the layer code can
        // fail them even when the formula stays the same.
        ASSERT_EQ(l.Middle, l.Bottom + l.Thickness / 2);
        // The radius runs from the Earth's centre to the bottom of the layer, not to its middle:
        // 6371 km for the first one.
        ASSERT_EQ(l.Radius, 6371.0 + l.Bottom);
        ASSERT_EQ(l.Temperature, ReferenceTemperature(l.Middle));
        ASSERT_EQ(l.Pressure, ReferencePressure(l.Middle));
        ASSERT_EQ(l.WaterVapourDensity, ReferenceWaterVapourDensity(l.Middle));
        // Worked example: 7.5 g/m3 at 288.15 K gives 7.5 * 288.15 / 216.7, about 9.97 hPa of
        // vapour, so a total of 1013 hPa leaves about 1003.03 hPa of dry air.
        ASSERT_EQ(l.VapourPressure, l.WaterVapourDensity * l.Temperature / 216.7);
        ASSERT_EQ(l.DryPressure, l.Pressure - l.VapourPressure);
        ASSERT_EQ(l.RefractiveIndex, RefractiveIndex(l.DryPressure, l.VapourPressure, l.Temperature));
    }
    // From a station above the ground the layers are the rescaled standard
    // ones that contain 1 to 10 km: 463 to 692.
    const SlantPathResult raised
        = SlantPath(Edition::P676_9, 22.0, {20.0, 1.0, 10.0}, ReferenceAtmosphere(), true);
    // Layers 463 to 692, both included, make 692 - 463 + 1 = 230. Rescaled layers keep their
    // standard numbers instead of restarting at 1.
    ASSERT_EQ(raised.Layers.size(), 230u);
    EXPECT_EQ(raised.Layers.front().Index, 463);
    EXPECT_EQ(raised.Layers.front().Bottom, 1.0);
    EXPECT_EQ(raised.Layers.back().Index, 692);
}

TEST(SlantPath, ManyFrequenciesGiveEachSinglePathToTheBit)
{
    // Steps of 1.37 give 19 frequencies from 1 to about 289 GHz. Adding 60 and then 0 breaks the
    // ascending order, so the spectrum cannot rely on sorted input.
    std::vector<double> f;
    for (double x = 1.0; x <= 350.0; x *= 1.37)
        f.push_back(x);
    f.push_back(60.0);
    f.push_back(0.0);
    const SlantPathGeometry geometry{10.0, 0.3, 100.0};
    const ReferenceAtmosphere air(10.0, 1.8);
    for (Edition ed : kEditions) {
        SCOPED_TRACE(EditionName(ed));
        std::vector<PathLoss> out(f.size());
        // One bending value serves the whole list, since the ray does not depend on frequency; the
        // loop checks it against each single path.
        const double bending = SlantPathSpectrum(ed, geometry, air, f, out);
        for (std::size_t k = 0; k < f.size(); ++k) {
            const SlantPathResult one = SlantPath(ed, f[k], geometry, air);
            ASSERT_EQ(Bits(out[k].Total), Bits(one.Loss.Total)) << f[k];
            ASSERT_EQ(Bits(out[k].Dry), Bits(one.Loss.Dry)) << f[k];
            ASSERT_EQ(Bits(out[k].Oxygen), Bits(one.Loss.Oxygen)) << f[k];
            ASSERT_EQ(Bits(out[k].Water), Bits(one.Loss.Water)) << f[k];
            EXPECT_EQ(Bits(bending), Bits(one.Bending));
        }
        // The last frequency in the list is 0 GHz, where the loss must be exactly 0.
        EXPECT_EQ(out.back().Total, 0.0);
        // A layered atmosphere kept for many paths gives the same layers.
        const LayeredAtmosphere kept(ed, air, geometry.LowerHeight, geometry.UpperHeight);
        // The ray is traced once for an elevation and then handed to Attenuation with a frequency,
        // so one trace can serve several frequencies.
        const RayPath ray = kept.Trace(geometry.Elevation);
        std::vector<SlantLayer> layers;
        const PathLoss loss = kept.Attenuation(ray, 118.750343, &layers);
        const SlantPathResult one = SlantPath(ed, 118.750343, geometry, air, true);
        EXPECT_EQ(Bits(loss.Total), Bits(one.Loss.Total));
        // Stops the test on a mismatch, before the loop indexes both lists with the same k.
        ASSERT_EQ(layers.size(), one.Layers.size());
        for (std::size_t k = 0; k < layers.size(); ++k) {
            ASSERT_EQ(Bits(layers[k].Gamma), Bits(one.Layers[k].Gamma)) << k;
            ASSERT_EQ(Bits(layers[k].GammaWater), Bits(one.Layers[k].GammaWater)) << k;
            ASSERT_EQ(Bits(layers[k].Entry), Bits(one.Layers[k].Entry)) << k;
        }
    }
}

TEST(SlantPath, ZenithThroughTheReferenceAtmosphereDoesNotBend)
{
    const SlantPathResult r
        = SlantPath(Edition::P676_13, 30.0, {90.0, 0.0, 100.0}, ReferenceAtmosphere(), true);
    // A ray that meets every layer at a right angle is not refracted, so the bending is exactly 0
    // rather than merely small.
    EXPECT_EQ(r.Bending, 0.0);
    // The relative tolerance of 4e-16 is less than two steps of double precision, which leaves
    // room for rounding in the length and nothing more.
    for (const SlantLayer& l : r.Layers)
        ASSERT_NEAR(l.Length, l.Thickness, 4e-16 * l.Thickness) << l.Index;
}

// Text is a fragment to be found in the message, not the whole of it. The NaN rows give just the
// name of the quantity, so they do not depend on how a NaN is printed.
struct ArgumentCase {
    double Frequency;
    SlantPathGeometry Geometry;
    PathArgument Argument;
    const char* Text;
};

TEST(SlantPath, BadArgumentsAreNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Where two things are wrong, the row fixes which is reported: for 100.5 to 101 km both
    // heights are out of range and the lower one is named. Equal heights are refused as well,
    // since the path would have no length.
    const ArgumentCase cases[] = {
        {20, {30, 5, 5}, PathArgument::UpperHeight, "upper height 5 km is not above the lower height 5 km"},
        {20, {30, 6, 5}, PathArgument::UpperHeight, "not above the lower height"},
        {20, {30, -0.01, 5}, PathArgument::LowerHeight, "lower height -0.01 km is outside 0 to 100 km"},
        {20, {30, 100.5, 101}, PathArgument::LowerHeight, "outside 0 to 100 km"},
        {20, {30, 0, 100.01}, PathArgument::UpperHeight, "upper height 100.01 km is outside 0 to 100 km"},
        {20, {30, nan, 10}, PathArgument::LowerHeight, "lower height"},
        // From the ground every ray below the horizon meets the Earth.
        {20, {-0.5, 0, 100}, PathArgument::Elevation,
            "elevation -0.5 degrees from 0 km: the ray meets the Earth before it turns upward"},
        {20, {-90.5, 1, 100}, PathArgument::Elevation, "elevation -90.5 degrees is below -90"},
        {20, {90.5, 0, 100}, PathArgument::Elevation, "elevation 90.5 degrees is above 90"},
        {20, {nan, 0, 100}, PathArgument::Elevation, "elevation"},
        {-1, {30, 0, 100}, PathArgument::Frequency, "frequency -1 GHz"},
        {nan, {30, 0, 100}, PathArgument::Frequency, "frequency"},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            SlantPath(Edition::P676_9, c.Frequency, c.Geometry, ReferenceAtmosphere());
            ADD_FAILURE() << "accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), c.Argument);
            EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << e.what();
        }
        // The spectrum call has to refuse the same arguments with the same exception type.
        std::vector<PathLoss> out(1);
        const double f[] = {c.Frequency};
        EXPECT_THROW(
            SlantPathSpectrum(Edition::P676_9, c.Geometry, ReferenceAtmosphere(), f, out), PathArgumentError);
    }
    // A profile covers only its own heights.
    const UserProfile sounding({{1, 900, 280, 5}, {30, 12, 226, 0.001}});
    // Both ranges lie within 0 to 100 km, so the refusal has to come from the profile's own limits
    // of 1 and 30 km. The message must mention the atmosphere profile to make that clear.
    const struct {
        SlantPathGeometry Geometry;
        PathArgument Argument;
    } outside[] = {{{30, 0.5, 10}, PathArgument::LowerHeight}, {{30, 1, 100}, PathArgument::UpperHeight}};
    for (const auto& c : outside)
        try {
            SlantPath(Edition::P676_9, 20, c.Geometry, sounding);
            ADD_FAILURE() << "accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), c.Argument);
            EXPECT_NE(std::string(e.what()).find("atmosphere profile"), std::string::npos) << e.what();
        }
}

TEST(SlantPath, ARayTrappedByADuctIsAnError)
{
    // The water vapour falls from 20 to 2 g/m3 in the lowest 100 m: the
    // refractivity drops by about 100 N-units there, far steeper than the
    // 157 N-units per km that let a horizontal ray follow the Earth.
    const UserProfile duct({{0, 1013, 293, 20}, {0.1, 1001, 292, 2}, {10, 260, 223, 0.05}});
    try {
        SlantPath(Edition::P676_13, 20, {0.0, 0.0, 10.0}, duct);
        ADD_FAILURE() << "the ray passed";
    } catch (const RayTrappedError& e) {
        // The reported height has to lie inside the duct, above the ground and no higher than 0.1
        // km.
        EXPECT_GT(e.Height(), 0.0);
        EXPECT_LE(e.Height(), 0.1);
        EXPECT_NE(std::string(e.what()).find("trapped"), std::string::npos);
    }
    // A loss of -1 dB serves as a marker: if it is still there after the exception, the call did
    // not write that total.
    std::vector<PathLoss> out(1, PathLoss{-1, -1, -1, -1});
    const double f[] = {20.0};
    EXPECT_THROW(SlantPathSpectrum(Edition::P676_13, {0.0, 0.0, 10.0}, duct, f, out), RayTrappedError);
    EXPECT_EQ(out[0].Total, -1);
    // Leaving steeply, the same ray gets through.
    EXPECT_GT(SlantPath(Edition::P676_13, 20, {20.0, 0.0, 10.0}, duct).Loss.Total, 0.0);
}

TEST(SlantPath, AModelFaultNamesTheLowestFaultingLayer)
{
    // The pressure climbs log-linearly to 1e300 hPa, where the squared line
    // widths overflow: the first layer high enough faults.
    const UserProfile crushing({{0, 1000, 290, 1}, {5, 1000, 290, 1}, {6, 1e300, 290, 1}});
    const SlantPathGeometry geometry{45.0, 0.0, 6.0};
    const PathLayers layers = LayersForPath(0.0, 6.0);
    // Zero can stand for "none found" because layer numbers start at 1. The loop finds the
    // expected layer with single calls from the ground up and stops at the first fault.
    int faultingLayer = 0;
    double faultingHeight = 0;
    FloatingPointFault fault = FloatingPointFault::None;
    for (std::size_t k = 0; k < layers.Count() && faultingLayer == 0; ++k) {
        const double middle = layers.Bottom[k] + layers.Thickness[k] / 2;
        const AtmosphereState s = crushing.At(middle);
        double dry, oxygen, water;
        try {
            GaseousAttenuation(Edition::P676_10, 50.0, s.Pressure, s.Temperature - 273.15,
                s.WaterVapourDensity, dry, oxygen, water);
        } catch (const FloatingPointError& e) {
            // k counts from 0 and layer numbers from FirstIndex, which is 1 for a path from the
            // ground: k = 600 would be layer 601.
            faultingLayer = layers.FirstIndex + static_cast<int>(k);
            faultingHeight = middle;
            fault = e.Fault();
        }
    }
    // Without a fault from the single calls there would be nothing to compare the path's error
    // with, so the test stops here.
    ASSERT_NE(faultingLayer, 0) << "the profile should make the model fault";
    // Up to 5 km the pressure stays at 1000 hPa. Above that its power of ten climbs from 3 to 300
    // within 1 km and passes 154, where squaring the pressure overflows a double, near 5.51 km.
    ASSERT_GT(faultingHeight, 5.0);
    try {
        SlantPath(Edition::P676_10, 50.0, geometry, crushing);
        ADD_FAILURE() << "no fault";
    } catch (const LayerFaultError& e) {
        EXPECT_EQ(e.Layer(), faultingLayer);
        // The height is compared exactly, so the error must report the layer's middle, computed as
        // in the loop above, and not its bottom or top.
        EXPECT_EQ(e.Height(), faultingHeight);
        EXPECT_EQ(e.Fault(), fault);
        EXPECT_NE(std::string(e.what()).find(FaultMessage(fault)), std::string::npos) << e.what();
    }
    // Two frequencies show that a fault leaves the whole output alone: even the entry for 10 GHz,
    // first in the list, must keep its marker.
    std::vector<PathLoss> out(2, PathLoss{-1, -1, -1, -1});
    const double f[] = {10.0, 50.0};
    EXPECT_THROW(SlantPathSpectrum(Edition::P676_10, geometry, crushing, f, out), LayerFaultError);
    EXPECT_EQ(out[0].Total, -1);
    EXPECT_EQ(out[1].Total, -1);
}

} // namespace
