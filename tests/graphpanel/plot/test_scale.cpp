// The scale rules: the round tick step, the walk along a step's multiples,
// and snapping a value to whole steps.

#include "controls/graphpanel/plot/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace qv::plot;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TickStep, RoundStepsOfOneTwoOrFive)
{
    // range / count = x; x = f * 10^e with 1 <= f < 10; f up to 1.5 gives a
    // step of 10^e, up to 3.5 of 2 * 10^e, up to 7.5 of 5 * 10^e, above of
    // 10^(e + 1). A threshold itself belongs to the smaller step.
    struct Case {
        double range;
        int count;
        double want;
    };
    const Case cases[] = {
        {10.0, 10, 1.0},   // x = 1
        {15.0, 10, 1.0},   // x = 1.5: on the threshold
        {16.0, 10, 2.0},   // x = 1.6
        {10.0, 5, 2.0},    // x = 2
        {35.0, 10, 2.0},   // x = 3.5: on the threshold
        {36.0, 10, 5.0},   // x = 3.6
        {7.5, 1, 5.0},     // x = 7.5: on the threshold
        {8.0, 1, 10.0},    // x = 8
        {100.0, 3, 20.0},  // x = 33.3: f = 3.33, e = 1
        {0.75, 1, 0.5},    // x = 0.75: f = 7.5, e = -1
        {0.03, 10, 0.002}, // x = 0.003: f = 3, e = -3
        {-10.0, 5, 2.0},   // the sign of the range does not matter
        {10.0, -5, 2.0},   // nor that of the count
        {3.0, 0, 2.0},     // a count of zero is one: x = 3
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TickStep(c.range, c.count), c.want)
            << "TickStep(" << c.range << ", " << c.count << ")";
}

TEST(TickStep, ARangeWithoutALogarithmGetsAUnitStep)
{
    for (double range : {0.0, -0.0, kInf, -kInf, kNaN})
        EXPECT_EQ(TickStep(range, 5), 1.0) << range;
    // 1.7e308 rounds to a step of 2e308, beyond the largest double.
    EXPECT_EQ(TickStep(1.7e308, 1), 1.0);
}

std::vector<double> Walk(const TickWalk& w)
{
    std::vector<double> ticks;
    ForEachTick(w, [&ticks](double v) { ticks.push_back(v); });
    return ticks;
}

TEST(ForEachTick, WhereEachWalkStartsAndEnds)
{
    using F = TickFirst;
    using L = TickLast;
    struct Case {
        TickWalk walk;
        std::vector<double> want;
    };
    // Steps and ends are binary fractions, so every sum below is exact.
    const Case cases[] = {
        // Axis ticks: both ends carry a tick.
        {{0.0, 1.0, 0.25, F::NotBelowMin, L::UpToMax}, {0.0, 0.25, 0.5, 0.75, 1.0}},
        // A multiple within a thousandth of a step below the minimum counts
        // (0.0005 - 0.001 is not above 0); one further below does not
        // (0.002 - 0.001 > 0), so the walk starts at the next one.
        {{0.0005, 3.0, 1.0, F::NotBelowMin, L::UpToMax}, {0.0, 1.0, 2.0, 3.0}},
        {{0.002, 3.0, 1.0, F::NotBelowMin, L::UpToMax}, {1.0, 2.0, 3.0}},
        // Within the slack above the maximum still counts: 3 < 2.9995 + 0.001.
        {{0.0, 2.9995, 1.0, F::NotBelowMin, L::UpToMax}, {0.0, 1.0, 2.0, 3.0}},
        {{0.0, 2.998, 1.0, F::NotBelowMin, L::UpToMax}, {0.0, 1.0, 2.0}},
        // Negative ranges: floor(-2.5 / 1) = -3 lies below by more than the slack.
        {{-2.5, -0.5, 1.0, F::NotBelowMin, L::UpToMax}, {-2.0, -1.0}},
        // Inner grid lines: neither end, and a multiple within the slack
        // above the minimum is passed over (0 <= 0 + 0.001).
        {{0.0, 1.0, 0.25, F::AboveMin, L::BelowMax}, {0.25, 0.5, 0.75}},
        {{0.0, 3.0005, 1.0, F::AboveMin, L::BelowMax}, {1.0, 2.0}},
        {{0.0, 3.002, 1.0, F::AboveMin, L::BelowMax}, {1.0, 2.0, 3.0}},
        // floor(-0.0005) = -1 is at or below the minimum's slack, so the walk
        // takes one step, to 0, and does not look again.
        {{-0.0005, 2.5, 1.0, F::AboveMin, L::BelowMax}, {0.0, 1.0, 2.0}},
        // Value labels: from one step out, whatever the minimum.
        {{-7.0, 6.0, 2.0, F::OneStep, L::UpToMax}, {2.0, 4.0, 6.0}},
        {{-7.0, 5.9, 2.0, F::OneStep, L::UpToMax}, {2.0, 4.0}},
        // An empty or inverted range, or a step without a value, has no ticks.
        {{1.0, 0.0, 0.25, F::NotBelowMin, L::UpToMax}, {}}, {{1.0, 0.0, 0.25, F::AboveMin, L::BelowMax}, {}},
        {{0.0, 1.0, kNaN, F::NotBelowMin, L::UpToMax}, {}}, {{0.0, 1.0, kNaN, F::OneStep, L::UpToMax}, {}},
        {{0.0, 1.0, 0.0, F::NotBelowMin, L::UpToMax}, {}}, // 0 / 0 has no floor
    };
    for (const Case& c : cases) {
        const TickWalk& w = c.walk;
        EXPECT_EQ(Walk(w), c.want) << w.Min << " .. " << w.Max << " by " << w.Step << ", first rule "
                                   << int(w.First) << ", last rule " << int(w.Last);
    }
}

