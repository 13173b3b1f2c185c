// Logarithmic axes in the x-y view, on the recording canvas's fixed layout
// (plot area columns 40 .. 440, rows 20 .. 220): the numbers of a log axis
// are its decades in the %.7g style, curves map by the logarithm and break
// at values <= 0, automatic ranges snap out to decades, the zoom works in
// the logarithm, and a log axis without a positive range cannot be drawn.

#include "controls/graphpanel/graphpanel.h"
#include "recorded_panel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qvtest::Kind;
using qvtest::RecordedPanel;

TEST(LogAxesTest, YNumbersAreTheDecadesAtTheirRows)
{
    RecordedPanel r;
    r.p.FYLog = true;
    r.Ranges(0, 10, 0.001, 1000, 5, 1);
    r.p.Paint();
    // 200 rows for six decades: 33.33 rows per decade from row 220 up.
    struct Label {
        const char* text;
        int row;
    };
    const Label want[]
        = {{"0.001", 220}, {"0.01", 187}, {"0.1", 153}, {"1", 120}, {"10", 87}, {"100", 53}, {"1000", 20}};
    const std::vector<qv::CanvasOp> texts = r.Texts(qv::TA_RIGHT | qv::TA_BOTTOM);
    ASSERT_EQ(texts.size(), std::size(want));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text.toStdString(), want[i].text);
        // Anchored 5 px left of the plot, a third of a line below the tick.
        EXPECT_EQ(texts[i].points[0], QPoint(35, want[i].row + 13 / 3)) << want[i].text;
    }
    // A full tick at each decade, a short one at the 2 of the first decade
    // (log10 2 of a decade above row 220).
    bool decadeTick = false, minorTick = false;
    for (const qv::CanvasOp& op : r.Ops(Kind::LineTo)) {
        decadeTick |= qvtest::Segment(op) == std::pair{QPoint(40, 120), QPoint(33, 120)};
        minorTick |= qvtest::Segment(op) == std::pair{QPoint(40, 210), QPoint(36, 210)};
    }
    EXPECT_TRUE(decadeTick);
    EXPECT_TRUE(minorTick);
}

TEST(LogAxesTest, XNumbersAndMappingFollowTheLogarithm)
{
    RecordedPanel r;
    r.p.FXLog = true;
    r.Ranges(1, 1000, 0, 10, 1, 5);
    r.p.Paint();
    // 400 columns for three decades: 133.33 per decade.
    EXPECT_EQ(r.p.ToGraphX(1), 40);
    EXPECT_EQ(r.p.ToGraphX(10), 173);
    EXPECT_EQ(r.p.ToGraphX(100), 307);
    EXPECT_EQ(r.p.ToGraphX(1000), 440);
    // Back, snapped to a hundredth of a decade.
    EXPECT_DOUBLE_EQ(r.p.ToDataX(173), 10);
    EXPECT_DOUBLE_EQ(r.p.ToDataX(307), 100);
    EXPECT_DOUBLE_EQ(r.p.ToDataX(0), 1) << "clamped to the range";
    QStringList xs;
    for (const qv::CanvasOp& op : r.Texts(qv::TA_CENTER | qv::TA_TOP))
        xs << op.text;
    EXPECT_EQ(xs, (QStringList{"", "1", "10", "100", "1000"})) << "the (empty) x label, then the decades";
}

TEST(LogAxesTest, CurvesMapByTheLogarithmAndBreakAtValuesWithNone)
{
    RecordedPanel r;
    r.p.FYLog = true;
    r.Ranges(0, 5, 0.001, 1000, 1, 1);
    double x[] = {0, 1, 2, 3, 4, 5};
    double y[] = {1, 0, 10, -5, 100, 1000};
    r.p.AddGraph(x, y, 0, 5, qv::psSolid, 1, qv::clRed);
    // 1 and 10 stand alone between the gaps; 100 and 1000 make one line.
    EXPECT_EQ(r.Polylines(), (std::vector<std::vector<QPoint>>{{QPoint(360, 53), QPoint(440, 20)}}));
}

