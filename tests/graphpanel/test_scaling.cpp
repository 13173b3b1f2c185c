// Axis scaling: round steps, ranges from the curves, automatic ticks,
// snapping, margins from label sizes, the plot area and the scales. The
// recording canvas measures 6 px per character and 13 px per line, so a line
// of text with its spacing (13 + 5) is 18 px.

#include "controls/graphpanel/graphpanel.h"
#include "platform/canvas_recording.h"
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A hidden panel on the recording canvas; SetScale is called directly.
struct Panel {
    std::unique_ptr<GraphPanel> owner = std::make_unique<GraphPanel>();
    GraphPanel& p = *owner;
    std::vector<std::vector<double>> keep;

    explicit Panel(int width = 200, int height = 200)
    {
        p.resize(width, height);
        p.SetCanvasForTesting(std::make_unique<qv::RecordingCanvas>());
    }
    void Curve(std::vector<double> x, std::vector<double> y)
    {
        const int slot = p.FGraphCount++;
        p.StoreCurveCopy(slot, x.data(), y.data(), 0, static_cast<int>(x.size()) - 1);
    }
    void Ranges(double xmin, double xmax, double xtick, double ymin, double ymax, double ytick)
    {
        p.FXMin = xmin;
        p.FXMax = xmax;
        p.FXTick = xtick;
        p.FYMin = ymin;
        p.FYMax = ymax;
        p.FYTick = ytick;
    }
    void FixedMargins(int left, int right, int top, int bottom)
    {
        p.FAutoMargins = false;
        p.FLeftMargin = left;
        p.FRightMargin = right;
        p.FFixedTopMargin = top;
        p.FBottomMargin = bottom;
    }
};

// --- TickMark -----------------------------------------------------------------

TEST(TickMark, RoundStepsOfOneTwoOrFive)
{
    struct Case {
        double range;
        int count;
        double step;
    };
    const Case cases[] = {
        {1, 10, 0.1},
        {100, 10, 10},
        {40, 10, 5},
        {25, 10, 2},
        {9, 1, 10},
        {-50, 10, 5},
        {2, 0, 2},
        {2, 1, 2},
        {1000, 5, 200},
        {16, 5, 2},
        {16, 4, 5},
        {7.6, 1, 10},
        {7.4, 1, 5},
        {3.6, 1, 5},
        {3.4, 1, 2},
        {1.6, 1, 2},
        {1.4, 1, 1},
        {0.0042, 1, 0.005},
        {123456, 1, 1e5},
        {5, -2, 2},
        // a mantissa exactly on a threshold takes the smaller step
        {7.5, 1, 5},
        {75, 10, 5},
        {750, 1, 500},
        {3.5, 1, 2},
        {35, 1, 20},
        {1.5, 1, 1},
        {15, 10, 1},
    };
    GraphPanel p;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(p.TickMark(c.range, c.count), c.step)
            << "TickMark(" << c.range << ", " << c.count << ")";
}

TEST(TickMark, ARangeWithoutALogarithmGetsAUnitStep)
{
    GraphPanel p;
    for (double range : {0.0, -0.0, kNaN, kInf, -kInf})
        EXPECT_EQ(p.TickMark(range, 5), 1.0) << range;
}

// --- label texts ------------------------------------------------------------------

TEST(FormatG, GeneralNotationWithTheGivenDigits)
{
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0.1, 7, "0.1"},
        {1e-5, 5, "1e-05"},
        {123456, 5, "1.2346e+05"},
        {12345.678, 5, "12346"},
        {-10, 5, "-10"},
        {2.5, 5, "2.5"},
        {1e7, 7, "1e+07"},
        {1234567, 7, "1234567"},
        {0.00012, 7, "0.00012"},
        {0, 5, "0"},
        {999.5, 5, "999.5"},
        {-1e6, 7, "-1000000"},
    };
    qv::ScopedDecimalSeparator dot('.');
    for (const Case& c : cases)
        EXPECT_EQ(qv::FormatG(c.v, c.digits), QString::fromLatin1(c.text)) << c.text;
    qv::ScopedDecimalSeparator comma(',');
    EXPECT_EQ(qv::FormatG(2.5, 5), QStringLiteral("2,5"));
    EXPECT_EQ(qv::FormatG(1.5e-7, 7), QStringLiteral("1,5e-07"));
}

