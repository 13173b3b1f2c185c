// The physics of the plot tabs against values worked by hand.
#include "plots/formulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using namespace plots;
constexpr double pi = std::numbers::pi;

double Degrees(double radians)
{
    return radians * 180.0 / pi;
}

// sin(u)/u at chosen u = pi L sin(theta): boresight, the half-power side,
// the first null and the first side lobe's crest at u = 3 pi / 2.
struct ApertureCase {
    double L, sinTheta, field;
};

TEST(AperturePattern, FieldIsSinXOverXOfTheApertureAndAngle)
{
    const ApertureCase cases[] = {
        {10, 0.0, 1.0}, {10, 0.05, 2.0 / pi}, // u = pi/2
        {10, -0.05, 2.0 / pi},                // symmetric about boresight
        {4, 0.125, 2.0 / pi},                 // u = pi/2 for another size
        {10, 0.15, -2.0 / (3.0 * pi)},        // u = 3pi/2: sin u = -1
        {10, 0.1, 0.0},                       // u = pi: the first null
        {10, 1e-9, 1.0},                      // next to boresight, no 0/0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ApertureField(c.L, Degrees(std::asin(c.sinTheta))), c.field, 1e-12)
            << "L " << c.L << " sin " << c.sinTheta;
}

TEST(AperturePattern, DecibelsOfThePowerWithTheFloorBelow)
{
    const double halfPowerSide = Degrees(std::asin(0.05));
    EXPECT_NEAR(AperturePatternDb(10, 0, -40), 0.0, 1e-12);
    EXPECT_NEAR(AperturePatternDb(10, halfPowerSide, -40), 20.0 * std::log10(2.0 / pi), 1e-9); // -3.92 dB
    EXPECT_NEAR(AperturePatternDb(10, Degrees(std::asin(0.15)), -40), 20.0 * std::log10(2.0 / (3.0 * pi)),
        1e-9); // -13.47 dB
    // A null and anything below the floor read as the floor.
    EXPECT_EQ(AperturePatternDb(10, Degrees(std::asin(0.1)), -40), -40.0);
    EXPECT_EQ(AperturePatternDb(10, halfPowerSide, -3.0), -3.0);
}

TEST(CurvedEarthReflection, EqualHeightsReflectHalfWayAndDropByTheBulge)
{
    const double a = 6371.0 * 4.0 / 3.0;
    const auto r = CurvedEarthReflection(20.0, 100.0, 100.0, a);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->D1Km, 10.0, 1e-9);
    EXPECT_NEAR(r->D2Km, 10.0, 1e-9);
    // 100 m less (10 km)^2 / 2a = 100 m - 5.8860 m.
    EXPECT_NEAR(r->EffectiveTxM, 100.0 - 1e5 / (2.0 * a), 1e-9);
    EXPECT_NEAR(r->EffectiveTxM, 94.114, 1e-3);
    EXPECT_NEAR(r->EffectiveRxM, r->EffectiveTxM, 1e-9);
}

TEST(CurvedEarthReflection, OnAHugeEarthTheFlatEarthPointOfEqualAngles)
{
    // d1 / d = h1 / (h1 + h2) on a plane: 10 km * 10 / 40. The earth's part
    // is of the order d1 d2 (d2 - d1) / (a (h1 + h2)), 2e-9 km here.
    const auto r = CurvedEarthReflection(10.0, 10.0, 30.0, 1e12);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->D1Km, 2.5, 1e-6);
    EXPECT_NEAR(r->D2Km, 7.5, 1e-6);
}

