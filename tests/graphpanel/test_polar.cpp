// PlotPolar: the polar transform of the stored series, the mirrored half
// patterns, the axis lines, the value labels with " dB", the caption and the
// legend; exact primitives on the recording canvas (RecordedPanel: plot
// columns 40 .. 440, rows 20 .. 220), and one look at real pixels.

#include "controls/graphpanel/graphpanel.h"
#include "platform/canvas_image.h"
#include "platform/locale.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <limits>
#include <vector>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Points = std::vector<QPoint>;
using Seg = std::pair<QPoint, QPoint>;
constexpr double G = GraphPanel::kGapMarker;

// Both ranges -40 .. 40 on the 400 x 200 plot area: 5 px per x unit from
// column 40, 2.5 px per y unit up from row 220; the centre is (240, 120).
int Px(double x)
{
    return static_cast<int>((x + 40) * 5 + 0.5 + 40);
}
int Py(double y)
{
    return 220 - static_cast<int>((y + 40) * 2.5 + 0.5);
}
QPoint At(double x, double y)
{
    return QPoint(Px(x), Py(y));
}

class PolarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.Ranges(-40, 40, -40, 40, 10, 10);
        r.p.FPolar = true;
    }

    void Add(std::vector<double> angles, std::vector<double> values, int style = qv::psSolid, int width = 1)
    {
        r.p.FNoPaint = true; // store only; the test paints when it is ready
        r.p.AddGraph(angles.data(), values.data(), 0, static_cast<int>(angles.size()) - 1, style, width,
            qv::clBtnFace);
        r.p.FNoPaint = false;
    }

    // Scale as a paint would, then the polar view alone.
    void Polar()
    {
        r.p.SetScale();
        r.p.SetScale();
        r.Clear();
        r.p.PlotPolar();
    }

    std::vector<Seg> BlackLines() const
    {
        std::vector<Seg> out;
        for (const auto& op : r.Ops(Kind::LineTo))
            if (op.pen.color == qv::clBlack && op.pen.width == 1 && !op.pen.geometric)
                out.push_back(qvtest::Segment(op));
        return out;
    }
    std::vector<CanvasOp> Labels() const { return r.Texts(qv::TA_LEFT | qv::TA_BOTTOM); }

    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
};

// --- the transform -------------------------------------------------------------

TEST_F(PolarTest, ZeroDegreesPointsUpAndNinetyToTheRight)
{
    // v - centre = 10: from 10 units above the centre to 10 units right of it.
    r.p.FPolarCenter = -40;
    r.p.FPolarFloor = -40;
    Add({0, 90}, {-30, -30});
    Polar();
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{At(0, 10), At(10, 0)}));
    EXPECT_EQ(At(0, 10), QPoint(240, 95));
    EXPECT_EQ(At(10, 0), QPoint(290, 120));
}

struct FloorCase {
    const char* name;
    double value, floor, centre;
    double distance; // from the centre, along 90 degrees (to the right)
};

