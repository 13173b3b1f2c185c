// The scale rules: the round tick step, the walk along a step's multiples,
// snapping a value to whole steps, the ranges scanned from the curves and
// their widening.

#include "controls/graphpanel/plot/scale.h"

#include "controls/graphpanel/plot/gap.h"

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

TEST(AutoTickStep, AsManyIntervalsAsLabelsFit)
{
    // Spacing s = max(minSpacing, 5 * label / 2), at least 1; n = panel / s,
    // at least 2 across zero, at most 10; then TickStep(range, n).
    struct Case {
        int label, panel, minSpacing;
        Range r;
        double want;
    };
    const Case cases[] = {
        {20, 250, 30, {0.0, 1.0}, 0.2},    // s = 50, n = 5: 1 / 5
        {20, 500, 30, {0.0, 100.0}, 10.0}, // s = 50, n = 10
        {10, 500, 30, {0.0, 100.0}, 10.0}, // s = 30, n = 16 capped at 10
        {20, 60, 30, {1.0, 3.0}, 2.0},     // n = 1: TickStep(2, 1)
        {20, 60, 30, {-1.0, 1.0}, 1.0},    // n = 1 raised to 2 across zero
        {20, 0, 30, {0.0, 10.0}, 10.0},    // n = 0 counts as one interval
        {0, 100, 0, {0.0, 10.0}, 1.0},     // s = 0 becomes 1: n = 100 capped at 10
        {0, 100, -5, {0.0, 10.0}, 1.0},    // a negative least spacing too
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AutoTickStep(c.label, c.panel, c.minSpacing, c.r), c.want)
            << c.label << " px labels on " << c.panel << " px over " << c.r.Min << " .. " << c.r.Max;
}

TEST(WidenToStep, OutwardToWholeTicksOrAFinerStep)
{
    struct Case {
        Range r;
        bool toTick;
        double tick;
        Range want;
    };
    const Case cases[] = {
        {{0.3, 9.2}, true, 2.0, {0.0, 10.0}},  // floor(0.15) = 0, ceil(4.6) = 5
        {{-3.0, 7.0}, true, 2.5, {-5.0, 7.5}}, // floor(-1.2) = -2, ceil(2.8) = 3
        {{2.0, 6.0}, true, 2.0, {2.0, 6.0}},   // already on ticks
        // Not to ticks: TickStep(9.5, 100) = 0.1 (9.5 / 100 = 0.095 rounds up
        // to 10 * 0.01), so 0.25 .. 9.75 becomes 2 * 0.1 .. 98 * 0.1.
        {{0.25, 9.75}, false, 2.0, {0.2, 9.8}},
        // An empty range gets the unit step: 5 stays 5.
        {{5.0, 5.0}, false, 2.0, {5.0, 5.0}},
        // No usable tick: the range stays.
        {{0.3, 9.2}, true, 0.0, {0.3, 9.2}},
        {{0.3, 9.2}, true, -1.0, {0.3, 9.2}},
        {{0.3, 9.2}, true, kNaN, {0.3, 9.2}},
        {{0.3, 9.2}, true, kInf, {0.3, 9.2}},
    };
    for (const Case& c : cases) {
        const Range got = WidenToStep(c.r, c.toTick, c.tick);
        EXPECT_DOUBLE_EQ(got.Min, c.want.Min) << c.r.Min << " .. " << c.r.Max << " by " << c.tick;
        EXPECT_DOUBLE_EQ(got.Max, c.want.Max) << c.r.Min << " .. " << c.r.Max << " by " << c.tick;
    }
}

