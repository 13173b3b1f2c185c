// Paint's order and modes, and PlotArray's pre-clip, gaps, clip rectangle
// and pens; exact primitives on the recording canvas, and pixels on the
// real one (including the per-column thinning of long curves).

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curveclip.h"
#include "platform/canvas_image.h"
#include "plot/clip_helpers.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;

namespace {

using Points = std::vector<QPoint>;
constexpr double G = GraphPanel::kGapMarker;

// The layout of RecordedPanel with both ranges 0 .. 10: 40 px per x unit
// from column 40, 20 px per y unit up from row 220.
int Px(double x)
{
    return static_cast<int>(40 * x + 0.5 + 40);
}
int Py(double y)
{
    return 220 - static_cast<int>(20 * y + 0.5);
}
QPoint At(double x, double y)
{
    return QPoint(Px(x), Py(y));
}

struct HookProbe {
    static inline int calls = 0;
    static inline const qv::RecordingCanvas* canvas = nullptr;
    static inline std::size_t opsAtCall = 0;
    static void Hook()
    {
        ++calls;
        opsAtCall = canvas != nullptr ? canvas->Ops().size() : 0;
    }
};

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.Ranges(0, 10, 0, 10);
        HookProbe::calls = 0;
        HookProbe::canvas = r.canvas;
    }
    void TearDown() override { AfterPaintHook = nullptr; }

    // Plots the points with the default pen and returns the polylines drawn.
    std::vector<Points> Plot(std::vector<double> x, std::vector<double> y)
    {
        r.p.SetScale();
        r.Clear();
        r.p.PlotArray(x.data(), y.data(), 0, static_cast<int>(x.size()) - 1, 0, 1, qv::clBlue);
        return r.Polylines();
    }

    RecordedPanel r;
};

// --- the validity test -------------------------------------------------------

struct LimitsCase {
    const char* name;
    double xmin, xmax, xtick, ymin, ymax, ytick;
    bool drawable;
};