// --- ranges from the curves ------------------------------------------------------------

TEST(SetScaleRanges, AutoRangeSnapsOutToWholeTicks)
{
    Panel t;
    t.Ranges(0, 1, 2, 0, 1, 0.5);
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.Curve({0.3, 5, 9.6}, {1, 2, 3});
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), 0.0);
    EXPECT_EQ(t.p.XMax(), 10.0);
    EXPECT_EQ(t.p.YMin(), 1.0);
    EXPECT_EQ(t.p.YMax(), 3.0);
}

TEST(SetScaleRanges, WithoutTickSnappingTheRangeWidensToAHundredthStep)
{
    // TickMark(9.5, 100) = 0.1: 0.25 .. 9.75 becomes 0.2 .. 9.8.
    Panel t;
    t.Ranges(0, 1, 2, 0, 1, 0.5);
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.p.FXSnapToTick = false;
    t.Curve({0.25, 9.75}, {1, 3});
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.XMin(), 0.2);
    EXPECT_DOUBLE_EQ(t.p.XMax(), 9.8);
}

TEST(SetScaleRanges, MarkerIsSkippedOnlyOnTheScannedAxis)
{
    Panel t;
    t.Ranges(0, 1, 1, 0, 1, 10);
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.Curve({-1e6, 2, 4}, {10, 20, -1e6});
    t.Curve({3, 3.5}, {15, 30});
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), 2.0); // -1e6 left out of the x scan ...
    EXPECT_EQ(t.p.XMax(), 4.0);
    EXPECT_EQ(t.p.YMin(), 10.0); // ... while its y counts; the y marker does not
    EXPECT_EQ(t.p.YMax(), 30.0);
}

TEST(SetScaleRanges, HiddenCurvesCount)
{
    Panel t;
    t.Ranges(0, 1, 10, 0, 1, 1);
    t.p.FXAutoScale = true;
    t.Curve({0, 10}, {0, 1});
    t.Curve({-40, 70}, {0, 1});
    t.p.FGraphVisible[1] = false;
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), -40.0);
    EXPECT_EQ(t.p.XMax(), 70.0);
}

TEST(SetScaleRanges, NoUsableRangeLeavesTheAxisAsItWas)
{
    struct Case {
        const char* what;
        std::vector<double> x, y;
        bool curve;
    };
    const Case cases[] = {
        {"no curves", {}, {}, false},
        {"one x value", {5, 5, 5}, {1, 2, 3}, true},
        {"narrower than 1e-5", {5, 5.000001}, {1, 3}, true},
        {"only markers", {-1e6, -1e6}, {1, 3}, true},
    };
    for (const Case& c : cases) {
        Panel t;
        t.Ranges(-2, 6, 1, 0, 1, 0.5);
        t.p.FXAutoScale = true;
        if (c.curve)
            t.Curve(c.x, c.y);
        t.p.SetScale();
        EXPECT_EQ(t.p.XMin(), -2.0) << c.what;
        EXPECT_EQ(t.p.XMax(), 6.0) << c.what;
    }
}

