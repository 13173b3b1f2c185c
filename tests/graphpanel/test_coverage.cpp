// CoverGraph: the bands of the values, the raster's size, the curved earth
// (column lifts, edges, grid lines, marker height), the sentinels and the
// level cap; the raster stretched by Paint, on the recording canvas and in
// pixels on the real one.

#include "controls/graphpanel/graphpanel.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAreArray;

namespace {

// Raster values with a fixed meaning.
constexpr int kNoData = 19, kLine = 22, kGrid = 27, kWhite = 35;
// Raster values of levels 1 .. 5 with the constructed colour table.
constexpr int kBand1 = 10, kBand2 = 11, kBand5 = 14;

class CoverageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording layout: plot area 400 x 200 from (40, 20).
        r.Ranges(0, 100, 0, 10, 10, 2);
    }
    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }

    // A grid of the given shape, every value from f(column, row).
    void Fill(int columns, int rows, const std::function<float(int, int)>& f)
    {
        float** grid = r.p.AllocateCoverGraph(columns, rows);
        for (int j = 0; j < columns; ++j)
            for (int k = 0; k < rows; ++k)
                grid[j][k] = f(j, k);
    }
    void Column(const std::vector<float>& values)
    {
        Fill(1, static_cast<int>(values.size()), [&](int, int k) { return values[k]; });
    }
    void Levels(std::vector<double> levels, bool descending = false)
    {
        r.p.FLevelCount = static_cast<int>(levels.size());
        std::copy(levels.begin(), levels.end(), r.p.FLevel + 1);
        r.p.FLevelsDescending = descending;
    }

    int BitmapWidth() const { return r.p.FBitmapInfo->bmiHeader.biWidth; }
    int BitmapHeight() const { return r.p.FBitmapInfo->bmiHeader.biHeight; }
    // Column j, row k counted from the bottom.
    int Pixel(int j, int k) const { return r.p.FRasterBits[j + k * BitmapWidth()]; }
    std::vector<int> ColumnPixels(int j, int fromRow, int toRow) const
    {
        std::vector<int> out;
        for (int k = fromRow; k <= toRow; ++k)
            out.push_back(Pixel(j, k));
        return out;
    }

    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
};

// --- bands ---------------------------------------------------------------------------

struct BandCase {
    const char* name;
    std::vector<double> levels;
    bool descending;
    std::vector<float> values;
    std::vector<int> expected; // raster value of each value, in order
};

void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

class CoverageBands : public CoverageTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(CoverageBands, EveryValueInItsBand)
{
    const BandCase& c = GetParam();
    Levels(c.levels, c.descending);
    Column(c.values);
    r.p.CoverGraph();
    ASSERT_NE(r.p.FRasterBits, nullptr);
    EXPECT_THAT(ColumnPixels(0, 0, static_cast<int>(c.values.size()) - 1), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Levels, CoverageBands,
    ::testing::Values(
        // Band i holds T[i-1] < A <= T[i]; band 1 everything up to T[1].
        BandCase{"ascending", {100, 110, 120, 130, 140}, false, {95, 100, 100.5f, 140, 140.5f, 999.9f},
            {kBand1, kBand1, kBand2, kBand5, kWhite, kNoData}},
        // Band i holds T[i] <= A < T[i-1]; band 1 everything from T[1] up.
        BandCase{"descending", {140, 130, 120, 110, 100}, true, {150, 140, 139.5f, 100, 99.5f, 999.9f},
            {kBand1, kBand1, kBand2, kBand5, kWhite, kNoData}},
        // Each level value in its own band, visited in a jumping order: the
        // search starts from wherever the previous value left it.
        BandCase{"ascending, each level, jumping", {100, 110, 120, 130, 140}, false,
            {140, 100, 130, 999.9f, 110, 120, 141, 99}, {14, 10, 13, kNoData, 11, 12, kWhite, 10}},
        BandCase{"descending, each level, jumping", {140, 130, 120, 110, 100}, true,
            {100, 140, 110, 999.9f, 130, 120, 99, 141}, {14, 10, 13, kNoData, 11, 12, kWhite, 10}},
        // A no-data cell does not move the search; 999.9 as a double-rounded
        // float only matches exactly.
        BandCase{"no data among bands", {100, 110, 120, 130, 140}, false, {125, 999.9f, 125, 999.8f, 1000},
            {13, kNoData, 13, kWhite, kWhite}},
        // Values beyond the sentinels: the band search still ends inside the
        // level table (band 1 below everything, no band above).
        BandCase{"beyond the sentinels, ascending", {100, 110, 120, 130, 140}, false,
            {2e7f, -2e7f, -1e7f, 1e7f}, {kWhite, kBand1, kBand1, kWhite}},
        BandCase{"beyond the sentinels, descending", {140, 130, 120, 110, 100}, true,
            {2e7f, -2e7f, 1e7f, -1e7f}, {kBand1, kWhite, kBand1, kWhite}},
        // No levels at all: every value lies beyond the (missing) last level.
        BandCase{"no levels", {}, false, {-5, 0, 5, 999.9f}, {kWhite, kWhite, kWhite, kNoData}}),
    qvtest::ParamName());

TEST_F(CoverageTest, BandsTakeTheHostsRasterValues)
{
    Levels({1, 2, 3});
    r.p.FLevelColor[1] = 200;
    r.p.FLevelColor[3] = 40;
    Column({0.5f, 2.5f, 1.5f});
    r.p.CoverGraph();
    EXPECT_THAT(ColumnPixels(0, 0, 2), ElementsAreArray({200, 40, 11}));
}

TEST_F(CoverageTest, FlatRasterIsTheGridColumnByColumnFromTheBottomUp)
{
    // Column j, row k holds the level number j + k + 1 (levels 1 .. 5).
    Levels({1, 2, 3, 4, 5});
    Fill(3, 3, [](int j, int k) { return static_cast<float>(j + k + 1); });
    r.p.CoverGraph();
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Pixel(j, k), 10 + j + k) << "column " << j << " row " << k;
}

