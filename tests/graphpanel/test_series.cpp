// The series store: copies, slot settings, the keep values, appending
// updates, deleting with the colour shift, reset, the partial redraw of
// UpdateGraphOnly, and calls outside the table that must touch nothing.

#include "controls/graphpanel/graphpanel.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;

namespace {

using Points = std::vector<QPoint>;

// Reads one stored array back as a vector. lastIndex is inclusive, so 4 gives five values and -1,
// an empty series, gives none. A null pointer, as found in a slot out of use, also gives an empty
// vector.
std::vector<double> Stored(const double* data, int lastIndex)
{
    return data == nullptr ? std::vector<double>{} : std::vector<double>(data, data + lastIndex + 1);
}

// Fixture for the tests in this suite. Tests read and write the panel's public fields directly and
// check drawing through the operations that the recorder collects.
class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With both axes at 0 to 10, the pixels expected below follow x = 40 + 40 * X and y = 220
        // - 20 * Y, so the point (0, 5) lands at (40, 120).
        r.Ranges(0, 10, 0, 10);
        // Point i is (i, 10 - i). X rises while Y falls, so swapped arrays or a wrong start offset
        // show up in the stored values.
        for (int i = 0; i < 10; ++i) {
            xs[i] = i;
            ys[i] = 10 - i;
        }
    }
    std::vector<double> X(int slot) const { return Stored(r.p.FXData[slot], r.p.FLastIndex[slot]); }
    std::vector<double> Y(int slot) const { return Stored(r.p.FYData[slot], r.p.FLastIndex[slot]); }
    // Appends points first to last with Y multiplied by scale, which makes series distinguishable:
    // Add(0.5) stores Y as 5, 4.5, 4. Pen and colour are passed as keep values, so the slot's own
    // settings apply.
    void Add(double scale, int first = 0, int last = 2)
    {
        // These vectors die when Add returns, so each test that uses Add also relies on the panel
        // copying its input.
        std::vector<double> x(xs, xs + 10), y(ys, ys + 10);
        for (double& v : y)
            v *= scale;
        r.p.AddGraph(x.data(), y.data(), first, last, -1, -1, qv::clBtnFace);
    }

    RecordedPanel r;
    double xs[10];
    double ys[10];
};

TEST_F(SeriesTest, AddGraphCopiesARangeAndKeepsTheSlotPen)
{
    // The count is compared as a difference, so paints made before this point do not matter.
    const int paints = r.p.PaintCount();
    r.p.AddGraph(xs, ys, 5, 9, -1, -1, qv::clBtnFace);
    EXPECT_EQ(r.p.FGraphCount, 1);
    // The stored index is relative to the copied range: 9 - 5 = 4, for five points.
    EXPECT_EQ(r.p.FLastIndex[0], 4);
    EXPECT_THAT(X(0), ElementsAre(5, 6, 7, 8, 9));
    EXPECT_THAT(Y(0), ElementsAre(5, 4, 3, 2, 1));
    EXPECT_EQ(r.p.FPenStyle[0], 0);
    EXPECT_EQ(r.p.FPenWidth[0], 1);
    EXPECT_EQ(r.p.FGraphColor[0], qv::clBlue);
    EXPECT_NE(r.p.FXData[0], xs + 5) << "the panel keeps its own copy";
    EXPECT_EQ(r.p.PaintCount(), paints + 1);
    const auto lines = r.Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 5u);
}

TEST_F(SeriesTest, StyleWidthAndColourAreSetUnlessKept)
{
    struct Case {
        int style, width;
        qv::TColor color;
        int wantStyle, wantWidth;
        qv::TColor wantColor;
    };
    // The cases run in order on one slot, and each builds on the one before. The first finds an
    // empty table and appends; the others replace slot 0. -1 keeps style or width and clBtnFace
    // keeps the colour, while style 0 is a real value and must be stored.
    for (const Case& c : {Case{2, 3, qv::clMaroon, 2, 3, qv::clMaroon},
             Case{-1, 4, qv::clBtnFace, 2, 4, qv::clMaroon}, Case{0, -1, qv::clBlack, 0, 4, qv::clBlack}}) {
        r.p.UpdateGraph(0, xs, ys, 0, 3, c.style, c.width, c.color);
        EXPECT_EQ(r.p.FPenStyle[0], c.wantStyle);
        EXPECT_EQ(r.p.FPenWidth[0], c.wantWidth);
        EXPECT_EQ(r.p.FGraphColor[0], c.wantColor);
    }
    EXPECT_EQ(r.p.FGraphCount, 1);
}