TEST(SetScaleRanges, AFullScanGivesTheDatasOwnExtentAtAnyMagnitude)
{
    // Ticks that divide the data's ends, so the snapping keeps them.
    struct Case {
        const char* what;
        std::vector<double> x, y;
        double xtick, ytick;
        double xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        {"frequencies in Hz", {2e10, 3e10, 5e10}, {1, 2, 3}, 1e10, 1, 2e10, 5e10, 1, 3},
        {"all below -1e10", {-6e10, -3e10}, {-4e12, -1e12}, 1e10, 1e12, -6e10, -3e10, -4e12, -1e12},
        // An infinity has no position, as in painting: it is left out.
        {"infinities left out", {kInf, 2, 4, -kInf}, {1, kInf, 3, 5}, 1, 1, 2, 4, 1, 5},
        {"NaN left out", {kNaN, 2, 4}, {1, 3, kNaN}, 1, 1, 2, 4, 1, 3},
    };
    for (const Case& c : cases) {
        Panel t;
        t.Ranges(0, 1, c.xtick, 0, 1, c.ytick);
        t.p.FXAutoScale = t.p.FYAutoScale = true;
        t.Curve(c.x, c.y);
        t.p.SetScale();
        EXPECT_DOUBLE_EQ(t.p.XMin(), c.xmin) << c.what;
        EXPECT_DOUBLE_EQ(t.p.XMax(), c.xmax) << c.what;
        EXPECT_DOUBLE_EQ(t.p.YMin(), c.ymin) << c.what;
        EXPECT_DOUBLE_EQ(t.p.YMax(), c.ymax) << c.what;
    }

    // Nothing but values without a position: nothing to scan, so the axis
    // keeps its range.
    Panel t;
    t.Ranges(-2, 6, 1, 0, 1, 1);
    t.p.FXAutoScale = true;
    t.Curve({kInf, -kInf, kNaN}, {1, 2, 3});
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), -2.0);
    EXPECT_EQ(t.p.XMax(), 6.0);
}

TEST(SetScaleRanges, AWindowedScanReadsNoCrossingThroughAGap)
{
    // One axis fixed at 0 .. 10, the other scaled to the part of the curve
    // inside it. A segment with a gap (the marker, an infinity, NaN) at
    // either end is not drawn and crosses no edge; the points that are
    // drawable, here at 3 and 5 (or 1 and 3), decide the range.
    struct Case {
        const char* what;
        bool yIndependent; // the scaled axis is x
        std::vector<double> independent, dependent;
        double lo, hi;
    };
    const Case cases[] = {
        // Without the gap rule the segment (5, 3) - (10, -1e6) meets x = 10
        // at y = -1e6.
        {"marker at the last point, on XMax", false, {0, 5, 10}, {1, 3, -1e6}, 1, 3},
        // (-1e6, 1e9) - (5, 3) would meet x = 0 at y = 5000 or so.
        {"marker in the fixed coordinate at the first point", false, {-1e6, 5, 10}, {1e9, 3, 5}, 3, 5},
        {"infinity at the last point", false, {0, 5, 10}, {1, 3, kInf}, 1, 3},
        {"NaN at the first point", false, {0, 5, 10}, {kNaN, 3, 5}, 3, 5},
        {"marker at the last point, curves of y", true, {0, 5, 10}, {1, 3, -1e6}, 1, 3},
        {"infinity at the first point, curves of y", true, {0, 5, 10}, {-kInf, 3, 5}, 3, 5},
    };
    for (const Case& c : cases) {
        Panel t;
        t.Ranges(0, 10, 1, 0, 10, 1);
        t.p.FYIndependent = c.yIndependent;
        if (c.yIndependent) {
            t.p.FXAutoScale = true;
            t.Curve(c.dependent, c.independent);
            t.p.SetScale();
            EXPECT_DOUBLE_EQ(t.p.XMin(), c.lo) << c.what;
            EXPECT_DOUBLE_EQ(t.p.XMax(), c.hi) << c.what;
        } else {
            t.p.FYAutoScale = true;
            t.Curve(c.independent, c.dependent);
            t.p.SetScale();
            EXPECT_DOUBLE_EQ(t.p.YMin(), c.lo) << c.what;
            EXPECT_DOUBLE_EQ(t.p.YMax(), c.hi) << c.what;
        }
    }
}