class PolarFloor : public PolarTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(PolarFloor, DistanceFromTheCentre)
{
    const FloorCase& c = GetParam();
    r.p.FPolarFloor = c.floor;
    r.p.FPolarCenter = c.centre;
    // 90 and 270 degrees: a straight line through the centre along the
    // horizontal axis, x = +d then -d.
    Add({90, 270}, {c.value, c.value});
    Polar();
    ASSERT_EQ(r.Polylines().size(), 1u);
    EXPECT_THAT(r.Polylines()[0], ElementsAre(At(c.distance, 0), At(-c.distance, 0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, PolarFloor,
    ::testing::Values(
        // r = max(v, floor) - centre
        FloorCase{"aboveFloor", -10, -40, -40, 30},
        FloorCase{"belowFloorDrawnAtTheFloorNotAtTheCentre", -60, -30, -40, 10},
        FloorCase{"atTheFloor", -30, -30, -40, 10},
        // Nothing else limits r: a negative one lands on the opposite side.
        FloorCase{"negativeDistanceCrossesTheCentre", 5, -100, 25, -20},
        FloorCase{"zeroCentreAndFloor", 20, 0, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolarTest, MirroredHalfPatternIsAClosedDiamond)
{
    // The dashed pen draws every work point, so the six output points show
    // in their order: bottom, left, top, top, right, bottom.
    Add({0, 90, 180}, {10, 10, 10}, qv::psDash, 1);
    r.p.FPolarMirror = true;
    Polar();
    EXPECT_THAT(r.Polylines(),
        ElementsAre(Points{At(0, -10), At(-10, 0), At(0, 10), At(0, 10), At(10, 0), At(0, -10)}));
}

TEST_F(PolarTest, MirroredAsymmetricHalfRunsFromTheLastLeftPointToTheLastRightPoint)
{
    // 0 deg at 20, 90 deg at 10: the left half backwards (90 deg on the left,
    // then 0 deg), then the right half forwards.
    Add({0, 90}, {20, 10}, qv::psDot, 1);
    r.p.FPolarMirror = true;
    Polar();
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{At(-10, 0), At(0, 20), At(0, 20), At(10, 0)}));
}

TEST_F(PolarTest, WithoutMirrorTheHalfIsDrawnOnce)
{
    Add({0, 90, 180}, {10, 10, 10}, qv::psDash, 1);
    Polar();
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{At(0, 10), At(10, 0), At(0, -10)}));
}

TEST_F(PolarTest, EachVisibleSeriesIsDrawnWithItsOwnPen)
{
    Add({0, 90}, {10, 10});
    Add({0, 90}, {20, 20}, qv::psDash, 3);
    Add({0, 90}, {30, 30});
    r.p.FGraphVisible[2] = false;
    Polar();
    const auto lines = r.Ops(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u) << "the hidden third series is not drawn";
    EXPECT_EQ(lines[0].points, (Points{At(0, 10), At(10, 0)}));
    EXPECT_EQ(lines[0].pen, (qv::PenSettings{qv::psSolid, 1, qv::clBlue, false}));
    EXPECT_EQ(lines[1].points, (Points{At(0, 20), At(20, 0)}));
    EXPECT_EQ(lines[1].pen, (qv::PenSettings{qv::psDash, 3, qv::clRed, true}));
    EXPECT_EQ(r.canvas->LivePens(), 0);
}

TEST_F(PolarTest, AGapStaysAGap)
{
    // The third of five points has no value: points 1-2 and 4-5 are drawn.
    Add({0, 45, 90, 135, 180}, {10, 10, G, 10, 10}, qv::psDash, 1);
    Polar();
    ASSERT_EQ(r.Polylines().size(), 2u);
    EXPECT_EQ(r.Polylines()[0].front(), At(0, 10));
    EXPECT_EQ(r.Polylines()[1].back(), At(0, -10));
}

TEST_F(PolarTest, EmptyAndOnePointSeriesDrawNoCurve)
{
    double none[1] = {0};
    r.p.FNoPaint = true;
    r.p.AddGraph(none, none, 0, -1, -1, -1, qv::clBtnFace); // no points
    r.p.FNoPaint = false;
    Add({45}, {10});
    for (const bool mirror : {false, true}) {
        r.p.FPolarMirror = mirror;
        Polar();
        // Mirrored, the one point becomes two: from its left image to its
        // right one.
        if (mirror)
            EXPECT_THAT(r.Polylines(),
                ElementsAre(Points{At(-7.0710678118654755, 7.0710678118654755),
                    At(7.0710678118654755, 7.0710678118654755)}));
        else
            EXPECT_TRUE(r.Polylines().empty());
        EXPECT_EQ(BlackLines().size(), 2u + 4u);
    }
}

TEST_F(PolarTest, NonFiniteValuesAreLeftOut)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Add({0, 45, 90, 135, 180}, {10, nan, 10, inf, 10}, qv::psDash, 1);
    Polar();
    // Only the points at 0, 90 and 180 degrees are drawable, each alone.
    EXPECT_TRUE(r.Polylines().empty());
    EXPECT_EQ(r.canvas->LivePens(), 0);
}

