// The one data <-> pixel mapping per axis: forward conversions round by
// adding 0.5 and dropping the fraction (no clamping to the plot), backward
// ones snap to the resolution and clamp into the range.

#include "controls/graphpanel/plot/axis_map.h"

#include <gtest/gtest.h>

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

} // namespace