class PaintLimits : public PaintTest, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(PaintLimits, WritesCheckDataLimitsInsteadOfThePicture)
{
    const LimitsCase& c = GetParam();
    r.Ranges(c.xmin, c.xmax, c.ymin, c.ymax, c.xtick, c.ytick);
    AfterPaintHook = &HookProbe::Hook;
    r.p.Paint();
    const auto texts = r.Ops(Kind::TextOut);
    const bool limitsText = std::any_of(texts.begin(), texts.end(),
        [](const CanvasOp& op) { return op.text == QStringLiteral("Check data limits!"); });
    if (c.drawable) {
        EXPECT_FALSE(limitsText);
        EXPECT_EQ(HookProbe::calls, 1);
        return;
    }
    // Erased background, then the text with its bottom centre at the middle.
    ASSERT_EQ(r.All().size(), 2u);
    const CanvasOp& erase = r.All()[0];
    EXPECT_EQ(erase.kind, Kind::Rectangle);
    EXPECT_EQ(QRect(QPoint(erase.left, erase.top), QPoint(erase.right, erase.bottom)),
        QRect(QPoint(0, 0), QPoint(500, 300)));
    EXPECT_EQ(erase.brushColor, qv::clWhite);
    EXPECT_EQ(erase.pen.color, qv::clWhite);
    const CanvasOp& text = r.All()[1];
    EXPECT_EQ(text.kind, Kind::TextOut);
    EXPECT_EQ(text.text, QStringLiteral("Check data limits!"));
    EXPECT_EQ(text.points.at(0), QPoint(250, 150));
    EXPECT_EQ(text.align, qv::TA_CENTER | qv::TA_BOTTOM);
    EXPECT_EQ(HookProbe::calls, 0) << "the hook runs only after a completed paint";
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintLimits,
    ::testing::Values(LimitsCase{"valid", 0, 10, 1, 0, 10, 1, true},
        LimitsCase{"xEqual", 5, 5, 1, 0, 10, 1, false}, LimitsCase{"xInverted", 10, 0, 1, 0, 10, 1, false},
        LimitsCase{"yEqual", 0, 10, 1, 3, 3, 1, false}, LimitsCase{"xTickZero", 0, 10, 0, 0, 10, 1, false},
        LimitsCase{"yTickNegative", 0, 10, 1, 0, 10, -1, false},
        LimitsCase{"xNaN", 0, std::numeric_limits<double>::quiet_NaN(), 1, 0, 10, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, ZeroTickWithAutoTickIsDrawnWithAChosenSpacing)
{
    r.p.FXTick = 0;
    r.p.FXAutoTick = true;
    r.p.Paint();
    for (const auto& op : r.Ops(Kind::TextOut))
        EXPECT_NE(op.text, QStringLiteral("Check data limits!"));
    EXPECT_GT(r.p.XTick(), 0.0);
    EXPECT_FALSE(r.Ops(Kind::LineTo).empty());
}

TEST_F(PaintTest, NoPaintDrawsNothingAndSkipsTheHook)
{
    AfterPaintHook = &HookProbe::Hook;
    r.p.FNoPaint = true;
    const int before = r.p.PaintCount();
    r.p.Paint();
    EXPECT_TRUE(r.All().empty());
    EXPECT_EQ(HookProbe::calls, 0);
    EXPECT_EQ(r.p.PaintCount(), before + 1);
}

TEST_F(PaintTest, NoEraseLeavesTheBackground)
{
    r.p.FEraseBackground = false;
    r.p.Paint();
    EXPECT_TRUE(r.Ops(Kind::Rectangle).empty());
}

// --- order of a full paint ---------------------------------------------------------

TEST_F(PaintTest, DrawsBackgroundAxesFrameCurvesThenCallsTheHook)
{
    std::vector<double> x{1, 9}, y{1, 9};
    r.p.FNoPaint = true;
    r.p.AddGraph(x.data(), y.data(), 0, 1, -1, -1, qv::clBtnFace);
    r.p.AddGraph(x.data(), y.data(), 0, 1, -1, -1, qv::clBtnFace);
    r.p.FNoPaint = false;
    AfterPaintHook = &HookProbe::Hook;
    r.p.Paint();

    const auto& ops = r.All();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, Kind::Rectangle);
    EXPECT_EQ(HookProbe::calls, 1);
    EXPECT_EQ(HookProbe::opsAtCall, ops.size()) << "nothing is drawn after the hook";

    // The frame: the closed outline after the axes' last text (the caption),
    // in black, width 1.
    std::size_t caption = 0;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::TextOut && ops[i].align == (qv::TA_CENTER | qv::TA_BOTTOM))
            caption = i;
    ASSERT_GT(caption, 0u);
    std::vector<std::pair<QPoint, QPoint>> frame;
    std::size_t i = caption + 1;
    for (; i < ops.size() && ops[i].kind != Kind::SetClip; ++i)
        if (ops[i].kind == Kind::LineTo) {
            frame.push_back(qvtest::Segment(ops[i]));
            EXPECT_EQ(ops[i].pen.color, qv::clBlack);
            EXPECT_EQ(ops[i].pen.width, 1);
        }
    using S = std::pair<QPoint, QPoint>;
    EXPECT_THAT(frame,
        ElementsAre(S{{40, 20}, {440, 20}}, S{{440, 20}, {440, 220}}, S{{440, 220}, {40, 220}},
            S{{40, 220}, {40, 20}}));

    // Then the two curves in slot order, each with its slot colour.
    std::vector<qv::TColor> colors;
    for (; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Polyline) {
            colors.push_back(ops[i].pen.color);
            EXPECT_THAT(ops[i].points, ElementsAre(At(1, 1), At(9, 9)));
        }
    EXPECT_THAT(colors, ElementsAre(qv::clBlue, qv::clRed));
}

TEST_F(PaintTest, CurvedEarthFrameHasOnlyTheTwoSides)
{
    r.p.FCurvature = true;
    r.p.FCurvFactor = 0.1;
    r.p.FCurvDrop = 2.5;
    r.p.FXNumbers = false;
    r.p.FYNumbers = false;
    r.p.Paint();
    // Curved earth: y scale 10 * 20 / 12.5 = 16, plot 40 px lower at the top:
    // rows 60 .. 220.
    std::vector<std::pair<QPoint, QPoint>> lines;
    for (const auto& op : r.Ops(Kind::LineTo))
        lines.push_back(qvtest::Segment(op));
    using S = std::pair<QPoint, QPoint>;
    EXPECT_THAT(lines, ElementsAre(S{{40, 220}, {40, 60}}, S{{440, 220}, {440, 60}}));
}

