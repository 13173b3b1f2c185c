// The layout of a plot: margins from the label sizes, the plot area, the
// scales, equal aspect in pixels and the room for a curved earth.

#include "controls/graphpanel/plot/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace qv::plot;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScaleOf, PixelsPerUnitOrNoneWithoutARange)
{
    struct Case {
        int pixels;
        double lo, hi, want;
    };
    const Case cases[] = {
        {300, 0.0, 10.0, 30.0},
        {300, 10.0, 0.0, -30.0}, // an inverted range, an inverted scale
        {0, 0.0, 10.0, 0.0},
        {300, 5.0, 5.0, 0.0}, // 300 / 0
        {0, 5.0, 5.0, 0.0},   // 0 / 0
        {300, 0.0, kInf, 0.0},
        {300, -kInf, kInf, 0.0},
        {300, 0.0, kNaN, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleOf(c.pixels, c.lo, c.hi), c.want) << c.pixels << " px over " << c.lo << " .. " << c.hi;
}

std::vector<double> ValuesOf(const LabelValues& l)
{
    return std::vector<double>(l.Value, l.Value + l.Count);
}

TEST(LabelValues, TheNumbersThatSizeTheTicksAndTheLeftMargin)
{
    struct Case {
        Range r;
        double tick;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        // x: ceil(9.2 / 2) * 2 = 10, 10 - 2, ceil(0.3 / 2) * 2 = 2;
        // y: both ends and one tick inside each.
        {{0.3, 9.2}, 2.0, {10, 8, 2}, {9.2, 7.2, 0.3, 2.3}},
        // ceil(-0.4) * 2.5 = -0, -2.5, ceil(-2.8) * 2.5 = -5.
        {{-7.0, -1.0}, 2.5, {0, -2.5, -5}, {-1, -3.5, -7, -4.5}},
        // A negative spacing: ceil(-4.6) * -2 = 8, 8 + 2, ceil(-0.15) * -2 = 0.
        {{0.3, 9.2}, -2.0, {8, 10, 0}, {9.2, 11.2, 0.3, -1.7}},
        // No usable spacing: no x tick numbers; the y ends stay.
        {{1.0, 9.0}, 0.0, {}, {9, 9, 1, 1}},
        {{1.0, 9.0}, kInf, {}, {9, -kInf, 1, kInf}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValuesOf(XTickLabels(c.r, c.tick)), c.x)
            << c.r.Min << " .. " << c.r.Max << " by " << c.tick;
        const std::vector<double> y = ValuesOf(YNumberLabels(c.r, c.tick));
        ASSERT_EQ(y.size(), c.y.size());
        for (std::size_t i = 0; i < y.size(); ++i)
            EXPECT_DOUBLE_EQ(y[i], c.y[i]) << c.r.Min << " .. " << c.r.Max << " by " << c.tick << ", " << i;
    }
    EXPECT_EQ(XTickLabels({1.0, 9.0}, kNaN).Count, 0);
}

// A 400 x 300 panel with tick numbers on both axes and nothing else around
// the plot: lines of 13 + 5 = 18 px, y numbers 30 px wide, the last x
// number 12 px wide. By hand:
//   left   = 30 + 20 = 50,   right = 12 + 5 = 17,
//   top    = 18 + 8 = 26 (the y numbers' line), bottom = 18 + 4 = 22,
//   width  = 400 - 50 - 17 = 333, to a multiple of four: 332,
//   height = 300 - 26 - 22 = 252.
LayoutInput Base()
{
    LayoutInput in{};
    in.Width = 400;
    in.Height = 300;
    in.X = {0.0, 8.0};
    in.Y = {0.0, 4.0};
    in.LeftMargin = 1;
    in.RightMargin = 2;
    in.FixedTopMargin = 3;
    in.BottomMargin = 4;
    in.AutoMargins = true;
    in.LineHeight = 13;
    in.YNumberWidth = 30;
    in.XNumberWidth = 12;
    in.LevelWidth = 40;
    in.XNumbers = true;
    in.YNumbers = true;
    in.CurvDrop = 1.0;
    return in;
}

TEST(LayOut, MarginsPlotAreaAndScales)
{
    struct Case {
        const char* what;
        std::function<void(LayoutInput&)> change;
        Layout want;
    };
    // Scales: 332 / 8 = 41.5 and 252 / 4 = 63 px per unit in the base case.
    const Case cases[] = {
        {"tick numbers only", [](LayoutInput&) {}, {50, 17, 26, 22, 332, 252, 41.5, 63.0}},
        // Caption and y label share the top: two lines, 36 + 8 = 44; x
        // label and legend below the x numbers: three lines, 54 + 4 = 58;
        // 300 - 44 - 58 = 198 high, 198 / 4 = 49.5.
        {"every label",
            [](LayoutInput& in) { in.HasCaption = in.HasXLabel = in.HasYLabel = in.ShowLegend = true; },
            {50, 17, 44, 58, 332, 198, 41.5, 49.5}},
        // The y label alone takes the top line too.
        {"y label without numbers",
            [](LayoutInput& in) {
                in.YNumbers = false;
                in.HasYLabel = true;
            },
            {17, 17, 26, 22, 364, 252, 45.5, 63.0}},
        // Without y numbers the left margin is never narrower than the
        // right one (17); the top keeps its least 10 (0 + 8 is less);
        // 400 - 34 = 366 to 364 wide, 300 - 32 = 268 high.
        {"no y numbers", [](LayoutInput& in) { in.YNumbers = false; },
            {17, 17, 10, 22, 364, 268, 45.5, 67.0}},
        // Nothing at all: the least margins of 10; 380 wide, 22 at the bottom
        // (the x numbers' line is always kept), 300 - 32 = 268 high.
        {"no numbers", [](LayoutInput& in) { in.XNumbers = in.YNumbers = false; },
            {10, 10, 10, 22, 380, 268, 47.5, 67.0}},
        // The colour scale needs 40 + 35 = 75 on the right; the series legend
        // has no line in coverage mode. 400 - 50 - 75 = 275 to 272.
        {"coverage levels",
            [](LayoutInput& in) {
                in.CoverMode = true;
                in.ShowLegend = true;
            },
            {50, 75, 26, 22, 272, 252, 34.0, 63.0}},
        // Margins as set; the top one is the fixed top margin. Label sizes
        // do not count. 400 - 1 - 2 = 397 to 396, 300 - 3 - 4 = 293.
        {"margins as set",
            [](LayoutInput& in) {
                in.AutoMargins = false;
                in.HasCaption = true;
            },
            {1, 2, 3, 4, 396, 293, 49.5, 73.25}},
        // A duct graph is 30 px wide, to 28, whatever the margins.
        {"duct", [](LayoutInput& in) { in.DuctMode = true; }, {50, 17, 26, 22, 28, 252, 3.5, 63.0}},
        // A locked size is taken as it is (no multiple of four), the right
        // and bottom margins give way: 400 - 201 - 50 = 149, 300 - 100 - 26 = 174.
        {"locked size",
            [](LayoutInput& in) {
                in.LockPlotWidth = in.LockPlotHeight = true;
                in.LockedPlotWidth = 201;
                in.LockedPlotHeight = 100;
            },
            {50, 149, 26, 174, 201, 100, 25.125, 25.0}},
        // Margins wider than the panel: the least area 4 x 1, the right and
        // bottom margins negative so that the area stays where it starts:
        // 50 - 4 - 50 = -4, 30 - 1 - 26 = 3.
        {"no room",
            [](LayoutInput& in) {
                in.Width = 50;
                in.Height = 30;
            },
            {50, -4, 26, 3, 4, 1, 0.5, 0.25}},
        {"locked to nothing",
            [](LayoutInput& in) {
                in.LockPlotWidth = in.LockPlotHeight = true;
                in.LockedPlotWidth = -7;
                in.LockedPlotHeight = 0;
            },
            {50, 346, 26, 273, 4, 1, 0.5, 0.25}},
        // No range: no scale.
        {"empty ranges",
            [](LayoutInput& in) {
                in.X = {3.0, 3.0};
                in.Y = {0.0, kInf};
            },
            {50, 17, 26, 22, 332, 252, 0.0, 0.0}},
        // Wide arithmetic: 400 - INT_MIN - 0 = 2^31 + 400 px wide, which is
        // no int, so it saturates.
        {"margins beyond int",
            [](LayoutInput& in) {
                in.AutoMargins = false;
                in.LeftMargin = INT_MIN;
                in.RightMargin = 0;
            },
            {INT_MIN, 0, 3, 4, INT_MAX, 293, INT_MAX / 8.0, 73.25}},
    };
    for (const Case& c : cases) {
        LayoutInput in = Base();
        c.change(in);
        const Layout got = LayOut(in);
        EXPECT_EQ(got.LeftMargin, c.want.LeftMargin) << c.what;
        EXPECT_EQ(got.RightMargin, c.want.RightMargin) << c.what;
        EXPECT_EQ(got.TopMargin, c.want.TopMargin) << c.what;
        EXPECT_EQ(got.BottomMargin, c.want.BottomMargin) << c.what;
        EXPECT_EQ(got.PlotWidth, c.want.PlotWidth) << c.what;
        EXPECT_EQ(got.PlotHeight, c.want.PlotHeight) << c.what;
        EXPECT_DOUBLE_EQ(got.XScale, c.want.XScale) << c.what;
        EXPECT_DOUBLE_EQ(got.YScale, c.want.YScale) << c.what;
    }
}

TEST(LayOut, EqualAspectShrinksTheAxisWithMorePixelsPerUnit)
{
    // Base: 41.5 px per x unit, 63 per y unit: y shrinks to 41.5, and the
    // plot to 4 * 41.5 = 166 high; the bottom margin takes the rest,
    // 300 - 166 - 26 = 108.
    LayoutInput in = Base();
    in.EqualAspect = true;
    Layout got = LayOut(in);
    EXPECT_EQ(got.PlotWidth, 332);
    EXPECT_EQ(got.PlotHeight, 166);
    EXPECT_EQ(got.BottomMargin, 108);
    EXPECT_EQ(got.RightMargin, 17);
    EXPECT_EQ(got.XScale, 41.5);
    EXPECT_EQ(got.YScale, 41.5);

    // 0 .. 16 in y: 252 / 16 = 15.75 per unit; x shrinks to it: 8 * 15.75
    // = 126, to 124 wide; the right margin takes the rest, 400 - 124 - 50.
    in.Y = {0.0, 16.0};
    got = LayOut(in);
    EXPECT_EQ(got.PlotWidth, 124);
    EXPECT_EQ(got.PlotHeight, 252);
    EXPECT_EQ(got.RightMargin, 226);
    EXPECT_EQ(got.BottomMargin, 22);
    EXPECT_EQ(got.XScale, 15.75);
    EXPECT_EQ(got.YScale, 15.75);

    // An axis without a scale, or the least plot area, is left alone.
    in.Y = {2.0, 2.0};
    got = LayOut(in);
    EXPECT_EQ(got.PlotWidth, 332);
    EXPECT_EQ(got.PlotHeight, 252);
    EXPECT_EQ(got.XScale, 41.5);
    EXPECT_EQ(got.YScale, 0.0);
    in.Y = {0.0, 4.0};
    in.Height = 40; // 40 - 48: the least height of 1
    got = LayOut(in);
    EXPECT_EQ(got.PlotHeight, 1);
    EXPECT_EQ(got.XScale, 41.5);
    EXPECT_EQ(got.YScale, 0.25);
}

TEST(LayOut, ACurvedEarthMakesRoomForItsLargestDrop)
{
    // Base (63 px per y unit over 0 .. 4) with a largest drop of 1 unit: the
    // range and the drop share the 252 px, 4 * 63 / (4 + 1) = 50.4 per unit;
    // the drop takes trunc(50.4 + 0.5) = 50 px off the plot's top.
    LayoutInput in = Base();
    in.Curvature = true;
    Layout got = LayOut(in);
    EXPECT_DOUBLE_EQ(got.YScale, 50.4);
    EXPECT_EQ(got.PlotHeight, 202);
    EXPECT_EQ(got.TopMargin, 76);
    EXPECT_EQ(got.BottomMargin, 22);
    EXPECT_EQ(got.XScale, 41.5);

    // No drop: nothing changes. 4 * 63 / 4 = 63.
    in.CurvDrop = 0.0;
    got = LayOut(in);
    EXPECT_EQ(got.YScale, 63.0);
    EXPECT_EQ(got.PlotHeight, 252);
    EXPECT_EQ(got.TopMargin, 26);

    // A drop without a value leaves no scale (and no room to make).
    in.CurvDrop = kNaN;
    got = LayOut(in);
    EXPECT_EQ(got.YScale, 0.0);
    EXPECT_EQ(got.PlotHeight, 252);
    EXPECT_EQ(got.TopMargin, 26);
}

} // namespace