TEST(SetScaleRanges, WindowedScanOfYUsesOnlyThePartInsideTheXRange)
{
    // The segment (-10, 100) - (10, 0) crosses x = 10 at y 0 and x = 0 at
    // y 50; (10, 0) - (20, -50) meets x = 10 at y 0; the one point inside is
    // (10, 0). So y runs 0 .. 50, not -50 .. 100.
    Panel t;
    t.Ranges(0, 10, 1, -7, 13, 1);
    t.p.FYAutoScale = true;
    t.Curve({-10, 10, 20}, {100, 0, -50});
    t.p.SetScale();
    EXPECT_EQ(t.p.YMin(), 0.0);
    EXPECT_EQ(t.p.YMax(), 50.0);
    EXPECT_EQ(t.p.XMin(), 0.0);
    EXPECT_EQ(t.p.XMax(), 10.0);

    // Without y numbers there is no windowed scan: the range stays.
    Panel off;
    off.Ranges(0, 10, 1, -7, 13, 1);
    off.p.FYAutoScale = true;
    off.p.FYNumbers = false;
    off.Curve({-10, 10, 20}, {100, 0, -50});
    off.p.SetScale();
    EXPECT_EQ(off.p.YMin(), -7.0);
    EXPECT_EQ(off.p.YMax(), 13.0);
}

TEST(SetScaleRanges, WindowedScanOfXForCurvesOfY)
{
    Panel t;
    t.Ranges(-7, 13, 1, 0, 10, 1);
    t.p.FXAutoScale = true;
    t.p.FYIndependent = true;
    t.Curve({100, 0, -50}, {-10, 10, 20});
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), 0.0);
    EXPECT_EQ(t.p.XMax(), 50.0);

    Panel off;
    off.Ranges(-7, 13, 1, 0, 10, 1);
    off.p.FXAutoScale = true;
    off.p.FYIndependent = true;
    off.p.FXNumbers = false;
    off.Curve({100, 0, -50}, {-10, 10, 20});
    off.p.SetScale();
    EXPECT_EQ(off.p.XMin(), -7.0);
    EXPECT_EQ(off.p.XMax(), 13.0);
}