// --- modes ------------------------------------------------------------------------

TEST_F(PaintTest, CoverModeDrawsNoSeriesAndAddGraphLeavesIt)
{
    std::vector<double> x{1, 2, 3}, y{1, 2, 3};
    for (int i = 0; i < 3; ++i)
        r.p.AddGraph(x.data(), y.data(), 0, 2, -1, -1, qv::clBtnFace);
    r.p.FShowLegend = true;
    r.p.FGraphName[0] = QStringLiteral("a");
    r.p.FCoverMode = true;
    r.Clear();
    r.p.Paint();
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
    EXPECT_TRUE(r.Texts(qv::TA_LEFT | qv::TA_BOTTOM).size() == 1u)
        << "only the y label: no series legend in cover mode";

    r.Clear();
    r.p.AddGraph(x.data(), y.data(), 0, 2, -1, -1, qv::clBtnFace);
    EXPECT_FALSE(r.p.FCoverMode);
    EXPECT_EQ(r.Ops(Kind::Polyline).size(), 4u);
}

TEST_F(PaintTest, CoverModeStretchesTheRasterOverThePlotArea)
{
    // A 6 x 3 raster shown from an 8 x 4 bitmap.
    auto bits = std::make_unique<unsigned char[]>(8 * 4);
    r.p.FRasterBitmap = std::move(bits);
    r.p.FRasterBits = r.p.FRasterBitmap.get();
    r.p.FBitmapInfo->bmiHeader.biWidth = 8;
    r.p.FBitmapInfo->bmiHeader.biHeight = 4;
    r.p.FRasterWidth = 6;
    r.p.FRasterHeight = 3;
    r.p.FCoverMode = true;

    struct Case {
        bool curved;
        QRect dest;
    };
    // Curved: drop 2.5 y units at 16 px per unit = 40 px above the plot,
    // whose top has moved down to row 60.
    for (const Case c : {Case{false, QRect(41, 21, 400, 200)}, Case{true, QRect(41, 21, 400, 200)}}) {
        r.p.FCurvature = c.curved;
        r.p.FCurvFactor = 0.1;
        r.p.FCurvDrop = 2.5;
        r.Clear();
        r.p.Paint();
        const auto stretch = r.Ops(Kind::StretchRaster);
        ASSERT_EQ(stretch.size(), 1u);
        EXPECT_EQ(stretch[0].dest, c.dest) << "curved " << c.curved;
        EXPECT_EQ(stretch[0].src, QRect(0, 0, 6, 3));
        EXPECT_EQ(stretch[0].rasterWidth, 8);
        EXPECT_EQ(stretch[0].rasterHeight, 4);
        EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
    }
}

TEST_F(PaintTest, MarkerLinesInCoverMode)
{
    r.p.FCoverMode = true;
    r.p.FShowMarker = true;
    r.p.FMarkerX = 2.5;
    r.p.FMarkerY = 5;
    r.p.FXNumbers = false;
    r.p.FYNumbers = false;
    r.p.Paint();
    // The marker lines come last, after the frame.
    std::vector<std::pair<QPoint, QPoint>> lines;
    for (const auto& op : r.Ops(Kind::LineTo))
        lines.push_back(qvtest::Segment(op));
    ASSERT_GE(lines.size(), 6u);
    using S = std::pair<QPoint, QPoint>;
    EXPECT_EQ(lines[lines.size() - 3], (S{{40, 220}, {40, 20}})) << "the frame's last side";
    EXPECT_EQ(lines[lines.size() - 2], (S{{140, 220}, {140, 20}}));
    EXPECT_EQ(lines[lines.size() - 1], (S{{40, 120}, {440, 120}}));

    // Over a curved earth only the vertical one, raised by the drop at its
    // column: 16 * (2.5 * 7.5 * 0.1) + 0.5 = 30.5 -> 30 px. The plot area is
    // then rows 60 .. 220, and the frame has only its two sides.
    r.p.FCurvature = true;
    r.p.FCurvFactor = 0.1;
    r.p.FCurvDrop = 2.5;
    r.Clear();
    r.p.Paint();
    lines.clear();
    for (const auto& op : r.Ops(Kind::LineTo))
        lines.push_back(qvtest::Segment(op));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], (S{{40, 220}, {40, 60}}));
    EXPECT_EQ(lines[lines.size() - 2], (S{{440, 220}, {440, 60}}));
    EXPECT_EQ(lines[lines.size() - 1], (S{{140, 220 - 30}, {140, 60 - 30}}));
}

