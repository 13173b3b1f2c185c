// The panel's optional interactions through real Qt events on the offscreen
// platform: wheel zoom, pan, stepping back, the readout and the legend in
// rows. The panel has the fixed layout of recorded_panel.h: plot columns
// 40 .. 440, rows 20 .. 220, ranges 0 .. 10 (40 px per x unit, 20 px per y
// unit), so column 240 / row 120 is (5, 5).

#include "controls/graphpanel/graphpanel.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

using qvtest::Kind;
using qvtest::RecordedPanel;

void Wheel(GraphPanel& p, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(at), QPointF(p.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p, &e);
}

class Interaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::UseFixedLayout(p);
        p.FXMin = 0;
        p.FXMax = 10;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FXTick = 2;
        p.FYTick = 2;
        p.FGraphName[0] = QStringLiteral("Loss");
        p.SetXLabel(QStringLiteral("Range (km)"));
        p.SetYLabel(QStringLiteral("dB"));
        double x[] = {0, 2, 5, 8, 10};
        double y[] = {1, 3, 5, 9, 2};
        p.AddGraph(x, y, 0, 4, qv::psSolid, 1, qv::clBlue);
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    }
    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }

    void AllOn() { p.FReadout = p.FWheelZoom = p.FPanDrag = p.FZoomHistory = true; }
    void ExpectRanges(double xmin, double xmax, double ymin, double ymax)
    {
        EXPECT_NEAR(p.XMin(), xmin, 1e-9);
        EXPECT_NEAR(p.XMax(), xmax, 1e-9);
        EXPECT_NEAR(p.YMin(), ymin, 1e-9);
        EXPECT_NEAR(p.YMax(), ymax, 1e-9);
    }

    qv::MessageBoxRecorder boxes;
    GraphPanel p;
};

TEST_F(Interaction, WithEverythingOffTheGesturesAreTheOldOnes)
{
    const QImage before = p.Picture().copy();
    const int paints = p.PaintCount();
    Wheel(p, QPoint(240, 120), 120);
    QTest::mousePress(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(&p, QPoint(280, 140));
    QTest::mouseRelease(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(280, 140));
    QTest::mouseMove(&p, QPoint(120, 160));
    QTest::keyClick(&p, Qt::Key_Backspace);
    ExpectRanges(0, 10, 0, 10);
    EXPECT_FALSE(p.ReadoutShown());
    EXPECT_EQ(p.PaintCount(), paints);
    EXPECT_EQ(p.Picture(), before);

    // Shift with the left button is still a rubber band.
    QTest::mousePress(&p, Qt::LeftButton, Qt::ShiftModifier, QPoint(140, 60));
    QTest::mouseMove(&p, QPoint(340, 160));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::ShiftModifier, QPoint(340, 160));
    ExpectRanges(2.5, 7.5, 3, 8);
    EXPECT_FALSE(p.CanZoomBack()) << "no history unless it is on";
}

TEST_F(Interaction, TheWheelZoomsAboutTheCursorOnTheAxesTheModifiersChoose)
{
    p.FWheelZoom = true;
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        QPoint at;
        int delta;
        double xmin, xmax, ymin, ymax;
    };
    // One notch in is 0.8 of each range about the value under the cursor:
    // at (5, 5) 1 .. 9; at (2, 8) (column 120, row 60) 0.4 .. 8.4 and
    // 1.6 .. 9.6. A notch out is 1.25.
    const Case cases[] = {
        {"both", Qt::NoModifier, {240, 120}, 120, 1, 9, 1, 9},
        {"off centre", Qt::NoModifier, {120, 60}, 120, 0.4, 8.4, 1.6, 9.6},
        {"x only", Qt::ShiftModifier, {240, 120}, 120, 1, 9, 0, 10},
        {"y only", Qt::ControlModifier, {240, 120}, 120, 0, 10, 1, 9},
        {"out", Qt::NoModifier, {240, 120}, -120, -1.25, 11.25, -1.25, 11.25},
        {"beside the plot", Qt::NoModifier, {470, 120}, 120, 0, 10, 0, 10},
    };
    for (const Case& c : cases) {
        p.FXMin = p.FYMin = 0;
        p.FXMax = p.FYMax = 10;
        p.FXAutoScale = p.FYAutoScale = false;
        p.Paint();
        Wheel(p, c.at, c.delta, c.mods);
        SCOPED_TRACE(c.name);
        ExpectRanges(c.xmin, c.xmax, c.ymin, c.ymax);
    }
    // A locked axis stays.
    p.FXMin = p.FYMin = 0;
    p.FXMax = p.FYMax = 10;
    p.FYZoomLock = true;
    p.Paint();
    Wheel(p, QPoint(240, 120), 120);
    ExpectRanges(1, 9, 0, 10);
}