TEST(CurvedEarthReflection, UnequalHeightsSolveTheReflectionCubicWithEqualGrazingAngles)
{
    struct Case {
        double d, h1, h2, a;
    };
    const Case cases[]
        = {{30, 20, 150, 8494.67}, {60, 300, 50, 8494.67}, {5, 2, 80, 6371}, {40, 100, 100.5, 4000}};
    for (const auto& c : cases) {
        const auto r = CurvedEarthReflection(c.d, c.h1, c.h2, c.a);
        ASSERT_TRUE(r) << c.d << " " << c.h1 << " " << c.h2;
        const double d1 = r->D1Km, h1 = c.h1 / 1000, h2 = c.h2 / 1000;
        const double residual = 2 * d1 * d1 * d1 - 3 * c.d * d1 * d1 + (c.d * c.d - 2 * c.a * (h1 + h2)) * d1
            + 2 * c.a * h1 * c.d;
        EXPECT_NEAR(residual / (2 * c.a * h1 * c.d), 0.0, 1e-9);
        EXPECT_GT(d1, 0.0);
        EXPECT_NEAR(r->D1Km + r->D2Km, c.d, 1e-12);
        // Mirror reflection: the same grazing angle on both sides.
        EXPECT_NEAR(r->EffectiveTxM / r->D1Km, r->EffectiveRxM / r->D2Km, 1e-9 * r->EffectiveTxM / r->D1Km);
    }
}

TEST(CurvedEarthReflection, NoneBeyondTheHorizonOrWithoutDistanceOrHeight)
{
    const double a = 6371.0 * 4.0 / 3.0;
    // 10 m antennas 30 km apart: each end sits (15 km)^2 / 2a = 13.2 m below
    // the tangent plane at the mid-point.
    EXPECT_FALSE(CurvedEarthReflection(30.0, 10.0, 10.0, a));
    EXPECT_FALSE(CurvedEarthReflection(0.0, 10.0, 10.0, a));
    EXPECT_FALSE(CurvedEarthReflection(10.0, 10.0, 0.0, a));
    EXPECT_FALSE(CurvedEarthReflection(10.0, 0.0, 10.0, a));
}

TEST(TwoRayFactor, LobesAndNullsOfTheFlatEarthLimit)
{
    // 3 GHz, transmitter 20 m, 10 km: dR = 2 * 20 * h / 10000 m. The first
    // lobe's crest is at dR = lambda / 2, the first null above ground at dR =
    // lambda.
    const double lambda = 299792458.0 / 3e9;
    const double crest = lambda / 2 / 0.004, null = lambda / 0.004;
    const double k = 1e7; // a practically flat earth
    EXPECT_NEAR(*TwoRayFactorDb(10, 20, crest, 3, k, -60), 20 * std::log10(2.0), 1e-4);
    EXPECT_EQ(*TwoRayFactorDb(10, 20, null, 3, k, -60), -60.0);
    // A quarter of the way to the crest: F = 2 sin(pi / 8).
    EXPECT_NEAR(*TwoRayFactorDb(10, 20, crest / 4, 3, k, -60), 20 * std::log10(2 * std::sin(pi / 8)), 1e-4);
}

TEST(TwoRayFactor, TheCurvedEarthLowersTheLobesAndEndsTheTwoRayRegion)
{
    // With k = 4/3 the heights above the tangent plane are smaller, so at the
    // flat earth's crest height the path difference is short of lambda / 2.
    const double lambda = 299792458.0 / 3e9;
    const double crest = lambda / 2 / 0.004;
    const auto curved = TwoRayFactorDb(10, 20, crest, 3, 4.0 / 3.0, -60);
    ASSERT_TRUE(curved);
    EXPECT_LT(*curved, 20 * std::log10(2.0) - 0.01);
    EXPECT_FALSE(TwoRayFactorDb(30, 10, 10, 3, 4.0 / 3.0, -60));
}

TEST(DuctProfile, GradientsOfTheLayersAndTheStandardAtmosphere)
{
    const DuctProfile p; // surface layer to 15 m by 6, elevated 150..170 m by 6
    struct Case {
        double h, gradient;
    };
    const Case cases[]
        = {{0, -0.4}, {14.9, -0.4}, {15, 0.118}, {100, 0.118}, {150, -0.3}, {169.9, -0.3}, {170, 0.118}};
    for (const auto& c : cases)
        EXPECT_NEAR(MGradient(p, c.h), c.gradient, 1e-12) << c.h;
}

TEST(DuctProfile, MIsTheSurfaceValuePlusTheGradientsBelow)
{
    const DuctProfile p;
    struct Case {
        double h, m;
    };
    const Case cases[] = {
        {0, 330},
        {7.5, 327},
        {15, 324},
        {150, 324 + 0.118 * 135},
        {170, 324 + 0.118 * 135 - 6},
        {300, 324 + 0.118 * 135 - 6 + 0.118 * 130},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ModifiedRefractivity(p, c.h), c.m, 1e-9) << c.h;
    const DuctProfile none{330, 0, 6, 150, 0, 6};
    EXPECT_NEAR(ModifiedRefractivity(none, 100), 330 + 11.8, 1e-9);
    EXPECT_EQ(ProfileBreakpoints(p, 300), (std::vector<double>{0, 15, 150, 170, 300}));
}