TEST_F(SeriesTest, EleventhAddGraphChangesNothingAndDoesNotRepaint)
{
    // Fills all ten slots with scales 1 to 10, so slot 9 holds 100, 90, 80 and cannot be confused
    // with the sevens offered next.
    for (int i = 0; i < 10; ++i)
        Add(1 + i);
    const int paints = r.p.PaintCount();
    const std::vector<double> lastY = Y(9);
    // Clear drops the recorded drawing but leaves the paint count alone, so both can be checked
    // after the refused call.
    r.Clear();
    double other[3] = {7, 7, 7};
    r.p.AddGraph(other, other, 0, 2, 1, 2, qv::clRed);
    EXPECT_EQ(r.p.FGraphCount, 10);
    EXPECT_EQ(r.p.PaintCount(), paints);
    EXPECT_TRUE(r.All().empty());
    EXPECT_EQ(Y(9), lastY);
    EXPECT_EQ(r.p.FGraphColor[9], qv::clGray);
    // An appending UpdateGraph on the full table is refused the same way.
    r.p.UpdateGraph(12, other, other, 0, 2, 1, 2, qv::clRed);
    EXPECT_EQ(r.p.PaintCount(), paints);
    EXPECT_EQ(Y(9), lastY);
}

TEST_F(SeriesTest, UpdateBeyondTheSlotsInUseAppends)
{
    Add(1);
    Add(2);
    Add(3);
    // Index 7 only means "past the slots in use". The series goes to the first free slot, 3, so
    // the table never gets a gap.
    r.p.UpdateGraph(7, xs, ys, 1, 4, 1, 2, qv::clTeal);
    EXPECT_EQ(r.p.FGraphCount, 4);
    EXPECT_THAT(X(3), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(r.p.FPenStyle[3], 1);
    EXPECT_EQ(r.p.FPenWidth[3], 2);
    EXPECT_EQ(r.p.FGraphColor[3], qv::clTeal);
    EXPECT_EQ(r.p.FXData[7], nullptr);
    EXPECT_EQ(r.p.FGraphColor[7], qv::clBlack) << "slot 7 keeps its default";
}

TEST_F(SeriesTest, UpdateReplacesTheDataOfAnExistingSlot)
{
    Add(1);
    Add(2);
    const int paints = r.p.PaintCount();
    r.p.UpdateGraph(0, xs, ys, 8, 9, -1, -1, qv::clBtnFace);
    EXPECT_EQ(r.p.FGraphCount, 2);
    EXPECT_THAT(X(0), ElementsAre(8, 9));
    EXPECT_THAT(Y(0), ElementsAre(2, 1));
    // The neighbouring slot must keep its own three values when slot 0 shrinks to two points.
    EXPECT_THAT(Y(1), ElementsAre(20, 18, 16));
    EXPECT_EQ(r.p.PaintCount(), paints + 1);
}

// Source and destination are the same memory here. The new range must be copied out before the old
// arrays are released or overwritten, otherwise the values read are already gone.
TEST_F(SeriesTest, UpdateWithThePanelsOwnArrays)
{
    r.p.AddGraph(xs, ys, 0, 9, -1, -1, qv::clBtnFace);
    // Shorten the series to its points 2 .. 4, passing the stored arrays.
    r.p.UpdateGraph(0, r.p.FXData[0], r.p.FYData[0], 2, 4, -1, -1, qv::clBtnFace);
    EXPECT_THAT(X(0), ElementsAre(2, 3, 4));
    EXPECT_THAT(Y(0), ElementsAre(8, 7, 6));
    // The indices now count within the shortened series 2, 3, 4, so points 1 to 2 are the X values
    // 3 and 4.
    r.p.UpdateGraphOnly(0, r.p.FXData[0], r.p.FYData[0], 1, 2);
    EXPECT_THAT(X(0), ElementsAre(3, 4));
}

TEST_F(SeriesTest, DelGraphMovesDataAndNamesDownButNotPens)
{
    Add(1);
    Add(0.5);
    Add(0.25);
    r.p.FGraphName[0] = QStringLiteral("first");
    r.p.FGraphName[1] = QStringLiteral("second");
    r.p.FGraphName[2] = QStringLiteral("third");
    // Visibility belongs to the slot, as the pen does. The series that moves down into slot 1
    // becomes hidden.
    r.p.FGraphVisible[1] = false;
    r.p.FPenWidth[0] = 2;
    r.Clear();
    r.p.DelGraph(0);

    EXPECT_EQ(r.p.FGraphCount, 2);
    EXPECT_THAT(Y(0), ElementsAre(5, 4.5, 4));
    EXPECT_THAT(Y(1), ElementsAre(2.5, 2.25, 2));
    EXPECT_EQ(r.p.FXData[2], nullptr);
    EXPECT_EQ(r.p.FYData[2], nullptr);
    EXPECT_EQ(r.p.FGraphName[0], "second");
    EXPECT_EQ(r.p.FGraphName[1], "third");
    EXPECT_EQ(r.p.FGraphName[2], "third") << "the slot out of use keeps its name";
    EXPECT_EQ(r.p.FPenWidth[0], 2);
    EXPECT_FALSE(r.p.FGraphVisible[1]);

    // Former slot 1 data now in slot 0's blue (and width); former slot 2 in
    // slot 1, which is hidden.
    const auto lines = r.Ops(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color, qv::clBlue);
    EXPECT_EQ(lines[0].pen.width, 2);
    EXPECT_EQ(lines[0].points.front(), QPoint(40, 220 - 100));

    // Slot 1 is made visible first, so the single line drawn after the deletion shows that its
    // series is gone and not merely hidden.
    r.p.FGraphVisible[1] = true;
    r.Clear();
    r.p.DelGraph(1);
    EXPECT_EQ(r.p.FGraphCount, 1);
    EXPECT_EQ(r.p.FXData[1], nullptr);
    EXPECT_EQ(r.Ops(Kind::Polyline).size(), 1u);
}

// Colours stay with the position and not with the data: the series that were second and third are
// now drawn in the first two slot colours.
TEST_F(SeriesTest, DelGraphOfThreeWithDefaultColours)
{
    Add(1);
    Add(0.5);
    Add(0.25);
    r.Clear();
    r.p.DelGraph(0);
    std::vector<qv::TColor> colors;
    std::vector<QPoint> starts;
    for (const auto& op : r.Ops(Kind::Polyline)) {
        colors.push_back(op.pen.color);
        starts.push_back(op.points.front());
    }
    EXPECT_THAT(colors, ElementsAre(qv::clBlue, qv::clRed));
    // (0, 5) and (0, 2.5): rows 220 - 100 and 220 - 50.
    EXPECT_THAT(starts, ElementsAre(QPoint(40, 120), QPoint(40, 170)));
}

// FYIndependent decides which array is cleared: Y normally, X when it is set. The other array and
// the number of points stay as they were.
TEST_F(SeriesTest, ResetGraphZeroesTheDependentVariable)
{
    struct Case {
        bool yIndependent;
        std::vector<double> x, y;
    };
    for (const Case& c : {Case{false, {3, 4, 5}, {0, 0, 0}}, Case{true, {0, 0, 0}, {7, 6, 5}}}) {
        // Painting is off while each case rebuilds its series and on again before the count is
        // taken, so the one extra paint comes from ResetGraph.
        r.p.FNoPaint = true;
        r.p.DelAllGraphs();
        r.p.AddGraph(xs, ys, 3, 5, -1, -1, qv::clBtnFace);
        r.p.FNoPaint = false;
        r.p.FYIndependent = c.yIndependent;
        const int paints = r.p.PaintCount();
        r.p.ResetGraph(0);
        EXPECT_EQ(X(0), c.x);
        EXPECT_EQ(Y(0), c.y);
        EXPECT_EQ(r.p.FLastIndex[0], 2);
        EXPECT_EQ(r.p.PaintCount(), paints + 1);
    }
}

TEST_F(SeriesTest, OnePointSeriesIsKeptButDrawsNoLine)
{
    r.p.AddGraph(xs, ys, 4, 4, -1, -1, qv::clBtnFace);
    EXPECT_EQ(r.p.FGraphCount, 1);
    EXPECT_EQ(r.p.FLastIndex[0], 0);
    EXPECT_THAT(X(0), ElementsAre(4));
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
}

// last = first - 1 is the one reversed range that is accepted. It means zero points, yet the
// series still takes a slot, with a last index of -1.
TEST_F(SeriesTest, EmptySeriesFromLastJustBelowFirst)
{
    r.p.AddGraph(xs, ys, 4, 3, -1, -1, qv::clBtnFace);
    EXPECT_EQ(r.p.FGraphCount, 1);
    EXPECT_EQ(r.p.FLastIndex[0], -1);
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
    // Resetting and deleting must both cope with a series that has no points.
    r.p.ResetGraph(0);
    r.p.DelGraph(0);
    EXPECT_EQ(r.p.FGraphCount, 0);
}

TEST_F(SeriesTest, CallerMayFreeItsArraysAtOnce)
{
    auto x = std::make_unique<double[]>(4);
    auto y = std::make_unique<double[]>(4);
    for (int i = 0; i < 4; ++i) {
        x[i] = 2 * i;
        y[i] = i + 0.5;
    }
    r.p.AddGraph(x.get(), y.get(), 0, 3, -1, -1, qv::clBtnFace);
    x.reset();
    y.reset();
    EXPECT_THAT(X(0), ElementsAre(0, 2, 4, 6));
    EXPECT_THAT(Y(0), ElementsAre(0.5, 1.5, 2.5, 3.5));
    // The drawing made by AddGraph is dropped and the panel painted anew, so these pixels can only
    // come from its own copies. (2, 1.5) becomes (120, 190).
    r.Clear();
    r.p.Paint();
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{{40, 210}, {120, 190}, {200, 170}, {280, 150}}));
}