TEST_F(CoverageTest, LevelCountAboveTheCapIsCut)
{
    r.p.FLevelCount = 300;
    Column({0});
    r.p.CoverGraph();
    EXPECT_EQ(r.p.FLevelCount, 235);
}

TEST_F(CoverageTest, NegativeLevelCountBecomesNoLevels)
{
    r.p.FLevelCount = -7;
    Column({-1e6f, 0, 1e6f});
    r.p.CoverGraph();
    EXPECT_EQ(r.p.FLevelCount, 0);
    EXPECT_THAT(ColumnPixels(0, 0, 2), ElementsAreArray({kWhite, kWhite, kWhite}));
}

struct SentinelCase {
    bool descending;
    double expectedFirst;
};

TEST_F(CoverageTest, SentinelsOnlyTheOneBelowTheFirstLevelStays)
{
    for (const SentinelCase c : {SentinelCase{false, -1e7}, SentinelCase{true, 1e7}}) {
        Levels({1, 2, 3}, c.descending);
        r.p.FLevel[0] = 42;
        r.p.FLevel[4] = 77;
        Column({2});
        r.p.CoverGraph();
        EXPECT_EQ(r.p.FLevel[4], 77) << "descending " << c.descending;
        EXPECT_EQ(r.p.FLevel[0], c.expectedFirst) << "descending " << c.descending;
    }
}

// --- size of the raster ------------------------------------------------------------------

struct SizeCase {
    int columns, rows;
    int bitmapWidth, bitmapHeight;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.columns << " x " << c.rows;
}

class CoverageSize : public CoverageTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CoverageSize, BitmapRowsAreWholeWordsOneToFourWider)
{
    const SizeCase& c = GetParam();
    Fill(c.columns, c.rows, [](int, int) { return 0.0f; });
    r.p.CoverGraph();
    EXPECT_EQ(r.p.FRasterWidth, c.columns);
    EXPECT_EQ(r.p.FRasterHeight, c.rows);
    EXPECT_EQ(BitmapWidth(), c.bitmapWidth);
    EXPECT_EQ(BitmapHeight(), c.bitmapHeight);
}

INSTANTIATE_TEST_SUITE_P(Grids, CoverageSize,
    ::testing::Values(SizeCase{300, 200, 304, 204}, SizeCase{4, 1, 8, 4}, SizeCase{3, 5, 4, 8},
        SizeCase{1, 1, 4, 4}, SizeCase{7, 8, 8, 12}),
    [](const auto& info) {
        return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
    });

