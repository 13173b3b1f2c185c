// DrawLegend: the colour scale of a coverage raster. Exact boxes, ticks,
// numbers and title lines on the recording canvas, with positions worked
// out by hand from the box pitch (20 rows), the box width (12 columns) and
// the plot rectangle; a few pixels on the real canvas.

#include "controls/graphpanel/graphpanel.h"
#include "platform/locale.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Box {
    int left, top, right, bottom;
    qv::TColor brush;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Box& b)
    {
        return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ") brush "
                  << std::hex << b.brush << std::dec;
    }
};

struct Text {
    QPoint at;
    QString text;
    unsigned align;
    friend bool operator==(const Text&, const Text&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Text& t)
    {
        return os << "(" << t.at.x() << "," << t.at.y() << ") \"" << t.text.toStdString() << "\" align "
                  << t.align;
    }
};

constexpr unsigned kNumberAlign = qv::TA_LEFT | qv::TA_BASELINE;
constexpr unsigned kTitleAlign = qv::TA_LEFT | qv::TA_BOTTOM;

// The plot rectangle is set by hand (DrawLegend reads only it, the panel's
// height and the level members): plot area columns 50 .. 250, so the boxes
// stand at column x0 = 50 + 200 + 10 = 260.
class LegendTest : public ::testing::Test {
protected:
    static constexpr int kX0 = 260;

    void Layout(int panelHeight, int top, int plotHeight)
    {
        r.p.resize(400, panelHeight);
        r.p.FLeftMargin = 50;
        r.p.FPlotWidth = 200;
        r.p.FTopMargin = top;
        r.p.FPlotHeight = plotHeight;
    }

    void Draw()
    {
        r.Clear();
        r.p.DrawLegend();
    }

    std::vector<Box> Boxes() const
    {
        std::vector<Box> out;
        for (const CanvasOp& op : r.Ops(Kind::Rectangle))
            out.push_back({op.left, op.top, op.right, op.bottom, op.brushColor});
        return out;
    }
    std::vector<Text> Texts(unsigned align) const
    {
        std::vector<Text> out;
        for (const CanvasOp& op : r.Texts(align))
            out.push_back({op.points[0], op.text, op.align});
        return out;
    }

    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }

    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
};

// The example layout: five levels, a plot area 300 rows high from row 40:
// T = 6 * 20 = 120, y0 = 150 + 40 - 60 = 130.
TEST_F(LegendTest, FiveLevelsCentredBesideThePlotArea)
{
    Layout(400, 40, 300);
    r.p.FCoverQuantity = 1;
    const double levels[] = {100, 110, 120, 130, 140};
    std::copy(std::begin(levels), std::end(levels), r.p.FLevel + 1);
    Draw();

    // Each box 12 wide and 21 high, sharing its bottom row with the next;
    // the constructed colours of levels 1 to 5; the white box rows 230 .. 249.
    EXPECT_THAT(Boxes(),
        ElementsAre(Box{260, 130, 272, 151, qv::clYellow}, Box{260, 150, 272, 171, qv::clBlue},
            Box{260, 170, 272, 191, qv::clLime}, Box{260, 190, 272, 211, qv::clRed},
            Box{260, 210, 272, 231, qv::clAqua}, Box{260, 230, 272, 250, qv::clWhite}));
    for (const CanvasOp& op : r.Ops(Kind::Rectangle)) {
        EXPECT_EQ(op.pen.color, qv::clGray);
        EXPECT_EQ(op.pen.width, 1);
    }

    // A two-pixel tick at each box's bottom border.
    std::vector<std::pair<QPoint, QPoint>> ticks;
    for (const CanvasOp& op : r.Ops(Kind::LineTo))
        ticks.push_back(qvtest::Segment(op));
    using S = std::pair<QPoint, QPoint>;
    EXPECT_THAT(ticks,
        ElementsAre(S{{272, 150}, {274, 150}}, S{{272, 170}, {274, 170}}, S{{272, 190}, {274, 190}},
            S{{272, 210}, {274, 210}}, S{{272, 230}, {274, 230}}));

    // Numbers with their baselines 3 rows below each border.
    EXPECT_THAT(Texts(kNumberAlign),
        ElementsAre(Text{{278, 153}, "100", kNumberAlign}, Text{{278, 173}, "110", kNumberAlign},
            Text{{278, 193}, "120", kNumberAlign}, Text{{278, 213}, "130", kNumberAlign},
            Text{{278, 233}, "140", kNumberAlign}));
    // The title lines end at rows 100, 115 and 130.
    EXPECT_THAT(Texts(kTitleAlign),
        ElementsAre(Text{{260, 100}, "1-way", kTitleAlign}, Text{{260, 115}, "path loss", kTitleAlign},
            Text{{260, 130}, "(dB)", kTitleAlign}));
    EXPECT_EQ(r.canvas->TextAlign(), qv::TA_LEFT | qv::TA_TOP);
}