TEST_F(SeriesTest, DelAllGraphsKeepsNamesPensAndColours)
{
    Add(1);
    // Only slot 0 is in use, so this appends to slot 1 and gives it settings that differ from the
    // defaults.
    r.p.UpdateGraph(1, xs, ys, 0, 2, 3, 2, qv::clOlive);
    r.p.FGraphName[1] = QStringLiteral("kept");
    const int paints = r.p.PaintCount();
    r.p.DelAllGraphs();
    EXPECT_EQ(r.p.FGraphCount, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.p.FXData[i], nullptr);
        EXPECT_EQ(r.p.FYData[i], nullptr);
    }
    EXPECT_EQ(r.p.FGraphName[1], "kept");
    EXPECT_EQ(r.p.FPenStyle[1], 3);
    EXPECT_EQ(r.p.FGraphColor[1], qv::clOlive);
    EXPECT_EQ(r.p.PaintCount(), paints + 1);
}

TEST_F(SeriesTest, NoPaintStoresWithoutDrawing)
{
    r.p.FNoPaint = true;
    r.p.AddGraph(xs, ys, 0, 3, -1, -1, qv::clBtnFace);
    r.p.UpdateGraph(0, xs, ys, 1, 3, -1, -1, qv::clBtnFace);
    EXPECT_EQ(r.p.FGraphCount, 1);
    EXPECT_THAT(X(0), ElementsAre(1, 2, 3));
    // Nothing was cleared beforehand, so this also requires that the fixture's set-up draws
    // nothing.
    EXPECT_TRUE(r.All().empty());
}