TEST(WidenLeftMargin, RoomForALabelMeasuredAfterTheLayout)
{
    using qv::plot::Columns;
    struct Case {
        const char* name;
        Columns in;
        int labelWidth;
        bool locked;
        Columns want;
    };
    // A 600-pixel panel. Growing by g: left + g, plot (plot - g) / 4 * 4
    // (at least 4), right = 600 - plot - left.
    const Case cases[] = {
        // 40 + 20 = 60 > 30: g = 30, plot 470 -> 468, right 600 - 468 - 60 = 72.
        {"grows", {30, 500, 70}, 40, false, {60, 468, 72}},
        // 5 + 20 = 25 <= 30: the margin is wide enough.
        {"wide enough", {30, 500, 70}, 5, false, {30, 500, 70}},
        // Exactly wide enough (10 + 20 = 30) does not grow either.
        {"exactly wide enough", {30, 500, 70}, 10, false, {30, 500, 70}},
        {"plot width fixed", {30, 500, 70}, 40, true, {30, 500, 70}},
        // g = 30 from a plot of 8: (8 - 30) / 4 * 4 = -20, so the least 4;
        // right 600 - 4 - 60 = 536.
        {"least plot width", {30, 8, 562}, 40, false, {60, 4, 536}},
    };
    for (const Case& c : cases) {
        const Columns got = qv::plot::WidenLeftMargin(c.in, 600, c.labelWidth, c.locked);
        EXPECT_EQ(got.LeftMargin, c.want.LeftMargin) << c.name;
        EXPECT_EQ(got.PlotWidth, c.want.PlotWidth) << c.name;
        EXPECT_EQ(got.RightMargin, c.want.RightMargin) << c.name;
    }
}