TEST(EqualAspect, TheAxisWithMorePixelsPerUnitWidensAboutItsCentre)
{
    struct Case {
        AxisRanges r;
        int width, height;
        AxisRanges want;
    };
    const Case cases[] = {
        // 10 x 10 units on 200 x 100 px: x gets 20 px per unit, y 10; x
        // widens by (200 * 10 / 100 - 10) / 2 = 5 on each side.
        {{{0, 10}, {0, 10}}, 200, 100, {{-5, 15}, {0, 10}}},
        // On 100 x 200 px y widens by (200 * 10 / 100 - 10) / 2 = 5.
        {{{0, 10}, {0, 10}}, 100, 200, {{0, 10}, {-5, 15}}},
        // 4 x 1 units on 400 x 400 px: y widens by (400 * 4 / 400 - 1) / 2 = 1.5.
        {{{0, 4}, {0, 1}}, 400, 400, {{0, 4}, {-1.5, 2.5}}},
        // Already equal.
        {{{0, 10}, {0, 10}}, 100, 100, {{0, 10}, {0, 10}}},
        // Empty, inverted or infinite ranges, or no area: nothing changes.
        {{{1, 1}, {0, 10}}, 200, 100, {{1, 1}, {0, 10}}},
        {{{0, 10}, {5, 2}}, 200, 100, {{0, 10}, {5, 2}}},
        {{{0, kInf}, {0, 10}}, 200, 100, {{0, kInf}, {0, 10}}},
        {{{0, 10}, {0, 10}}, 0, 100, {{0, 10}, {0, 10}}},
        {{{0, 10}, {0, 10}}, 200, -1, {{0, 10}, {0, 10}}},
    };
    for (const Case& c : cases) {
        const AxisRanges got = EqualAspect(c.r, c.width, c.height);
        EXPECT_DOUBLE_EQ(got.X.Min, c.want.X.Min) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(got.X.Max, c.want.X.Max) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(got.Y.Min, c.want.Y.Min) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(got.Y.Max, c.want.Y.Max) << c.width << " x " << c.height;
    }
}

constexpr double G = kGapMarker;

void ExpectScan(const ScanRange& got, double min, double max)
{
    EXPECT_TRUE(got.Found);
    EXPECT_EQ(got.Min, min);
    EXPECT_EQ(got.Max, max);
}

TEST(ScanFull, EveryPointOfEveryCurveButGaps)
{
    const double x1[] = {1, 2, 3};
    const double y1[] = {5, -1, 4};
    // A gap marker or a value without a position in the scanned coordinate
    // is passed over; the other coordinate of that point still counts.
    const double x2[] = {-2, G, 10, kNaN};
    const double y2[] = {0, 7, kInf, 6};
    const SeriesView curves[] = {{x1, y1, 2}, {x2, y2, 3}};
    ExpectScan(ScanFull(curves, Axis::X), -2, 10);
    ExpectScan(ScanFull(curves, Axis::Y), -1, 7);
    // Last bounds the points read: the first two points of each curve only.
    const SeriesView firstTwo[] = {{x1, y1, 1}, {x2, y2, 1}};
    ExpectScan(ScanFull(firstTwo, Axis::X), -2, 2);
    ExpectScan(ScanFull(firstTwo, Axis::Y), -1, 7);
    // A curve without data is passed over.
    const SeriesView withEmpty[] = {{nullptr, nullptr, 5}, {x1, y1, 2}, {x1, nullptr, 2}};
    ExpectScan(ScanFull(withEmpty, Axis::X), 1, 3);
}

TEST(ScanFull, NoRangeWithoutAWidthOfAtLeastTheLeastScanWidth)
{
    const double one[] = {4};
    const double close[] = {1.0, 1.000001};                  // 1e-6 apart
    const double apart[] = {1.0, 1.0 + 2 * kLeastScanWidth}; // 2e-5 apart
    const double gaps[] = {G, kNaN};
    const SeriesView single[] = {{one, one, 0}};
    const SeriesView narrow[] = {{close, close, 1}};
    const SeriesView wide[] = {{apart, apart, 1}};
    const SeriesView allGaps[] = {{gaps, gaps, 1}};
    const SeriesView noData[] = {{nullptr, nullptr, 3}};
    EXPECT_FALSE(ScanFull({}, Axis::X).Found);
    EXPECT_FALSE(ScanFull(single, Axis::X).Found);
    EXPECT_FALSE(ScanFull(narrow, Axis::Y).Found);
    EXPECT_TRUE(ScanFull(wide, Axis::Y).Found);
    EXPECT_FALSE(ScanFull(allGaps, Axis::X).Found);
    EXPECT_FALSE(ScanFull(noData, Axis::X).Found);
}