TEST(SetScaleRanges, WhichScansRunFollowsTheFlags)
{
    // Curve x -10 .. 30, y -4 .. 8; fixed ranges 0 .. 1.
    struct Case {
        bool xAuto, yAuto, yIndependent;
        double xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        {true, true, false, -10, 30, -4, 8},
        {true, true, true, -10, 30, -4, 8},
        {true, false, false, -10, 30, 0, 1},
        {false, true, true, 0, 1, -4, 8},
        {false, false, false, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Panel t;
        t.Ranges(0, 1, 1, 0, 1, 1);
        t.p.FXAutoScale = c.xAuto;
        t.p.FYAutoScale = c.yAuto;
        t.p.FYIndependent = c.yIndependent;
        t.Curve({-10, 30}, {-4, 8});
        t.p.SetScale();
        EXPECT_EQ(t.p.XMin(), c.xmin) << c.xAuto << c.yAuto << c.yIndependent;
        EXPECT_EQ(t.p.XMax(), c.xmax) << c.xAuto << c.yAuto << c.yIndependent;
        EXPECT_EQ(t.p.YMin(), c.ymin) << c.xAuto << c.yAuto << c.yIndependent;
        EXPECT_EQ(t.p.YMax(), c.ymax) << c.xAuto << c.yAuto << c.yIndependent;
    }
}

TEST(SetScaleRanges, CoverageModeTakesTheGridExtent)
{
    Panel t;
    t.p.FCoverMode = true;
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.p.FCoverXMin = 0.5;
    t.p.FCoverXMax = 99.5;
    t.p.FCoverYMin = 3;
    t.p.FCoverYMax = 7;
    t.Curve({-500, 500}, {-500, 500}); // not scanned in coverage mode
    t.p.SetScale();
    // no snapping in coverage mode
    EXPECT_EQ(t.p.XMin(), 0.5);
    EXPECT_EQ(t.p.XMax(), 99.5);
    EXPECT_EQ(t.p.YMin(), 3.0);
    EXPECT_EQ(t.p.YMax(), 7.0);
}

// --- automatic ticks ---------------------------------------------------------------

TEST(SetScaleTicks, IntervalsFromTheLabelWidth)
{
    // Labels of 30 px (5 characters) want 75 px per interval.
    struct Case {
        const char* what;
        int width;
        double xmin, xmax, tick, expected;
    };
    const Case cases[] = {
        // "16", "15.75", "0": n = 400 / 75 = 5, TickMark(16, 5) = 2
        {"400 px", 400, 0, 16, 0.25, 2},
        // "1", "0.875", "-1": n = 1, raised to 2 across zero: TickMark(2, 2) = 1
        {"100 px across zero", 100, -1, 1, 0.125, 1},
        // "3", "2.875", "1": n = 1 stays: TickMark(2, 1) = 2
        {"100 px", 100, 1, 3, 0.125, 2},
    };
    for (const Case& c : cases) {
        Panel t(c.width, 200);
        t.Ranges(c.xmin, c.xmax, c.tick, 0, 1, 0.1);
        t.p.FXAutoTick = true;
        t.p.SetScale();
        EXPECT_DOUBLE_EQ(t.p.XTick(), c.expected) << c.what;
    }
}

TEST(SetScaleTicks, LeastSpacingAndTheCapOfTenIntervals)
{
    // y: labels 13 px high want 5 * 13 / 2 = 32 px: 200 / 32 = 6,
    // TickMark(1, 6) = 0.2. x: labels of 18 px want 45 px; on a 1000 px
    // panel n = 22, capped to 10.
    Panel t(1000, 200);
    t.p.FXAutoTick = t.p.FYAutoTick = true;
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.YTick(), 0.2);
    EXPECT_DOUBLE_EQ(t.p.XTick(), 0.1);

    Panel wide(200, 200);
    wide.p.FMinTickSpacing = 100;
    wide.p.FYAutoTick = true;
    wide.p.SetScale(); // n = 2: TickMark(1, 2) = 0.5
    EXPECT_DOUBLE_EQ(wide.p.YTick(), 0.5);
}

TEST(SetScaleTicks, ZeroTickWithAutoTickSkipsTheLabelMeasurement)
{
    // Nothing to measure at a zero spacing: 30 px per interval, n = 6.
    Panel t;
    t.p.FXTick = 0;
    t.p.FXAutoTick = true;
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.XTick(), 0.2);

    // No least spacing and nothing measured still gives a spacing.
    Panel none;
    none.p.FXTick = 0;
    none.p.FMinTickSpacing = 0;
    none.p.FXAutoTick = true;
    none.p.SetScale(); // one pixel per interval: 200, capped to 10
    EXPECT_DOUBLE_EQ(none.p.XTick(), 0.1);
}

// --- snap steps ---------------------------------------------------------------------

TEST(SetScaleResolution, AboutTwoPixelsOfTheWholePanel)
{
    // TickMark(1, 100) = 0.01 on 200 px; TickMark(400, 150) = 2 on 300 px high.
    Panel t(200, 300);
    t.Ranges(0, 1, 0.1, -100, 300, 50);
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.FXResolution, 0.01);
    EXPECT_DOUBLE_EQ(t.p.FYResolution, 2);
}

// --- margins and the plot area -------------------------------------------------------

TEST(SetScaleLayout, AutomaticMarginsOfANewPanel)
{
    // y labels "1", "0.9", "0", "0.1": 18 + 20 = 38 left; x label "1":
    // 6 + 5 = 11 right; y numbers: one line, 18 + 8 = 26 top; the x
    // numbers: 18 + 4 = 22 bottom. Plot 151 -> 148 wide, 152 high.
    Panel t;
    t.p.SetScale();
    EXPECT_EQ(t.p.FLeftMargin, 38);
    EXPECT_EQ(t.p.FRightMargin, 11);
    EXPECT_EQ(t.p.FTopMargin, 26);
    EXPECT_EQ(t.p.FBottomMargin, 22);
    EXPECT_EQ(t.p.FPlotWidth, 148);
    EXPECT_EQ(t.p.FPlotHeight, 152);
    EXPECT_DOUBLE_EQ(t.p.FXScale, 148);
    EXPECT_DOUBLE_EQ(t.p.FYScale, 152);
}