TEST_F(CoverageTest, EmptyGridChangesNothing)
{
    struct Case {
        int columns, rows;
    };
    for (const Case c : {Case{0, 5}, Case{5, 0}, Case{-3, 4}}) {
        r.p.AllocateCoverGraph(c.columns, c.rows);
        r.p.FLevelCount = 250;
        const int paints = r.p.PaintCount();
        r.p.CoverGraph();
        EXPECT_FALSE(r.p.FCoverMode);
        EXPECT_EQ(r.p.FRasterBits, nullptr);
        EXPECT_EQ(r.p.PaintCount(), paints) << "no repaint";
        EXPECT_EQ(r.p.FLevelCount, 235) << "the level cap comes first";
    }
}

TEST_F(CoverageTest, NeverAllocatedGridChangesNothing)
{
    const int paints = r.p.PaintCount();
    r.p.CoverGraph();
    EXPECT_FALSE(r.p.FCoverMode);
    EXPECT_EQ(r.p.PaintCount(), paints);
}

// --- cover mode and painting ---------------------------------------------------------------

TEST_F(CoverageTest, EntersCoverModeAndRepaintsUnlessPaintingIsOff)
{
    Column({0});
    r.p.FNoPaint = true;
    int paints = r.p.PaintCount();
    r.p.CoverGraph();
    EXPECT_TRUE(r.p.FCoverMode);
    EXPECT_NE(r.p.FRasterBits, nullptr) << "the raster is built all the same";
    EXPECT_EQ(r.p.PaintCount(), paints);

    r.p.FNoPaint = false;
    paints = r.p.PaintCount();
    r.Clear();
    r.p.CoverGraph();
    EXPECT_EQ(r.p.PaintCount(), paints + 1);
    EXPECT_EQ(r.Ops(Kind::StretchRaster).size(), 1u);
}

TEST_F(CoverageTest, EnteringCoverModeScalesToTheGridExtentBeforeBuilding)
{
    // Without painting, the ranges still follow cover mode: the raster's
    // bulge is worked out from the grid's own x extent.
    r.p.FNoPaint = true;
    r.p.FXAutoScale = true;
    r.p.FYAutoScale = true;
    r.p.FCoverXMin = 0;
    r.p.FCoverXMax = 100;
    r.p.FCoverYMin = 0;
    r.p.FCoverYMax = 10;
    r.Ranges(-5, 5, -1, 1);
    r.p.FCurvature = true;
    r.p.FCurvFactor = 0.001;
    Fill(3, 100, [](int, int) { return 0.0f; });
    r.p.CoverGraph();
    EXPECT_EQ(r.p.FXMin, 0);
    EXPECT_EQ(r.p.FXMax, 100);
    EXPECT_EQ(r.p.FYMin, 0);
    EXPECT_EQ(r.p.FYMax, 10);
    EXPECT_DOUBLE_EQ(r.p.FCurvDrop, 2.5);
    EXPECT_EQ(r.p.FRasterHeight, 125);
}

TEST_F(CoverageTest, PaintStretchesTheShownPartThenDrawsTheLegendThenTheAxes)
{
    Fill(300, 200, [](int, int) { return 0.0f; });
    r.Clear();
    r.p.CoverGraph();
    const auto& ops = r.All();
    auto firstIndex = [&](auto pred) {
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (pred(ops[i]))
                return static_cast<long>(i);
        return -1L;
    };
    const long stretch = firstIndex([](const CanvasOp& op) { return op.kind == Kind::StretchRaster; });
    // The legend's first box: 5 levels, T = 120, y0 = 100 + 20 - 60 = 60,
    // x0 = 40 + 400 + 10 = 450.
    const long legend = firstIndex(
        [](const CanvasOp& op) { return op.kind == Kind::Rectangle && op.left == 450 && op.top == 60; });
    // The first x tick of the axes, at column 40 on the plot's bottom row.
    const long axes = firstIndex([](const CanvasOp& op) {
        return op.kind == Kind::LineTo && op.points[0] == QPoint(40, 220) && op.points[1] == QPoint(40, 226);
    });
    ASSERT_GE(stretch, 0);
    ASSERT_GE(legend, 0);
    ASSERT_GE(axes, 0);
    EXPECT_LT(stretch, legend);
    EXPECT_LT(legend, axes);

    const CanvasOp& s = ops[static_cast<std::size_t>(stretch)];
    EXPECT_EQ(s.dest, QRect(41, 21, 400, 200));
    EXPECT_EQ(s.src, QRect(0, 0, 300, 200));
    EXPECT_EQ(s.rasterWidth, 304);
    EXPECT_EQ(s.rasterHeight, 204);
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
}