TEST_F(Interaction, OnALogarithmicAxisTheWheelZoomsInTheLogarithm)
{
    p.FWheelZoom = true;
    p.FXLog = true;
    p.FXMin = 1;
    p.FXMax = 1000;
    p.Paint();
    ASSERT_EQ(p.FPlotWidth, 400);
    // Column 40 + 400/3 ~ 173 is about x = 10; the decades about it shrink
    // to 0.8 of what they were.
    const int column = 173;
    const double u = (column - 40) * 3.0 / 400.0;
    Wheel(p, QPoint(column, 120), 120, Qt::ShiftModifier);
    EXPECT_NEAR(std::log10(p.XMin()), u - u * 0.8, 1e-9);
    EXPECT_NEAR(std::log10(p.XMax()), u + (3 - u) * 0.8, 1e-9);
    EXPECT_FALSE(p.Xauto_scale());
}

TEST_F(Interaction, MiddleDragAndModifiedLeftDragMoveTheView)
{
    p.FPanDrag = true;
    const QImage before = p.Picture().copy();
    QTest::mousePress(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(&p, QPoint(240, 120));
    // Halfway the view has followed already: 40 px right, 20 rows down.
    ExpectRanges(-1, 9, 1, 11);
    QTest::mouseMove(&p, QPoint(280, 140));
    QTest::mouseRelease(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(280, 140));
    ExpectRanges(-2, 8, 2, 12);
    EXPECT_FALSE(p.FZooming);

    // Ctrl with the left button pans, and draws no rubber band.
    QTest::mousePress(&p, Qt::LeftButton, Qt::ControlModifier, QPoint(280, 140));
    EXPECT_FALSE(p.FZooming);
    QTest::mouseMove(&p, QPoint(200, 100));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 100));
    ExpectRanges(0, 10, 0, 10);
    EXPECT_EQ(p.Picture(), before) << "back where it began, the same picture";

    // With the x axis locked only y moves.
    p.FXZoomLock = true;
    QTest::mousePress(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(&p, QPoint(280, 140));
    QTest::mouseRelease(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(280, 140));
    ExpectRanges(0, 10, 2, 12);
}

TEST_F(Interaction, EveryChangeOfTheViewCanBeSteppedBack)
{
    AllOn();
    // A middle click in place moves nothing and keeps nothing.
    QTest::mouseClick(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 100));
    EXPECT_FALSE(p.CanZoomBack());
    // A rubber band, a wheel notch, a pan, an axis drag, a double-click.
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(140, 60));
    QTest::mouseMove(&p, QPoint(340, 160));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(340, 160));
    ExpectRanges(2.5, 7.5, 3, 8);
    Wheel(p, QPoint(240, 120), 120);
    ExpectRanges(3, 7, 3.5, 7.5);
    QTest::mousePress(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(&p, QPoint(300, 100));
    QTest::mouseRelease(&p, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 100));
    ExpectRanges(2, 6, 3.5, 7.5);
    // Below the plot, right half, 100 px towards the middle: the x range
    // widens to 4 * 400 / 300 from its left end.
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(400, 260));
    QTest::mouseMove(&p, QPoint(300, 260));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(300, 260));
    const double widened = p.XMax();
    EXPECT_NEAR(widened, 2 + 4 * 400.0 / 300.0, p.FXResolution);
    p.DblClick();
    EXPECT_TRUE(p.Xauto_scale());

    // Backspace (the panel took the focus with the first press) and the
    // host's call step back one change each.
    QTest::keyClick(&p, Qt::Key_Backspace);
    EXPECT_FALSE(p.Xauto_scale());
    EXPECT_DOUBLE_EQ(p.XMax(), widened);
    p.ZoomBack();
    ExpectRanges(2, 6, 3.5, 7.5);
    QTest::keyClick(&p, Qt::Key_Backspace);
    ExpectRanges(3, 7, 3.5, 7.5);
    p.ZoomBack();
    ExpectRanges(2.5, 7.5, 3, 8);
    p.ZoomBack();
    ExpectRanges(0, 10, 0, 10);
    EXPECT_FALSE(p.CanZoomBack());
    const int paints = p.PaintCount();
    p.ZoomBack();
    EXPECT_EQ(p.PaintCount(), paints) << "nothing to step back to";
}