TEST(SetScaleLayout, MarginsFollowTheTexts)
{
    struct Case {
        const char* what;
        void (*setup)(GraphPanel&);
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {"caption adds a line above", [](GraphPanel& p) { p.FCaption = "C"; }, 38, 11, 44, 22},
        {"x label adds a line below", [](GraphPanel& p) { p.FXLabel = "km"; }, 38, 11, 26, 40},
        {"legend adds another",
            [](GraphPanel& p) {
                p.FXLabel = "km";
                p.FShowLegend = true;
            },
            38, 11, 26, 58},
        {"no y numbers, no y label", [](GraphPanel& p) { p.FYNumbers = false; }, 11, 11, 10, 22},
        {"a y label keeps the line",
            [](GraphPanel& p) {
                p.FYNumbers = false;
                p.FYLabel = "h";
            },
            11, 11, 26, 22},
        {"no x numbers", [](GraphPanel& p) { p.FXNumbers = false; }, 38, 10, 26, 22},
        // "1.2346e+05", "1.2246e+05", "0", "1000": 60 + 20
        {"5-digit y labels",
            [](GraphPanel& p) {
                p.FYMax = 123456;
                p.FYTick = 1000;
            },
            80, 11, 26, 22},
        // x label "1.2346e+06": right 65, and the left margin matches it
        {"left at least right",
            [](GraphPanel& p) {
                p.FXMax = 1234567;
                p.FXTick = 100000;
            },
            65, 65, 26, 22},
        // levels "100", "140", "110": 18 + 35 right, after the left was matched
        {"coverage levels",
            [](GraphPanel& p) {
                p.FCoverMode = true;
                p.FLevel[1] = 100;
                p.FLevel[2] = 110;
                p.FLevel[5] = 140;
                p.FShowLegend = true; // no legend line in coverage mode
            },
            38, 53, 26, 22},
    };
    for (const Case& c : cases) {
        Panel t;
        c.setup(t.p);
        t.p.SetScale();
        EXPECT_EQ(t.p.FLeftMargin, c.left) << c.what;
        EXPECT_EQ(t.p.FRightMargin, c.right) << c.what;
        EXPECT_EQ(t.p.FTopMargin, c.top) << c.what;
        EXPECT_EQ(t.p.FBottomMargin, c.bottom) << c.what;
    }
}