TEST(DuctProfile, DuctsReachDownToWhereMReturnsToItsValueAtTheTrapTop)
{
    struct Case {
        const char* name;
        DuctProfile p;
        double top;
        std::vector<Duct> ducts; // highest first
    };
    // Defaults: M(170) = 333.93 is met again at 15 + 9.93 / 0.118 = 99.153 m.
    const Case cases[] = {
        {"defaults", {}, 300, {{15 + 9.93 / 0.118, 170}, {0, 15}}},
        {"no layers", {330, 0, 6, 150, 0, 6}, 300, {}},
        {"surface only", {330, 15, 6, 150, 0, 6}, 300, {{0, 15}}},
        // M(170) = 309.93 lies below every M beneath: the duct reaches the ground.
        {"strong elevated layer", {330, 15, 6, 150, 20, 30}, 300, {{0, 170}, {0, 15}}},
        // The layer runs through the top: the trap is cut there, at M(160) = 336.93.
        {"layer through the top", {}, 160, {{15 + 12.93 / 0.118, 160}, {0, 15}}},
    };
    for (const auto& c : cases) {
        const auto ducts = FindDucts(c.p, c.top);
        ASSERT_EQ(ducts.size(), c.ducts.size()) << c.name;
        for (std::size_t i = 0; i < ducts.size(); ++i) {
            EXPECT_NEAR(ducts[i].Bottom, c.ducts[i].Bottom, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(ducts[i].Top, c.ducts[i].Top, 1e-9) << c.name << " " << i;
        }
    }
}

TEST(LineRefinedFrequencies, EvenPointsEveryCentreInRangeAndDoublingStepsAroundIt)
{
    // 1 .. 10 GHz at 10 even points (spacing 1 GHz); around the centre at
    // 5 GHz (an even point already) 0.1 MHz * 2^k for k = 0 .. 13 (0.8192 <
    // 1 GHz) on each side; 20 GHz is outside.
    const double centres[] = {5, 20};
    const std::vector<double> f = LineRefinedFrequencies(1, 10, 10, centres);
    ASSERT_EQ(f.size(), 10u + 28u);
    EXPECT_EQ(f.front(), 1.0);
    EXPECT_EQ(f.back(), 10.0);
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
    EXPECT_EQ(std::adjacent_find(f.begin(), f.end()), f.end()) << "each frequency once";
    auto has = [&](double v) {
        return std::any_of(f.begin(), f.end(), [v](double x) { return std::fabs(x - v) < 1e-12; });
    };
    for (double d : {1e-4, 2e-4, 0.0512, 0.8192}) {
        EXPECT_TRUE(has(5 - d)) << d;
        EXPECT_TRUE(has(5 + d)) << d;
    }
    EXPECT_FALSE(has(5 + 1.6384));

    // Ten times denser: 100 even points and ten steps per doubling.
    const std::vector<double> dense = LineRefinedFrequencies(1, 10, 10, centres, 10);
    EXPECT_TRUE(std::binary_search(dense.begin(), dense.end(), 5.0));
    const std::vector<double> none;
    EXPECT_EQ(LineRefinedFrequencies(1, 10, 10, none, 10).size(), 100u);
    // 2^(k/10) * 0.1 MHz below 1 GHz: k = 0 .. 132 on each side.
    EXPECT_EQ(dense.size(), 100u + 2 * 133u);
    EXPECT_TRUE(std::any_of(dense.begin(), dense.end(),
        [](double x) { return std::fabs(x - (5 + 1e-4 * std::pow(2.0, 0.1))) < 1e-12; }));

    // No range, no points.
    EXPECT_TRUE(LineRefinedFrequencies(10, 1, 10, centres).empty());
    EXPECT_TRUE(LineRefinedFrequencies(1, 10, 1, centres).empty());
}

} // namespace