TEST_F(CoverageTest, AfterAddGraphTheGridStaysButCurvesAreShown)
{
    Column({0, 1});
    r.p.CoverGraph();
    std::vector<double> x{0, 50, 100}, y{1, 5, 9};
    r.Clear();
    r.p.AddGraph(x.data(), y.data(), 0, 2, -1, -1, qv::clBtnFace);
    EXPECT_FALSE(r.p.FCoverMode);
    EXPECT_NE(r.p.FCoverData, nullptr);
    EXPECT_TRUE(r.Ops(Kind::StretchRaster).empty());
    EXPECT_EQ(r.Ops(Kind::Polyline).size(), 1u);
}

TEST_F(CoverageTest, MarkerHeightIsKeptInsideTheYRange)
{
    struct Case {
        double marker, kept;
    };
    for (const Case c : {Case{20, 10}, Case{-3, 0}, Case{4.5, 4.5}}) {
        r.p.FMarkerY = c.marker;
        Column({0});
        r.p.CoverGraph();
        EXPECT_EQ(r.p.FMarkerY, c.kept) << c.marker;
    }
}

// --- curved earth ---------------------------------------------------------------------------

// Three columns at x = 0, 50, 100 over y 0 .. 10 with 100 rows, factor 0.001:
// the largest drop is 50 * 50 * 0.001 = 2.5 y units = 25 rows.
class CurvedCoverage : public CoverageTest {
protected:
    void SetUp() override
    {
        CoverageTest::SetUp();
        r.p.FCurvature = true;
        r.p.FCurvFactor = 0.001;
    }
    void Build(int columns = 3, int rows = 100, float value = 0.0f)
    {
        Fill(columns, rows, [value](int, int) { return value; });
        r.p.CoverGraph();
    }
    // Pixels of column j from row 0 to the top of the bitmap.
    std::vector<int> Whole(int j) const { return ColumnPixels(j, 0, BitmapHeight() - 1); }
    // What a column lifted by lift rows shows: background below, the grid
    // value between its black edges, background above; extra marks on top.
    std::vector<int> Expected(
        int lift, int rows, int inside, std::vector<std::pair<int, int>> marks = {}) const
    {
        std::vector<int> out(static_cast<std::size_t>(BitmapHeight()), kWhite);
        for (int k = 0; k < rows; ++k)
            out[static_cast<std::size_t>(k + lift)] = inside;
        for (auto [row, value] : marks)
            out[static_cast<std::size_t>(row)] = value;
        out[static_cast<std::size_t>(lift)] = kLine;
        out[static_cast<std::size_t>(lift + rows - 1)] = kLine;
        return out;
    }
};

TEST_F(CurvedCoverage, MiddleColumnLiftedByTheLargestDrop)
{
    Build();
    EXPECT_DOUBLE_EQ(r.p.FCurvDrop, 2.5);
    EXPECT_EQ(r.p.FRasterWidth, 3);
    EXPECT_EQ(r.p.FRasterHeight, 125);
    EXPECT_EQ(BitmapWidth(), 4);
    EXPECT_EQ(BitmapHeight(), 128);
    // Value 0 lies in band 1 of the constructed levels (all 0).
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 100, kBand1)));
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(25, 100, kBand1)));
    EXPECT_THAT(Whole(2), ElementsAreArray(Expected(0, 100, kBand1)));
    EXPECT_EQ(Pixel(0, 0), kLine);
    EXPECT_EQ(Pixel(0, 99), kLine);
    EXPECT_EQ(Pixel(1, 25), kLine);
    EXPECT_EQ(Pixel(1, 124), kLine);
}

TEST_F(CurvedCoverage, ValuesBeyondTheLastLevelLeaveTheBackgroundAndNoDataIsGrey)
{
    Fill(3, 100, [](int j, int k) { return j == 1 && k == 40 ? 999.9f : 5.0f; });
    r.p.CoverGraph();
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 100, kWhite)));
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(25, 100, kWhite, {{65, kNoData}})));
}

