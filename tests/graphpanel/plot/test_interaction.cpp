// The arithmetic of the panel's optional interactions, worked by hand on a
// plot area of columns 40 .. 440 and rows 20 .. 220 showing 0 .. 10 on both
// axes (40 px per x unit, 20 px per y unit), or 1 .. 1000 on a log x axis
// (400 px / 3 decades).

#include "controls/graphpanel/plot/interaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace qv::plot;

AxisMap LinearX()
{
    return {0, 10, 40, 0.05, 40, 400, false, false};
}

AxisMap LinearY()
{
    return {0, 10, 20, 0.05, 20, 200, false, false};
}

AxisMap LogX()
{
    return {1, 1000, 400.0 / 3.0, 0.01, 40, 400, false, true};
}

TEST(AxisCoordinateAt, PixelsBackToUnsnappedValuesOnEveryKindOfAxis)
{
    struct Case {
        AxisMap map;
        bool x;
        double pixel, expected;
    };
    AxisMap reversedX = LinearX();
    reversedX.Reversed = true;
    AxisMap reversedY = LinearY();
    reversedY.Reversed = true;
    const Case cases[] = {
        {LinearX(), true, 40, 0},
        {LinearX(), true, 141, 101.0 / 40}, // 2.525: not snapped to 0.05
        {LinearX(), true, 480, 11},         // beyond the plot: not clamped
        {reversedX, true, 140, 300.0 / 40}, // 300 px from the right edge
        {LinearY(), false, 20, 10},         // the top row is the range's end
        {LinearY(), false, 130, 10 - 110.0 / 20},
        {reversedY, false, 130, 110.0 / 20},
        {LogX(), true, 40 + 400.0 / 3, 1}, // one decade in: log10(10)
        {LogX(), true, 440, 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AxisCoordinateAt(c.map, c.pixel, c.x), c.expected, 1e-12) << c.pixel;
    EXPECT_DOUBLE_EQ(ValueOfCoordinate(LogX(), 2), 100);
    EXPECT_DOUBLE_EQ(ValueOfCoordinate(LinearX(), 2), 2);
    AxisMap flat = LinearX();
    flat.Scale = 0;
    EXPECT_EQ(AxisCoordinateAt(flat, 300, true), 0) << "no scale: the range's start";
}

TEST(FindNearestPoint, TheNearestShownPointInPixelsAcrossCurves)
{
    // Curve 0 at (1, 1) (2, 2) (3, 3); curve 1 at (2, 8) (9, 9): column
    // 40 + 40 x, row 220 - 20 y.
    const double x0[] = {1, 2, 3}, y0[] = {1, 2, 3};
    const double x1[] = {2, 9}, y1[] = {8, 9};
    const SeriesView curves[] = {{x0, y0, 2}, {x1, y1, 1}};
    const bool bothShown[] = {true, true};
    struct Case {
        int column, row;
        int curve, index;
    };
    const Case cases[] = {
        {120, 180, 0, 1}, // exactly on (2, 2)
        {125, 70, 1, 0},  // near (2, 8) at (120, 60)
        {400, 50, 1, 1},  // (9, 9) at (400, 40)
        {10, 290, 0, 0},  // off the plot the nearest is still found
    };
    for (const Case& c : cases) {
        const NearestPoint n = FindNearestPoint(curves, bothShown, LinearX(), LinearY(), c.column, c.row);
        EXPECT_EQ(n.Curve, c.curve) << c.column << "," << c.row;
        EXPECT_EQ(n.Index, c.index) << c.column << "," << c.row;
    }
    const NearestPoint n = FindNearestPoint(curves, bothShown, LinearX(), LinearY(), 125, 70);
    EXPECT_EQ(n.Column, 120);
    EXPECT_EQ(n.Row, 60);
    EXPECT_DOUBLE_EQ(n.Distance2, 25 + 100);

    // A hidden curve is passed over.
    const bool firstOnly[] = {true, false};
    EXPECT_EQ(FindNearestPoint(curves, firstOnly, LinearX(), LinearY(), 400, 50).Curve, 0);
}

TEST(FindNearestPoint, SkipsGapsValuesOutsideTheRangesAndNonPositiveOnALogAxis)
{
    const double x[] = {5, -1e6, 11, 6, NAN, 7};
    const double y[] = {5, 5, 5, -1e6, 5, 12};
    const SeriesView curve[] = {{x, y, 5}};
    // Near (6, 5)... but (6, -1e6) is a gap and the nearest real one is (5, 5).
    NearestPoint n = FindNearestPoint(curve, {}, LinearX(), LinearY(), 280, 120);
    EXPECT_EQ(n.Index, 0);

    const double lx[] = {-3, 0, 10, 100};
    const double ly[] = {5, 5, 5, 5};
    const SeriesView logCurve[] = {{lx, ly, 3}};
    // Column 40 + 400/3 is x = 10; the values -3 and 0 have no place.
    n = FindNearestPoint(logCurve, {}, LogX(), LinearY(), 40, 120);
    EXPECT_EQ(n.Index, 2);

    const SeriesView none[] = {{nullptr, nullptr, 3}};
    EXPECT_EQ(FindNearestPoint(none, {}, LinearX(), LinearY(), 40, 120).Curve, -1);
    EXPECT_EQ(FindNearestPoint({}, {}, LinearX(), LinearY(), 40, 120).Curve, -1);
}

TEST(WheelZoom, FactorsPerNotchAndTheAnchorKeepsItsPlace)
{
    EXPECT_DOUBLE_EQ(WheelZoomFactor(120), 0.8);
    EXPECT_DOUBLE_EQ(WheelZoomFactor(-120), 1.25);
    EXPECT_DOUBLE_EQ(WheelZoomFactor(240), 0.64);
    EXPECT_DOUBLE_EQ(WheelZoomFactor(60), std::sqrt(0.8));
    EXPECT_DOUBLE_EQ(WheelZoomFactor(0), 1);

    struct Case {
        Range in;
        double anchor, factor;
        bool log;
        Range out;
    };
    const Case cases[] = {
        {{0, 10}, 5, 0.5, false, {2.5, 7.5}}, {{0, 10}, 0, 0.5, false, {0, 5}}, // about the low end: it stays
        {{0, 10}, 8, 2, false, {-8, 12}},                                       // zoom out
        {{1, 1000}, 10, 0.5, true, {std::pow(10, 0.5), std::pow(10, 2.0)}},     // log10: 0..3 about 1
        {{1, 1000}, 0, 0.5, true, {1, 1000}},                                   // no logarithm for the anchor
        {{0, 10}, 5, 0, false, {0, 10}},                                        // no range left
    };
    for (const Case& c : cases) {
        const Range r = ZoomAbout(c.in, c.anchor, c.factor, c.log);
        EXPECT_NEAR(r.Min, c.out.Min, 1e-12) << c.anchor << " " << c.factor;
        EXPECT_NEAR(r.Max, c.out.Max, 1e-12) << c.anchor << " " << c.factor;
    }
}

TEST(PanRange, TheValueUnderTheCursorStaysUnderIt)
{
    // Dragged 80 px right: the view moves 2 units left. Dragged 40 rows
    // down: 2 units up in value terms, the range moves up.
    Range r = PanRange(LinearX(), 200, 280, true);
    EXPECT_DOUBLE_EQ(r.Min, -2);
    EXPECT_DOUBLE_EQ(r.Max, 8);
    r = PanRange(LinearY(), 100, 140, false);
    EXPECT_DOUBLE_EQ(r.Min, 2);
    EXPECT_DOUBLE_EQ(r.Max, 12);
    AxisMap reversed = LinearX();
    reversed.Reversed = true;
    r = PanRange(reversed, 200, 280, true);
    EXPECT_DOUBLE_EQ(r.Min, 2);
    EXPECT_DOUBLE_EQ(r.Max, 12);
    // A log axis moves by decades: 400/3 px left is one decade up.
    r = PanRange(LogX(), 300, 300 - 400.0 / 3, true);
    EXPECT_NEAR(r.Min, 10, 1e-9);
    EXPECT_NEAR(r.Max, 10000, 1e-6);
    // No move, no change.
    r = PanRange(LinearX(), 200, 200, true);
    EXPECT_EQ(r.Min, 0);
    EXPECT_EQ(r.Max, 10);
}

TEST(ViewHistory, LastInFirstOutWithoutRepeatsAndBounded)
{
    ViewHistory h;
    EXPECT_FALSE(h.Pop());
    const View a{0, 10, 0, 5, true, true}, b{2, 4, 0, 5, false, true}, c{2, 3, 1, 2, false, false};
    h.Push(a);
    h.Push(b);
    h.Push(b); // the same view twice is one step back
    h.Push(c);
    EXPECT_EQ(h.Size(), 3u);
    EXPECT_EQ(h.Pop(), c);
    EXPECT_EQ(h.Pop(), b);
    EXPECT_EQ(h.Pop(), a);
    EXPECT_TRUE(h.Empty());

    for (std::size_t i = 0; i < ViewHistory::kCapacity + 5; ++i)
        h.Push({0, double(i + 1), 0, 1, false, false});
    EXPECT_EQ(h.Size(), ViewHistory::kCapacity);
    EXPECT_EQ(h.Pop()->XMax, double(ViewHistory::kCapacity + 5));
    View oldest{};
    while (auto v = h.Pop())
        oldest = *v;
    EXPECT_EQ(oldest.XMax, 6.0) << "the five oldest went";
}

TEST(LegendSlots, OneRowWhileTheEntriesFitThenFurtherRows)
{
    // Entry k starts at 3 + sum(60 + width of the ones before); it fits
    // when its start + 40 + its width <= the panel's width.
    struct Case {
        const char* name;
        std::vector<int> widths;
        int panelWidth;
        std::vector<LegendSlot> expected;
    };
    const Case cases[] = {
        {"all fit", {30, 30, 30}, 300, {{0, 3}, {0, 93}, {0, 183}}},
        {"last exactly fits", {30, 30}, 163, {{0, 3}, {0, 93}}},
        {"one pixel wider, one pixel more room", {30, 31}, 164, {{0, 3}, {0, 93}}},
        {"second breaks", {30, 31}, 163, {{0, 3}, {1, 3}}},
        {"three rows", {100, 100, 100}, 160, {{0, 3}, {1, 3}, {2, 3}}},
        {"wide first stays", {500, 10}, 200, {{0, 3}, {1, 3}}},
        {"row refills", {50, 50, 50, 50}, 230, {{0, 3}, {0, 113}, {1, 3}, {1, 113}}},
    };
    for (const Case& c : cases) {
        const std::vector<LegendSlot> s = LegendSlots(c.widths, c.panelWidth);
        ASSERT_EQ(s.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].Row, c.expected[i].Row) << c.name << " entry " << i;
            EXPECT_EQ(s[i].Column, c.expected[i].Column) << c.name << " entry " << i;
        }
        EXPECT_EQ(LegendRowCount(s), c.expected.back().Row + 1) << c.name;
    }
    EXPECT_EQ(LegendRowCount(LegendSlots({}, 100)), 1);
}