TEST(ForEachTick, RepeatedAdditionLandsOnZeroExactly)
{
    // -0.3 / 0.1 = -2.9999999999999996, floor -3: the walk starts at
    // -3 * 0.1 = -0.30000000000000004 and adds 0.1 six times. The third sum
    // misses zero by about 3e-17 (0.1 is not a binary fraction) and is put
    // at 0 exactly; the walk goes on from there, so the later ticks are 0.1,
    // 0.2 and about 0.3.
    const std::vector<double> ticks = Walk({-0.3, 0.3, 0.1, TickFirst::NotBelowMin, TickLast::UpToMax});
    ASSERT_EQ(ticks.size(), 7u);
    const double near[] = {-0.3, -0.2, -0.1, 0.0, 0.1, 0.2, 0.3};
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], near[i], 1e-15) << i;
    EXPECT_EQ(ticks[3], 0.0);
    EXPECT_EQ(ticks[4], 0.1);
    EXPECT_EQ(ticks[5], 0.2);
    // The inner walk over the same range snaps the same way.
    const std::vector<double> inner = Walk({-0.3, 0.3, 0.1, TickFirst::AboveMin, TickLast::BelowMax});
    ASSERT_EQ(inner.size(), 5u);
    EXPECT_EQ(inner[2], 0.0);
}

TEST(ForEachTick, ARunawayWalkEndsAtTheTickLimit)
{
    // A step of 2^-20 over 0 .. 1 would take 2^20 + 1 ticks.
    for (TickFirst first : {TickFirst::NotBelowMin, TickFirst::AboveMin, TickFirst::OneStep}) {
        const std::vector<double> ticks = Walk({0.0, 1.0, 1.0 / 1048576.0, first, TickLast::UpToMax});
        ASSERT_EQ(ticks.size(), 100u) << int(first);
        // 0 .. 99 steps from 0, or 1 .. 100 steps for the walks that start
        // one step out.
        const double last = first == TickFirst::NotBelowMin ? 99.0 : 100.0;
        EXPECT_EQ(ticks.back(), last / 1048576.0) << int(first);
    }
}

TEST(SnapToResolution, WholeStepsAndZeroWithinOneStep)
{
    struct Case {
        double v, step, want;
    };
    const Case cases[] = {
        {7.3, 0.5, 7.5},
        {7.2, 0.5, 7.0},
        {7.25, 0.5, 7.5},
        {-7.3, 0.5, -7.5},
        {-7.25, 0.5, -7.0},
        {0.3, 0.5, 0.0},
        {-0.49, 0.5, 0.0},
        {0.5, 0.5, 0.5},
        {13.3333, 0.05, 13.35},
        // No usable step: the value stays.
        {7.3, 0.0, 7.3},
        {7.3, -1.0, 7.3},
        {7.3, std::numeric_limits<double>::infinity(), 7.3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SnapToResolution(c.v, c.step), c.want) << c.v << " by " << c.step;
}

} // namespace