TEST_F(CurvedCoverage, ShownPartSitsOnTheBitmapBottomLeftInPaint)
{
    Build();
    r.Clear();
    r.p.Paint();
    // Curved earth: y scale 200 / 10 * 10 / 12.5 = 16 px per unit, the drop
    // 2.5 units = 40 px, so the plot's top moves down to row 60 and the
    // raster rises 40 px above it.
    const auto stretch = r.Ops(Kind::StretchRaster);
    ASSERT_EQ(stretch.size(), 1u);
    EXPECT_EQ(stretch[0].dest, QRect(41, 21, 400, 200));
    EXPECT_EQ(stretch[0].src, QRect(0, 0, 3, 125));
    EXPECT_EQ(stretch[0].rasterHeight, 128);
}

struct GridCase {
    const char* name;
    double ymin, ymax, ytick;
    bool grid, yNumbers;
    std::vector<int> rows; // grid rows above a column's bottom
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurvedGrid : public CurvedCoverage, public ::testing::WithParamInterface<GridCase> {};

TEST_P(CurvedGrid, GridLinesFollowEachColumnsLift)
{
    const GridCase& c = GetParam();
    r.Ranges(0, 100, c.ymin, c.ymax, 10, c.ytick);
    r.p.FGrid = c.grid;
    r.p.FYNumbers = c.yNumbers;
    r.p.FNoPaint = true;
    Build();
    std::vector<std::pair<int, int>> outer, middle;
    for (int row : c.rows) {
        outer.push_back({row, kGrid});
        middle.push_back({row + 25, kGrid});
    }
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 100, kBand1, outer)));
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(25, 100, kBand1, middle)));
}

INSTANTIATE_TEST_SUITE_P(Ticks, CurvedGrid,
    ::testing::Values(
        // First line one tick above YMin (a tick on YMin is the bottom edge):
        // rows 100 * c / 10 for c = 2, 4, 6, 8; none on YMax.
        GridCase{"ticks of 2 from 0", 0, 10, 2, true, true, {20, 40, 60, 80}},
        // YMin 1 between ticks: c = 2 .. 10, rows truncate(10 (c - 1) + 0.5).
        GridCase{"ticks of 2 from 1", 1, 11, 2, true, true, {10, 30, 50, 70, 90}},
        GridCase{"grid off", 0, 10, 2, false, true, {}},
        GridCase{"y numbers off", 0, 10, 2, true, false, {}}),
    qvtest::ParamName());

TEST_F(CurvedCoverage, AtMostAHundredGridLines)
{
    // Ticks of 0.01 over 0 .. 10 with 1000 rows: the lines at 0.01 .. 1.00,
    // rows 1 .. 100, and no more.
    r.Ranges(0, 100, 0, 10, 10, 0.01);
    r.p.FGrid = true;
    r.p.FNoPaint = true;
    Build(3, 1000);
    std::vector<int> gridRows;
    for (int k = 0; k < BitmapHeight(); ++k)
        if (Pixel(0, k) == kGrid)
            gridRows.push_back(k);
    std::vector<int> expected;
    for (int k = 1; k <= 100; ++k)
        expected.push_back(k);
    EXPECT_THAT(gridRows, ElementsAreArray(expected));
}

TEST_F(CurvedCoverage, MarkerHeightDrawnIntoEveryColumn)
{
    r.p.FShowMarker = true;
    r.p.FMarkerY = 5;
    r.p.FNoPaint = true;
    Build();
    // Row 100 * 5 / 10 = 50 above each column's bottom.
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 100, kBand1, {{50, kLine}})));
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(25, 100, kBand1, {{75, kLine}})));
}

TEST_F(CurvedCoverage, FlatEarthDrawsNoGridNoMarkerNoEdges)
{
    r.p.FCurvature = false;
    r.p.FGrid = true;
    r.p.FShowMarker = true;
    r.p.FMarkerY = 5;
    r.p.FNoPaint = true;
    Build();
    EXPECT_EQ(r.p.FRasterHeight, 100);
    for (int j = 0; j < 3; ++j)
        EXPECT_THAT(ColumnPixels(j, 0, 99), ::testing::Each(kBand1)) << "column " << j;
}