TEST_F(LegendTest, ConstructedLevelsAreFiveBoxesLabelledZero)
{
    Layout(400, 40, 300);
    Draw();
    ASSERT_EQ(Boxes().size(), 6u);
    std::vector<QString> numbers;
    for (const Text& t : Texts(kNumberAlign))
        numbers.push_back(t.text);
    EXPECT_THAT(numbers, ElementsAre("0", "0", "0", "0", "0"));
    EXPECT_TRUE(Texts(kTitleAlign).empty()) << "quantity 0 has no title";
}

struct TitleCase {
    int quantity;
    std::vector<Text> lines;
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << "quantity " << c.quantity;
}

class LegendTitle : public LegendTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(LegendTitle, ChosenByTheQuantity)
{
    Layout(400, 40, 300);
    r.p.FCoverQuantity = GetParam().quantity;
    Draw();
    EXPECT_THAT(Texts(kTitleAlign), ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Quantities, LegendTitle,
    ::testing::Values(TitleCase{0, {}},
        TitleCase{1,
            {{{260, 100}, "1-way", kTitleAlign}, {{260, 115}, "path loss", kTitleAlign},
                {{260, 130}, "(dB)", kTitleAlign}}},
        TitleCase{2,
            {{{260, 100}, "2-way", kTitleAlign}, {{260, 115}, "path loss", kTitleAlign},
                {{260, 130}, "(dB)", kTitleAlign}}},
        TitleCase{3,
            {{{260, 100}, "1-way", kTitleAlign}, {{260, 115}, "prop fac", kTitleAlign},
                {{260, 130}, "(dB)", kTitleAlign}}},
        TitleCase{4,
            {{{260, 100}, "2-way", kTitleAlign}, {{260, 115}, "prop fac", kTitleAlign},
                {{260, 130}, "(dB)", kTitleAlign}}},
        TitleCase{5, {{{260, 130}, "dB", kTitleAlign}}}, TitleCase{6, {}}, TitleCase{-1, {}}),
    [](const auto& info) {
        const int q = info.param.quantity;
        return (q < 0 ? "Minus" : "Quantity") + std::to_string(q < 0 ? -q : q);
    });

TEST_F(LegendTest, AHostsOwnTitleInPlaceOfTheQuantitysAndNoWhiteBoxOnRequest)
{
    Layout(400, 40, 300);
    r.p.FCoverQuantity = 3;
    // Lines from the bottom up: the last one nearest the boxes (row 130).
    r.p.FCoverTitle = QStringLiteral("One-way\npropagation\nfactor (dB)");
    r.p.FShowBeyondBox = false;
    Draw();
    EXPECT_THAT(Texts(kTitleAlign),
        ElementsAre(Text{{260, 100}, "One-way", kTitleAlign}, Text{{260, 115}, "propagation", kTitleAlign},
            Text{{260, 130}, "factor (dB)", kTitleAlign}));
    const std::vector<Box> drawn = Boxes();
    ASSERT_EQ(drawn.size(), 5u) << "the five levels, no white box";
    for (const Box& b : drawn)
        EXPECT_NE(b.brush, qv::clWhite);

    // Two lines take the two rows nearest the boxes; more than three keep
    // the first three.
    r.p.FCoverTitle = QStringLiteral("Loss\n(dB)");
    Draw();
    EXPECT_THAT(Texts(kTitleAlign),
        ElementsAre(Text{{260, 115}, "Loss", kTitleAlign}, Text{{260, 130}, "(dB)", kTitleAlign}));
    r.p.FCoverTitle = QStringLiteral("a\nb\nc\nd");
    Draw();
    EXPECT_EQ(Texts(kTitleAlign).size(), 3u);
}

TEST(LegendMargin, ARightMarginWideEnoughForTheHostsTitle)
{
    // Recording canvas, 6 px per character: "propagation" is 66 px. The
    // title starts 10 px right of the plot area and ends inside the panel.
    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
    r.p.FAutoMargins = true;
    r.p.FCoverXMin = r.p.FCoverYMin = 0;
    r.p.FCoverXMax = r.p.FCoverYMax = 10;
    r.p.FXAutoScale = r.p.FYAutoScale = true;
    r.p.FLevelCount = 2;
    r.p.FLevel[1] = 1;
    r.p.FLevel[2] = 2;
    float** grid = r.p.AllocateCoverGraph(2, 2);
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            grid[j][k] = 1;
    r.p.CoverGraph();
    const int without = r.p.FRightMargin;
    r.p.FCoverTitle = QStringLiteral("One-way\npropagation\nfactor (dB)");
    r.p.CoverGraph();
    EXPECT_GT(r.p.FRightMargin, without);
    EXPECT_LE(r.p.FLeftMargin + r.p.FPlotWidth + 10 + 66, r.p.Width());
    EXPECT_EQ(boxes.count(), 0u);
}

struct NumberCase {
    double level;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.text;
}

class LegendNumbers : public LegendTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LegendNumbers, FiveSignificantDigits)
{
    Layout(400, 40, 300);
    r.p.FLevelCount = 1;
    r.p.FLevel[1] = GetParam().level;
    Draw();
    // One level: T = 40, y0 = 150 + 40 - 20 = 170; its number at row 193.
    EXPECT_THAT(Texts(kNumberAlign), ElementsAre(Text{{278, 193}, GetParam().text, kNumberAlign}));
}

