// The curved earth's drop below the straight line through the range's ends,
// the largest drop at mid-range, and the lift in pixels.

#include "controls/graphpanel/plot/curved_earth.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace qv::plot;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values chosen so that every product is exact in binary.
TEST(DropAt, IsTheProductOfTheDistancesToBothEnds)
{
    struct Case {
        double x, min, max, factor, want;
    };
    const Case cases[] = {
        {2.0, 0.0, 10.0, 0.5, 8.0},                                  // 2 * 8 * 0.5
        {5.0, 0.0, 10.0, 0.5, 12.5},                                 // 5 * 5 * 0.5: the middle
        {0.0, 0.0, 10.0, 0.5, 0.0},                                  // the ends stay on the line
        {10.0, 0.0, 10.0, 0.5, 0.0}, {5.0, 0.0, 10.0, -0.25, -6.25}, // an earth curving the other way
        {12.0, 0.0, 10.0, 1.0, -24.0},                               // beyond the range: 12 * -2
        {-3.0, -4.0, 4.0, 2.0, 14.0},                                // 1 * 7 * 2
        {3.0, 0.0, 10.0, 0.0, 0.0},                                  // no curvature
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropAt(c.x, c.min, c.max, c.factor), c.want) << c.x << " in " << c.min << ".." << c.max;
}

TEST(LargestDrop, IsTheSquareOfHalfTheRangeTimesTheFactor)
{
    struct Case {
        double min, max, factor, want;
    };
    const Case cases[] = {
        {0.0, 10.0, 0.5, 12.5},                          // 5 * 5 * 0.5, the drop at x = 5 above
        {-4.0, 4.0, 2.0, 32.0},                          // 4 * 4 * 2
        {0.0, 10.0, -0.25, -6.25}, {3.0, 3.0, 1.0, 0.0}, // an empty range has no drop
        {10.0, 0.0, 1.0, 25.0},                          // (-5)^2: the sign of the range does not matter
    };
    for (const Case& c : cases)
        EXPECT_EQ(LargestDrop(c.min, c.max, c.factor), c.want) << c.min << ".." << c.max;
}

// A drop in pixels is rounded half up by adding 0.5 and dropping the
// fraction toward zero, so a negative drop rounds toward zero as well.
TEST(LiftOf, RoundsHalfUpTowardZeroAndStaysWithinReach)
{
    struct Case {
        double yScale, drop;
        double raw;
        int want;
    };
    const Case cases[] = {
        {2.0, 8.0, 16.5, 16},
        {4.0, 0.125, 1.0, 1}, // exactly half a pixel rounds up
        {4.0, 0.0625, 0.75, 0},
        {2.0, -8.0, -15.5, -15}, // toward zero, not down
        {0.0, 8.0, 0.5, 0},      // no scale, no lift
        {1e300, 1.0, 1e300, kFarPixel},
        {-1e300, 1.0, -1e300, -kFarPixel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawLift(c.yScale, c.drop), c.raw) << c.yScale << " * " << c.drop;
        EXPECT_EQ(LiftOf(c.yScale, c.drop), c.want) << c.yScale << " * " << c.drop;
    }
    EXPECT_EQ(LiftOf(kNaN, 1.0), 0);
}

} // namespace