TEST_F(CurvedCoverage, OneColumnStandsAtTheStartOfTheRange)
{
    r.p.FNoPaint = true;
    Build(1, 10);
    // The bulge is still worked out from the x range: 10 * 2.5 / 10 rows,
    // 2.5 rounded up to 3; the one column is not lifted.
    EXPECT_EQ(r.p.FRasterHeight, 13);
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 10, kBand1)));
}

TEST_F(CurvedCoverage, NoYRangeMeansNoLift)
{
    r.Ranges(0, 100, 5, 5, 10, 1);
    r.p.FNoPaint = true;
    Build(3, 20);
    EXPECT_EQ(r.p.FRasterHeight, 20);
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(0, 20, kBand1)));
}

TEST_F(CurvedCoverage, ANewFactorIsTakenBeforeTheRasterIsSized)
{
    // Already in cover mode, a new factor still rescales before the raster
    // is built: 0.004 * 50 * 50 = 10 units of drop, 100 rows of bulge, so
    // the middle column is lifted by 100 rows and fits the bitmap.
    r.p.FNoPaint = true;
    Build();
    r.p.FCurvFactor = 0.004;
    Build();
    EXPECT_DOUBLE_EQ(r.p.FCurvDrop, 10.0);
    EXPECT_EQ(r.p.FRasterHeight, 200);
    ASSERT_EQ(BitmapHeight(), 204);
    EXPECT_THAT(Whole(1), ElementsAreArray(Expected(100, 100, kBand1)));
    EXPECT_THAT(Whole(0), ElementsAreArray(Expected(0, 100, kBand1)));
}

TEST_F(CurvedCoverage, LiftsBeyondTheBitmapAreCutAtItsEdges)
{
    // An earth curving the other way lowers the columns: drop -2.5 units,
    // bulge truncate(-25 + 0.5) = -24 rows, so 76 rows are shown (80 in the
    // bitmap); the middle column's bottom edge falls below row 0.
    r.p.FNoPaint = true;
    r.p.FCurvFactor = -0.001;
    Build();
    EXPECT_EQ(r.p.FRasterHeight, 76);
    ASSERT_EQ(BitmapHeight(), 80);
    std::vector<int> lowered(80, kWhite);
    for (int k = 0; k <= 75; ++k)
        lowered[static_cast<std::size_t>(k)] = kBand1;
    lowered[75] = kLine;
    EXPECT_THAT(Whole(1), ElementsAreArray(lowered));
    std::vector<int> outer(80, kBand1);
    outer[0] = kLine;
    EXPECT_THAT(Whole(0), ElementsAreArray(outer)) << "the top edge, row 99, is cut";
}

struct BulgeCase {
    const char* name;
    double factor;
    int rows;
    int shownHeight; // 0: beyond the byte limit, no raster
    int middleLift;
};

void PrintTo(const BulgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurvedBulge : public CurvedCoverage, public ::testing::WithParamInterface<BulgeCase> {};

// The raster is as tall as the arc: x 0 .. 100 over y 0 .. 10, so the
// largest drop is 2500 * factor units and the bulge rows * drop / 10 rows.
// Three columns are 4 bytes wide; 64 MiB of 4-byte rows are 16 Mi rows.
TEST_P(CurvedBulge, RasterSizedFromTheRealBulgeUpToTheByteLimit)
{
    const BulgeCase& c = GetParam();
    r.p.FCurvFactor = c.factor;
    Build(3, c.rows);
    EXPECT_TRUE(r.p.FCoverMode);
    if (c.shownHeight == 0) {
        EXPECT_EQ(r.p.FRasterBits, nullptr);
        EXPECT_EQ(r.p.FRasterHeight, 0);
        // No raster is stretched; the plot area (400 x 200 from (40, 20),
        // its top moved down by the drop in pixels) says why it is empty.
        EXPECT_TRUE(r.Ops(Kind::StretchRaster).empty());
        const auto texts = r.Texts(qv::TA_CENTER | qv::TA_BOTTOM);
        const int centreRow = r.p.FTopMargin + r.p.FPlotHeight / 2;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const CanvasOp& op) {
            return op.text == QStringLiteral("Raster too large to draw!")
                && op.points.at(0) == QPoint(240, centreRow);
        }));
        return;
    }
    ASSERT_EQ(r.p.FRasterHeight, c.shownHeight);
    ASSERT_NE(r.p.FRasterBits, nullptr);
    EXPECT_EQ(Pixel(1, c.middleLift), kLine) << "bottom edge of the middle column";
    EXPECT_EQ(Pixel(1, c.middleLift + c.rows - 1), kLine) << "its top edge, the crest";
    EXPECT_EQ(Pixel(0, c.rows - 1), kLine) << "the outer columns are not lifted";
    EXPECT_EQ(r.Ops(Kind::StretchRaster).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Factors, CurvedBulge,
    ::testing::Values(
        // drop 250 units: 2500 rows of bulge over 100, 25 grid heights.
        BulgeCase{"twenty-five grid heights", 0.1, 100, 2600, 2500},
        // drop 2500 units: 250000 rows over 1000; 250000 x 4 bytes is 1 MB.
        BulgeCase{"two hundred fifty grid heights", 1.0, 1000, 251000, 250000},
        // drop 25 000 000 units: as many rows of bulge over 10, 100 MB.
        BulgeCase{"beyond the byte limit", 10000.0, 10, 0, 0}),
    qvtest::ParamName());

