// Data values to pixels and back.

#include "controls/graphpanel/graphpanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TruncToInt, DropsTheFractionAndSaturates)
{
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {-0.7, 0},
        {2147483646.9, 2147483646},
        {2147483647.5, INT_MAX},
        {1e10, INT_MAX},
        {-2147483648.9, INT_MIN},
        {-1e10, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::TruncToInt(c.v), c.expected) << c.v;
}

// A plot area set by hand: x 0 .. 100 on columns 40 .. 440 (4 px per unit),
// y 0 .. 10 on rows 220 .. 20 (20 px per unit).
struct Mapped : ::testing::Test {
    GraphPanel p;
    Mapped()
    {
        p.FXMin = 0;
        p.FXMax = 100;
        p.FLeftMargin = 40;
        p.FPlotWidth = 400;
        p.FXScale = 4;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FTopMargin = 20;
        p.FPlotHeight = 200;
        p.FYScale = 20;
        p.FXResolution = 1;
        p.FYResolution = 0.5;
    }
};

TEST_F(Mapped, ToGraphXAddsTheMarginBeforeTruncating)
{
    struct Case {
        double x;
        int normal, reversed;
    };
    const Case cases[] = {
        {0, 40, 440},
        {100, 440, 40},
        {12.4, 90, 390},  // 90.1; reversed 390.9
        {12.65, 91, 389}, // 91.1; reversed 389.9
        {-20, -39, 520},  // -39.5 toward zero; no clamping
        {50, 240, 240},
    };
    for (const Case& c : cases) {
        p.FXReversed = false;
        EXPECT_EQ(p.ToGraphX(c.x), c.normal) << c.x;
        p.FXReversed = true;
        EXPECT_EQ(p.ToGraphX(c.x), c.reversed) << c.x << " reversed";
    }
}

TEST_F(Mapped, ToGraphYTruncatesTheOffsetAlone)
{
    struct Case {
        double y;
        int normal, reversed;
    };
    const Case cases[] = {
        {10, 20, 220},
        {0, 220, 20},
        {-0.06, 220, 20}, // -1.2 + 0.5 = -0.7 truncates to 0, not -1
        {2.51, 170, 70},  // 50.2 + 0.5 -> 50
        {12, -20, 260},
    };
    for (const Case& c : cases) {
        p.FYReversed = false;
        EXPECT_EQ(p.ToGraphY(c.y), c.normal) << c.y;
        p.FYReversed = true;
        EXPECT_EQ(p.ToGraphY(c.y), c.reversed) << c.y << " reversed";
    }
}

TEST_F(Mapped, FarValuesSaturateFarOutsideThePlot)
{
    EXPECT_EQ(p.ToGraphX(1e300), qv::kFarPixel);
    EXPECT_EQ(p.ToGraphX(-1e300), -qv::kFarPixel);
    // The offset saturates, then counts from the bottom edge (row 220).
    EXPECT_EQ(p.ToGraphY(1e300), 220 - qv::kFarPixel);
    EXPECT_EQ(p.ToGraphY(-1e300), qv::kFarPixel);
    p.FYReversed = true;
    EXPECT_EQ(p.ToGraphY(1e300), qv::kFarPixel);
    EXPECT_EQ(p.ToGraphY(-1e300), 20 - qv::kFarPixel);
    // Still exact where the value fits.
    EXPECT_EQ(p.ToGraphX(1e6), 4000040);
    // An undefined value gives a defined pixel.
    EXPECT_EQ(p.ToGraphX(kNaN), 0);
}

TEST_F(Mapped, ToDataXSnapsToTheResolutionAndClampsToTheRange)
{
    // x -10 .. 10 at 10 px per unit from column 0, steps of 0.5.
    p.FXMin = -10;
    p.FXMax = 10;
    p.FLeftMargin = 0;
    p.FPlotWidth = 200;
    p.FXScale = 10;
    p.FXResolution = 0.5;
    struct Case {
        int px;
        double expected;
    };
    const Case cases[] = {
        {173, 7.5},                            // 7.3
        {172, 7.0},                            // 7.2
        {103, 0.0},                            // 0.3: below one step, so 0 and not 0.5
        {94, -0.5},                            // -0.6
        {96, 0.0},                             // -0.4
        {0, -10.0}, {200, 10.0}, {-50, -10.0}, // left of the plot: XMin
        {260, 10.0},                           // right of it: XMax
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(p.ToDataX(c.px), c.expected) << c.px;

    // Reversed: counted from the right edge.
    p.FXReversed = true;
    EXPECT_DOUBLE_EQ(p.ToDataX(27), 7.5); // -10 + 173 / 10
    EXPECT_DOUBLE_EQ(p.ToDataX(0), 10.0);
    EXPECT_DOUBLE_EQ(p.ToDataX(200), -10.0);
}

TEST_F(Mapped, ToDataYCountsFromTheTopEdge)
{
    struct Case {
        int py;
        double normal, reversed;
    };
    const Case cases[] = {
        {20, 10, 0},    // the top edge
        {220, 0, 10},   // the bottom edge
        {70, 7.5, 2.5}, // 50 px down
        {77, 7.0, 3.0}, // 10 - 57/20 = 7.15 -> 7.0; reversed 2.85 -> 3.0
        {226, 0, 10},   // below the plot: clamped
        {-100, 10, 0},  // above it
    };
    for (const Case& c : cases) {
        p.FYReversed = false;
        EXPECT_DOUBLE_EQ(p.ToDataY(c.py), c.normal) << c.py;
        p.FYReversed = true;
        EXPECT_DOUBLE_EQ(p.ToDataY(c.py), c.reversed) << c.py << " reversed";
    }
}

TEST_F(Mapped, ToDataYCurvShiftsTheRowByTheDropAtThatColumn)
{
    // Without curvature, and at both ends of the range, there is no drop.
    for (int py : {20, 70, 133, 220}) {
        p.FCurvFactor = 0;
        for (int px : {40, 120, 240, 440})
            EXPECT_EQ(p.ToDataYCurv(px, py), p.ToDataY(py)) << px << "," << py;
        p.FCurvFactor = 0.001;
        EXPECT_EQ(p.ToDataYCurv(40, py), p.ToDataY(py)) << py;
        EXPECT_EQ(p.ToDataYCurv(440, py), p.ToDataY(py)) << py;
    }
    // Mid-range: x 50, drop 50 * 50 * 0.001 = 2.5 units = 50 px; row 20
    // reads as row 70: 7.5.
    p.FCurvFactor = 0.001;
    EXPECT_DOUBLE_EQ(p.ToDataYCurv(240, 20), 7.5);
    EXPECT_EQ(p.ToDataYCurv(240, 20), p.ToDataY(70));
    // A row at the end of the int range does not overflow.
    EXPECT_DOUBLE_EQ(p.ToDataYCurv(240, INT_MAX), 0.0);
}

TEST_F(Mapped, WithoutAScaleTheBackwardConversionsDoNotDivide)
{
    p.FXScale = 0;
    p.FYScale = 0;
    p.FXMin = 3;
    p.FXMax = 3;
    EXPECT_EQ(p.ToDataX(123), 3.0);
    EXPECT_EQ(p.ToDataY(57), 10.0);
    p.FYReversed = true;
    EXPECT_EQ(p.ToDataY(57), 0.0);
    EXPECT_EQ(p.ToGraphX(17.0), 40);
    EXPECT_EQ(p.ToDataYCurv(5, 6), 0.0);
}

} // namespace