TEST_F(PolarTest, CurvesAreCutAtTheRanges)
{
    // 60 units straight up leaves the range at the top edge (40).
    Add({0, 0}, {0, 60});
    Polar();
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{At(0, 0), At(0, 40)}));
}

TEST_F(PolarTest, EmptyStoreDrawsOnlyAxesLabelsAndCaption)
{
    r.p.FCaption = QStringLiteral("Pattern");
    Polar();
    EXPECT_TRUE(r.Polylines().empty());
    EXPECT_EQ(BlackLines().size(), 2u + 4u); // two axis lines, four ticks
    EXPECT_EQ(Labels().size(), 4u);
    EXPECT_EQ(r.Texts(qv::TA_CENTER | qv::TA_BOTTOM).size(), 1u);
}

// --- axes, ticks and labels -------------------------------------------------------

TEST_F(PolarTest, AxisLinesCrossAtTheDataOrigin)
{
    Polar();
    const auto lines = BlackLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], Seg(QPoint(40, 120), QPoint(440, 120)));
    EXPECT_EQ(lines[1], Seg(QPoint(240, 20), QPoint(240, 220)));
}

TEST_F(PolarTest, AxisLinesFollowAnOffCentreOrigin)
{
    // x 0 .. 80 puts the origin on the left edge; y -20 .. 60 a quarter up.
    r.Ranges(0, 80, -20, 60, 10, 10);
    Polar();
    const auto lines = BlackLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], Seg(QPoint(40, 170), QPoint(440, 170)));
    EXPECT_EQ(lines[1], Seg(QPoint(40, 20), QPoint(40, 220)));
}

TEST_F(PolarTest, LabelsAddTheCentreValueBack)
{
    r.p.FPolarCenter = -40;
    r.p.FPolarFloor = -40;
    Polar();
    const auto labels = Labels();
    std::vector<QString> texts;
    std::vector<QPoint> anchors;
    for (const auto& op : labels) {
        texts.push_back(op.text);
        anchors.push_back(op.points[0]);
    }
    EXPECT_THAT(texts, ElementsAre("-30 dB", "-20 dB", "-10 dB", "0 dB"));
    // 10, 20, 30, 40 units above the centre; the bottom-left corner of the
    // text is 6 px right of the axis and a third of a line (13 / 3 = 4)
    // below the tick.
    EXPECT_THAT(anchors,
        ElementsAre(QPoint(246, 95 + 4), QPoint(246, 70 + 4), QPoint(246, 45 + 4), QPoint(246, 20 + 4)));
    for (const auto& op : labels) {
        EXPECT_EQ(op.fontColor, qv::clBlack);
        EXPECT_EQ(op.align, qv::TA_LEFT | qv::TA_BOTTOM);
    }
    // The ticks: 5 px to the right of the vertical axis.
    const auto lines = BlackLines();
    EXPECT_THAT(std::vector<Seg>(lines.begin() + 2, lines.end()),
        ElementsAre(Seg({240, 95}, {245, 95}), Seg({240, 70}, {245, 70}), Seg({240, 45}, {245, 45}),
            Seg({240, 20}, {245, 20})));
}

