// The pre-clip of a curve to its axis ranges, the fast paths of the drawable
// test and of the plain pixel conversion, and the gap rule; no panel and no
// window.

#include "controls/graphpanel/plot/curveclip.h"

#include "clip_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double G = qv::plot::kGapMarker;

// --- the work list ---------------------------------------------------------------------

using qv::plot::PlotRange;
using qvtest::PreClipList;
using qvtest::WorkPoint;
using W = WorkPoint;

struct ClipCase {
    const char* name;
    std::vector<double> x, y;
    std::vector<WorkPoint> work;
};

class PreClipTable : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PreClipTable, WorkList)
{
    const ClipCase& c = GetParam();
    const PlotRange range{0, 10, 0, 10};
    EXPECT_EQ(PreClipList(c.x.data(), c.y.data(), 0, static_cast<int>(c.x.size()) - 1, range), c.work);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreClipTable,
    ::testing::Values(
        // The four edges are tested in the order x = min, x = max, y = min,
        // y = max, not along the segment.
        ClipCase{"diagonalThroughTwoCorners", {-5, 15}, {-5, 15},
            {W{-5, G}, W{0, 0}, W{10, 10}, W{0, 0}, W{10, 10}, W{15, G}}},
        ClipCase{"downwardThroughBottom", {5, 7}, {5, -5}, {W{5, 5}, W{6, 0}, W{7, G}}},
        // A crossing point outside the other range is dropped (bounds kept).
        ClipCase{"crossingBeyondOtherRange", {-2, 2}, {12, 16}, {W{-2, G}, W{2, G}}},
        ClipCase{"crossingOnCorner", {-1, 1}, {9, 11}, {W{-1, G}, W{0, 10}, W{0, 10}, W{1, G}}},
        // Ends on an edge line produce no crossing.
        ClipCase{"endOnEdge", {0, -3}, {5, 5}, {W{0, 5}, W{-3, G}}},
        // Ends closer than 1e-10 along the tested axis: no crossing.
        ClipCase{"nearlyParallel", {-1e-11, 1e-11}, {5, 6}, {W{-1e-11, G}, W{1e-11, 6}}},
        // A segment touching a gap keeps its first point as it is.
        ClipCase{"gapNeighbour", {-5, 5, 20}, {5, G, 5}, {W{-5, G}, W{5, G}, W{20, G}}},
        ClipCase{"finalGapDropped", {1, 2}, {1, G}, {W{1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreClip, EmptyAndSinglePoint)
{
    const double x[] = {3, 4}, y[] = {3, 4};
    EXPECT_TRUE(PreClipList(x, y, 1, 0, {0, 10, 0, 10}).empty());
    EXPECT_EQ(PreClipList(x, y, 1, 1, {0, 10, 0, 10}), (std::vector<W>{W{4, 4}}));
}

TEST(PreClip, VectorPathsAgreeWithThePointTests)
{
    // Every length up to 23 and every position of one bad point (outside,
    // NaN, a gap marker): the first non-drawable index and the plain pixel
    // conversion match the one-point-at-a-time answers, whichever of the
    // wide, paired and single steps of the loops a point falls into.
    const PlotRange range{0, 10, 0, 10};
    const qv::plot::DrawableTest drawable(range);
    qv::plot::PixelMapping map{0, 0, 93.6, 61.5, 55, 40, 936, 615, false, false};
    map.PlainX = map.PlainY = true;
    const double bad[] = {-0.5, std::numeric_limits<double>::quiet_NaN(), G, 10.25};
    for (int n = 0; n < 24; ++n) {
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = 0.37 * i + 0.01;
            y[i] = 9.9 - 0.41 * i;
        }
        for (int b = -1; b < n; ++b) {
            for (double v : bad) {
                std::vector<double> bx = x, by = y;
                if (b >= 0)
                    (b % 2 ? bx : by)[b] = v;
                int expected = 0;
                while (expected < n && drawable(bx[expected], by[expected]))
                    ++expected;
                EXPECT_EQ(qv::plot::FirstNotDrawable(bx.data(), by.data(), 0, n - 1, range), expected)
                    << n << " points, bad at " << b;
            }
        }
        std::vector<int> px(n), py(n);
        qv::plot::PlainConvert(x.data(), y.data(), n, map, px.data(), py.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(px[i], map.X(x[i]));
            EXPECT_EQ(py[i], map.Y(y[i]));
        }
    }
}

// --- where a curve breaks and what is drawable ------------------------------------------

TEST(Gap, MarkerAndNonFiniteCoordinatesBreakACurve)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        bool gap;
    } cases[] = {
        {0, 0, false},
        {G, 0, true},
        {0, G, true},
        {inf, 1, true},
        {1, -inf, true},
        {nan, 1, true},
        {1, nan, true},
        // Next to the marker but not it: an ordinary point.
        {-999999.0, -1000001.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::plot::IsGapPoint(c.x, c.y), c.gap) << c.x << ", " << c.y;
}

TEST(DrawableTest, ClosedRangeAndInfiniteEnds)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        PlotRange range;
        double x, y;
        bool drawable;
    } cases[] = {
        // The range is closed: its edges are inside.
        {{0, 10, 0, 10}, 0, 10, true},
        {{0, 10, 0, 10}, 10, 0, true},
        {{0, 10, 0, 10}, -1e-300, 5, false},
        {{0, 10, 0, 10}, 5, 10.000000000000002, false},
        {{0, 10, 0, 10}, nan, 5, false},
        // An infinite range end takes the one-by-one test: infinite and
        // NaN coordinates and the marker are still gaps.
        {{-inf, inf, 0, 10}, -1e308, 5, true},
        {{-inf, inf, 0, 10}, inf, 5, false},
        {{-inf, inf, 0, 10}, nan, 5, false},
        {{-inf, inf, -inf, inf}, 3, G, false},
        {{-inf, inf, -inf, inf}, 3, 4, true},
    };
    for (const Case& c : cases) {
        const qv::plot::DrawableTest drawable(c.range);
        EXPECT_EQ(drawable(c.x, c.y), c.drawable) << c.x << ", " << c.y;
        EXPECT_EQ(qv::plot::IsDrawable(c.range, c.x, c.y), c.drawable) << c.x << ", " << c.y;
    }
}

