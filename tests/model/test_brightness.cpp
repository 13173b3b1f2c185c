#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/brightness.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/userprofile.h"

namespace {

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// Eq (26) written out, for expectations that follow from it.
double Planck(double f, double T)
{
    return 0.048 * f / std::expm1(0.048 * f / T);
}

TEST(BlackbodyBrightness, IsPlancksLawInKelvin)
{
    const struct {
        double Frequency, Temperature, Brightness;
    } cases[] = {
        // By hand: 0.048 f / (exp(0.048 f / T) - 1).
        {100.0, 2.73, 0.9995363185750433}, // the cosmic background at 100 GHz, about 1 K
        {22.0, 2.73, 2.235954975880315},
        {1.0, 290.0, 289.976000662069}, // about T - 0.024 f
        {183.31, 288.15, 283.7729496946403},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BlackbodyBrightness(c.Frequency, c.Temperature), c.Brightness, 1e-12 * c.Brightness)
            << c.Frequency << " GHz, " << c.Temperature << " K";
    // The Rayleigh-Jeans limit, down to a frequency whose h f / k T
    // underflows, and the Wien end, where the exponential overflows.
    EXPECT_NEAR(BlackbodyBrightness(1e-9, 290.0), 290.0, 1e-9);
    EXPECT_EQ(BlackbodyBrightness(5e-324, 290.0), 290.0);
    EXPECT_EQ(BlackbodyBrightness(1e300, 2.73), 0.0);
    // At such a frequency the air neither absorbs nor emits: the cosmic
    // background shines through unchanged.
    const BrightnessTemperatures b
        = BrightnessTemperature(Edition::P676_13, 1e-300, 30.0, 0.0, ReferenceAtmosphere());
    EXPECT_EQ(b.Downwelling, 2.73);
    EXPECT_EQ(b.Loss.Total, 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Frequency, Temperature;
        PathArgument Argument;
    } bad[] = {{0.0, 290.0, PathArgument::Frequency}, {-1.0, 290.0, PathArgument::Frequency},
        {nan, 290.0, PathArgument::Frequency}, {10.0, 0.0, PathArgument::Temperature},
        {10.0, -3.0, PathArgument::Temperature}, {10.0, nan, PathArgument::Temperature}};
    for (const auto& c : bad)
        try {
            BlackbodyBrightness(c.Frequency, c.Temperature);
            ADD_FAILURE() << c.Frequency << " GHz, " << c.Temperature << " K accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), c.Argument);
            EXPECT_NE(std::string(e.what()).find(PathArgumentName(c.Argument)), std::string::npos)
                << e.what();
        }
}

TEST(SkyNoiseTemperature, IsOneSlabAtTheMeanRadiatingTemperature)
{
    EXPECT_EQ(SkyNoiseTemperature(0.0), 2.7);
    EXPECT_EQ(SkyNoiseTemperature(std::numeric_limits<double>::infinity()), 275.0);
    // 275 (1 - 10^-0.3) + 2.7 10^-0.3, by hand.
    EXPECT_NEAR(SkyNoiseTemperature(3.0), 138.52671628329378, 1e-12);
    EXPECT_NEAR(SkyNoiseTemperature(10.0, MeanRadiatingTemperature(288.15)), 243.93735, 1e-11);
    EXPECT_NEAR(MeanRadiatingTemperature(290.0), 272.24, 1e-12);
    for (double a : {-1e-9, std::numeric_limits<double>::quiet_NaN()})
        try {
            SkyNoiseTemperature(a);
            ADD_FAILURE() << a << " dB accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), PathArgument::Attenuation);
        }
    EXPECT_THROW(SkyNoiseTemperature(1.0, 0.0), PathArgumentError);
    EXPECT_THROW(MeanRadiatingTemperature(-5.0), PathArgumentError);
}

// In an isothermal atmosphere every layer emits the same brightness B, so
// the radiative sums collapse: down = B(2.73) t + B (1 - t) and up = (e B(TE)
// + (1 - e) down) t + B (1 - t), with t = 10^(-A/10) the transmittance of
// the whole path of attenuation A.
TEST(BrightnessTemperature, IsothermalAtmosphereCollapsesToTheWholePathsTransmittance)
{
    const double T0 = 260.0;
    const UserProfile isothermal(
        {{0, 1013, T0, 10}, {10, 280, T0, 1}, {30, 15, T0, 1e-3}, {100, 3e-4, T0, 0}});
    const struct {
        double Frequency, Elevation, Station;
        SurfaceEmission Surface;
    } cases[] = {
        {22.235, 90.0, 0.0, {}},
        {22.235, 30.0, 0.0, {0.5, 300.0}},
        {57.0, 5.0, 2.0, {1.0, 280.0}},
        {10.0, 12.0, 0.7, {0.0, 290.0}},
        {183.31, 45.0, 5.0, {0.9, 250.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.Frequency << " GHz, " << c.Elevation << " deg from " << c.Station << " km");
        const BrightnessTemperatures b = BrightnessTemperature(
            Edition::P676_13, c.Frequency, c.Elevation, c.Station, isothermal, c.Surface);
        // The attenuation it rides on is the slant path's, to the bit: the
        // ray is anchored at the station.
        const SlantPathResult path
            = SlantPath(Edition::P676_13, c.Frequency, {c.Elevation, c.Station, 100.0}, isothermal);
        EXPECT_EQ(Bits(b.Loss.Total), Bits(path.Loss.Total));
        EXPECT_EQ(Bits(b.Loss.Water), Bits(path.Loss.Water));
        const double t = std::pow(10.0, -path.Loss.Total / 10.0);
        const double B = Planck(c.Frequency, T0);
        const double down = Planck(c.Frequency, 2.73) * t + B * (1.0 - t);
        const double e = c.Surface.Emissivity;
        const double up
            = (e * Planck(c.Frequency, c.Surface.Temperature) + (1.0 - e) * down) * t + B * (1.0 - t);
        EXPECT_NEAR(b.Downwelling, down, 1e-10 * down);
        EXPECT_NEAR(b.Upwelling, up, 1e-10 * up);
        EXPECT_NEAR(b.SkyNoise, SkyNoiseTemperature(path.Loss.Total, 37.34 + 0.81 * T0), 1e-12 * b.SkyNoise);
    }
}

TEST(BrightnessTemperature, TendsToTheBackgroundWhereClearAndToTheAirWhereOpaque)
{
    const ReferenceAtmosphere magra;
    const double background = Planck(5.0, 2.73);
    // A window: the cosmic background and a few kelvin from the air.
    for (double f : {1.5, 5.0, 10.0}) {
        const BrightnessTemperatures b = BrightnessTemperature(Edition::P676_13, f, 90.0, 0.0, magra);
        EXPECT_GT(b.Downwelling, Planck(f, 2.73) + 0.5) << f;
        EXPECT_LT(b.Downwelling, background + 10.0) << f;
        // Looking down from space, the surface (0.95 at 290 K) shines through.
        EXPECT_NEAR(b.Upwelling, 0.95 * Planck(f, 290.0) + 0.05 * b.Downwelling, 4.0) << f;
    }
    // Opaque from the ground: the emission of the low air, below 288.15 K by
    // the fall of the temperature over the first optical depth (about 0.3 km
    // at 60 GHz, but some 3 km at 118.75 GHz, where the line absorbs only
    // about 1.5 dB/km at the ground and its peak hardly falls with height).
    const struct {
        double Frequency, Below;
    } opaque[] = {{60.0, 8.0}, {118.75, 25.0}, {183.31, 8.0}};
    for (const auto& c : opaque) {
        SCOPED_TRACE(c.Frequency);
        const BrightnessTemperatures b
            = BrightnessTemperature(Edition::P676_13, c.Frequency, 90.0, 0.0, magra);
        ASSERT_GT(b.Loss.Total, 30.0);
        EXPECT_LT(b.Downwelling, Planck(c.Frequency, 288.15));
        EXPECT_GT(b.Downwelling, Planck(c.Frequency, 288.15) - c.Below);
        // The sky noise of one slab at the mean radiating temperature, where
        // nothing comes through.
        const double slab = 37.34 + 0.81 * 288.15;
        EXPECT_NEAR(b.SkyNoise, slab, slab * (std::pow(10.0, -b.Loss.Total / 10.0) + 1e-15));
    }
    // Next to no air: every layer lets everything through.
    const UserProfile thin({{0, 1e-9, 250, 0}, {100, 1e-9, 250, 0}});
    const SurfaceEmission surface{0.7, 280.0};
    const BrightnessTemperatures clear
        = BrightnessTemperature(Edition::P676_9, 30.0, 20.0, 0.0, thin, surface);
    EXPECT_NEAR(clear.Downwelling, Planck(30.0, 2.73), 1e-9);
    EXPECT_NEAR(clear.Upwelling, 0.7 * Planck(30.0, 280.0) + 0.3 * Planck(30.0, 2.73), 1e-9);
    EXPECT_NEAR(clear.SkyNoise, 2.7, 1e-9);
}

TEST(BrightnessTemperature, ManyFrequenciesGiveEachSingleOneToTheBit)
{
    const SeasonalAtmosphere summer(SeasonalProfile::MidLatitudeSummer);
    const std::vector<double> f{1.0, 22.235, 50.0, 60.0, 118.75, 183.31, 325.0, 900.0};
    for (double station : {0.0, 1.2}) {
        std::vector<BrightnessTemperatures> out(f.size());
        BrightnessTemperatureSpectrum(Edition::P676_10, 35.0, station, summer, f, out, {0.8, 295.0});
        for (std::size_t k = 0; k < f.size(); ++k) {
            SCOPED_TRACE(f[k]);
            const BrightnessTemperatures one
                = BrightnessTemperature(Edition::P676_10, f[k], 35.0, station, summer, {0.8, 295.0});
            EXPECT_EQ(Bits(out[k].Downwelling), Bits(one.Downwelling));
            EXPECT_EQ(Bits(out[k].Upwelling), Bits(one.Upwelling));
            EXPECT_EQ(Bits(out[k].SkyNoise), Bits(one.SkyNoise));
            EXPECT_EQ(Bits(out[k].Loss.Total), Bits(one.Loss.Total));
        }
    }
}

TEST(BrightnessTemperature, BadArgumentsAreNamed)
{
    const ReferenceAtmosphere magra;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Frequency, Elevation, Station;
        SurfaceEmission Surface;
        PathArgument Argument;
        const char* Text;
    } cases[] = {
        {0.0, 30, 0, {}, PathArgument::Frequency, "frequency 0 GHz"},
        {nan, 30, 0, {}, PathArgument::Frequency, "frequency"},
        {20, -1, 1, {}, PathArgument::Elevation, "rays that leave upward"},
        {20, 90.5, 0, {}, PathArgument::Elevation, "above 90"},
        {20, 30, 100, {}, PathArgument::LowerHeight, "lower height 100 km"},
        {20, 30, -0.5, {}, PathArgument::LowerHeight, "lower height -0.5 km"},
        {20, 30, 0, {1.5, 290}, PathArgument::Emissivity, "emissivity 1.5 is outside 0 to 1"},
        {20, 30, 0, {nan, 290}, PathArgument::Emissivity, "emissivity"},
        {20, 30, 0, {0.9, 0}, PathArgument::SurfaceTemperature, "surface temperature 0 K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            BrightnessTemperature(Edition::P676_13, c.Frequency, c.Elevation, c.Station, magra, c.Surface);
            ADD_FAILURE() << "accepted";
        } catch (const PathArgumentError& e) {
            EXPECT_EQ(e.Argument(), c.Argument);
            EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << e.what();
        }
        std::vector<BrightnessTemperatures> out(1);
        const double f[] = {c.Frequency};
        EXPECT_THROW(
            BrightnessTemperatureSpectrum(Edition::P676_13, c.Elevation, c.Station, magra, f, out, c.Surface),
            PathArgumentError);
    }
    // The sky above the profile is missing.
    const UserProfile low({{0, 1013, 288, 7.5}, {30, 12, 226, 0.001}});
    EXPECT_THROW(BrightnessTemperature(Edition::P676_13, 20, 30, 0, low), PathArgumentError);
    // Layers that end below the top of the atmosphere have no cosmic
    // background above them.
    const LayeredAtmosphere part(Edition::P676_13, magra, 0.0, 20.0);
    try {
        part.Brightness(part.Trace(30.0), 20.0, {});
        ADD_FAILURE() << "accepted";
    } catch (const PathArgumentError& e) {
        EXPECT_EQ(e.Argument(), PathArgument::UpperHeight);
    }
}

} // namespace