// --- the real canvas -------------------------------------------------------------------------

using qvtest::Rgb;

// A real panel with the recording layout: plot area 400 x 200 from (40, 20).
struct RealCoverPanel {
    GraphPanel p;
    RealCoverPanel()
    {
        qvtest::UseFixedLayout(p);
        p.FXMin = 0;
        p.FXMax = 100;
        p.FXTick = 10;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FYTick = 2;
        p.FLevelCount = 4;
        for (int i = 1; i <= 4; ++i)
            p.FLevel[i] = i;
    }
};

TEST(CoveragePixels, FourByTwoGridFillsThePlotAreaInItsBandColours)
{
    qv::MessageBoxRecorder boxes;
    RealCoverPanel rp;
    GraphPanel& p = rp.p;
    // Bottom row: bands 1 2 3 4; top row: band 4, no band, no data, band 1.
    const float bottom[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    const float top[4] = {4.0f, 9.0f, 999.9f, -3.0f};
    float** grid = p.AllocateCoverGraph(4, 2);
    for (int j = 0; j < 4; ++j) {
        grid[j][0] = bottom[j];
        grid[j][1] = top[j];
    }
    p.CoverGraph();
    const QImage& img = p.Picture();
    // Each cell is 100 x 100 pixels of the plot area (columns 41 .. 440,
    // rows 21 .. 220); the centres of the cells, away from frame and ticks.
    const qv::TColor bottomColours[4] = {qv::clYellow, qv::clBlue, qv::clLime, qv::clRed};
    const qv::TColor topColours[4] = {qv::clRed, qv::clWhite, qv::clGray, qv::clYellow};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(img.pixel(91 + 100 * j, 171), Rgb(bottomColours[j])) << "bottom cell " << j;
        EXPECT_EQ(img.pixel(91 + 100 * j, 71), Rgb(topColours[j])) << "top cell " << j;
    }
    // Cell borders: the last column of one cell and the first of the next.
    EXPECT_EQ(img.pixel(140, 171), Rgb(qv::clYellow));
    EXPECT_EQ(img.pixel(141, 171), Rgb(qv::clBlue));
    EXPECT_EQ(img.pixel(91, 120), Rgb(qv::clRed));
    EXPECT_EQ(img.pixel(91, 121), Rgb(qv::clYellow));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(CoveragePixels, PaletteChangesReachTheLegendButNotTheRaster)
{
    qv::MessageBoxRecorder boxes;
    RealCoverPanel rp;
    GraphPanel& p = rp.p;
    float** grid = p.AllocateCoverGraph(1, 1);
    grid[0][0] = 0.5f; // band 1
    p.FPalette[10] = 0x123456;
    p.CoverGraph();
    const QImage& img = p.Picture();
    EXPECT_EQ(img.pixel(240, 120), Rgb(qv::clYellow)) << "raster: the colour table of construction";
    // Legend: 4 levels, T = 100, y0 = 100 + 20 - 50 = 70, x0 = 450; box 1
    // covers rows 70 .. 90, columns 450 .. 461.
    EXPECT_EQ(img.pixel(455, 80), Rgb(0x123456));
    EXPECT_EQ(img.pixel(455, 100), Rgb(qv::clBlue));
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