TEST_F(PaintTest, HiddenSeriesIsNotDrawnButListed)
{
    std::vector<double> x{1, 2}, y{1, 2};
    r.p.FNoPaint = true;
    r.p.AddGraph(x.data(), y.data(), 0, 1, -1, -1, qv::clBtnFace);
    r.p.AddGraph(x.data(), y.data(), 0, 1, -1, -1, qv::clBtnFace);
    r.p.FNoPaint = false;
    r.p.FGraphName[0] = QStringLiteral("shown");
    r.p.FGraphName[1] = QStringLiteral("hidden");
    r.p.FGraphVisible[1] = false;
    r.p.FShowLegend = true;
    r.p.Paint();
    const auto lines = r.Ops(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color, qv::clBlue);
    std::vector<QString> legend;
    for (const auto& op : r.Texts(qv::TA_LEFT | qv::TA_BOTTOM))
        if (op.points[0].y() == 300 - 5)
            legend.push_back(op.text);
    EXPECT_THAT(legend, ElementsAre(QStringLiteral("shown"), QStringLiteral("hidden")));
}

// --- PlotArray: pre-clip and gaps ------------------------------------------------------

TEST_F(PaintTest, LineLeavingTheRangeEndsAtTheCrossing)
{
    // (0,0)-(10,10) in ranges 0 .. 5: the segment crosses x = 5 and y = 5 at
    // the same point, so the line ends there (twice), and (10,10) is cut.
    r.Ranges(0, 5, 0, 5);
    const auto lines = Plot({0, 10}, {0, 10});
    // 80 px per x unit, 40 px per y unit.
    EXPECT_THAT(lines, ElementsAre(Points{{40, 220}, {440, 20}, {440, 20}}));
}

TEST_F(PaintTest, BothEndsOutsideGiveOneLineBetweenTheCrossings)
{
    const auto lines = Plot({-5, 15}, {5, 5});
    EXPECT_THAT(lines, ElementsAre(Points{At(0, 5), At(10, 5)}));
    EXPECT_EQ(At(0, 5), QPoint(40, 120));
    EXPECT_EQ(At(10, 5), QPoint(440, 120));
}

TEST_F(PaintTest, GapsBreakTheCurve)
{
    const double g = GraphPanel::kGapMarker;
    EXPECT_THAT(Plot({1, 2, 3, 4, 5}, {1, 2, g, 4, 5}),
        ElementsAre(Points{At(1, 1), At(2, 2)}, Points{At(4, 4), At(5, 5)}));
    // A gap in x counts as well; the lone first point draws nothing.
    EXPECT_THAT(Plot({1, g, 3, 4, 5}, {1, 2, 3, 4, 5}), ElementsAre(Points{At(3, 3), At(4, 4), At(5, 5)}));
}

TEST_F(PaintTest, NonFiniteCoordinatesAreGaps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THAT(Plot({1, 2, nan, 4, 5}, {1, 2, 3, 4, 5}),
        ElementsAre(Points{At(1, 1), At(2, 2)}, Points{At(4, 4), At(5, 5)}));
    EXPECT_THAT(Plot({1, 2, 3, 4, 5}, {1, inf, 3, 4, -inf}), ElementsAre(Points{At(3, 3), At(4, 4)}));
}

