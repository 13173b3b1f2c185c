// The one data <-> pixel mapping per axis: forward conversions round by
// adding 0.5 and dropping the fraction (no clamping to the plot), backward
// ones snap to the resolution and clamp into the range.

#include "controls/graphpanel/plot/axis_map.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qv::plot;

// x 0 .. 100 over columns 40 .. 440 (4 px per unit); y 0 .. 10 over rows
// 20 .. 220 (20 px per unit).
AxisMap XAxis(bool reversed = false)
{
    return {0, 100, 4, 1, 40, 400, reversed};
}
AxisMap YAxis(bool reversed = false)
{
    return {0, 10, 20, 1, 20, 200, reversed};
}

TEST(AxisMap, ForwardConversions)
{
    struct Case {
        const char* what;
        bool y, reversed;
        double v;
        int want;
    };
    const Case cases[] = {
        {"x range start", false, false, 0, 40},
        {"x range end", false, false, 100, 440},
        {"90.1 truncated", false, false, 12.4, 90},
        {"90.6 truncated", false, false, 12.65, 91},
        {"-39.5 toward zero, not clamped", false, false, -20, -39},
        {"reversed x start at the right edge", false, true, 0, 440},
        {"reversed x end at the left edge", false, true, 100, 40},
        {"y range end at the top", true, false, 10, 20},
        {"y range start at the bottom", true, false, 0, 220},
        {"offset -0.7 truncates to 0", true, false, -0.06, 220},
        {"reversed y start at the top", true, true, 0, 20},
        {"reversed y end at the bottom", true, true, 10, 220},
        {"far beyond the range", false, false, 1e300, kFarPixel},
        {"far below the range", true, false, -1e300, kFarPixel},
    };
    for (const Case& c : cases) {
        const int got = c.y ? ToRow(YAxis(c.reversed), c.v) : ToColumn(XAxis(c.reversed), c.v);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// The unrounded places a vector file draws at: the forward conversions
// without their rounding, so the pixel is always the nearest to them.
TEST(AxisMap, ExactPlacesLieBetweenPixels)
{
    struct Case {
        const char* what;
        bool y, reversed;
        double v;
        double want;
    };
    const Case cases[] = {
        {"x range start", false, false, 0, 40},
        {"12.4 at 4 px per unit", false, false, 12.4, 89.6},
        {"reversed 12.4 from the right edge", false, true, 12.4, 390.4},
        {"y 2.53 at 20 px per unit up from 220", true, false, 2.53, 169.4},
        {"reversed y 2.53 down from 20", true, true, 2.53, 70.6},
    };
    for (const Case& c : cases) {
        const double got = c.y ? ExactRow(YAxis(c.reversed), c.v) : ExactColumn(XAxis(c.reversed), c.v);
        EXPECT_NEAR(got, c.want, 1e-9) << c.what;
        const int pixel = c.y ? ToRow(YAxis(c.reversed), c.v) : ToColumn(XAxis(c.reversed), c.v);
        EXPECT_LE(std::fabs(got - pixel), 0.5) << c.what;
    }
    const AxisMap log{1, 1000, 100, 1, 0, 300, false, true};
    EXPECT_NEAR(ExactColumn(log, 10), 100, 1e-9) << "a decade is 100 px";
    EXPECT_NEAR(ExactColumn(log, 2), 100 * std::log10(2.0), 1e-9);
}

TEST(AxisMap, BackwardConversionsSnapAndClamp)
{
    // -10 .. 10 over 200 columns from 0, snap step 0.5: column 173 is 7.3.
    const AxisMap snap{-10, 10, 10, 0.5, 0, 200, false};
    struct Case {
        const char* what;
        int px;
        double want;
    };
    const Case cases[] = {
        {"7.3 to 7.5", 173, 7.5},
        {"7.2 to 7.0", 172, 7.0},
        {"0.3 to 0, not 0.5", 103, 0.0},
        {"-0.6 to -0.5", 94, -0.5},
        {"left of the plot: the start", -50, -10},
        {"right of the plot: the end", 400, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ColumnToData(snap, c.px), c.want) << c.what;

    EXPECT_EQ(RowToData(YAxis(), 20), 10.0) << "the top edge is the range's top";
    EXPECT_EQ(RowToData(YAxis(true), 20), 0.0) << "reversed: its bottom";
    EXPECT_EQ(RowToData(YAxis(), 120), 5.0);
    EXPECT_EQ(ColumnToData(XAxis(true), 40), 100.0);
    // Without a scale every pixel is the range's start (x) or top (y).
    EXPECT_EQ(ColumnToData({3, 9, 0, 1, 40, 400, false}, 123), 3.0);
    EXPECT_EQ(RowToData({3, 9, 0, 1, 20, 200, false}, 123), 9.0);
}

TEST(AxisMap, TheFastTestHoldsOnlyWhereTruncationNeedsNoClamp)
{
    struct Case {
        const char* what;
        AxisMap m;
        bool columns, rows;
    };
    const Case cases[] = {
        {"an ordinary plot", {0, 100, 4, 1, 40, 400, false}, true, true},
        {"a range far wider than the plot's pixels", {0, 1e9, 1, 1, 40, 400, false}, false, false},
        {"an undefined scale", {0, 1, std::nan(""), 1, 40, 400, false}, false, false},
        {"a plot edge beyond the far pixel", {0, 1, 1, 1, 0, 1 << 22, false}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainColumns(c.m), c.columns) << c.what;
        EXPECT_EQ(PlainRows(c.m), c.rows) << c.what;
    }
}

// A logarithmic x axis 1 .. 1000 at 100 px per decade over columns 40 .. 340,
// a logarithmic y axis 0.01 .. 100 at 50 px per decade over rows 20 .. 220;
// both snap to a hundredth of a decade.
AxisMap LogX(bool reversed = false)
{
    return {1, 1000, 100, 0.01, 40, 300, reversed, true};
}
AxisMap LogY(bool reversed = false)
{
    return {0.01, 100, 50, 0.01, 20, 200, reversed, true};
}

TEST(AxisMap, LogarithmicForwardConversions)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        bool y, reversed;
        double v;
        int want;
    };
    // x: log10(v) decades from 1, times 100, + 0.5 + 40, truncated.
    // y: log10(v) + 2 decades from 0.01, times 50, + 0.5, truncated, counted
    // up from row 220 (down from row 20 reversed).
    const Case cases[] = {
        {"the range's start", false, false, 1, 40},
        {"one decade", false, false, 10, 140},
        {"the range's end", false, false, 1000, 340},
        {"half a decade", false, false, std::sqrt(10.0), 90},
        {"beyond the end", false, false, 1e5, 540},
        {"one decade, reversed: 40 + 0.5 + 300 - 100", false, true, 10, 240},
        {"zero has no logarithm: far left", false, false, 0, -kFarPixel},
        {"a negative value: far left", false, false, -5, -kFarPixel},
        {"NaN: far left", false, false, nan, -kFarPixel},
        {"zero, reversed: far right", false, true, 0, kFarPixel},
        {"y at 10: 150 px up", true, false, 10, 70},
        {"y at 10, reversed", true, true, 10, 170},
        {"y at the range's start", true, false, 0.01, 220},
        {"y zero: far below", true, false, 0, kFarPixel},
        {"y zero, reversed: 20 - the far pixel", true, true, 0, 20 - kFarPixel},
    };
    for (const Case& c : cases) {
        const int got = c.y ? ToRow(LogY(c.reversed), c.v) : ToColumn(LogX(c.reversed), c.v);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST(AxisMap, LogarithmicBackwardConversionsSnapInTheLogarithm)
{
    struct Case {
        const char* what;
        bool y;
        AxisMap m;
        int pixel;
        double want;
    };
    AxisMap flat = LogX();
    flat.Min = 2;
    flat.Scale = 0;
    AxisMap inverted = LogX();
    inverted.Min = 100;
    inverted.Max = 10;
    const Case cases[] = {
        // x: log10 of the start plus (column - 40) / 100 decades.
        {"one decade", false, LogX(), 140, 10},
        {"half a decade", false, LogX(), 90, std::sqrt(10.0)},
        {"left of the plot: 10^-0.4, kept in the range", false, LogX(), 0, 1},
        {"right of the plot: 10^3.6, kept in the range", false, LogX(), 400, 1000},
        {"reversed: 100 px from the right end", false, LogX(true), 240, 10},
        // Without a scale every column stands for the start: 10^log10(2)
        // snaps to 10^0.3 = 1.995, which the range takes up to 2.
        {"no scale", false, flat, 500, 2},
        // An inverted range: 10^3 is above the upper end, which is tested
        // first and wins.
        {"inverted range", false, inverted, 140, 10},
        // y: log10 of the end minus (row - 20) / 50 decades.
        {"y one decade below the top", true, LogY(), 70, 10},
        {"y at the top", true, LogY(), 20, 100},
        {"y at the bottom", true, LogY(), 220, 0.01},
        {"y reversed: one decade above the start", true, LogY(true), 70, 0.1},
        {"y far below the plot", true, LogY(), 500, 0.01},
        {"y above the plot", true, LogY(), -100, 100},
    };
    for (const Case& c : cases) {
        const double got = c.y ? RowToData(c.m, c.pixel) : ColumnToData(c.m, c.pixel);
        EXPECT_DOUBLE_EQ(got, c.want) << c.what;
    }
}

TEST(AxisMap, ALogarithmicAxisIsTheLinearAxisOverTheLogarithms)
{
    const AxisMap linear = OverLogarithms(LogX());
    // 1 .. 1000 becomes 0 .. 3 decades; the rest stays.
    EXPECT_EQ(linear.Min, 0.0);
    EXPECT_EQ(linear.Max, 3.0);
    EXPECT_FALSE(linear.Log);
    EXPECT_EQ(linear.Scale, 100.0);
    EXPECT_EQ(linear.Resolution, 0.01);
    EXPECT_EQ(linear.Start, 40);
    EXPECT_EQ(linear.Length, 300);
    // A logarithm 1 (the value 10) sits where the value does on the log axis.
    EXPECT_EQ(ToColumn(linear, 1.0), 140);
    EXPECT_EQ(ToColumn(OverLogarithms(LogX(true)), 1.0), 240);
    // A linear axis is left as it is.
    const AxisMap x = OverLogarithms(XAxis());
    EXPECT_EQ(x.Min, 0.0);
    EXPECT_EQ(x.Max, 100.0);
    EXPECT_FALSE(x.Log);
}

} // namespace
