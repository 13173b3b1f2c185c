/*
 * Holds the gas-loss model to quoted figures, to exact identities such as zero water loss in dry
 * air, and to the separately written formulas in reference.h. The model is called through one
 * wrapper that gathers the returned total and the three output arguments into a struct.
 * Comparisons are exact where a test repeats the model's arithmetic or a term must vanish, and
 * carry a tolerance where two computations may round differently. The later tests pin the line
 * tables themselves, and the last one calls the model from several threads at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "model/p676.h"
#include "reference.h"

namespace {

// Total is the model's own return value, not a sum formed here, so comparing it with the parts is
// a real check.
struct Losses {
    double Dry, Oxygen, Water, Total;
};

Losses Attenuation(double f, double P = 1013, double t = 15, double rho = 7.5)
{
    Losses r{};
    r.Total = GaseousAttenuation(f, P, t, rho, r.Dry, r.Oxygen, r.Water);
    return r;
}

// Tolerance of half a unit in the last digit quoted.
double HalfUnit(double quoted_last_digit)
{
    // The argument is the unit of the last quoted place, not the digit there: 0.16349 is quoted to
    // 1e-5, so the true value may lie 5e-6 to either side.
    return quoted_last_digit / 2;
}

TEST(GaseousAttenuation, DefaultAtmosphereMatchesQuotedFigures)
{
    const Losses r = Attenuation(24.048);
    EXPECT_NEAR(r.Dry, 0.0072841, HalfUnit(1e-7));
    EXPECT_NEAR(r.Oxygen, 0.0073333, HalfUnit(1e-7));
    EXPECT_NEAR(r.Water, 0.16349, HalfUnit(1e-5));
    EXPECT_NEAR(r.Total, 0.17811, HalfUnit(1e-5));
}

TEST(GaseousAttenuation, ShownTotalComesFromUnroundedTerms)
{
    // With three decimals the components read 0.007, 0.007 and 0.163, their
    // sum 0.177, yet the total reads 0.178.
    const Losses r = Attenuation(24.048);
    // The roundings drop about 0.28, 0.33 and 0.49 of a unit, together 1.1, which is the unit
    // missing from the sum of the rounded parts.
    EXPECT_EQ(std::lround(r.Dry * 1000), 7);
    EXPECT_EQ(std::lround(r.Oxygen * 1000), 7);
    EXPECT_EQ(std::lround(r.Water * 1000), 163);
    EXPECT_EQ(std::lround(r.Total * 1000), 178);
}

TEST(GaseousAttenuation, TotalIsTheSumOfTheThreeComponents)
{
    for (double f : {0.1, 24.048, 60.0, 118.750343, 183.310091, 350.0}) {
        SCOPED_TRACE(f);
        const Losses r = Attenuation(f);
        // The bound is about four and a half times the double epsilon, enough for the parts being
        // scaled and added in another order. The absolute value keeps it from going negative with
        // the total.
        EXPECT_NEAR(r.Total, r.Dry + r.Oxygen + r.Water, 1e-15 * std::fabs(r.Total));
    }
}

TEST(GaseousAttenuation, OxygenComplexAt60GHz)
{
    const Losses r = Attenuation(60);
    EXPECT_NEAR(r.Oxygen, 14.8349, HalfUnit(1e-4));
    EXPECT_NEAR(r.Total, 15.0175, HalfUnit(1e-4));
}

TEST(GaseousAttenuation, NegativeOxygenLossAtWaterLine183GHz)
{
    // The frequency is exactly the F0 of the fourth water row. A negative oxygen part is
    // legitimate: the interference term delta can outweigh the width w far from a line's centre,
    // so the parts must not be clamped at zero.
    const Losses r = Attenuation(183.310091);
    EXPECT_NEAR(r.Oxygen, -0.0083608, HalfUnit(1e-7));
    EXPECT_NEAR(r.Water, 28.896, HalfUnit(1e-3));
}

TEST(GaseousAttenuation, ContinuumDominatesAtTenthOfAGigahertz)
{
    const Losses r = Attenuation(0.1);
    EXPECT_NEAR(r.Dry, 0.00020151, HalfUnit(1e-8));
    for (double v : {r.Dry, r.Oxygen, r.Water, r.Total})
        EXPECT_LT(std::fabs(v), 0.001);
    EXPECT_GT(r.Dry, std::fabs(r.Oxygen));
    EXPECT_GT(r.Dry, std::fabs(r.Water));
}

TEST(GaseousAttenuation, DryAirGivesExactlyZeroWaterLoss)
{
    for (double f : {0.1, 22.23508, 60.0, 183.310091, 350.0}) {
        SCOPED_TRACE(f);
        const Losses dry = Attenuation(f, 1013, 15, 0);
        EXPECT_EQ(dry.Water, 0.0);
        // e = 0 and p = P: the continuum is that of the whole pressure.
        EXPECT_EQ(dry.Dry, 0.182 * f * DryAirContinuum(f, 1013, 0, 15));
        // Oxygen alone may be negative away from its lines, so only its sum with the continuum is
        // required to be positive.
        EXPECT_GT(dry.Oxygen + dry.Dry, 0.0);
    }
}

TEST(GaseousAttenuation, ZeroFrequencyGivesFourZeros)
{
    // The frequency is a factor of every part, so the zeros are exact whatever the humidity.
    for (double rho : {0.0, 7.5, 30.0}) {
        const Losses r = Attenuation(0, 1013, 15, rho);
        EXPECT_EQ(r.Dry, 0.0);
        EXPECT_EQ(r.Oxygen, 0.0);
        EXPECT_EQ(r.Water, 0.0);
        EXPECT_EQ(r.Total, 0.0);
    }
}

TEST(GaseousAttenuation, DryLossIsTheContinuumOfTheDerivedPressures)
{
    struct Case {
        double f, P, t, rho;
    };
    for (const Case& c : {Case{24.048, 1013, 15, 7.5}, Case{5, 500, -40, 0.5}, Case{300, 1050, 35, 25},
             Case{0.1, 100, 0, 1}}) {
        // The comparison below is exact, so these steps must round as the model's do. The first
        // case gives T = 288.15, e = 7.5 * 288.15 / 216.7, about 9.973, and p about 1003.027.
        const double T = c.t + 273.15;
        const double e = c.rho * T / 216.7;
        const double p = c.P - e;
        const Losses r = Attenuation(c.f, c.P, c.t, c.rho);
        EXPECT_EQ(r.Dry, 0.182 * c.f * DryAirContinuum(c.f, p, e, c.t));
    }
}

TEST(DryAirContinuum, MatchesDebyeAndPressureInducedTerms)
{
    // At t = 26.85 C, theta = 300/300 = 1 and every power of theta is 1:
    // d = 5.6e-4 (p + e), N = f p (6.14e-5/(d (1 + f^2/d^2)) + 1.4e-12 p/(1 + 1.9e-5 f^1.5)).
    struct Case {
        double f, p, e;
    };
    for (const Case& c : {Case{10, 1000, 0}, Case{100, 800, 10}, Case{1, 1013, 5}}) {
        // For the first case d is 0.56, the first term about 3.43e-7 and the second about 1.4e-9,
        // so the expected value is about 3.44e-3.
        const double d = 5.6e-4 * (c.p + c.e);
        const double expected = c.f * c.p
            * (6.14e-5 / (d * (1 + c.f * c.f / (d * d)))
                + 1.4e-12 * c.p / (1 + 1.9e-5 * c.f * std::sqrt(c.f)));
        EXPECT_NEAR(DryAirContinuum(c.f, c.p, c.e, 26.85), expected, 1e-13 * expected);
    }
}

TEST(GaseousAttenuation, AgreesWithPlainTranscriptionAcrossSpectrum)
{
    struct Air {
        double P, t, rho;
    };
    for (const Air& a : {Air{1013, 15, 7.5}, Air{1013, 15, 0}, Air{300, -50, 0.05}, Air{1050, 40, 30}}) {
        // The step is a ratio, so each decade gets about 34 points and the whole sweep 137.
        for (double f = 0.1; f <= 1000; f *= 1.07) {
            const Losses r = Attenuation(f, a.P, a.t, a.rho);
            const reference::Losses ref = reference::Compute(f, a.P, a.t, a.rho);
            // Negative oxygen loss can cancel other parts in the total, so its size is added to
            // keep the tolerance from collapsing. The 1e-300 keeps it above zero.
            const double scale = std::fabs(ref.Total) + std::fabs(ref.Oxygen) + 1e-300;
            EXPECT_NEAR(r.Dry, ref.Dry, 1e-12 * scale) << f;
            EXPECT_NEAR(r.Oxygen, ref.Oxygen, 1e-11 * scale) << f;
            EXPECT_NEAR(r.Water, ref.Water, 1e-11 * scale) << f;
            EXPECT_NEAR(r.Total, ref.Total, 1e-11 * scale) << f;
        }
    }
}

TEST(GaseousAttenuation, NearAbsoluteZeroIsAResultNotAFault)
{
    // T of 0.15 K down to about 1e-9 K: theta is huge but every power of it
    // stays finite and no step divides by zero, overflows or is invalid.
    // Below about 1e-6 K even the smallest a2 and b2 make exp(a2 (1 - theta))
    // underflow to 0, and every line with it.
    struct Case {
        double t;
        bool linesVanish;
    };
    // At -273.0 theta is 300 / 0.15 = 2000, and lines with a small enough C2 survive. At 1e-6 K
    // theta is 3e8, and exp underflows once C2 exceeds about 2.5e-6.
    for (const Case& c : {Case{-273.0, false}, Case{-273.15 + 1e-6, true}, Case{-273.15 + 1e-9, true}}) {
        SCOPED_TRACE(c.t);
        Losses r{};
        ASSERT_NO_THROW(r = Attenuation(24.048, 1013, c.t, 7.5));
        const reference::Losses ref = reference::Compute(24.048, 1013, c.t, 7.5);
        const double scale = std::fabs(ref.Dry) + std::fabs(ref.Oxygen) + std::fabs(ref.Water);
        EXPECT_NEAR(r.Dry, ref.Dry, 1e-12 * scale);
        EXPECT_NEAR(r.Oxygen, ref.Oxygen, 1e-10 * scale);
        EXPECT_NEAR(r.Water, ref.Water, 1e-10 * scale);
        EXPECT_NEAR(r.Total, ref.Total, 1e-10 * scale);
        if (c.linesVanish) {
            EXPECT_EQ(r.Oxygen, 0.0);
            EXPECT_EQ(r.Water, 0.0);
            EXPECT_EQ(r.Total, r.Dry);
        }
    }
}

TEST(LineTables, HoldTheirRowsInSummationOrder)
{
    // Floating-point sums depend on the order of their terms, so moving a row can change the last
    // bits of a result.
    EXPECT_EQ(std::size(OxygenLines), 44u);
    EXPECT_EQ(std::size(WaterVapourLines), 35u);
    EXPECT_EQ(OxygenLines[0].F0, 50.474238);
    EXPECT_EQ(OxygenLines[37].F0, 118.750343);
    EXPECT_EQ(OxygenLines[43].F0, 834.14533);
    EXPECT_EQ(WaterVapourLines[0].F0, 22.23508);
    EXPECT_EQ(WaterVapourLines[3].F0, 183.310091);
    EXPECT_EQ(WaterVapourLines[34].F0, 1780);
    EXPECT_EQ(WaterVapourLines[34].C1, 22300);
    for (int i = 0; i < 44; ++i) {
        SCOPED_TRACE(i);
        // In the last six oxygen rows C4 = 0.6 lowers the width's temperature exponent from 0.8 to
        // 0.2, and zero C5 and C6 remove the interference term.
        const bool high = i >= 38;
        EXPECT_EQ(OxygenLines[i].C4, high ? 0.6 : 0.0);
        if (high) {
            EXPECT_EQ(OxygenLines[i].C5, 0.0);
            EXPECT_EQ(OxygenLines[i].C6, 0.0);
        }
        if (i > 0 && i < 37) {
            EXPECT_GT(OxygenLines[i].F0, OxygenLines[i - 1].F0);
        }
    }
    for (int i = 1; i < 35; ++i)
        EXPECT_GT(WaterVapourLines[i].F0, WaterVapourLines[i - 1].F0);
}

TEST(LineTables, Row26HoldsTheLineAt841_053973GHz)
{
    // Rows are counted from 1 in the test's name and from 0 in the array, so row 26 is index 25.
    const SpectralLine& row = WaterVapourLines[25];
    EXPECT_EQ(row.F0, 841.053973);
    EXPECT_EQ(row.C1, 0.014);
    EXPECT_EQ(row.C2, 8.18);
    EXPECT_EQ(row.C3, 15.9);
    EXPECT_EQ(row.C4, 0.33);
    EXPECT_EQ(row.C5, 5.76);
    EXPECT_EQ(row.C6, 0.45);
}

TEST(LineTables, Row26TransposedDigitsChangeNothingBelow350GHz)
{
    // The line frequency with its last two digits swapped, as one transcription
    // has it, against the one held: inside the estimator's range the difference
    // is far below anything shown.
    for (double f = 0.1; f <= 350; f *= 1.05) {
        // Only the reference lets a caller replace one row's F0, so both sides of this comparison
        // come from it and the model is not called.
        const reference::Losses held = reference::Compute(f, 1013, 15, 7.5, 25, 841.053973);
        const reference::Losses swapped = reference::Compute(f, 1013, 15, 7.5, 25, 841.053937);
        EXPECT_LT(std::fabs(held.Water - swapped.Water), 1e-12 * held.Water) << f;
        EXPECT_LT(std::fabs(held.Total - swapped.Total), 1e-12 * held.Total) << f;
    }
    // The row does take part.
    EXPECT_NE(reference::Compute(350, 1013, 15, 7.5, 25, 841.053973).Water,
        reference::Compute(350, 1013, 15, 7.5, 25, 841.053937).Water);
}

TEST(GaseousAttenuation, ConcurrentCallsGiveTheSameResults)
{
    std::vector<double> freqs;
    for (double f = 1; f < 350; f += 0.37)
        freqs.push_back(f);
    // Filled on one thread before the workers start and only read afterwards, so sharing it needs
    // no lock.
    std::vector<Losses> expected;
    for (double f : freqs)
        expected.push_back(Attenuation(f));
    // Each worker increments only its own slot, which avoids a data race without atomics.
    std::vector<int> mismatches(8, 0);
    {
        // The jthread destructors join at the end of this block, so the counts are final before
        // they are read below.
        std::vector<std::jthread> workers;
        for (int w = 0; w < 8; ++w)
            workers.emplace_back([&, w] {
                for (int rep = 0; rep < 5; ++rep)
                    for (std::size_t i = 0; i < freqs.size(); ++i) {
                        const Losses r = Attenuation(freqs[i]);
                        if (r.Total != expected[i].Total || r.Water != expected[i].Water)
                            ++mismatches[w];
                    }
            });
    }
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

} // namespace