TEST(ScanWindow, TheDependentCoordinateWithinTheWindowAndAtItsEdges)
{
    // A tent: 0 at u = 0 and 20, 100 at u = 10. Over the window 5 .. 15 the
    // segments cross its edges at 0 + 5 * 100 / 10 = 50 and at
    // 100 + 5 * (0 - 100) / 10 = 50, and the peak lies inside.
    const double u[] = {0, 10, 20};
    const double d[] = {0, 100, 0};
    const SeriesView yOverX[] = {{u, d, 2}};
    const SeriesView xOverY[] = {{d, u, 2}};
    ExpectScan(ScanWindow(yOverX, Axis::Y, 5, 15), 50, 100);
    ExpectScan(ScanWindow(xOverY, Axis::X, 5, 15), 50, 100);
    // A window over the rising side alone: the crossings 20 and 40.
    ExpectScan(ScanWindow(yOverX, Axis::Y, 2, 4), 20, 40);

    // A segment with a gap at either end crosses nothing: read through the
    // gap, the crossing at 15 would be 100 + 5 * (G - 100) / 10, near -5e5.
    const double dGap[] = {0, 100, G};
    const double uGap[] = {0, 10, G};
    const SeriesView gapInD[] = {{u, dGap, 2}};
    const SeriesView gapInU[] = {{uGap, d, 2}};
    ExpectScan(ScanWindow(gapInD, Axis::Y, 5, 15), 50, 100);
    ExpectScan(ScanWindow(gapInU, Axis::Y, 5, 15), 50, 100);
    // A point with no position is no point either.
    const double dNaN[] = {0, kNaN, 0};
    const SeriesView nanPeak[] = {{u, dNaN, 2}};
    EXPECT_FALSE(ScanWindow(nanPeak, Axis::Y, 5, 15).Found);

    // A segment along an edge (u constant) crosses it at its first end.
    const double uFlat[] = {5, 5};
    const double dFlat[] = {1, 3};
    const SeriesView flat[] = {{uFlat, dFlat, 1}};
    ExpectScan(ScanWindow(flat, Axis::Y, 5, 5), 1, 3);

    // Nothing within the window, no curves, no data: no range.
    const double far[] = {0, 1};
    const SeriesView outside[] = {{far, far, 1}};
    EXPECT_FALSE(ScanWindow(outside, Axis::Y, 5, 6).Found);
    EXPECT_FALSE(ScanWindow({}, Axis::Y, 5, 6).Found);
    const SeriesView noData[] = {{nullptr, d, 2}};
    EXPECT_FALSE(ScanWindow(noData, Axis::Y, 5, 15).Found);
}

TEST(ScanLogAxis, ValuesAboveZeroOfPointsWithoutAGapMarker)
{
    const double x[] = {0.5, -1, 0, 10, 100, 1000, kInf};
    const double y[] = {1, 2, 3, G, 4, 5, 6};
    const SeriesView curves[] = {{x, y, 6}, {nullptr, y, 6}};
    // x: 0.5, 100 and 1000 have a place; -1, 0 and infinity none, and 10
    // stands at a gap marker in y.
    ExpectScan(ScanLogAxis(curves, Axis::X, false, {}), 0.5, 1000);
    // y: the marker itself has no place; every other value has, whatever
    // its x (only the marker breaks a curve here).
    ExpectScan(ScanLogAxis(curves, Axis::Y, false, {}), 1, 6);
    // Windowed by the other coordinate: y within 2 .. 4.5 leaves x = -1, 0,
    // 10 (at the marker) and 100; a single value is a range.
    ExpectScan(ScanLogAxis(curves, Axis::X, true, {2, 4.5}), 100, 100);
    // x within 1 .. 100 leaves y = G and 4.
    ExpectScan(ScanLogAxis(curves, Axis::Y, true, {1, 100}), 4, 4);
    EXPECT_FALSE(ScanLogAxis(curves, Axis::Y, true, {1e6, 1e7}).Found);
    EXPECT_FALSE(ScanLogAxis({}, Axis::X, false, {}).Found);
    const double negative[] = {-3, 0};
    const SeriesView none[] = {{negative, negative, 1}};
    EXPECT_FALSE(ScanLogAxis(none, Axis::X, false, {}).Found);
}

} // namespace