TEST_F(PaintTest, FewerThanTwoWorkPointsMakeNoPenAndNoClip)
{
    struct Case {
        std::vector<double> x, y;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{{3}, {3}}, Case{{3, 4}, {3, G}}, Case{{3, nan}, {3, 3}}}) {
        Plot(c.x, c.y);
        EXPECT_TRUE(r.All().empty()) << c.x.size() << " points, second y " << c.y.back();
    }
    // Two work points that are both gaps still make pen and clip, but no line.
    Plot({-1, -2}, {3, 3});
    EXPECT_EQ(r.Ops(Kind::SetClip).size(), 1u);
    EXPECT_TRUE(r.Ops(Kind::Polyline).empty());
}

TEST_F(PaintTest, EmptyOrInvertedIndexRangeDrawsNothing)
{
    std::vector<double> x{1, 2}, y{1, 2};
    r.p.SetScale();
    r.Clear();
    r.p.PlotArray(x.data(), y.data(), 1, 0, 0, 1, qv::clBlue);
    r.p.PlotArray(x.data(), y.data(), 0, -1, 0, 1, qv::clBlue);
    r.p.PlotArray(nullptr, nullptr, 0, 1, 0, 1, qv::clBlue);
    EXPECT_TRUE(r.All().empty());
}

TEST_F(PaintTest, ClipsToThePlotAreaAndRestoresEverything)
{
    Plot({1, 9}, {1, 9});
    const auto& ops = r.All();
    std::vector<Kind> kinds;
    for (const auto& op : ops)
        kinds.push_back(op.kind);
    EXPECT_THAT(kinds,
        ElementsAre(Kind::SetClip, Kind::CreatePen, Kind::SelectPen, Kind::Polyline, Kind::ClearClip,
            Kind::SelectPen, Kind::DeletePen));
    // Left and top frame lines and the right one outside; the bottom row in.
    EXPECT_EQ(ops[0].left, 41);
    EXPECT_EQ(ops[0].top, 21);
    EXPECT_EQ(ops[0].right, 440);
    EXPECT_EQ(ops[0].bottom, 221);
    EXPECT_TRUE(ops[3].clipped);
    EXPECT_EQ(ops[3].pen, (qv::PenSettings{0, 1, qv::clBlue, false}));
    EXPECT_EQ(ops[5].handle, qv::kCanvasPen);
    EXPECT_EQ(r.canvas->LivePens(), 0);
    EXPECT_FALSE(r.canvas->ClipOn());
}

TEST_F(PaintTest, SeriesPenFollowsStyleAndWidth)
{
    struct Case {
        int style, width;
        qv::PenSettings pen;
    };
    r.p.SetScale();
    std::vector<double> x{1, 9}, y{1, 9};
    for (const Case& c : {Case{0, 3, {0, 3, qv::clRed, false}}, Case{1, 1, {1, 1, qv::clRed, false}},
             Case{1, 3, {1, 3, qv::clRed, true}}, Case{2, 2, {2, 2, qv::clRed, true}}}) {
        r.Clear();
        r.p.PlotArray(x.data(), y.data(), 0, 1, c.style, c.width, qv::clRed);
        const auto lines = r.Ops(Kind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen, c.pen) << c.style << "/" << c.width;
    }
}

using qv::plot::PlotRange;
using qvtest::PreClipList;
using qvtest::WorkPoint;

// --- the inline mapping used by PlotArray --------------------------------------------

TEST(PixelMapping, MatchesTheForwardConversions)
{
    RecordedPanel r;
    struct Orientation {
        bool xr, yr;
    };
    const double values[]
        = {-1e300, -1e9, -20, -0.06, 0, 0.0125, 1.2345, 4.99, 5, 9.999, 10, 12.65, 1e9, 1e300};
    for (const Orientation o : {Orientation{false, false}, Orientation{true, false}, Orientation{false, true},
             Orientation{true, true}}) {
        r.p.FXReversed = o.xr;
        r.p.FYReversed = o.yr;
        r.Ranges(-3, 7.5, -0.5, 2);
        r.p.SetScale();
        const auto map = qv::plot::PixelMapping::Of(qv::FrameOf(r.p));
        for (double v : values) {
            EXPECT_EQ(map.X(v), r.p.ToGraphX(v)) << v << " reversed " << o.xr;
            EXPECT_EQ(map.Y(v), r.p.ToGraphY(v)) << v << " reversed " << o.yr;
        }
    }
}