// --- UpdateGraphOnly ----------------------------------------------------------------

TEST_F(SeriesTest, UpdateGraphOnlyErasesAndDrawsWithoutAFullPaint)
{
    r.p.AddGraph(xs, ys, 0, 2, 2, 1, qv::clRed); // (0,10) (1,9) (2,8)
    // Neither the hidden flag nor FNoPaint holds back UpdateGraphOnly: both lines are still
    // expected below.
    r.p.FGraphVisible[0] = false;
    r.p.FNoPaint = true;
    const int paints = r.p.PaintCount();
    r.Clear();
    double nx[2] = {5, 6}, ny[2] = {1, 2};
    r.p.UpdateGraphOnly(0, nx, ny, 0, 1);

    EXPECT_EQ(r.p.PaintCount(), paints) << "no full paint";
    EXPECT_THAT(X(0), ElementsAre(5, 6));
    const auto lines = r.Ops(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // The old curve in the background colour with the slot's style, then
    // the new one in the slot colour; nothing else.
    EXPECT_EQ(lines[0].pen, (qv::PenSettings{2, 1, qv::clWhite, false}));
    // The erasing line must retrace the old points exactly, (1, 9) at (80, 40), or parts of the
    // old curve stay visible. It also has to come first, since drawn later it would cut into the
    // new curve where they cross.
    EXPECT_THAT(lines[0].points, ElementsAre(QPoint(40, 20), QPoint(80, 40), QPoint(120, 60)));
    EXPECT_EQ(lines[1].pen, (qv::PenSettings{2, 1, qv::clRed, false}));
    EXPECT_THAT(lines[1].points, ElementsAre(QPoint(240, 200), QPoint(280, 180)));
    EXPECT_TRUE(r.Ops(Kind::Rectangle).empty());
    EXPECT_TRUE(r.Ops(Kind::TextOut).empty());
}

TEST_F(SeriesTest, UpdateGraphOnlyIsCutAtTheRangeOfTheLastPaint)
{
    r.p.FYAutoScale = true;
    double x[2] = {0, 10}, y[2] = {0, 10};
    // This full paint runs the automatic scaling and fixes the Y range at 0 to 10.
    r.p.AddGraph(x, y, 0, 1, -1, -1, qv::clBtnFace);
    EXPECT_DOUBLE_EQ(r.p.YMin(), 0);
    EXPECT_DOUBLE_EQ(r.p.YMax(), 10);
    // The new line is Y = 2X. It leaves the range at (5, 10), which is pixel (240, 20).
    double nx[2] = {0, 10}, ny[2] = {0, 20};
    r.Clear();
    r.p.UpdateGraphOnly(0, nx, ny, 0, 1);
    EXPECT_DOUBLE_EQ(r.p.YMax(), 10) << "no rescale";
    // The old line erased, the new one cut where it crosses y = 10 at x = 5.
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{{40, 220}, {440, 20}}, Points{{40, 220}, {240, 20}}));
    r.p.Paint();
    EXPECT_DOUBLE_EQ(r.p.YMax(), 20) << "the next full paint takes the new range";
}

