// The polar view's arithmetic: stored points as x-y data around the origin,
// and the values of the labels up the vertical axis.

#include "controls/graphpanel/plot/polar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qv::plot;

// Angles clockwise from straight up (mirrored: anticlockwise); the distance
// is max(value, floor) - centre. The directions are worked from the
// geometry; cos and sin of the angles in radians are exact only up to
// rounding, hence the tolerance.
TEST(ToPolar, TurnsAnglesClockwiseFromStraightUp)
{
    struct Case {
        double angle, value, floor, centre;
        bool mirrored;
        double x, y;
    };
    const Case cases[] = {
        {0.0, 10.0, 0.0, 0.0, false, 0.0, 10.0},  // straight up
        {90.0, 10.0, 0.0, 0.0, false, 10.0, 0.0}, // clockwise to the right
        {180.0, 10.0, 0.0, 0.0, false, 0.0, -10.0}, {270.0, 10.0, 0.0, 0.0, false, -10.0, 0.0},
        {90.0, 10.0, 0.0, 0.0, true, -10.0, 0.0}, // mirrored: to the left
        {270.0, 10.0, 0.0, 0.0, true, 10.0, 0.0},
        {45.0, 2.0, 0.0, 0.0, false, 1.4142135623730951, 1.4142135623730951}, // sqrt(2) each way
        {0.0, 2.0, 5.0, 0.0, false, 0.0, 5.0},                                // below the floor: the floor
        {0.0, 30.0, 0.0, 10.0, false, 0.0, 20.0}, // the centre value sits at the origin
        {0.0, 5.0, 0.0, 10.0, false, 0.0, -5.0},  // below the centre: through the origin
    };
    for (const Case& c : cases) {
        const PolarPoint p = ToPolar(c.angle, c.value, c.floor, c.centre, c.mirrored);
        EXPECT_NEAR(p.X, c.x, 1e-12) << c.angle << (c.mirrored ? " mirrored" : "");
        EXPECT_NEAR(p.Y, c.y, 1e-12) << c.angle << (c.mirrored ? " mirrored" : "");
    }
}

TEST(ToPolar, AGapStaysAGap)
{
    struct Case {
        double angle, value, floor;
    };
    const Case cases[] = {
        {kGapMarker, 10.0, 0.0}, {30.0, kGapMarker, 0.0},
        {30.0, kGapMarker, -2e6}, // even with a floor below the marker
    };
    for (const Case& c : cases) {
        for (bool mirrored : {false, true}) {
            const PolarPoint p = ToPolar(c.angle, c.value, c.floor, 0.0, mirrored);
            EXPECT_EQ(p.X, kGapMarker);
            EXPECT_EQ(p.Y, kGapMarker);
        }
    }
}

// Angles 0, 90, 180 at distances 1, 2, 3: up, right, down; mirrored, the
// left half comes first from its last point back: down, left, up.
TEST(PolarCurve, MirroredTheLeftHalfRunsBackIntoTheRightHalf)
{
    const double angle[] = {0.0, 90.0, 180.0};
    const double value[] = {1.0, 2.0, 3.0};
    struct Point {
        double x, y;
    };
    struct Case {
        bool mirrored;
        std::vector<Point> want;
    };
    const Case cases[] = {
        {false, {{0, 1}, {2, 0}, {0, -3}}},
        {true, {{0, -3}, {-2, 0}, {0, 1}, {0, 1}, {2, 0}, {0, -3}}},
    };
    for (const Case& c : cases) {
        std::vector<double> x{7.0}, y; // whatever was in them goes
        PolarCurve(angle, value, 2, 0.0, 0.0, c.mirrored, x, y);
        ASSERT_EQ(x.size(), c.want.size());
        ASSERT_EQ(y.size(), c.want.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i], c.want[i].x, 1e-12) << i << (c.mirrored ? " mirrored" : "");
            EXPECT_NEAR(y[i], c.want[i].y, 1e-12) << i << (c.mirrored ? " mirrored" : "");
        }
    }
}

TEST(PolarCurve, AGapKeepsItsPlaceAndNoPointsGiveNoList)
{
    const double angle[] = {0.0, kGapMarker, 180.0};
    const double value[] = {1.0, 2.0, 3.0};
    std::vector<double> x, y;
    PolarCurve(angle, value, 2, 0.0, 0.0, true, x, y);
    ASSERT_EQ(x.size(), 6u);
    EXPECT_EQ(x[1], kGapMarker); // the left half, backwards
    EXPECT_EQ(y[1], kGapMarker);
    EXPECT_EQ(x[4], kGapMarker); // the right half
    EXPECT_EQ(y[4], kGapMarker);

    PolarCurve(angle, value, -1, 0.0, 0.0, true, x, y);
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(y.empty());
}

TEST(LabelValue, ARoundingResidueIsZero)
{
    struct Case {
        double s, centre, want;
    };
    const Case cases[] = {
        {0.1 + 0.2, -0.3, 0.0}, // 0.30000000000000004 - 0.3: a residue of 5.6e-17
        {10.0, -10.0, 0.0},
        {0.0, 0.0, 0.0},
        {3.0, -1.0, 2.0},
        {1.0, 0.0, 1.0},
        {1e-12, 0.0, 1e-12}, // small, but no residue: it stays
        {-4.0, 1.5, -2.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelValue(c.s, c.centre), c.want) << c.s << " + " << c.centre;
}

} // namespace