TEST_F(Interaction, TheReadoutShowsTheNearestPointBesideItAndNothingOffThePlot)
{
    p.FReadout = true;
    const QImage before = p.Picture().copy();
    // (5, 5) is drawn at column 240, row 120; the cursor is a few pixels off.
    QTest::mouseMove(&p, QPoint(246, 126));
    ASSERT_TRUE(p.ReadoutShown());
    EXPECT_EQ(p.ReadoutPoint(), QPoint(240, 120));
    const QStringList lines = p.ReadoutLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Loss"));
    EXPECT_EQ(lines[1], QStringLiteral("x = 5 km"));
    EXPECT_EQ(lines[2], QStringLiteral("y = 5 dB"));
    EXPECT_FALSE(p.ReadoutBox().contains(p.ReadoutPoint()));
    EXPECT_TRUE(QRect(40, 20, 402, 202).contains(p.ReadoutBox())) << "inside the plot area";
    EXPECT_EQ(p.Picture(), before) << "drawn over the picture, not into it";

    // Near the top right the box goes below and to the left of the point.
    QTest::mouseMove(&p, QPoint(400, 45));
    ASSERT_TRUE(p.ReadoutShown());
    EXPECT_EQ(p.ReadoutPoint(), QPoint(360, 40)); // (8, 9)
    EXPECT_FALSE(p.ReadoutBox().contains(p.ReadoutPoint()));

    QTest::mouseMove(&p, QPoint(470, 120));
    EXPECT_FALSE(p.ReadoutShown()) << "beside the plot";
    QTest::mouseMove(&p, QPoint(246, 126));
    EXPECT_TRUE(p.ReadoutShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&p, &leave);
    EXPECT_FALSE(p.ReadoutShown()) << "the mouse left the panel";

    // A hidden curve has no points to read.
    QTest::mouseMove(&p, QPoint(246, 126));
    p.FGraphVisible[0] = false;
    p.Paint();
    QTest::mouseMove(&p, QPoint(247, 126));
    EXPECT_FALSE(p.ReadoutShown());
}