INSTANTIATE_TEST_SUITE_P(Levels, LegendNumbers,
    ::testing::Values(NumberCase{12345.678, "12346"}, NumberCase{2.5, "2.5"}, NumberCase{-10, "-10"},
        NumberCase{0.000125, "0.000125"}, NumberCase{1234567, "1.2346e+06"}, NumberCase{100.0, "100"}),
    [](const auto& info) { return "Level" + std::to_string(info.index); });

TEST_F(LegendTest, NumbersUseTheUserDecimalSeparator)
{
    qv::ScopedDecimalSeparator comma(',');
    Layout(400, 40, 300);
    r.p.FLevelCount = 1;
    r.p.FLevel[1] = -2.5;
    Draw();
    ASSERT_EQ(Texts(kNumberAlign).size(), 1u);
    EXPECT_EQ(Texts(kNumberAlign)[0].text, QStringLiteral("-2,5"));
}

TEST_F(LegendTest, BoxesReadThePaletteAtEveryDraw)
{
    Layout(400, 40, 300);
    r.p.FLevelCount = 2;
    r.p.FPalette[10] = 0x123456; // level 1's constructed raster value
    r.p.FLevelColor[2] = 22;     // black in the constructed palette
    Draw();
    // Two levels: T = 60, y0 = 150 + 40 - 30 = 160.
    EXPECT_THAT(Boxes(),
        ElementsAre(Box{260, 160, 272, 181, 0x123456}, Box{260, 180, 272, 201, qv::clBlack},
            Box{260, 200, 272, 220, qv::clWhite}));
}

TEST_F(LegendTest, LeavesTheBrushInThePanelColourAndThePenGrey)
{
    Layout(400, 40, 300);
    r.p.FColor = 0xE0E0E0;
    Draw();
    for (const CanvasOp& op : r.Ops(Kind::TextOut))
        EXPECT_EQ(op.brushColor, 0xE0E0E0u) << "brush restored after each box";
    EXPECT_EQ(r.canvas->BrushColor(), 0xE0E0E0u);
    EXPECT_EQ(r.canvas->CanvasPen().color, qv::clGray);
}

// --- boxes that would leave the panel ----------------------------------------------

