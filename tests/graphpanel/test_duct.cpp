// PlotDuctGraph: the ducts of series 0 as filled bands, with their rows
// worked out by hand from the mapping, cut at the plot area; Paint's duct
// mode; pixels of a band on the real canvas.

#include "controls/graphpanel/graphpanel.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Rect {
    int left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rect& r)
    {
        return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    }
};

// The recording layout in duct mode: the plot area is 28 columns wide
// (30 rounded down to a multiple of 4) from column 40, rows 20 .. 220.
// x 300 .. 400 gives the band's columns ToGraphX(300) = 40 to
// ToGraphX(400) + 1 = truncate(28 + 0.5 + 40) + 1 = 69; heights 0 .. 400 at
// half a pixel per unit give row(h) = 220 - truncate(h / 2 + 0.5).
class DuctTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.Ranges(300, 400, 0, 400, 10, 100);
        r.p.FDuctMode = true;
        r.p.FNoPaint = true; // store series without painting
    }
    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }

    void Profile(std::vector<double> x, std::vector<double> y, qv::TColor color = qv::clBtnFace)
    {
        r.p.AddGraph(x.data(), y.data(), 0, static_cast<int>(x.size()) - 1, -1, -1, color);
    }
    std::vector<Rect> Bands()
    {
        r.p.SetScale();
        r.Clear();
        r.p.PlotDuctGraph();
        std::vector<Rect> out;
        for (const CanvasOp& op : r.Ops(Kind::Rectangle))
            out.push_back({op.left, op.top, op.right, op.bottom});
        return out;
    }

    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
};

TEST_F(DuctTest, DuctModeMakesThePlotAreaANarrowStrip)
{
    r.p.SetScale();
    EXPECT_EQ(r.p.FPlotWidth, 28);
    EXPECT_EQ(r.p.ToGraphX(300), 40);
    EXPECT_EQ(r.p.ToGraphX(400), 68);
    EXPECT_EQ(r.p.ToGraphY(100), 170);
    EXPECT_EQ(r.p.ToGraphY(0), 220);
}

struct DuctCase {
    const char* name;
    std::vector<double> x, y;
    std::vector<Rect> bands;
};

void PrintTo(const DuctCase& c, std::ostream* os)
{
    *os << c.name;
}

class DuctBands : public DuctTest, public ::testing::WithParamInterface<DuctCase> {};

TEST_P(DuctBands, FromTheTopOfEachDuctToWhereItEnds)
{
    Profile(GetParam().x, GetParam().y);
    EXPECT_THAT(Bands(), ElementsAreArray(GetParam().bands));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DuctBands,
    ::testing::Values(
        // 350 > 340 starts a duct at height 100 (c = 340) that never comes
        // back to 340: down to the bottom of the profile, rows 170 .. 221.
        DuctCase{"reaching the bottom", {350, 340, 345, 360}, {0, 100, 200, 300}, {{40, 170, 69, 221}}},
        // 320 > 310 starts at 200 (c = 310); 300 <= 310 ends it at
        // 0 + 100 (310 - 300) / (320 - 300) = 50: rows 120 .. row(50) + 1 = 196.
        DuctCase{"ending inside", {300, 320, 310, 330}, {0, 100, 200, 300}, {{40, 120, 69, 196}}},
        DuctCase{"never decreasing", {300, 310, 320, 330}, {0, 100, 200, 300}, {}},
        DuctCase{"equal neighbours start nothing", {300, 310, 310, 320}, {0, 100, 200, 300}, {}},
        // A duct from 300 (c = 330) ends exactly at the point whose x is 330,
        // height 100: rows 70 .. 171.
        DuctCase{"ending on the top value", {320, 330, 340, 330, 350}, {0, 100, 200, 300, 400},
            {{40, 70, 69, 171}}},
        // Two ducts, drawn top first: from 350 (c = 325) down to
        // 200 + 100 (325 - 310) / (330 - 310) = 275 (rows 45 .. 220 - 138 + 1),
        // then from 200 (c = 310) down to 50.
        DuctCase{"two ducts", {300, 320, 310, 330, 325, 340}, {0, 100, 200, 300, 350, 400},
            {{40, 45, 69, 83}, {40, 120, 69, 196}}},
        // From 500 down to -100: cut at row(400) = 20 and row(0) + 1 = 221.
        DuctCase{"cut at both edges", {350, 340, 330, 360}, {-100, 100, 500, 600}, {{40, 20, 69, 221}}},
        // Wholly above the range: rows 20 .. row(500) + 1 = -29, inverted.
        DuctCase{"above the range", {350, 340, 360}, {500, 600, 700}, {}},
        // Wholly below: row(-100) = 269 .. cut to 221, inverted.
        DuctCase{"below the range", {350, 340, 360}, {-300, -200, -100}, {}},
        DuctCase{"one point", {350}, {100}, {}},
        DuctCase{"two points, one duct", {350, 340}, {0, 100}, {{40, 170, 69, 221}}}),
    qvtest::ParamName());