TEST(SetScaleLayout, PlotAreaRules)
{
    struct Case {
        const char* what;
        void (*setup)(GraphPanel&);
        int plotWidth, plotHeight, right, bottom;
    };
    const Case cases[] = {
        // 200 - 35 - 10 = 155 -> 152; 200 - 10 - 24 = 166
        {"fixed margins", [](GraphPanel&) {}, 152, 166, 10, 24},
        {"duct mode", [](GraphPanel& p) { p.FDuctMode = true; }, 28, 166, 10, 24},
        {"locked width",
            [](GraphPanel& p) {
                p.FLockPlotWidth = true;
                p.FLockedPlotWidth = 150;
            },
            150, 166, 15, 24},
        {"locked height",
            [](GraphPanel& p) {
                p.FLockPlotHeight = true;
                p.FLockedPlotHeight = 101;
            },
            152, 101, 10, 89},
        // 200 - 35 - 163 = 2, rounded down to 0
        {"computed 0 width", [](GraphPanel& p) { p.FRightMargin = 163; }, 4, 166, 161, 24},
        {"computed 0 height", [](GraphPanel& p) { p.FBottomMargin = 190; }, 152, 1, 10, 189},
        {"locked 0 width",
            [](GraphPanel& p) {
                p.FLockPlotWidth = true;
                p.FLockedPlotWidth = 0;
            },
            4, 166, 161, 24},
        // margins beyond the panel: the least area, not an inverted one
        {"negative width", [](GraphPanel& p) { p.FRightMargin = 300; }, 4, 166, 161, 24},
        {"negative height", [](GraphPanel& p) { p.FBottomMargin = 400; }, 152, 1, 10, 189},
    };
    for (const Case& c : cases) {
        Panel t;
        t.FixedMargins(35, 10, 10, 24);
        c.setup(t.p);
        t.p.SetScale();
        EXPECT_EQ(t.p.FLeftMargin, 35) << c.what;
        EXPECT_EQ(t.p.FTopMargin, 10) << c.what;
        EXPECT_EQ(t.p.FPlotWidth, c.plotWidth) << c.what;
        EXPECT_EQ(t.p.FPlotHeight, c.plotHeight) << c.what;
        EXPECT_EQ(t.p.FRightMargin, c.right) << c.what;
        EXPECT_EQ(t.p.FBottomMargin, c.bottom) << c.what;
        EXPECT_GT(t.p.FXScale, 0) << c.what;
        EXPECT_GT(t.p.FYScale, 0) << c.what;
    }
}

TEST(SetScaleLayout, HugeHostMarginsSaturateInsteadOfOverflowing)
{
    Panel t;
    t.FixedMargins(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    t.p.SetScale();
    EXPECT_EQ(t.p.FPlotWidth, 4);
    EXPECT_EQ(t.p.FPlotHeight, 1);
    EXPECT_EQ(t.p.FRightMargin, 200 - 4 - 2147483647LL);
    EXPECT_EQ(t.p.FBottomMargin, 200 - 1 - 2147483647LL);
    EXPECT_EQ(t.p.FLeftMargin, INT_MAX);
    EXPECT_EQ(t.p.FTopMargin, INT_MAX);
}

TEST(SetScaleLayout, EqualAspectWidensOneRangeThenShrinksOneSide)
{
    // 200 x 100 panel, data 0 .. 10 both ways: the first pass widens x by
    // (200 * 10 / 100 - 10) / 2 = 5 on each side: -5 .. 15. Margins: left
    // 20 + "10" = 32, right "15" + 5 = 17, top 26, bottom 22; plot 148 x 52,
    // scales 7.4 and 5.2; the second pass takes 5.2 for x: 20 * 5.2 = 104.
    Panel t(200, 100);
    t.Ranges(0, 1, 5, 0, 1, 5);
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.p.FEqualAspect = true;
    t.Curve({0, 10}, {0, 10});
    t.p.SetScale();
    EXPECT_EQ(t.p.XMin(), -5.0);
    EXPECT_EQ(t.p.XMax(), 15.0);
    EXPECT_EQ(t.p.YMin(), 0.0);
    EXPECT_EQ(t.p.YMax(), 10.0);
    EXPECT_EQ(t.p.FLeftMargin, 32);
    EXPECT_EQ(t.p.FPlotHeight, 52);
    EXPECT_DOUBLE_EQ(t.p.FYScale, 5.2);
    EXPECT_EQ(t.p.FXScale, t.p.FYScale);
    EXPECT_EQ(t.p.FPlotWidth, 104);
    EXPECT_EQ(t.p.FRightMargin, 200 - 104 - 32);
}

TEST(SetScaleLayout, EqualAspectShrinksTheHeightWhenXHasFewerPixelsPerUnit)
{
    // Fixed margins 0: plot 200 x 200 over x 0 .. 4, y 0 .. 1 after the
    // first pass widens y to -1.5 .. 2.5 (no scan ran: the set ranges count).
    // Scales 50 and 50: x keeps it, width 200.
    Panel t;
    t.FixedMargins(0, 0, 0, 0);
    t.Ranges(0, 4, 1, 0, 1, 1);
    t.p.FEqualAspect = true;
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.YMin(), -1.5);
    EXPECT_DOUBLE_EQ(t.p.YMax(), 2.5);
    EXPECT_DOUBLE_EQ(t.p.FXScale, 50);
    EXPECT_DOUBLE_EQ(t.p.FYScale, 50);

    // With the first pass held back by an empty scan, the second shrinks the
    // height: x 0 .. 4 at 50 px, y 0 .. 1 at 200 px -> 50 px, height 50.
    Panel s;
    s.FixedMargins(0, 0, 0, 0);
    s.Ranges(0, 4, 1, 0, 1, 1);
    s.p.FEqualAspect = true;
    s.p.FXAutoScale = true; // scans, finds no curve
    s.p.SetScale();
    EXPECT_EQ(s.p.YMax(), 1.0);
    EXPECT_DOUBLE_EQ(s.p.FYScale, 50);
    EXPECT_EQ(s.p.FPlotHeight, 50);
    EXPECT_EQ(s.p.FBottomMargin, 150);
}