TEST(LogAxesTest, AStraightLineInTheLogarithm)
{
    RecordedPanel r;
    r.p.FXLog = true;
    r.p.FYLog = true;
    r.Ranges(1, 100, 1, 100, 1, 1);
    double x[] = {1, 10, 100};
    double y[] = {100, 10, 1};
    r.p.AddGraph(x, y, 0, 2, qv::psSolid, 1, qv::clRed);
    EXPECT_EQ(r.Polylines(),
        (std::vector<std::vector<QPoint>>{{QPoint(40, 20), QPoint(240, 120), QPoint(440, 220)}}));
}

TEST(LogAxesTest, AutomaticRangesSnapOutToDecadesFromTheValuesAboveZero)
{
    RecordedPanel r;
    r.p.FXLog = true;
    r.p.FYLog = true;
    r.p.FXAutoScale = true;
    r.p.FYAutoScale = true;
    double x[] = {-3, 1.5, 20, 350};
    double y[] = {5, 0.0023, 0, 45.6};
    r.p.AddGraph(x, y, 0, 3, qv::psSolid, 1, qv::clRed);
    EXPECT_DOUBLE_EQ(r.p.XMin(), 1);
    EXPECT_DOUBLE_EQ(r.p.XMax(), 1000);
    EXPECT_DOUBLE_EQ(r.p.YMin(), 0.001);
    EXPECT_DOUBLE_EQ(r.p.YMax(), 100);
}

TEST(LogAxesTest, RubberBandZoomsInTheLogarithm)
{
    RecordedPanel r;
    r.p.FXLog = true;
    r.Ranges(1, 1000, 0, 10, 1, 5);
    r.p.Paint();
    r.p.MouseDown(mbLeft, ssLeft, 173, 50);
    r.p.MouseMove(ssLeft, 307, 150);
    r.p.MouseUp(mbLeft, ssLeft, 307, 150);
    EXPECT_DOUBLE_EQ(r.p.XMin(), 10);
    EXPECT_DOUBLE_EQ(r.p.XMax(), 100);
}

TEST(LogAxesTest, AxisDragWidensByDecades)
{
    RecordedPanel r;
    r.p.FXLog = true;
    r.Ranges(1, 1000, 0, 10, 1, 5);
    r.p.Paint();
    // Below the plot in the right half, 100 px towards the middle: the three
    // decades then cover 300 of the 400 columns, so the axis shows four.
    r.p.MouseDown(mbLeft, ssLeft, 400, 260);
    r.p.MouseMove(ssLeft, 300, 260);
    r.p.MouseUp(mbLeft, ssLeft, 300, 260);
    EXPECT_EQ(r.p.XMin(), 1) << "the far end stays exactly";
    EXPECT_DOUBLE_EQ(r.p.XMax(), 10000);
}

TEST(LogAxesTest, ALogAxisWithoutAPositiveRangeCannotBeDrawn)
{
    struct Case {
        bool xLog;
        double min, max;
    };
    const Case cases[] = {{true, 0, 10}, {true, -1, 10}, {false, 0, 1000}};
    for (const Case& c : cases) {
        RecordedPanel r;
        r.p.FXLog = c.xLog;
        r.p.FYLog = !c.xLog;
        if (c.xLog)
            r.Ranges(c.min, c.max, 0, 1, 1, 0.1);
        else
            r.Ranges(0, 1, c.min, c.max, 0.1, 1);
        r.p.Paint();
        const std::vector<qv::CanvasOp> texts = r.Ops(Kind::TextOut);
        ASSERT_EQ(texts.size(), 1u) << c.min;
        EXPECT_EQ(texts[0].text, QStringLiteral("Check data limits!"));
    }
}

TEST(LogAxesTest, CoveragePolarAndDuctViewsStayLinear)
{
    GraphPanel p;
    p.FXLog = true;
    p.FYLog = true;
    EXPECT_TRUE(p.LogX());
    p.FPolar = true;
    EXPECT_FALSE(p.LogX());
    EXPECT_FALSE(p.LogY());
    p.FPolar = false;
    p.FDuctMode = true;
    EXPECT_FALSE(p.LogY());
    p.FDuctMode = false;
    p.FCoverMode = true;
    EXPECT_FALSE(p.LogX());
}

} // namespace