// --- pixels on the real canvas ----------------------------------------------------------

using qvtest::Rgb;

class RealCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::UseFixedLayout(p);
        p.FXMin = 0;
        p.FXMax = 10;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FXTick = 1;
        p.FYTick = 1;
        p.FXNumbers = false;
        p.FYNumbers = false;
    }
    QRgb Pixel(int x, int y) const { return p.Picture().pixel(x, y); }

    GraphPanel p;
};

TEST_F(RealCanvas, CurveStopsInsideTheSideFramesAndMayCoverTheBottomRow)
{
    std::vector<double> x{-1, 11}, mid{5, 5}, top{10, 10}, bottom{0, 0};
    p.FNoPaint = true;
    p.AddGraph(x.data(), mid.data(), 0, 1, -1, -1, qv::clBlue);
    p.AddGraph(x.data(), top.data(), 0, 1, -1, -1, qv::clRed);
    p.AddGraph(x.data(), bottom.data(), 0, 1, -1, -1, qv::clLime);
    p.FNoPaint = false;
    p.Paint();
    const QRgb black = Rgb(qv::clBlack);
    // Row 120 (y = 5): frame, curve from column 41 to 439, frame.
    EXPECT_EQ(Pixel(40, 120), black);
    EXPECT_EQ(Pixel(41, 120), Rgb(qv::clBlue));
    EXPECT_EQ(Pixel(439, 120), Rgb(qv::clBlue));
    EXPECT_EQ(Pixel(440, 120), black);
    // The top frame row stays black, the bottom one takes the curve.
    EXPECT_EQ(Pixel(200, 20), black);
    EXPECT_EQ(Pixel(200, 220), Rgb(qv::clLime));
    EXPECT_EQ(Pixel(40, 220), black);
    EXPECT_EQ(Pixel(200, 121), Rgb(qv::clWhite));
}