TEST_F(PolarTest, LabelsBesideTheLeftEdgeKeepOffTheVerticalAxis)
{
    r.p.FPolarCenter = -40;
    r.p.FPolarFloor = -40;
    r.p.FPolarLabelsLeft = true;
    Polar();
    EXPECT_TRUE(Labels().empty()) << "nothing right of the vertical axis";
    std::vector<QString> texts;
    std::vector<QPoint> anchors;
    for (const auto& op : r.Texts(qv::TA_RIGHT | qv::TA_BOTTOM)) {
        if (!op.text.endsWith(QStringLiteral(" dB")))
            continue;
        texts.push_back(op.text);
        anchors.push_back(op.points[0]);
    }
    // The same rows as on the axis, their right ends 6 px left of the plot
    // area's left edge (column 40).
    EXPECT_THAT(texts, ElementsAre("-30 dB", "-20 dB", "-10 dB", "0 dB"));
    EXPECT_THAT(
        anchors, ElementsAre(QPoint(34, 95 + 4), QPoint(34, 70 + 4), QPoint(34, 45 + 4), QPoint(34, 20 + 4)));
    const auto lines = BlackLines();
    EXPECT_THAT(std::vector<Seg>(lines.begin() + 2, lines.end()),
        ElementsAre(Seg({40, 95}, {35, 95}), Seg({40, 70}, {35, 70}), Seg({40, 45}, {35, 45}),
            Seg({40, 20}, {35, 20})));
}

struct LabelCase {
    const char* name;
    double ytick, ymax, centre;
    std::vector<const char*> labels;
};

class PolarLabels : public PolarTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PolarLabels, Texts)
{
    const LabelCase& c = GetParam();
    r.Ranges(-1, 1, -c.ymax, c.ymax, 1, c.ytick);
    r.p.FPolarCenter = c.centre;
    Polar();
    std::vector<QString> texts;
    for (const auto& op : Labels())
        texts.push_back(op.text);
    std::vector<QString> expected(c.labels.begin(), c.labels.end());
    EXPECT_EQ(texts, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolarLabels,
    ::testing::Values(
        // The last label may overshoot YMax by less than a thousandth of a tick.
        LabelCase{"upToYMax", 5, 15, 0, {"5 dB", "10 dB", "15 dB"}},
        LabelCase{"stopsShortOfAPartialTick", 4, 10, 0, {"4 dB", "8 dB"}},
        LabelCase{"sevenSignificantDigits", 0.25, 0.5, 100.123456789, {"100.3735 dB", "100.6235 dB"}},
        // 0.1 + 0.1 + 0.1 misses 0.3; the label there is 0, not 5.551115e-17.
        LabelCase{"cancellationToZero", 0.1, 0.4, -0.3, {"-0.2 dB", "-0.1 dB", "0 dB", "0.1 dB"}},
        // A tick larger than the range gets no label at all.
        LabelCase{"tickBeyondTheRange", 20, 10, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolarTest, LabelsUseTheLocaleDecimalSeparator)
{
    qv::ScopedDecimalSeparator comma(',');
    r.Ranges(-1, 1, -1, 1, 1, 0.5);
    Polar();
    std::vector<QString> texts;
    for (const auto& op : Labels())
        texts.push_back(op.text);
    EXPECT_THAT(texts, ElementsAre("0,5 dB", "1 dB"));
}

TEST_F(PolarTest, LabelLoopStopsAfterAHundred)
{
    r.Ranges(-40, 40, -40, 40, 10, 0.01);
    Polar();
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 100u);
    EXPECT_EQ(labels.front().text, QStringLiteral("0.01 dB"));
    EXPECT_EQ(labels.back().text, QStringLiteral("1 dB"));
}

TEST_F(PolarTest, WithoutYNumbersNoTicksAndNoLabels)
{
    r.p.FYNumbers = false;
    r.p.FCaption = QStringLiteral("Antenna");
    r.p.FShowLegend = true;
    Add({0, 90}, {10, 10});
    r.p.FGraphName[0] = QStringLiteral("H");
    Polar();
    // Axis lines only among the canvas pen's lines; the caption and the
    // legend are still there.
    EXPECT_EQ(BlackLines().size(), 2u);
    const auto texts = r.Ops(Kind::TextOut);
    EXPECT_FALSE(
        std::any_of(texts.begin(), texts.end(), [](const CanvasOp& op) { return op.text.endsWith(" dB"); }));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Antenna"));
    EXPECT_EQ(texts[1].text, QStringLiteral("H"));
}

// --- caption and legend -------------------------------------------------------------

TEST_F(PolarTest, CaptionCentredAboveThePlot)
{
    r.p.FCaption = QStringLiteral("Horizontal pattern");
    Polar();
    const auto caption = r.Texts(qv::TA_CENTER | qv::TA_BOTTOM);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].text, QStringLiteral("Horizontal pattern"));
    EXPECT_EQ(caption[0].points[0], QPoint(240, 13));
}