TEST(PolarReadout, TheAngleAndValueOfThePointWhereTheViewDrawsIt)
{
    // Both ranges -40 .. 40 on the 400 x 200 plot area, centre -40 dB: a
    // value of -10 dB is 30 units out. Angle 0 points up, to (0, 30):
    // column 240, row 120 - 30 * 2.5 = 45; mirrored, 30 degrees also
    // stands on the left, at (-15, 25.98).
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    qvtest::UseFixedLayout(p);
    p.FReadout = true;
    p.FPolar = true;
    p.FPolarMirror = true;
    p.FPolarCenter = -40;
    p.FPolarFloor = -40;
    p.FXMin = p.FYMin = -40;
    p.FXMax = p.FYMax = 40;
    p.FXTick = p.FYTick = 10;
    p.FGraphName[0] = QStringLiteral("10 \u03bb");
    double angle[] = {0, 30};
    double value[] = {-10, -10};
    p.AddGraph(angle, value, 0, 1, 0, 1, qv::clBlue);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QTest::mouseMove(&p, QPoint(243, 48));
    ASSERT_TRUE(p.ReadoutShown());
    EXPECT_EQ(p.ReadoutPoint(), QPoint(240, 45));
    EXPECT_EQ(p.ReadoutLines(),
        (QStringList{
            QStringLiteral("10 \u03bb"), QStringLiteral("angle = 0\u00b0"), QStringLiteral("value = -10")}));
    // The left half's point: (-15, 25.98) at column 240 - 75 = 165, row
    // 120 - 65 = 55.
    QTest::mouseMove(&p, QPoint(160, 60));
    ASSERT_TRUE(p.ReadoutShown());
    EXPECT_EQ(p.ReadoutPoint(), QPoint(165, 55));
    EXPECT_EQ(p.ReadoutLines().value(1), QStringLiteral("angle = -30\u00b0"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(CoverageReadout, TheCellsValueAndItsBand)
{
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    qvtest::UseFixedLayout(p);
    p.FReadout = true;
    p.FXAutoScale = p.FYAutoScale = true;
    p.FCoverXMin = 0;
    p.FCoverXMax = 100;
    p.FCoverYMin = 0;
    p.FCoverYMax = 10;
    p.FXTick = 10;
    p.FYTick = 2;
    p.FCoverQuantity = 3;
    p.FLevelCount = 3;
    p.FLevel[1] = -10;
    p.FLevel[2] = 0;
    p.FLevel[3] = 6;
    p.SetXLabel(QStringLiteral("Range (km)"));
    p.SetYLabel(QStringLiteral("h (m)"));
    // 4 columns of 100 px, 2 rows of 100 px; column j, row k (from the
    // bottom) holds the value below.
    float** grid = p.AllocateCoverGraph(4, 2);
    const float values[4][2] = {{-20, 999.9f}, {-5, 3}, {7, 0}, {1, 2}};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 2; ++k)
            grid[j][k] = values[j][k];
    p.CoverGraph();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    struct Case {
        QPoint at;
        QString value, band;
    };
    // Plot columns 41 .. 440 hold the raster, rows 21 .. 220.
    const Case cases[] = {
        {{60, 200}, QStringLiteral("-20 dB"), QStringLiteral("band \u2264 -10")},
        {{160, 200}, QStringLiteral("-5 dB"), QStringLiteral("band -10 \u2026 0")},
        {{160, 60}, QStringLiteral("3 dB"), QStringLiteral("band 0 \u2026 6")},
        {{260, 200}, QStringLiteral("7 dB"), QStringLiteral("band > 6")},
    };
    for (const Case& c : cases) {
        QTest::mouseMove(&p, c.at);
        ASSERT_TRUE(p.ReadoutShown()) << c.at.x();
        const QStringList lines = p.ReadoutLines();
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("x = "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" km")));
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" m")));
        EXPECT_EQ(lines[2], c.value);
        EXPECT_EQ(lines[3], c.band);
        EXPECT_FALSE(p.ReadoutBox().contains(c.at));
    }
    QTest::mouseMove(&p, QPoint(60, 60));
    ASSERT_TRUE(p.ReadoutShown());
    EXPECT_EQ(p.ReadoutLines().value(2), QStringLiteral("no data"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(SeriesLegendRows, EntriesThatDoNotFitGoOnToAFurtherRowAndTheMarginMakesRoom)
{
    // Recording canvas: 6 px per character, 13 px per line. On a panel
    // 300 wide, names of 10 characters (60 px) take 120 px each: entries at
    // columns 3, 123, then 243 would end at 343 > 300, so it starts row 2.
    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
    r.p.FAutoMargins = true;
    r.p.resize(300, 300);
    r.p.FShowLegend = true;
    double x[] = {0, 1}, y[] = {0, 1};
    for (int i = 0; i < 3; ++i) {
        r.p.FGraphName[i] = QStringLiteral("Curve nr %1").arg(i);
        r.p.AddGraph(x, y, 0, 1, 0, 1, qv::clBlue);
    }
    r.Clear();
    r.p.Paint();
    std::vector<qv::CanvasOp> names;
    for (const auto& op : r.Ops(Kind::TextOut))
        if (op.text.startsWith(QStringLiteral("Curve nr")))
            names.push_back(op);
    ASSERT_EQ(names.size(), 3u);
    // The last row stands where the one row always stood (Height - 5); the
    // row above it one line (13 + 5) higher.
    EXPECT_EQ(names[0].points.at(0), QPoint(43, 300 - 5 - 18));
    EXPECT_EQ(names[1].points.at(0), QPoint(163, 300 - 5 - 18));
    EXPECT_EQ(names[2].points.at(0), QPoint(43, 300 - 5));
    // Bottom margin: x numbers, legend rows, 4: 18 + 2 * 18 + 4.
    EXPECT_EQ(r.p.FBottomMargin, 18 + 2 * 18 + 4);

    // Two entries fit: one row at the old place, the old margin.
    r.p.DelGraph(2);
    r.Clear();
    r.p.Paint();
    EXPECT_EQ(r.p.FBottomMargin, 18 + 18 + 4);
    int seen = 0;
    for (const auto& op : r.Ops(Kind::TextOut))
        if (op.text.startsWith(QStringLiteral("Curve nr"))) {
            EXPECT_EQ(op.points.at(0).y(), 295);
            ++seen;
        }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
