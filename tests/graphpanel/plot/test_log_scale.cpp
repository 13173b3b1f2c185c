// The scale rules of a logarithmic axis, without a window: ticks from a
// table of ranges and pixel densities, outward snapping to decades, and
// snapping in the logarithm. Expected values are worked out by hand.

#include "controls/graphpanel/plot/log_scale.h"
#include "controls/graphpanel/plot/gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using qv::plot::LogTick;

struct TickCase {
    std::string name;
    double min, max, pixelsPerDecade;
    std::vector<LogTick> want;
};

constexpr bool M = true, m = false; // major, minor
constexpr bool L = true, U = false; // labelled, unlabelled

class LogTicksTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(LogTicksTest, TicksOfTheRange)
{
    const TickCase& c = GetParam();
    const std::vector<LogTick> got = qv::plot::LogTicks(c.min, c.max, c.pixelsPerDecade, 30);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].Value, c.want[i].Value) << "tick " << i;
        EXPECT_EQ(got[i].Major, c.want[i].Major) << "tick " << i << " at " << got[i].Value;
        EXPECT_EQ(got[i].Labelled, c.want[i].Labelled) << "tick " << i << " at " << got[i].Value;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, LogTicksTest,
    ::testing::Values(
        // Six decades at 60 px each: every decade labelled, 2 and 5 marked.
        TickCase{"thousandth_to_thousand", 0.001, 1000, 60,
            {{0.001, M, L}, {0.002, m, U}, {0.005, m, U}, {0.01, M, L}, {0.02, m, U}, {0.05, m, U},
                {0.1, M, L}, {0.2, m, U}, {0.5, m, U}, {1, M, L}, {2, m, U}, {5, m, U}, {10, M, L},
                {20, m, U}, {50, m, U}, {100, M, L}, {200, m, U}, {500, m, U}, {1000, M, L}}},
        // The spectrum's default range: no 500 beyond 350.
        TickCase{"one_to_350", 1, 350, 150,
            {{1, M, L}, {2, m, U}, {5, m, U}, {10, M, L}, {20, m, U}, {50, m, U}, {100, M, L}, {200, m, U}}},
        // 600 decades at one pixel each: every 50th decade, no minor marks.
        TickCase{"six_hundred_decades", 1e-300, 1e300, 1,
            {{1e-300, M, L}, {1e-250, M, L}, {1e-200, M, L}, {1e-150, M, L}, {1e-100, M, L}, {1e-50, M, L},
                {1, M, L}, {1e50, M, L}, {1e100, M, L}, {1e150, M, L}, {1e200, M, L}, {1e250, M, L},
                {1e300, M, L}}},
        // Inside one decade with room: the 2 and 5 carry the numbers.
        TickCase{"two_to_eight", 2, 8, 300, {{2, m, L}, {5, m, L}}},
        TickCase{"twenty_to_eighty", 20, 80, 300, {{20, m, L}, {50, m, L}}},
        // Two decades where a decade is 20 px: every second decade.
        TickCase{"tight", 1, 100, 20, {{1, M, L}, {100, M, L}}},
        // Every second decade (19 px each): the even exponents only, and no
        // 2 and 5 marks, which belong to decades that are all shown.
        TickCase{"every_second_decade", 0.1, 10, 19, {{1, M, L}}},
        TickCase{"room_for_minors", 0.1, 10, 30,
            {{0.1, M, L}, {0.2, m, U}, {0.5, m, U}, {1, M, L}, {2, m, U}, {5, m, U}, {10, M, L}}},
        // Nothing a logarithmic axis can show.
        TickCase{"zero_minimum", 0, 10, 100, {}}, TickCase{"negative_minimum", -1, 10, 100, {}},
        TickCase{"inverted", 10, 1, 100, {}}, TickCase{"infinite_maximum", 1, HUGE_VAL, 100, {}},
        TickCase{"no_pixels", 1, 10, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(LogTicksTest, AtMostAHundredTicks)
{
    const std::vector<LogTick> ticks = qv::plot::LogTicks(1e-300, 1e300, 1000, 30);
    EXPECT_EQ(ticks.size(), 100u);
    EXPECT_DOUBLE_EQ(ticks.front().Value, 1e-300);
}

TEST(SnapOutwardToDecades, WidensToWholeDecades)
{
    struct Case {
        double min, max, wantMin, wantMax;
    };
    const Case cases[] = {
        {0.00123, 45.6, 0.001, 100},
        {1, 350, 1, 1000},
        {1.5, 350, 1, 1000},
        {100, 100, 100, 1000},
        {0.5, 0.5, 0.1, 1},
        {0.001, 1000, 0.001, 1000},
        {-1, 10, -1, 10},
        {0, 10, 0, 10},
        {10, 1, 10, 1},
    };
    for (const Case& c : cases) {
        double lo = c.min, hi = c.max;
        qv::plot::SnapOutwardToDecades(lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.wantMin) << c.min << " .. " << c.max;
        EXPECT_DOUBLE_EQ(hi, c.wantMax) << c.min << " .. " << c.max;
    }
}

TEST(SnapInLogarithm, MovesToWholeStepsOfTheLogarithm)
{
    struct Case {
        double v, step, want;
    };
    const Case cases[] = {
        {2, 1, 1},
        {4, 1, 10},
        {150, 0.5, 100},
        {9.94, 0.01, 10},
        {0, 1, 0},
        {-5, 1, -5},
        {7, 0, 7},
        {7, -1, 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(qv::plot::SnapInLogarithm(c.v, c.step), c.want) << c.v << " by " << c.step;
}

TEST(LogOrGap, ALogarithmOrABreakInTheCurve)
{
    constexpr double G = qv::plot::kGapMarker;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v, want;
    } cases[] = {
        {100, 2},
        {1, 0},
        {0.001, -3},
        // No logarithm: the curve breaks.
        {0, G},
        {-0.0, G},
        {-3, G},
        {inf, G},
        {-inf, G},
        {std::nan(""), G},
        // A gap stays a gap (it is negative, so it has no logarithm either).
        {G, G},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(qv::plot::LogOrGap(c.v), c.want) << c.v;
}

} // namespace