TEST_F(PolarTest, LegendListsNamedSeriesAlongTheBottom)
{
    r.p.FShowLegend = true;
    Add({0, 90}, {10, 10});
    Add({0, 90}, {20, 20}, qv::psDash, 3);
    Add({0, 90}, {30, 30}, qv::psDot, 1);
    r.p.FGraphName[0] = QStringLiteral("A");
    r.p.FGraphName[2] = QStringLiteral("Ccc"); // the second series has no name
    r.p.FGraphVisible[2] = false;              // hidden: listed all the same
    Polar();

    // Samples on row 300 - 5 - 13 / 2 = 289, names on row 295; the third
    // entry starts where the second would have.
    std::vector<CanvasOp> samples;
    for (const auto& op : r.Ops(Kind::LineTo))
        if (op.points[0].y() == 289)
            samples.push_back(op);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(qvtest::Segment(samples[0]), Seg({3, 289}, {38, 289}));
    EXPECT_EQ(samples[0].pen, (qv::PenSettings{qv::psSolid, 1, qv::clBlue, false}));
    EXPECT_EQ(qvtest::Segment(samples[1]), Seg({69, 289}, {104, 289}));
    EXPECT_EQ(samples[1].pen, (qv::PenSettings{qv::psDot, 1, qv::clLime, false}));

    std::vector<CanvasOp> names;
    for (const auto& op : Labels())
        if (op.points[0].y() == 295)
            names.push_back(op);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, QStringLiteral("A"));
    EXPECT_EQ(names[0].points[0], QPoint(43, 295));
    EXPECT_EQ(names[1].text, QStringLiteral("Ccc"));
    EXPECT_EQ(names[1].points[0], QPoint(109, 295)); // 43 + 6 + 20 = 69, + 40
    EXPECT_EQ(r.canvas->LivePens(), 0);
    EXPECT_EQ(r.canvas->SelectedPen(), qv::kCanvasPen);
}

TEST_F(PolarTest, LegendSamplePenFollowsStyleAndWidth)
{
    r.p.FShowLegend = true;
    Add({0, 90}, {10, 10}, qv::psDash, 3);
    Add({0, 90}, {10, 10}, qv::psDash, 1);
    r.p.FGraphName[0] = QStringLiteral("wide");
    r.p.FGraphName[1] = QStringLiteral("thin");
    Polar();
    std::vector<CanvasOp> created;
    for (const auto& op : r.All())
        if (op.kind == Kind::CreatePen || op.kind == Kind::ExtCreatePen)
            created.push_back(op);
    // Two curves, then two legend samples.
    ASSERT_EQ(created.size(), 4u);
    EXPECT_EQ(created[2].kind, Kind::ExtCreatePen);
    EXPECT_EQ(created[2].pen, (qv::PenSettings{qv::psDash, 3, qv::clBlue, true}));
    EXPECT_EQ(created[3].kind, Kind::CreatePen);
    EXPECT_EQ(created[3].pen, (qv::PenSettings{qv::psDash, 1, qv::clRed, false}));
}

