// The intermediate quantities of one point: the same terms the attenuation
// is summed from, in table order, with the model's faults.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstddef>

#include "model/p676.h"
#include "model/pointterms.h"

namespace {

constexpr Edition kEditions[] = {Edition::P676_9, Edition::P676_10, Edition::P676_13};

struct Air {
    double Pressure, Temperature, Density;
};
constexpr Air kAtmospheres[]
    = {{1013.0, 15.0, 7.5}, {500.0, -30.0, 1.0}, {1013.0, 15.0, 0.0}, {50.0, -60.0, 0.01}};

// Each loss is 0.182 f times its N'', and each N'' the sum of its lines'
// S F. The oxygen lines' terms have both signs (line interference), so the
// sums are compared to the size of their terms, not of the sum. The same
// expressions in the same order give the same bits; 1e-14 of the terms'
// size (some fifty units in the last place) leaves room for an equally
// exact rearrangement of the line shapes, and none for a line left out or
// a term computed from other inputs.
TEST(AttenuationTerms, AreWhatTheLossesAreSummedFrom)
{
    for (Edition ed : kEditions)
        for (const Air& air : kAtmospheres)
            for (double f : {0.5, 22.23508, 60.0, 118.750343, 183.310091, 350.0}) {
                SCOPED_TRACE(testing::Message()
                    << EditionName(ed) << ", " << f << " GHz, " << air.Pressure << " hPa, " << air.Density);
                const PointTerms t = AttenuationTerms(ed, f, air.Pressure, air.Temperature, air.Density);
                double dry, oxygen, water;
                GaseousAttenuation(ed, f, air.Pressure, air.Temperature, air.Density, dry, oxygen, water);
                double oxygenSum = 0, oxygenSize = 0, waterSum = 0;
                for (const LineTerm& l : t.OxygenLines) {
                    oxygenSum += l.Strength * l.Shape;
                    oxygenSize += std::abs(l.Strength * l.Shape);
                }
                for (const LineTerm& l : t.WaterLines)
                    waterSum += l.Strength * l.Shape;
                EXPECT_NEAR(t.Oxygen, oxygenSum, 1e-14 * oxygenSize);
                EXPECT_NEAR(t.Water, waterSum, 1e-14 * waterSum);
                const double k = 0.182 * f;
                EXPECT_NEAR(k * t.Continuum, dry, 1e-14 * dry);
                EXPECT_NEAR(k * t.Oxygen, oxygen, 1e-14 * k * oxygenSize);
                EXPECT_NEAR(k * t.Water, water, 1e-14 * water);
                if (air.Density == 0.0) {
                    EXPECT_EQ(t.Water, 0.0);
                }
            }
}

// At a line's own frequency its shape factor, about 1 / width, stands far
// above every other line's: the terms are listed in the table's order. At
// 10 hPa the lines are narrow enough (some 0.01 GHz) to stand apart even in
// the oxygen complex near 60 GHz.
TEST(AttenuationTerms, ListTheLinesInTableOrder)
{
    for (Edition ed : kEditions) {
        const EditionTables tables = LineTablesOf(ed);
        for (std::size_t k : {0u, 18u, 37u, 43u}) {
            const PointTerms t = AttenuationTerms(ed, tables.Oxygen[k].F0, 10, 15, 0.1);
            std::size_t peak = 0;
            for (std::size_t i = 0; i < 44; ++i)
                if (t.OxygenLines[i].Shape > t.OxygenLines[peak].Shape)
                    peak = i;
            EXPECT_EQ(peak, k) << EditionName(ed) << ", oxygen line " << k;
        }
        for (std::size_t k : {0u, 3u, 20u, 34u}) {
            const PointTerms t = AttenuationTerms(ed, tables.WaterVapour[k].F0, 10, 15, 0.1);
            std::size_t peak = 0;
            for (std::size_t i = 0; i < 35; ++i)
                if (t.WaterLines[i].Shape > t.WaterLines[peak].Shape)
                    peak = i;
            EXPECT_EQ(peak, k) << EditionName(ed) << ", water-vapour line " << k;
        }
    }
}

// e = rho T / 216.7, p = P - e and d = 5.6e-4 (p + e) theta^0.8 with
// theta = 300 / T, worked out by hand (in double precision, apart from the
// model).
TEST(AttenuationTerms, PressuresAndDebyeWidth)
{
    const struct {
        double P, t, Density, E, DryP, D;
    } cases[] = {
        {1013.25 + 7.5 * 288.15 / 216.7, 15.0, 7.5, 9.972888786340564, 1013.25, 0.5917801288856598},
        {500.0, -30.0, 1.0, 1.1220581449007845, 498.8779418550992, 0.33124979333780796},
        {1013.0, 15.0, 0.0, 0.0, 1013.0, 0.5858677294369531},
    };
    for (const auto& c : cases)
        for (Edition ed : kEditions) {
            const PointTerms t = AttenuationTerms(ed, 30.0, c.P, c.t, c.Density);
            EXPECT_NEAR(t.VapourPressure, c.E, 4e-16 * c.E);
            EXPECT_NEAR(t.DryPressure, c.DryP, 4e-16 * c.DryP);
            EXPECT_NEAR(t.DebyeWidth, c.D, 1e-15 * c.D);
        }
}

TEST(AttenuationTerms, FaultAsTheModelDoesAndKeepTheCallersEnvironment)
{
    const struct {
        double f, P, t;
        FloatingPointFault Fault;
    } cases[] = {
        {24.0, 1013.0, -273.15, FloatingPointFault::DivisionByZero},
        {-10.0, 1013.0, 15.0, FloatingPointFault::InvalidOperation},
    };
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
        try {
            AttenuationTerms(Edition::P676_13, c.f, c.P, c.t, 7.5);
            ADD_FAILURE() << "no fault at " << c.f << " GHz, " << c.t << " C";
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.Fault(), c.Fault);
        }
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
        EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
        std::fesetround(FE_TONEAREST);
    }
    // Rounding upward outside, the terms are those of round-to-nearest.
    const PointTerms nearest = AttenuationTerms(Edition::P676_13, 60.0, 1013.0, 15.0, 7.5);
    std::fesetround(FE_UPWARD);
    const PointTerms upward = AttenuationTerms(Edition::P676_13, 60.0, 1013.0, 15.0, 7.5);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(upward.Oxygen, nearest.Oxygen);
    EXPECT_EQ(upward.Water, nearest.Water);
    EXPECT_EQ(upward.Continuum, nearest.Continuum);
    EXPECT_EQ(upward.VapourPressure, nearest.VapourPressure);
}

} // namespace