TEST_F(DuctTest, OnlyTheFirstSeriesIsAProfile)
{
    Profile({300, 310, 320, 330}, {0, 100, 200, 300});
    Profile({350, 340, 345, 360}, {0, 100, 200, 300});
    EXPECT_TRUE(Bands().empty());
}

TEST_F(DuctTest, FilledWithTheSeriesColourOutlinedInTheBackground)
{
    r.p.FColor = 0xE0E0E0;
    Profile({300, 320, 310, 330}, {0, 100, 200, 300}, 0x2040C0);
    ASSERT_EQ(Bands().size(), 1u);
    const CanvasOp band = r.Ops(Kind::Rectangle).at(0);
    EXPECT_EQ(band.brushColor, 0x2040C0u);
    EXPECT_EQ(band.pen.color, 0xE0E0E0u);
    EXPECT_EQ(band.pen.width, 1);
    EXPECT_EQ(r.canvas->BrushColor(), 0xE0E0E0u) << "brush back to the panel colour";
}

TEST_F(DuctTest, PaintDrawsTheBandsUnderTheAxesAndNoCurve)
{
    Profile({300, 320, 310, 330}, {0, 100, 200, 300});
    r.p.FNoPaint = false;
    r.Clear();
    r.p.Paint();
    const auto& ops = r.All();
    long band = -1, firstLine = -1;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (band < 0 && ops[i].kind == Kind::Rectangle && ops[i].left == 40 && ops[i].top == 120)
            band = static_cast<long>(i);
        if (firstLine < 0 && ops[i].kind == Kind::LineTo)
            firstLine = static_cast<long>(i);
    }
    ASSERT_GE(band, 0);
    ASSERT_GE(firstLine, 0);
    EXPECT_LT(band, firstLine);
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
}

TEST_F(DuctTest, WithoutSeriesPaintDrawsOnlyAxesAndFrame)
{
    r.p.FNoPaint = false;
    r.Clear();
    r.p.Paint();
    // The only rectangle is the erased background.
    EXPECT_THAT(r.Ops(Kind::Rectangle), ElementsAre(::testing::Field(&CanvasOp::right, 500)));
    EXPECT_FALSE(r.Ops(Kind::LineTo).empty());
}

// --- the real canvas -----------------------------------------------------------------

using qvtest::Rgb;

TEST(DuctPixels, BandFillsTheStripInsideItsHiddenBorder)
{
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    qvtest::UseFixedLayout(p);
    p.FXMin = 300;
    p.FXMax = 400;
    p.FXTick = 50;
    p.FYMin = 0;
    p.FYMax = 400;
    p.FYTick = 100;
    p.FDuctMode = true;
    std::vector<double> x{300, 320, 310, 330}, y{0, 100, 200, 300};
    p.AddGraph(x.data(), y.data(), 0, 3, -1, -1, qv::clRed);
    const QImage& img = p.Picture();
    // Band rectangle (40, 120)-(69, 196): border rows 120 and 195 and
    // columns 40 and 68 in the background colour, the frame over the sides.
    EXPECT_EQ(img.pixel(54, 121), Rgb(qv::clRed));
    EXPECT_EQ(img.pixel(54, 160), Rgb(qv::clRed));
    EXPECT_EQ(img.pixel(67, 194), Rgb(qv::clRed));
    EXPECT_EQ(img.pixel(41, 121), Rgb(qv::clRed));
    EXPECT_EQ(img.pixel(54, 120), Rgb(qv::clWhite));
    EXPECT_EQ(img.pixel(54, 195), Rgb(qv::clWhite));
    EXPECT_EQ(img.pixel(54, 119), Rgb(qv::clWhite));
    EXPECT_EQ(img.pixel(40, 160), Rgb(qv::clBlack)) << "left frame";
    EXPECT_EQ(img.pixel(68, 160), Rgb(qv::clBlack)) << "right frame";
    EXPECT_EQ(img.pixel(69, 160), Rgb(qv::clWhite));
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
