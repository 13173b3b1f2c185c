// The polar view's arithmetic: stored points as x-y data around the origin,
// and the values of the labels up the vertical axis.

#include "controls/graphpanel/plot/polar.h"

#include <gtest/gtest.h>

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