// --- the mapping of one frame -----------------------------------------------------------

TEST(PixelMapping, OfAFrame)
{
    // x 0 .. 10 at 40 px per unit from column 40 (400 wide), y 0 .. 10 at
    // 20 px per unit over rows 20 .. 220. By hand: x 2.5 -> 2.5 * 40 + 0.5
    // + 40 = 140.5 -> 140; reversed, 40 + 0.5 + 400 - 100 = 340.5 -> 340;
    // y 2.5 -> offset 50.5 -> 50, row 220 - 50 = 170; reversed 20 + 50 = 70.
    struct Case {
        bool xr, yr;
        int column, row;
    } cases[]
        = {{false, false, 140, 170}, {true, false, 340, 170}, {false, true, 140, 70}, {true, true, 340, 70}};
    for (const Case& c : cases) {
        qv::plot::Frame f;
        f.X = {0, 10, 40, 1, 40, 400, c.xr};
        f.Y = {0, 10, 20, 1, 20, 200, c.yr};
        const auto map = qv::plot::PixelMapping::Of(f);
        EXPECT_EQ(map.X(2.5), c.column);
        EXPECT_EQ(map.Y(2.5), c.row);
        EXPECT_TRUE(map.PlainX);
        EXPECT_TRUE(map.PlainY);
        if (!c.xr && !c.yr) {
            EXPECT_EQ(map.PlainColumn(2.5), 140);
            EXPECT_EQ(map.PlainRow(2.5), 170);
        }
    }
    // A range whose far end maps beyond the reach of a picture (1e9 units
    // at 40 px each) is not plain: its pixels need the clamp.
    qv::plot::Frame far;
    far.X = {0, 1e9, 40, 1, 40, 400, false};
    far.Y = {0, 10, 20, 1, 20, 200, false};
    const auto map = qv::plot::PixelMapping::Of(far);
    EXPECT_FALSE(map.PlainX);
    EXPECT_TRUE(map.PlainY);
    EXPECT_EQ(map.X(1e9), qv::plot::kFarPixel);
}

// A point of a vector file's curve, as FineReducer builds them.
struct FinePoint {
    double X = 0, Y = 0;
    FinePoint() = default;
    FinePoint(double x, double y) : X(x), Y(y) {}
    double x() const { return X; }
    double y() const { return Y; }
    bool operator==(const FinePoint&) const = default;
};

std::vector<FinePoint> Thinned(const std::vector<FinePoint>& run)
{
    std::vector<FinePoint> out;
    qv::plot::FineReducer<std::vector<FinePoint>> reducer(out);
    for (const FinePoint& p : run)
        reducer.Add(p.X, p.Y);
    reducer.Flush();
    return out;
}

TEST(FineReducer, KeepsFirstLowestHighestAndLastOfEachSliceInOrder)
{
    // Slices are 1/16 pixel wide: 10.0 .. 10.0625 is one.
    struct Case {
        const char* what;
        std::vector<FinePoint> in, want;
    };
    const Case cases[] = {
        {"points a slice apart pass unchanged", {{10.0, 5}, {10.1, 7}, {10.2, 6}},
            {{10.0, 5}, {10.1, 7}, {10.2, 6}}},
        {"two in a slice stay", {{10.0, 5}, {10.01, 9}}, {{10.0, 5}, {10.01, 9}}},
        {"the lowest before the highest",
            {{10.0, 5}, {10.01, 2}, {10.02, 4}, {10.03, 9}, {10.04, 6}, {10.05, 7}},
            {{10.0, 5}, {10.01, 2}, {10.03, 9}, {10.05, 7}}},
        {"the highest before the lowest", {{10.0, 5}, {10.01, 9}, {10.02, 4}, {10.03, 2}, {10.04, 6}},
            {{10.0, 5}, {10.01, 9}, {10.03, 2}, {10.04, 6}}},
        {"an extreme at the first or last point is not doubled",
            {{10.0, 1}, {10.01, 4}, {10.02, 3}, {10.03, 9}}, {{10.0, 1}, {10.03, 9}}},
        {"each slice for itself", {{10.0, 5}, {10.01, 1}, {10.02, 5}, {10.07, 5}, {10.08, 8}, {10.09, 5}},
            {{10.0, 5}, {10.01, 1}, {10.02, 5}, {10.07, 5}, {10.08, 8}, {10.09, 5}}},
        {"a single point", {{3.0, 4}}, {{3.0, 4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thinned(c.in), c.want) << c.what;
}

TEST(FineReducer, AMillionPointsKeepAtMostFourPerSlice)
{
    std::vector<FinePoint> run;
    for (int i = 0; i < 1000000; ++i)
        run.emplace_back(40 + i * 1e-4, (i * 7919LL) % 101); // 100 px of columns
    const std::vector<FinePoint> out = Thinned(run);
    EXPECT_LE(out.size(), std::size_t(4 * 16 * 100 + 4));
    EXPECT_GE(out.size(), std::size_t(3 * 16 * 100));
    EXPECT_EQ(out.front(), run.front());
    EXPECT_EQ(out.back(), run.back());
    for (const FinePoint& p : out) {
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 100);
    }
}

} // namespace