TEST(PlaceReadout, BesideThePointInsideTheAreaAndNeverOverIt)
{
    const Box area{40, 20, 400, 200};
    struct Case {
        const char* name;
        int column, row;
        Box expected;
    };
    const Case cases[] = {
        {"above right", 200, 120, {208, 62, 100, 50}},
        {"below right near the top", 200, 40, {208, 48, 100, 50}},
        {"above left near the right edge", 400, 120, {292, 62, 100, 50}},
        {"below left in the top right corner", 400, 30, {292, 38, 100, 50}},
    };
    for (const Case& c : cases) {
        const Box b = PlaceReadout(c.column, c.row, 100, 50, area);
        EXPECT_EQ(b.Left, c.expected.Left) << c.name;
        EXPECT_EQ(b.Top, c.expected.Top) << c.name;
        EXPECT_FALSE(b.Covers(c.column, c.row)) << c.name;
    }
    // A box taller than the area fits nowhere: it is slid in as far as the
    // point stays clear, at every point of the area.
    for (int column = 40; column <= 440; column += 20)
        for (int row = 20; row <= 220; row += 10) {
            const Box b = PlaceReadout(column, row, 150, 260, area);
            EXPECT_FALSE(b.Covers(column, row)) << column << "," << row;
        }
    // Any point: a box of the area's size.
    for (int column = 40; column <= 440; column += 40)
        for (int row = 20; row <= 220; row += 40)
            EXPECT_FALSE(PlaceReadout(column, row, 400, 200, area).Covers(column, row));
}