TEST(SetScaleLayout, CurvedEarthMakesRoomForTheLargestDrop)
{
    // Coverage over x 0 .. 100, y 0 .. 10 with factor 0.001: drop
    // (50)^2 * 0.001 = 2.5. Plot 160 x 150: y scale 15 becomes
    // 10 * 15 / 12.5 = 12; 12 * 2.5 = 30 px off the top.
    Panel t;
    t.FixedMargins(40, 0, 20, 30);
    t.p.FCoverMode = true;
    t.p.FXAutoScale = t.p.FYAutoScale = true;
    t.p.FCoverXMin = 0;
    t.p.FCoverXMax = 100;
    t.p.FCoverYMin = 0;
    t.p.FCoverYMax = 10;
    t.p.FCurvature = true;
    t.p.FCurvFactor = 0.001;
    t.p.SetScale();
    EXPECT_DOUBLE_EQ(t.p.FCurvDrop, 2.5);
    EXPECT_DOUBLE_EQ(t.p.FYScale, 12);
    EXPECT_EQ(t.p.FPlotHeight, 120);
    EXPECT_EQ(t.p.FTopMargin, 50);
    EXPECT_DOUBLE_EQ(t.p.FXScale, 1.6);
}

// --- degenerate ranges ----------------------------------------------------------------

TEST(SetScaleDegenerate, ZeroOrUndefinedRangesGiveNoScaleAndNoFault)
{
    struct Case {
        const char* what;
        double xmin, xmax;
    };
    const Case cases[] = {
        {"zero width", 3, 3},
        {"NaN end", 0, kNaN},
        {"infinite end", 0, kInf},
    };
    for (const Case& c : cases) {
        Panel t;
        t.Ranges(c.xmin, c.xmax, 0, 0, 1, 0.1);
        t.p.FXAutoScale = true; // lets such a range through to painting
        t.p.FXAutoTick = true;
        t.p.SetScale();
        t.p.SetScale();
        EXPECT_EQ(t.p.FXScale, 0.0) << c.what;
        EXPECT_EQ(t.p.XTick(), 1.0) << c.what;
        EXPECT_EQ(t.p.FXResolution, 1.0) << c.what;
        EXPECT_EQ(t.p.ToGraphX(2.0), t.p.FLeftMargin) << c.what;
        EXPECT_DOUBLE_EQ(t.p.FYScale, 152) << c.what;
    }
}

TEST(SetScaleDegenerate, CoverageLevelCountBeyondTheTableIsHarmless)
{
    Panel t;
    t.p.FCoverMode = true;
    t.p.FLevelCount = 100000;
    t.p.FLevel[GraphPanel::kLevelSlots - 1] = 12345678; // read in its place
    t.p.SetScale();
    // "1.2346e+07": 60 + 35
    EXPECT_EQ(t.p.FRightMargin, 95);
}

} // namespace