// Index 1 is the first free slot. UpdateGraph would append there, but UpdateGraphOnly must neither
// store nor draw.
TEST_F(SeriesTest, UpdateGraphOnlyBeyondTheSlotsDoesNothing)
{
    Add(1);
    r.Clear();
    r.p.UpdateGraphOnly(1, xs, ys, 0, 2);
    EXPECT_EQ(r.p.FGraphCount, 1);
    EXPECT_TRUE(r.All().empty());
}

// --- calls outside the contract ------------------------------------------------------

struct BadCall {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. What they need comes
    // in as the panel and the fixture's xs array.
    void (*call)(GraphPanel&, double*);
};

class OutsideTheTable : public SeriesTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(OutsideTheTable, TouchesNothing)
{
    // Two series make index 2 the first one out of use, the nearest miss for a deletion.
    Add(1);
    Add(2);
    const int paints = r.p.PaintCount();
    const std::vector<double> y0 = Y(0), y1 = Y(1);
    r.Clear();
    GetParam().call(r.p, xs);
    EXPECT_EQ(r.p.FGraphCount, 2);
    EXPECT_EQ(Y(0), y0);
    EXPECT_EQ(Y(1), y1);
    // A refused append must not leave data behind in the next free slot.
    EXPECT_EQ(r.p.FXData[2], nullptr);
    EXPECT_EQ(r.p.PaintCount(), paints);
    EXPECT_TRUE(r.All().empty());
}

// The ranges here go further than the accepted empty one: 5 to 2 would give -2 points. With last
// at INT_MAX the point count last - first + 1 does not fit an int, and the array has ten values,
// so the call has to be refused before anything is computed from it or read.
INSTANTIATE_TEST_SUITE_P(Cases, OutsideTheTable,
    ::testing::Values(
        BadCall{"updateNegative", [](GraphPanel& p, double* a) { p.UpdateGraph(-1, a, a, 0, 2, 0, 1, 0); }},
        BadCall{"updateOnlyNegative", [](GraphPanel& p, double* a) { p.UpdateGraphOnly(-3, a, a, 0, 2); }},
        BadCall{"delNegative", [](GraphPanel& p, double*) { p.DelGraph(-1); }},
        BadCall{"delBeyond", [](GraphPanel& p, double*) { p.DelGraph(2); }},
        BadCall{"resetNegative", [](GraphPanel& p, double*) { p.ResetGraph(-1); }},
        BadCall{"resetBeyond", [](GraphPanel& p, double*) { p.ResetGraph(5); }},
        BadCall{"addLastFarBelowFirst", [](GraphPanel& p, double* a) { p.AddGraph(a, a, 5, 2, 0, 1, 0); }},
        BadCall{"addNegativeFirst", [](GraphPanel& p, double* a) { p.AddGraph(a, a, -2, 2, 0, 1, 0); }},
        BadCall{"addNullArrays", [](GraphPanel& p, double*) { p.AddGraph(nullptr, nullptr, 0, 2, 0, 1, 0); }},
        BadCall{"updateLastFarBelowFirst",
            [](GraphPanel& p, double* a) { p.UpdateGraph(0, a, a, 3, 0, 0, 1, 0); }},
        BadCall{"updateOnlyLastFarBelowFirst",
            [](GraphPanel& p, double* a) { p.UpdateGraphOnly(0, a, a, 3, 0); }},
        BadCall{"addLastAtIntMax", [](GraphPanel& p, double* a) { p.AddGraph(a, a, 0, INT_MAX, 0, 1, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