TEST(Texts, UnitsOfLabelsAndBandsOfValues)
{
    struct Case {
        const char* label;
        const char* unit;
    };
    const Case cases[] = {{"Frequency (GHz)", "GHz"}, {"dB/km", "dB/km"}, {"h (m)", "m"},
        {"Loss (dB) at (km)", "km"}, {"Relative loss", ""}, {"", ""}, {"M-units", "M-units"}, {"()", "()"}};
    for (const Case& c : cases)
        EXPECT_EQ(UnitOfLabel(c.label), c.unit) << c.label;

    // Thresholds -30 .. 6.03 as the coverage tab's: t[0] and t[11] unread.
    const double up[] = {0, -30, -20, -15, -10, -6, -3, 0, 2, 4, 6.03, 0};
    EXPECT_EQ(BandOfValue(up, 10, false, -45), 1);
    EXPECT_EQ(BandOfValue(up, 10, false, -30), 1);
    EXPECT_EQ(BandOfValue(up, 10, false, -29.9), 2);
    EXPECT_EQ(BandOfValue(up, 10, false, 6.03), 10);
    EXPECT_EQ(BandOfValue(up, 10, false, 6.04), 11);
    EXPECT_EQ(BandOfValue(up, 10, false, NAN), 11);
    const double down[] = {0, 10, 5, 0, 0};
    EXPECT_EQ(BandOfValue(down, 3, true, 12), 1);
    EXPECT_EQ(BandOfValue(down, 3, true, 5), 2);
    EXPECT_EQ(BandOfValue(down, 3, true, -1), 4);

    // 300 cells over 400 pixels: pixel p shows the cell under its centre,
    // floor((p + 0.5) * 3 / 4).
    EXPECT_EQ(StretchedCell(0, 400, 300), 0);
    EXPECT_EQ(StretchedCell(399, 400, 300), 299);
    EXPECT_EQ(StretchedCell(133, 400, 300), 100);
    EXPECT_EQ(StretchedCell(132, 400, 300), 99);
    EXPECT_EQ(StretchedCell(-5, 400, 300), 0);
    EXPECT_EQ(StretchedCell(500, 400, 300), 299);
    EXPECT_EQ(StretchedCell(10, 0, 300), 0);
}

} // namespace