TEST_F(RealCanvas, CheckDataLimitsTextSitsAboveTheMiddle)
{
    p.FXMax = p.FXMin;
    p.Paint();
    // Bottom-centred at (250, 150): ink only above row 150, around column 250.
    int inkAbove = 0, inkBelow = 0, minX = 500, maxX = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            if (Pixel(x, y) != Rgb(qv::clWhite)) {
                (y < 150 ? inkAbove : inkBelow)++;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(inkAbove, 0);
    EXPECT_EQ(inkBelow, 0);
    EXPECT_LE(std::abs((minX + maxX) / 2 - 250), 2);
}

// Long curves are thinned to a few points per pixel column; the picture must
// be the one that every point would give. The reference draws every work
// point through the canvas directly, with the same clip and pen.
struct ThinCase {
    const char* name;
    int points;
    unsigned seed;
    int levels;   // 0: smooth signal plus noise; else random values on that many rows
    int gapEvery; // 0: no gaps
    double xSpan; // data x covered by the curve
};

class ThinningIsPixelIdentical : public RealCanvas, public ::testing::WithParamInterface<ThinCase> {};

TEST_P(ThinningIsPixelIdentical, ComparedWithEveryPointDrawn)
{
    const ThinCase& c = GetParam();
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::uniform_int_distribution<int> level(0, std::max(c.levels - 1, 0));
    std::vector<double> x(c.points), y(c.points);
    for (int i = 0; i < c.points; ++i) {
        // xSpan 0: each run of gapEvery - 1 points stands alone in its own
        // pixel column, so the pixel at the end of a run shows on its own.
        x[i] = c.xSpan == 0 ? 0.2 + 0.1 * (i / c.gapEvery)
                            : (c.xSpan > 1 ? -0.5 : 3.0) + c.xSpan * i / (c.points - 1);
        if (c.levels == 0)
            y[i] = 5 + 4 * std::sin(x[i] * 1.7) + 0.8 * noise(rng);
        else
            y[i] = 4.0 + 0.05 * level(rng); // a row every pixel: 20 px per unit
        if (c.gapEvery > 0 && i % c.gapEvery == c.gapEvery - 1)
            y[i] = GraphPanel::kGapMarker;
    }
    // Some values beyond the y range as well, so clipping splits runs.
    for (int i = 7; i < c.points; i += 997)
        y[i] = 11;

    p.FNoPaint = true;
    p.AddGraph(x.data(), y.data(), 0, c.points - 1, -1, -1, qv::clBlue);
    p.FGraphVisible[0] = false;
    p.FNoPaint = false;
    p.Paint();
    QImage reference = p.Picture().copy();
    p.FGraphVisible[0] = true;
    p.Paint();
    const QImage& thinned = p.Picture();

    {
        qv::ImageCanvas canvas(&reference);
        canvas.SetClipRect(41, 21, 440, 221);
        const qv::PenHandle pen = canvas.CreatePen(0, 1, qv::clBlue);
        canvas.SelectPen(pen);
        Points run;
        auto flush = [&] {
            if (run.size() >= 2)
                canvas.Polyline(run);
            run.clear();
        };
        for (const WorkPoint& w : PreClipList(x.data(), y.data(), 0, c.points - 1, PlotRange{0, 10, 0, 10})) {
            if (w.x == G || w.y == G) {
                flush();
                continue;
            }
            run.emplace_back(p.ToGraphX(w.x), p.ToGraphY(w.y));
        }
        flush();
    }

    int differing = 0, curvePixels = 0;
    for (int yy = 0; yy < reference.height(); ++yy)
        for (int xx = 0; xx < reference.width(); ++xx) {
            differing += reference.pixel(xx, yy) != thinned.pixel(xx, yy);
            curvePixels += reference.pixel(xx, yy) == Rgb(qv::clBlue);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(curvePixels, 100) << "the reference must actually show the curve";
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinningIsPixelIdentical,
    ::testing::Values(ThinCase{"smoothNoisy", 200000, 1, 0, 0, 11},
        ThinCase{"smoothNoisyWithGaps", 100000, 2, 0, 613, 11},
        // Few rows and many points per column: runs often end
        // on an extreme they had left before.
        ThinCase{"fewRowsShortRuns", 60000, 3, 4, 23, 11},
        ThinCase{"fewRowsOneColumnRuns", 20000, 4, 3, 7, 0.05}, ThinCase{"twoRows", 50000, 5, 2, 0, 11},
        ThinCase{"isolatedColumnsThreeRows", 95 * 7, 6, 3, 7, 0},
        ThinCase{"isolatedColumnsFiveRows", 95 * 9, 7, 5, 9, 0},
        // Long runs within one column are taken together.
        ThinCase{"isolatedLongColumnsTwoRows", 95 * 41, 8, 2, 41, 0},
        ThinCase{"isolatedLongColumnsFourRows", 95 * 67, 9, 4, 67, 0}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> parts)
{
    std::vector<int> out;
    for (auto [value, times] : parts)
        out.insert(out.end(), times, value);
    return out;
}

TEST(ColumnReducer, KeepsFirstExtremesAndLastAndRestoresALeftEnd)
{
    struct Case {
        std::vector<int> in, out;
    };
    for (const Case& c : {
             Case{{5, 3, 7}, {5, 3, 7}},             // short groups pass
             Case{{5, 3, 9, 4, 6}, {5, 3, 9, 6}},    // first, min, max, last
             Case{{5, 9, 4, 3, 6}, {5, 9, 3, 6}},    // order of occurrence
             Case{{2, 9, 1, 5, 9}, {2, 9, 1, 9}},    // last on max, min after it
             Case{{2, 1, 9, 5, 9}, {2, 1, 9, 1, 9}}, // max left and come back to
             Case{{2, 1, 9, 9, 9}, {2, 1, 9, 9}},    // max never left
             Case{{4, 4, 4, 4, 4, 4}, {4, 4}},       // one pixel
             // Long stretches, taken together when added as arrays.
             Case{Repeat({{3, 1}, {1, 1}, {9, 30}}), {3, 1, 9, 9}},
             Case{Repeat({{3, 1}, {1, 1}, {9, 1}, {5, 30}, {9, 1}}), {3, 1, 9, 1, 9}},
             Case{Repeat({{5, 1}, {9, 1}, {1, 30}}), {5, 9, 1, 1}},
             Case{Repeat({{5, 1}, {9, 1}, {1, 1}, {6, 30}, {1, 1}}), {5, 9, 1, 9, 1}},
             Case{Repeat({{7, 20}, {2, 1}, {7, 20}}), {7, 2, 7}},
             Case{Repeat({{4, 40}}), {4, 4}},
             Case{Repeat({{6, 3}, {8, 17}, {2, 17}, {8, 17}}), {6, 8, 2, 8}},
             Case{Repeat({{6, 3}, {2, 17}, {8, 34}}), {6, 2, 8, 8}},
             Case{Repeat({{5, 4}, {9, 1}, {3, 10}, {1, 30}}), {5, 9, 1, 1}},
             Case{Repeat({{5, 4}, {9, 1}, {3, 10}, {1, 15}, {4, 1}, {1, 14}}), {5, 9, 1, 9, 1}},
             Case{Repeat({{6, 3}, {2, 17}, {8, 17}, {5, 1}, {8, 17}}), {6, 2, 8, 2, 8}},
         }) {
        Points one, taken;
        {
            qv::plot::ColumnReducer reducer(one);
            for (int yv : c.in)
                reducer.Add(QPoint(7, yv));
            reducer.Flush();
        }
        {
            qv::plot::ColumnReducer reducer(taken);
            const std::vector<int> cols(c.in.size(), 7);
            // Two calls, so a stretch is also split between them.
            const int half = static_cast<int>(c.in.size()) / 2;
            reducer.AddPixels(cols.data(), c.in.data(), half);
            reducer.AddPixels(cols.data() + half, c.in.data() + half, static_cast<int>(c.in.size()) - half);
            reducer.Flush();
        }
        std::vector<int> ys;
        for (const QPoint& q : one) {
            EXPECT_EQ(q.x(), 7);
            ys.push_back(q.y());
        }
        EXPECT_EQ(ys, c.out);
        EXPECT_EQ(taken, one);
    }
}

// Curves of many points are reduced side by side on several cores and then
// drawn in slot order: the picture is the one drawing them one by one gives,
// with thin, dashed and wide pens, gaps, curves leaving the ranges, later
// slots over earlier ones and logarithmic axes.
TEST(PaintCurvesTogether, ThePictureIsTheOneOfDrawingEachCurveInTurn)
{
    const int n = 150000; // enough points for the curves to be reduced together
    std::vector<std::vector<double>> xs(4, std::vector<double>(n)), ys(4, std::vector<double>(n));
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < n; ++i) {
            xs[k][i] = 0.1 + 9.9 * i / (n - 1);
            ys[k][i] = 5 + (3 + k) * std::sin((k + 1) * xs[k][i]) + noise(rng);
        }
    ys[1][n / 3] = GraphPanel::kGapMarker;
    const int styles[4] = {qv::psSolid, qv::psDash, qv::psSolid, qv::psDot};
    // With a wide pen among them, and with one-pixel pens only (which the
    // picture's canvas may draw in bands of rows side by side).
    for (const int wide : {3, 1})
        for (const double ratio : {1.0, 2.0})
            for (bool log : {false, true}) {
                SCOPED_TRACE(testing::Message()
                    << "pen width " << wide << ", ratio " << ratio << (log ? ", log x" : ""));
                const int widths[4] = {1, 1, wide, 1};
                GraphPanel together, inTurn;
                for (GraphPanel* p : {&together, &inTurn}) {
                    p->FDeviceRatio = ratio;
                    p->resize(500, 320);
                    p->FXMin = 0.1;
                    p->FXMax = 10;
                    p->FXTick = 1;
                    p->FYMin = 1;
                    p->FYMax = 9;
                    p->FYTick = 1;
                    p->FXLog = log;
                }
                for (int k = 0; k < 4; ++k)
                    together.AddGraph(
                        xs[k].data(), ys[k].data(), 0, n - 1, styles[k], widths[k], qv::clBlue + k * 0x40);
                inTurn.Paint();
                for (int k = 0; k < 4; ++k)
                    inTurn.PlotArray(
                        xs[k].data(), ys[k].data(), 0, n - 1, styles[k], widths[k], qv::clBlue + k * 0x40);
                EXPECT_EQ(together.Picture(), inTurn.Picture());
            }
}

} // namespace