TEST_F(PolarTest, CurvesComeFirstThenAxesOverThem)
{
    Add({0, 90}, {10, 10});
    Polar();
    const auto& ops = r.All();
    const auto curve
        = std::find_if(ops.begin(), ops.end(), [](const CanvasOp& op) { return op.kind == Kind::Polyline; });
    const auto axis
        = std::find_if(ops.begin(), ops.end(), [](const CanvasOp& op) { return op.kind == Kind::LineTo; });
    ASSERT_NE(curve, ops.end());
    ASSERT_NE(axis, ops.end());
    EXPECT_LT(curve - ops.begin(), axis - ops.begin());
    EXPECT_EQ(r.canvas->CanvasPen(), (qv::PenSettings{qv::psSolid, 1, qv::clBlack, false}));
    EXPECT_EQ(r.canvas->FontColor(), qv::clBlack);
    EXPECT_FALSE(r.canvas->ClipOn());
}

// --- modes ----------------------------------------------------------------------

TEST_F(PolarTest, CoverOrDuctModeSwitchesThePolarViewOff)
{
    Add({0, 90}, {10, 10});
    r.p.FCaption = QStringLiteral("c");
    for (int mode = 0; mode < 2; ++mode) {
        r.p.FCoverMode = mode == 0;
        r.p.FDuctMode = mode == 1;
        Polar();
        EXPECT_TRUE(r.All().empty()) << "mode " << mode;
    }
}

TEST_F(PolarTest, PaintShowsThePolarViewInPlaceOfAxesFrameAndCurves)
{
    Add({0, 90}, {10, 10});
    r.Clear();
    r.p.Paint();
    // No x tick numbers and no frame: the only texts are the four labels
    // and the (empty) caption.
    EXPECT_TRUE(r.Texts(qv::TA_CENTER | qv::TA_TOP).empty());
    EXPECT_EQ(Labels().size(), 4u);
    EXPECT_THAT(r.Polylines(), ElementsAre(Points{At(0, 10), At(10, 0)}));
    const auto lines = BlackLines();
    EXPECT_EQ(lines.size(), 2u + 4u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Seg({40, 20}, {440, 20})), 0) << "no frame top";
}

TEST_F(PolarTest, DuctModeWithPolarDrawsNeitherPolarViewNorAxes)
{
    Add({0, 90}, {10, 10});
    r.p.FDuctMode = true;
    r.Clear();
    r.p.Paint();
    EXPECT_TRUE(r.Ops(Kind::TextOut).empty());
    EXPECT_TRUE(r.Polylines().empty());
}

// --- real pixels -------------------------------------------------------------------

TEST(PolarPixels, DiamondAndAxesOnTheImageCanvas)
{
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    p.resize(300, 300);
    p.FAutoMargins = false;
    p.FLeftMargin = 50;
    p.FRightMargin = 50;
    p.FBottomMargin = 50;
    p.FFixedTopMargin = 50;
    p.FXMin = -10;
    p.FXMax = 10;
    p.FYMin = -10;
    p.FYMax = 10;
    p.FXTick = 5;
    p.FYTick = 5;
    p.FPolar = true;
    p.FPolarMirror = true;
    double angles[] = {0, 90, 180};
    double values[] = {8, 8, 8};
    p.AddGraph(angles, values, 0, 2, qv::psSolid, 1, qv::clRed);
    // 200 x 200 plot area from (50, 50): 10 px per unit, centre (150, 150).
    const QImage& img = p.Picture();
    const auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(60, 150), 0x000000u) << "horizontal axis";
    EXPECT_EQ(rgb(150, 240), 0x000000u) << "vertical axis";
    // On the diamond's upper-left edge between (70, 150) and (150, 70),
    // away from the axes.
    EXPECT_EQ(rgb(110, 110), 0xFF0000u);
    // The diamond's lower-right edge, and nothing inside it.
    EXPECT_EQ(rgb(190, 190), 0xFF0000u);
    EXPECT_EQ(rgb(120, 130), 0xFFFFFFu);
    EXPECT_EQ(rgb(110, 190), 0xFF0000u);
    EXPECT_EQ(rgb(190, 110), 0xFF0000u);
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