struct FitCase {
    const char* name;
    int levels, panelHeight, top, plotHeight;
    std::vector<int> boxesDrawn; // level numbers whose box and number are drawn
    bool whiteBox;
    bool title;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class LegendFit : public LegendTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LegendFit, BoxesOutsideThePanelAreLeftOutOneByOne)
{
    const FitCase& c = GetParam();
    Layout(c.panelHeight, c.top, c.plotHeight);
    r.p.FLevelCount = c.levels;
    r.p.FCoverQuantity = 5;
    for (int i = 1; i <= c.levels; ++i)
        r.p.FLevel[i] = i;
    Draw();

    const int y0 = c.plotHeight / 2 + c.top - (c.levels + 1) * 20 / 2;
    std::vector<Box> expected;
    std::vector<Text> numbers;
    for (int i : c.boxesDrawn) {
        expected.push_back(
            Box{260, y0 + (i - 1) * 20, 272, y0 + i * 20 + 1, r.p.FPalette[r.p.FLevelColor[i]]});
        numbers.push_back(Text{{278, y0 + i * 20 + 3}, QString::number(i), kNumberAlign});
    }
    if (c.whiteBox)
        expected.push_back(Box{260, y0 + c.levels * 20, 272, y0 + (c.levels + 1) * 20, qv::clWhite});
    EXPECT_THAT(Boxes(), ElementsAreArray(expected)) << c.name;
    EXPECT_THAT(Texts(kNumberAlign), ElementsAreArray(numbers)) << c.name;
    EXPECT_EQ(Texts(kTitleAlign).size(), c.title ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Panels, LegendFit,
    ::testing::Values(
        // 20 levels: T = 420, y0 = 150 + 40 - 210 = -20: box 1 would start
        // above the panel; box i ends at row 20 i - 19, so a 300-row panel
        // holds boxes up to 15 (row 281 + 1 <= 300), and no white box.
        FitCase{"tall scale, 300 rows", 20, 300, 40, 300, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
            false, false},
        // Box 15's bottom edge (exclusive) exactly at the panel's height.
        FitCase{"box ending on the last row", 20, 281, 40, 300,
            {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, false, false},
        FitCase{
            "one row short", 20, 280, 40, 300, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, false, false},
        // Five levels, y0 = 130: the white box needs 250 + 1 < height.
        FitCase{"white box fits", 5, 252, 40, 300, {1, 2, 3, 4, 5}, true, true},
        FitCase{"white box one row short", 5, 251, 40, 300, {1, 2, 3, 4, 5}, false, true},
        // y0 = 100 / 2 + top - 60: a title needs y0 >= 30.
        FitCase{"y0 at 30", 5, 400, 40, 100, {1, 2, 3, 4, 5}, true, true},
        FitCase{"y0 at 29", 5, 400, 39, 100, {1, 2, 3, 4, 5}, true, false},
        // y0 = -100: boxes 1 to 5 start above the panel; the white box starts
        // at row 0, which it must lie strictly below.
        FitCase{"white box at row 0", 5, 400, -90, 100, {}, false, false}),
    qvtest::ParamName());

// --- level counts the raster cannot have ---------------------------------------------

TEST_F(LegendTest, NoMoreBoxesThanTheLevelTableHolds)
{
    // A count above the cap (CoverGraph has not run yet to cut it) shows the
    // 235 levels there are: T = 236 * 20 = 4720, y0 = 2400 + 100 - 2360 = 140.
    Layout(5000, 100, 4800);
    r.p.FLevelCount = 300;
    Draw();
    const std::vector<Box> drawn = Boxes();
    ASSERT_EQ(drawn.size(), 236u);
    EXPECT_EQ(drawn.front(), (Box{260, 140, 272, 161, qv::clYellow}));
    EXPECT_EQ(drawn[234].top, 140 + 234 * 20);
    EXPECT_EQ(drawn.back(), (Box{260, 140 + 4700, 272, 140 + 4720, qv::clWhite}));
    EXPECT_EQ(Texts(kNumberAlign).size(), 235u);
}

TEST_F(LegendTest, NegativeLevelCountShowsOnlyTheWhiteBox)
{
    // No levels: T = 20, y0 = 150 + 40 - 10 = 180.
    Layout(400, 40, 300);
    r.p.FLevelCount = -4;
    Draw();
    EXPECT_THAT(Boxes(), ElementsAre(Box{260, 180, 272, 200, qv::clWhite}));
    EXPECT_TRUE(Texts(kNumberAlign).empty());
}

// --- the real canvas -----------------------------------------------------------------

using qvtest::Rgb;

TEST(LegendPixels, FilledBoxesWithGreyBordersOnThePanelBackground)
{
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    p.resize(400, 400);
    p.FColor = 0xE0E0E0;
    p.EnsurePictureSize();
    p.FLeftMargin = 50;
    p.FPlotWidth = 200;
    p.FTopMargin = 40;
    p.FPlotHeight = 300;
    p.DrawLegend();
    const QImage& img = p.Picture();
    // Box 1 rows 130 .. 150 (the border rows 130 and 150 grey), columns
    // 260 .. 271 (borders 260 and 271).
    EXPECT_EQ(img.pixel(265, 140), Rgb(qv::clYellow));
    EXPECT_EQ(img.pixel(265, 160), Rgb(qv::clBlue));
    EXPECT_EQ(img.pixel(265, 225), Rgb(qv::clAqua));
    EXPECT_EQ(img.pixel(265, 240), Rgb(qv::clWhite));
    for (QPoint border : {QPoint(260, 140), QPoint(271, 140), QPoint(265, 130), QPoint(265, 150),
             QPoint(265, 230), QPoint(265, 249), QPoint(273, 150)})
        EXPECT_EQ(img.pixel(border), Rgb(qv::clGray)) << border.x() << "," << border.y();
    // The tick leaves out its end pixel; the white box's right and bottom
    // edges are exclusive.
    for (QPoint outside : {QPoint(274, 150), QPoint(272, 140), QPoint(265, 250), QPoint(259, 140)})
        EXPECT_EQ(img.pixel(outside), Rgb(0xE0E0E0)) << outside.x() << "," << outside.y();
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
