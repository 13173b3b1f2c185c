// Mouse zoom: rubber band, axis drags and double-click, their outlines on
// the recording canvas (RecordedPanel: plot columns 40 .. 440, rows
// 20 .. 220, ranges 0 .. 10: 40 px per x unit, 20 px per y unit, both snap
// steps 0.05), the coverage-mode redraw, and the Qt mouse events on a real
// panel whose not-xor outlines leave the picture exactly as it was.

#include "controls/graphpanel/graphpanel.h"
#include "platform/messagebox.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include <climits>
#include <vector>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;

namespace {

struct Rect {
    int left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rect& r)
    {
        return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    }
};

Rect RectOf(const CanvasOp& op)
{
    return {op.left, op.top, op.right, op.bottom};
}

struct HookCounter {
    static inline int calls = 0;
    static void Hook() { ++calls; }
};

// What the host sees of the standard events.
struct EventLog {
    int downs = 0, moves = 0, ups = 0, doubles = 0;
    TMouseButton lastButton = mbMiddle;
    TShiftState lastShift = 0;
    QPoint lastAt;
    std::vector<TShiftState> downShifts;
    void Attach(GraphPanel& p)
    {
        QObject::connect(&p, &GraphPanel::OnMouseDown, [this](TMouseButton b, TShiftState s, int x, int y) {
            ++downs;
            downShifts.push_back(s);
            lastButton = b;
            lastShift = s;
            lastAt = QPoint(x, y);
        });
        QObject::connect(&p, &GraphPanel::OnMouseMove, [this](TShiftState, int, int) { ++moves; });
        QObject::connect(&p, &GraphPanel::OnMouseUp, [this](TMouseButton b, TShiftState s, int x, int y) {
            ++ups;
            lastButton = b;
            lastShift = s;
            lastAt = QPoint(x, y);
        });
        QObject::connect(&p, &GraphPanel::OnDblClick, [this] { ++doubles; });
    }
};

struct Ranges {
    double xmin, xmax, ymin, ymax;
};

class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.Ranges(0, 10, 0, 10);
        r.p.Paint(); // the scale the gestures work on
        HookCounter::calls = 0;
        events.Attach(r.p);
        r.Clear();
        paints = r.p.PaintCount();
    }
    void TearDown() override
    {
        CoverZoomHook = nullptr;
        EXPECT_EQ(boxes.count(), 0u);
    }

    void Drag(QPoint from, QPoint to)
    {
        r.p.MouseDown(mbLeft, ssLeft, from.x(), from.y());
        r.p.MouseMove(ssLeft, to.x(), to.y());
        r.p.MouseUp(mbLeft, 0, to.x(), to.y());
    }
    Ranges Now() const { return {r.p.XMin(), r.p.XMax(), r.p.YMin(), r.p.YMax()}; }
    int Repaints() const { return r.p.PaintCount() - paints; }
    bool Idle() const { return !r.p.FZooming && !r.p.FXAxisDrag && !r.p.FYAxisDrag; }
    std::vector<Rect> Outlines() const
    {
        std::vector<Rect> out;
        for (const auto& op : r.Ops(Kind::Rectangle))
            if (op.mode == qv::PenMode::NotXor)
                out.push_back(RectOf(op));
        return out;
    }

    qv::MessageBoxRecorder boxes;
    RecordedPanel r;
    EventLog events;
    int paints = 0;
};

void ExpectRanges(const Ranges& got, const Ranges& want)
{
    EXPECT_DOUBLE_EQ(got.xmin, want.xmin);
    EXPECT_DOUBLE_EQ(got.xmax, want.xmax);
    EXPECT_DOUBLE_EQ(got.ymin, want.ymin);
    EXPECT_DOUBLE_EQ(got.ymax, want.ymax);
}

// --- rubber band ------------------------------------------------------------------

TEST_F(ZoomTest, SnapStepsOfTheScaleTheGesturesUse)
{
    // TickMark(10, 500 / 2) and TickMark(10, 300 / 2): 1-2-5 steps of about
    // two pixels.
    EXPECT_DOUBLE_EQ(r.p.FXResolution, 0.05);
    EXPECT_DOUBLE_EQ(r.p.FYResolution, 0.05);
}

class RubberBandDirection : public ZoomTest,
                            public ::testing::WithParamInterface<std::pair<QPoint, QPoint>> {};

TEST_P(RubberBandDirection, ZoomsToTheRectangleWhicheverCornerItStartsFrom)
{
    r.p.FXAutoScale = true;
    r.p.FYAutoScale = true; // no curves: the ranges stay as the zoom sets them
    Drag(GetParam().first, GetParam().second);
    // Columns 140 and 340: 100 and 300 px from the left edge, 2.5 and 7.5;
    // rows 60 and 160: 40 and 140 px below the top (YMax), 8 and 3.
    ExpectRanges(Now(), {2.5, 7.5, 3, 8});
    EXPECT_FALSE(r.p.Xauto_scale());
    EXPECT_FALSE(r.p.Yauto_scale());
    EXPECT_EQ(Repaints(), 1);
    EXPECT_TRUE(Idle());
}

INSTANTIATE_TEST_SUITE_P(Corners, RubberBandDirection,
    ::testing::Values(std::pair{QPoint(140, 60), QPoint(340, 160)},
        std::pair{QPoint(340, 160), QPoint(140, 60)}, std::pair{QPoint(340, 60), QPoint(140, 160)},
        std::pair{QPoint(140, 160), QPoint(340, 60)}));

TEST_F(ZoomTest, RubberBandOutlineIsDottedRedNotXorDrawnTwice)
{
    r.p.MouseDown(mbLeft, ssLeft, 100, 50);
    r.p.MouseMove(ssLeft, 200, 120);
    r.p.MouseMove(ssLeft, 260, 140);
    r.p.MouseUp(mbLeft, 0, 260, 140);
    // Each band is drawn once and erased once: the zero-sized one at the
    // press, then one per move; the last is erased on release.
    EXPECT_THAT(Outlines(),
        ElementsAre(Rect{100, 50, 100, 50}, Rect{100, 50, 100, 50}, Rect{100, 50, 200, 120},
            Rect{100, 50, 200, 120}, Rect{100, 50, 260, 140}, Rect{100, 50, 260, 140}));
    for (const auto& op : r.Ops(Kind::Rectangle)) {
        if (op.mode != qv::PenMode::NotXor)
            continue;
        EXPECT_EQ(op.pen, (qv::PenSettings{qv::psDot, 1, qv::clRed, false}));
        EXPECT_EQ(op.brushStyle, qv::BrushStyle::Clear);
    }
}

TEST_F(ZoomTest, OutlinesPutTheCanvasBackToCopyMode)
{
    r.p.Canvas().SetPenWidth(3);
    r.p.MouseDown(mbLeft, ssLeft, 100, 50);
    EXPECT_EQ(r.canvas->GetPenMode(), qv::PenMode::Copy);
    EXPECT_EQ(r.canvas->CanvasPen().style, qv::psSolid);
    EXPECT_EQ(r.canvas->CanvasPen().width, 1) << "the band sets width 1";
    EXPECT_EQ(r.canvas->GetBrushStyle(), qv::BrushStyle::Solid);
    r.p.MouseUp(mbLeft, 0, 100, 50);

    // The axis-drag outline leaves the pen's style and width alone.
    r.p.Canvas().SetPenWidth(3);
    r.p.Canvas().SetPenStyle(qv::psDash);
    r.Clear();
    r.p.MouseDown(mbLeft, ssLeft, 300, 250);
    const auto outline = r.Ops(Kind::Rectangle);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].pen, (qv::PenSettings{qv::psDash, 3, qv::clRed, false}));
    EXPECT_EQ(outline[0].mode, qv::PenMode::NotXor);
    EXPECT_EQ(outline[0].brushStyle, qv::BrushStyle::Clear);
    EXPECT_EQ(r.canvas->GetPenMode(), qv::PenMode::Copy);
    EXPECT_EQ(r.canvas->GetBrushStyle(), qv::BrushStyle::Solid);
    EXPECT_EQ(r.canvas->CanvasPen().style, qv::psDash);
    r.p.MouseUp(mbLeft, 0, 300, 250);
}

struct ThresholdCase {
    const char* name;
    bool cover;
    QPoint from, to;
    bool zooms;
    Ranges after; // when it zooms
};

class RubberBandThreshold : public ZoomTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(RubberBandThreshold, MustMoveFurtherThanTheThresholdBothWays)
{
    const ThresholdCase& c = GetParam();
    if (c.cover) {
        r.p.FCoverMode = true;
        CoverZoomHook = &HookCounter::Hook;
    }
    Drag(c.from, c.to);
    if (c.zooms) {
        ExpectRanges(Now(), c.after);
        EXPECT_EQ(c.cover ? HookCounter::calls : Repaints(), 1);
    } else {
        ExpectRanges(Now(), {0, 10, 0, 10});
        EXPECT_EQ(Repaints(), 0);
        EXPECT_EQ(HookCounter::calls, 0);
    }
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Outlines().size(), 4u) << "drawn and erased at press and move";
}

INSTANTIATE_TEST_SUITE_P(Cases, RubberBandThreshold,
    ::testing::Values(ThresholdCase{"tenWide", false, {100, 50}, {110, 100}, false, {}},
        ThresholdCase{"tenHigh", false, {100, 50}, {150, 60}, false, {}},
        // Column 35 lies in the left margin and clamps to XMin; column 46
        // is 0.15; rows 50 and 100 are 8.5 and 6.
        ThresholdCase{"elevenWide", false, {35, 50}, {46, 100}, true, {0, 0.15, 6, 8.5}},
        // Rows 50 and 61: 8.5 and 7.95.
        ThresholdCase{"elevenHigh", false, {40, 50}, {140, 61}, true, {0, 2.5, 7.95, 8.5}},
        ThresholdCase{"coverThirtyWide", true, {35, 50}, {65, 100}, false, {}},
        ThresholdCase{"coverThirtyOneWide", true, {35, 50}, {66, 100}, true, {0, 0.65, 6, 8.5}},
        ThresholdCase{"coverThirtyHigh", true, {40, 50}, {140, 80}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, ReversedAxesSwapTheCornerPixels)
{
    r.p.FXReversed = true;
    r.p.FYReversed = true;
    r.p.Paint();
    paints = r.p.PaintCount();
    Drag({100, 60}, {340, 160});
    // Reversed x counts from the right edge (440): column 340 is 2.5, 100
    // is 8.5, so the left pixel gives XMax. Reversed y counts down from the
    // top: row 60 is 2, row 160 is 7.
    ExpectRanges(Now(), {2.5, 8.5, 2, 7});
    EXPECT_EQ(Repaints(), 1);
}

TEST_F(ZoomTest, ALockedAxisKeepsItsRangeAndAutoScaleButThePanelRepaints)
{
    r.p.FXAutoScale = true;
    r.p.FXZoomLock = true;
    Drag({140, 60}, {340, 160});
    ExpectRanges(Now(), {0, 10, 3, 8});
    EXPECT_TRUE(r.p.Xauto_scale());
    EXPECT_FALSE(r.p.Yauto_scale());
    EXPECT_EQ(Repaints(), 1);

    r.p.FYZoomLock = true;
    r.p.FYAutoScale = true;
    paints = r.p.PaintCount();
    Drag({140, 60}, {340, 160});
    ExpectRanges(Now(), {0, 10, 3, 8});
    EXPECT_TRUE(r.p.Yauto_scale());
    EXPECT_EQ(Repaints(), 1) << "both locked: still repainted";
}

TEST_F(ZoomTest, RangeEmptiedByClampingChangesNothing)
{
    // Columns 0 and 35 both lie left of the plot and clamp to XMin.
    Drag({0, 50}, {35, 100});
    ExpectRanges(Now(), {0, 10, 0, 10});
    EXPECT_EQ(Repaints(), 0);
    EXPECT_TRUE(Idle());
}

TEST_F(ZoomTest, CurvedEarthCoverageReadsTheCornersOnTheCurvedGrid)
{
    // Drop at mid-range (5 * 5 * 0.04 = 1) shrinks the y scale to
    // 200 / 11 px per unit and moves the top edge down to row 38.
    r.p.FCoverMode = true;
    r.p.FCurvature = true;
    r.p.FCurvFactor = 0.04;
    r.p.Paint();
    ASSERT_EQ(r.p.FTopMargin, 38);
    CoverZoomHook = &HookCounter::Hook;
    Drag({140, 60}, {340, 160});
    // Both corners are 0.75 drop (14 px) up: row 160 + 14 = 174 reads
    // 10 - 136 * 11 / 200 = 2.52 -> 2.5, row 60 + 14 = 74 reads 8.02 -> 8.
    ExpectRanges(Now(), {2.5, 7.5, 2.5, 8});
    EXPECT_EQ(HookCounter::calls, 1);
}

TEST_F(ZoomTest, PressAgainDuringAGestureErasesTheOldOutlineFirst)
{
    r.p.MouseDown(mbLeft, ssLeft, 100, 50);
    r.p.MouseMove(ssLeft, 200, 120);
    r.p.MouseDown(mbRight, ssLeft | ssRight, 300, 100);
    r.p.MouseUp(mbRight, ssLeft, 300, 100);
    // Every band drawn is erased again.
    const auto outlines = Outlines();
    ASSERT_EQ(outlines.size(), 6u);
    EXPECT_EQ(outlines[3], (Rect{100, 50, 200, 120}));
    EXPECT_EQ(outlines[4], (Rect{300, 100, 300, 100}));
    EXPECT_EQ(outlines[5], (Rect{300, 100, 300, 100}));
    EXPECT_TRUE(Idle());
}

// --- press classification ----------------------------------------------------------

struct PressCase {
    const char* name;
    QPoint at;
    bool band, xDrag, yDrag, rightTop;
};

class PressKind : public ZoomTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressKind, StartsTheGestureOfTheRegion)
{
    const PressCase& c = GetParam();
    r.p.MouseDown(mbLeft, ssLeft, c.at.x(), c.at.y());
    EXPECT_EQ(r.p.FZooming, c.band);
    EXPECT_EQ(r.p.FXAxisDrag, c.xDrag);
    EXPECT_EQ(r.p.FYAxisDrag, c.yDrag);
    if (!c.band) {
        EXPECT_EQ(r.p.FDragRightTop, c.rightTop);
    }
    EXPECT_EQ(QPoint(r.p.FDragStartX, r.p.FDragStartY), c.at);
    EXPECT_EQ(QPoint(r.p.FDragEndX, r.p.FDragEndY), c.at);
    EXPECT_EQ(Outlines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressKind,
    ::testing::Values(PressCase{"inside", {200, 100}, true, false, false, false},
        PressCase{"leftMargin", {10, 100}, true, false, false, false},
        PressCase{"captionAbove", {200, 5}, true, false, false, false},
        PressCase{"bottomRightCorner", {440, 220}, true, false, false, false},
        PressCase{"belowLeftHalf", {250, 221}, false, true, false, false},
        PressCase{"belowRightHalf", {251, 260}, false, true, false, true},
        PressCase{"belowAndRight", {470, 250}, false, true, false, true},
        PressCase{"rightLowerHalf", {441, 150}, false, false, true, false},
        PressCase{"rightUpperHalf", {480, 149}, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, OnlyAHeldLeftButtonStartsAGesture)
{
    // The button argument is not looked at: the shift state decides.
    r.p.MouseDown(mbRight, ssRight, 200, 100);
    EXPECT_TRUE(Idle());
    r.p.MouseDown(mbLeft, ssShift, 200, 100);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(r.All().empty());
    r.p.MouseDown(mbRight, ssLeft | ssRight, 200, 100);
    EXPECT_TRUE(r.p.FZooming);
    EXPECT_EQ(events.downs, 3);
}

TEST_F(ZoomTest, MovesWithoutTheLeftButtonLeaveTheBandAlone)
{
    r.p.MouseDown(mbLeft, ssLeft, 100, 50);
    r.Clear();
    r.p.MouseMove(0, 300, 150);
    EXPECT_TRUE(r.All().empty());
    EXPECT_EQ(QPoint(r.p.FDragEndX, r.p.FDragEndY), QPoint(100, 50));
    EXPECT_EQ(events.moves, 1);
}

TEST_F(ZoomTest, MouseZoomOffChangesNothingDrawsNothingAndEventsStillFire)
{
    r.p.FMouseZoom = false;
    r.p.MouseDown(mbLeft, ssLeft, 140, 60);
    r.p.MouseMove(ssLeft, 340, 160);
    r.p.MouseUp(mbLeft, 0, 340, 160);
    r.p.MouseDown(mbLeft, ssLeft, 400, 250);
    r.p.MouseMove(ssLeft, 300, 250);
    r.p.MouseUp(mbLeft, 0, 300, 250);
    r.p.DblClick();
    EXPECT_TRUE(r.All().empty());
    EXPECT_EQ(Repaints(), 0);
    ExpectRanges(Now(), {0, 10, 0, 10});
    EXPECT_FALSE(r.p.Xauto_scale());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(events.downs, 2);
    EXPECT_EQ(events.moves, 2);
    EXPECT_EQ(events.ups, 2);
    EXPECT_EQ(events.doubles, 1);
}

TEST_F(ZoomTest, EventsCarryTheHandlersArguments)
{
    r.p.MouseDown(mbRight, ssRight | ssCtrl, 12, 34);
    EXPECT_EQ(events.lastButton, mbRight);
    EXPECT_EQ(events.lastShift, ssRight | ssCtrl);
    EXPECT_EQ(events.lastAt, QPoint(12, 34));
    r.p.MouseUp(mbMiddle, ssShift, 56, 78);
    EXPECT_EQ(events.lastButton, mbMiddle);
    EXPECT_EQ(events.lastShift, ssShift);
    EXPECT_EQ(events.lastAt, QPoint(56, 78));
    EXPECT_EQ(events.downs, 1);
    EXPECT_EQ(events.ups, 1);
}

// --- axis drags --------------------------------------------------------------------

struct AxisCase {
    const char* name;
    QPoint from, to;
    bool xReversed = false, yReversed = false;
    Rect outline; // after the move
    Ranges after;
    bool repaints = true;
};

class AxisDrag : public ZoomTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisDrag, PushesOneEndOfTheAxis)
{
    const AxisCase& c = GetParam();
    r.p.FXAutoScale = true;
    r.p.FYAutoScale = true;
    r.p.FXReversed = c.xReversed;
    r.p.FYReversed = c.yReversed;
    if (c.xReversed || c.yReversed) {
        r.p.Paint();
        paints = r.p.PaintCount();
    }
    r.p.FXAutoScale = r.p.FYAutoScale = true;
    Drag(c.from, c.to);
    const auto outlines = Outlines();
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0], (Rect{41, 21, 440, 220})) << "the whole plot area at the press";
    EXPECT_EQ(outlines[1], outlines[0]);
    EXPECT_EQ(outlines[2], c.outline);
    EXPECT_EQ(outlines[3], c.outline);
    ExpectRanges(Now(), c.after);
    EXPECT_EQ(Repaints(), c.repaints ? 1 : 0);
    const bool xChanged = c.after.xmin != 0 || c.after.xmax != 10;
    const bool yChanged = c.after.ymin != 0 || c.after.ymax != 10;
    EXPECT_EQ(r.p.Xauto_scale(), !xChanged);
    EXPECT_EQ(r.p.Yauto_scale(), !yChanged);
    EXPECT_TRUE(Idle());
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisDrag,
    ::testing::Values(
        // Right half below the plot, 100 px to the left: the old range
        // covers 300 of 400 px, XMax = 10 * 400 / 300 = 13.33 -> 13.35.
        AxisCase{"xRightEnd", {400, 250}, {300, 250}, false, false, {41, 21, 340, 220}, {0, 13.35, 0, 10}},
        // Outwards: e = 0, nothing changes and nothing is repainted.
        AxisCase{"xRightEndOutwards", {400, 250}, {450, 250}, false, false, {41, 21, 440, 220},
            {0, 10, 0, 10}, false},
        // Left half, 100 px to the right: XMin = 10 - 13.33 -> -3.35.
        AxisCase{"xLeftEnd", {100, 250}, {200, 250}, false, false, {141, 21, 440, 220}, {-3.35, 10, 0, 10}},
        // Reversed x: the right-hand press moves the low end.
        AxisCase{
            "xRightEndReversed", {400, 250}, {300, 250}, true, false, {41, 21, 340, 220}, {-3.35, 10, 0, 10}},
        AxisCase{
            "xLeftEndReversed", {100, 250}, {200, 250}, true, false, {141, 21, 440, 220}, {0, 13.35, 0, 10}},
        // Exactly the threshold: dropped; one more pixel: 10 * 400 / 389 =
        // 10.28 -> 10.3.
        AxisCase{
            "xTenPixels", {400, 250}, {390, 250}, false, false, {41, 21, 430, 220}, {0, 10, 0, 10}, false},
        AxisCase{"xElevenPixels", {400, 250}, {389, 250}, false, false, {41, 21, 429, 220}, {0, 10.3, 0, 10}},
        // Past the far end: the divisor stops at 1, f = 400. The outline's
        // right side (-960) is cut to the first column left of the panel.
        AxisCase{
            "xBeyondThePlot", {400, 250}, {-1000, 250}, false, false, {41, 21, -1, 220}, {0, 4000, 0, 10}},
        // Right of the plot, upper half, 50 px down: YMax = 10 * 200 / 150.
        AxisCase{"yTopEnd", {470, 50}, {470, 100}, false, false, {41, 71, 440, 220}, {0, 10, 0, 13.35}},
        AxisCase{"yBottomEnd", {470, 200}, {470, 150}, false, false, {41, 21, 440, 170}, {0, 10, -3.35, 10}},
        AxisCase{
            "yTopEndReversed", {470, 50}, {470, 100}, false, true, {41, 71, 440, 220}, {0, 10, -3.35, 10}},
        AxisCase{
            "yTopEndUpwards", {470, 50}, {470, 10}, false, false, {41, 21, 440, 220}, {0, 10, 0, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, AxisDragMovesOnlyTheEndCoordinateOfItsAxis)
{
    r.p.MouseDown(mbLeft, ssLeft, 400, 250);
    r.p.MouseMove(ssLeft, 300, 120);
    EXPECT_EQ(QPoint(r.p.FDragEndX, r.p.FDragEndY), QPoint(300, 250));
    r.p.MouseUp(mbLeft, 0, 300, 120);
    r.p.MouseDown(mbLeft, ssLeft, 470, 50);
    r.p.MouseMove(ssLeft, 300, 100);
    EXPECT_EQ(QPoint(r.p.FDragEndX, r.p.FDragEndY), QPoint(470, 100));
    r.p.MouseUp(mbLeft, 0, 300, 100);
}

TEST_F(ZoomTest, MovedEndCloserToZeroThanAStepBecomesZero)
{
    // 1 .. 11, left end pushed 35 px: 11 - 10 * 400 / 365 = 0.041, below one
    // step of 0.05: exactly 0 rather than the nearest step.
    r.Ranges(1, 11, 0, 10);
    r.p.Paint();
    ASSERT_DOUBLE_EQ(r.p.FXResolution, 0.05);
    Drag({100, 250}, {135, 250});
    EXPECT_EQ(r.p.XMin(), 0.0);
    EXPECT_EQ(r.p.XMax(), 11.0);
}

TEST_F(ZoomTest, LockedAxisDragStillRepaints)
{
    r.p.FXZoomLock = true;
    r.p.FXAutoScale = true;
    Drag({400, 250}, {300, 250});
    ExpectRanges(Now(), {0, 10, 0, 10});
    EXPECT_TRUE(r.p.Xauto_scale());
    EXPECT_EQ(Repaints(), 1);
}

TEST_F(ZoomTest, AxisDragInCoverModeUsesTheThirtyPixelThresholdAndTheHook)
{
    r.p.FCoverMode = true;
    r.p.Paint();
    CoverZoomHook = &HookCounter::Hook;
    paints = r.p.PaintCount();
    Drag({400, 250}, {370, 250});
    EXPECT_EQ(r.p.XMax(), 10.0);
    EXPECT_EQ(HookCounter::calls, 0);
    Drag({400, 250}, {300, 250});
    EXPECT_DOUBLE_EQ(r.p.XMax(), 13.35);
    EXPECT_EQ(HookCounter::calls, 1);
    EXPECT_EQ(Repaints(), 0) << "the hook redraws, not Paint";
}

TEST_F(ZoomTest, ExtremeCoordinatesGiveTheLimitingCases)
{
    // An x drag from the far right to the far left: e exceeds the plot, the
    // divisor stops at 1, XMax = 10 * 400.
    Drag({INT_MAX, INT_MAX}, {INT_MIN, INT_MAX});
    EXPECT_DOUBLE_EQ(r.p.XMax(), 4000);
    EXPECT_EQ(r.p.XMin(), 0.0);
    const auto outlines = Outlines();
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[2].right, -1) << "the outline is cut to the panel";

    // A band over everything clamps to the range it started from.
    r.Ranges(0, 10, 0, 10);
    r.p.Paint();
    paints = r.p.PaintCount();
    Drag({INT_MIN, INT_MIN}, {INT_MAX - 1, INT_MAX - 1});
    ExpectRanges(Now(), {0, 10, 0, 10});
    EXPECT_EQ(Repaints(), 1);
    EXPECT_TRUE(Idle());
}

struct FarMoveCase {
    const char* name;
    QPoint press, move;
    Rect outline; // as drawn after the move
};

void PrintTo(const FarMoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class FarMove : public ZoomTest, public ::testing::WithParamInterface<FarMoveCase> {};

// Whatever coordinates the host forwards, an outline is cut to the panel
// (500 x 300) before it is drawn: a side beyond it lands on the first pixel
// outside, -1 or the size plus one, so the drawing costs what a visible
// outline costs.
TEST_P(FarMove, OutlinesAreCutToThePanelBeforeTheyAreDrawn)
{
    const FarMoveCase& c = GetParam();
    r.p.MouseDown(mbLeft, ssLeft, c.press.x(), c.press.y());
    r.p.MouseMove(ssLeft, c.move.x(), c.move.y());
    const std::vector<Rect> outlines = Outlines();
    ASSERT_EQ(outlines.size(), 3u) << "drawn at the press, erased and drawn at the move";
    EXPECT_EQ(outlines[2], c.outline);
    for (const Rect& o : outlines) {
        for (int v : {o.left, o.right})
            EXPECT_TRUE(v >= -1 && v <= 501) << o;
        for (int v : {o.top, o.bottom})
            EXPECT_TRUE(v >= -1 && v <= 301) << o;
    }
    r.p.MouseUp(mbLeft, 0, c.move.x(), c.move.y());
    EXPECT_TRUE(Idle());
}

INSTANTIATE_TEST_SUITE_P(Cases, FarMove,
    ::testing::Values(FarMoveCase{"bandFarAbove", {100, 100}, {100, -1396356137}, {100, 100, 100, -1}},
        FarMoveCase{"bandToTheCorners", {100, 100}, {INT_MAX, INT_MIN}, {100, 100, 501, -1}},
        FarMoveCase{"bandFromFarOutside", {INT_MIN, INT_MIN}, {200, 150}, {-1, -1, 200, 150}},
        // Below the plot, right half: the right end moves in by e = 300 -
        // INT_MIN pixels, far past the left edge.
        FarMoveCase{"xDragFarLeft", {300, 250}, {INT_MIN, 250}, {41, 21, -1, 220}},
        // Right of the plot, lower half: the bottom moves up by e.
        FarMoveCase{"yDragFarUp", {470, 200}, {470, INT_MIN}, {41, 21, 440, -1}},
        // Right of the plot, upper half: the top moves down by e.
        FarMoveCase{"yDragFarDown", {470, 100}, {470, INT_MAX}, {41, 301, 440, 220}}),
    qvtest::ParamName());

// --- double-click -------------------------------------------------------------------

TEST_F(ZoomTest, DoubleClickReturnsToAutomaticScaling)
{
    double x[] = {2, 4};
    double y[] = {3, 7};
    r.p.FNoPaint = true;
    r.p.AddGraph(x, y, 0, 1, -1, -1, qv::clBtnFace);
    r.p.FNoPaint = false;
    paints = r.p.PaintCount();
    r.p.DblClick();
    EXPECT_TRUE(r.p.Xauto_scale());
    EXPECT_TRUE(r.p.Yauto_scale());
    EXPECT_EQ(Repaints(), 1);
    // The repaint scaled to the data, snapped to the ticks of 1.
    ExpectRanges(Now(), {2, 4, 3, 7});
    EXPECT_EQ(events.doubles, 1);
}

TEST_F(ZoomTest, DoubleClickKeepsALockedAxis)
{
    r.p.FYZoomLock = true;
    r.p.DblClick();
    EXPECT_TRUE(r.p.Xauto_scale());
    EXPECT_FALSE(r.p.Yauto_scale());
    EXPECT_EQ(Repaints(), 1);
}

TEST_F(ZoomTest, DoubleClickInCoverModeCallsTheHook)
{
    r.p.FCoverMode = true;
    CoverZoomHook = &HookCounter::Hook;
    r.p.DblClick();
    EXPECT_EQ(HookCounter::calls, 1);
    EXPECT_EQ(Repaints(), 0);
    EXPECT_TRUE(r.p.Xauto_scale());
}

TEST_F(ZoomTest, DoubleClickInCoverModeWithoutAHookRebuildsTheRaster)
{
    // A 4 x 3 grid over 0 .. 100 by 0 .. 50, all in level 1.
    float** grid = r.p.AllocateCoverGraph(4, 3);
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k)
            grid[j][k] = -5.0f;
    r.p.FCoverXMin = 0;
    r.p.FCoverXMax = 100;
    r.p.FCoverYMin = 0;
    r.p.FCoverYMax = 50;
    r.p.CoverGraph();
    ASSERT_TRUE(r.p.FCoverMode);
    paints = r.p.PaintCount();
    r.p.DblClick();
    // CoverGraph repainted, with the ranges of the grid's extent.
    EXPECT_EQ(Repaints(), 1);
    ExpectRanges(Now(), {0, 100, 0, 50});
    EXPECT_EQ(r.p.FRasterWidth, 4);
    EXPECT_EQ(r.p.FRasterHeight, 3);
}

TEST_F(ZoomTest, RubberBandInCoverModeWithoutAHookRebuildsTheRaster)
{
    float** grid = r.p.AllocateCoverGraph(4, 3);
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k)
            grid[j][k] = -5.0f;
    r.p.CoverGraph();
    paints = r.p.PaintCount();
    Drag({140, 60}, {340, 160});
    ExpectRanges(Now(), {2.5, 7.5, 3, 8});
    EXPECT_EQ(Repaints(), 1);
    EXPECT_TRUE(r.p.FCoverMode);
}

// --- Qt mouse events on a real panel --------------------------------------------------

class RealZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.resize(300, 200);
        p.FAutoMargins = false;
        p.FLeftMargin = 40;
        p.FRightMargin = 60;
        p.FBottomMargin = 40;
        p.FFixedTopMargin = 20;
        p.FXMin = 0;
        p.FXMax = 10;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FXTick = 2;
        p.FYTick = 2;
        double x[] = {0, 3, 7, 10};
        double y[] = {1, 9, 2, 8};
        p.AddGraph(x, y, 0, 3, qv::psSolid, 2, qv::clBlue);
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        events.Attach(p);
    }
    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }

    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    EventLog events;
};

TEST_F(RealZoom, RubberBandTooSmallLeavesThePictureExactlyAsItWas)
{
    const QImage before = p.Picture().copy();
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QTest::mouseMove(&p, QPoint(150, 45));
    EXPECT_NE(p.Picture(), before) << "the band is on the picture";
    QTest::mouseMove(&p, QPoint(68, 120));
    QTest::mouseMove(&p, QPoint(65, 43));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(65, 43));
    EXPECT_EQ(p.Picture(), before);
    EXPECT_FALSE(p.FZooming);
    EXPECT_EQ(p.XMin(), 0.0);
    EXPECT_EQ(events.downs, 1);
    EXPECT_EQ(events.ups, 1);
    EXPECT_GE(events.moves, 3);
}

TEST_F(RealZoom, RubberBandShowsRedDotsOverWhite)
{
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QTest::mouseMove(&p, QPoint(200, 150));
    // Along the band's top row, over white (right of where the curve
    // crosses it), some pixels turned red and others stayed white: a
    // dotted red line.
    int red = 0, white = 0;
    for (int x = 110; x < 190; ++x) {
        const unsigned rgb = p.Picture().pixel(x, 40) & 0xFFFFFFu;
        red += rgb == 0xFF0000u;
        white += rgb == 0xFFFFFFu;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
    EXPECT_EQ(red + white, 80) << "over white only red or white";
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
}

TEST_F(RealZoom, ZoomedPictureEqualsOneSetUpWithTheNewRanges)
{
    // Plot area columns 40 .. 240 (20 px per unit), rows 20 .. 160 (14 px
    // per unit); snap steps TickMark(10, 150) = 0.05 and TickMark(10, 100)
    // = 0.1. Columns 80 and 180 are 2 and 7; rows 48 and 118 are 8 and 3.
    ASSERT_DOUBLE_EQ(p.FXResolution, 0.05);
    ASSERT_DOUBLE_EQ(p.FYResolution, 0.1);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(80, 48));
    QTest::mouseMove(&p, QPoint(130, 90));
    QTest::mouseMove(&p, QPoint(180, 118));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(180, 118));
    EXPECT_DOUBLE_EQ(p.XMin(), 2);
    EXPECT_DOUBLE_EQ(p.XMax(), 7);
    EXPECT_DOUBLE_EQ(p.YMin(), 3);
    EXPECT_DOUBLE_EQ(p.YMax(), 8);

    GraphPanel q;
    q.resize(300, 200);
    q.FAutoMargins = false;
    q.FLeftMargin = 40;
    q.FRightMargin = 60;
    q.FBottomMargin = 40;
    q.FFixedTopMargin = 20;
    q.FXMin = p.XMin();
    q.FXMax = p.XMax();
    q.FYMin = p.YMin();
    q.FYMax = p.YMax();
    q.FXTick = 2;
    q.FYTick = 2;
    double x[] = {0, 3, 7, 10};
    double y[] = {1, 9, 2, 8};
    q.AddGraph(x, y, 0, 3, qv::psSolid, 2, qv::clBlue);
    EXPECT_EQ(p.Picture(), q.Picture()) << "no trace of the band is left";
}

TEST_F(RealZoom, AxisDragOutlineIsErasedAndTheAxisWidened)
{
    // Below the plot, right half (150 < 200), 50 px to the left: XMax =
    // 10 * 200 / 150 = 13.33 -> 13.35.
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(200, 180));
    QTest::mouseMove(&p, QPoint(170, 180));
    QTest::mouseMove(&p, QPoint(150, 180));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(150, 180));
    EXPECT_DOUBLE_EQ(p.XMax(), 13.35);
    EXPECT_EQ(p.XMin(), 0.0);
    EXPECT_FALSE(p.FXAxisDrag);
}

TEST_F(RealZoom, AxisDragDroppedLeavesNoTrace)
{
    const QImage before = p.Picture().copy();
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(280, 60));
    QTest::mouseMove(&p, QPoint(280, 100));
    EXPECT_NE(p.Picture(), before);
    QTest::mouseMove(&p, QPoint(280, 65));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(280, 65));
    EXPECT_EQ(p.Picture(), before);
    EXPECT_EQ(p.YMax(), 10.0);
}

TEST_F(RealZoom, DoubleClickRestoresAutomaticScaling)
{
    // What the window system sends: press, release, double-click (in place
    // of the second press), release.
    QTest::mouseClick(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseDClick(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(p.FZooming) << "the second press starts a band, as a press does";
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(p.Xauto_scale());
    EXPECT_TRUE(p.Yauto_scale());
    EXPECT_EQ(events.doubles, 1);
    // The second press is marked as a double one.
    EXPECT_THAT(events.downShifts, ElementsAre(ssLeft, ssLeft | ssDouble));
    EXPECT_FALSE(p.FZooming) << "the double-click's own press ends with its release";
}

TEST_F(RealZoom, MovesWithNoButtonHeldReachTheHost)
{
    const int before = events.moves;
    QTest::mouseMove(&p, QPoint(120, 90));
    QTest::mouseMove(&p, QPoint(130, 95));
    EXPECT_GE(events.moves, before + 1);
    EXPECT_FALSE(p.FZooming);
}

TEST_F(RealZoom, RightButtonDragDoesNotZoom)
{
    QTest::mousePress(&p, Qt::RightButton, Qt::NoModifier, QPoint(80, 48));
    QTest::mouseMove(&p, QPoint(180, 118));
    QTest::mouseRelease(&p, Qt::RightButton, Qt::NoModifier, QPoint(180, 118));
    EXPECT_EQ(p.XMin(), 0.0);
    EXPECT_EQ(p.XMax(), 10.0);
    EXPECT_EQ(events.lastButton, mbRight);
}

// --- coverage over a curved earth, zoomed on a real panel ----------------------------------

// The recording layout on a real panel: a 40 x 20 grid over 0 .. 100 by
// 0 .. 10 in five bands, over a curved earth with grid lines, scaled to the
// grid's extent.
void ShowCurvedCoverage(GraphPanel& p)
{
    qvtest::UseFixedLayout(p);
    p.FXAutoScale = p.FYAutoScale = true;
    p.FCoverXMin = 0;
    p.FCoverXMax = 100;
    p.FCoverYMin = 0;
    p.FCoverYMax = 10;
    p.FXTick = 10;
    p.FYTick = 2;
    p.FGrid = true;
    p.FCurvature = true;
    p.FCurvFactor = 0.001;
    p.FLevelCount = 4;
    for (int i = 1; i <= 4; ++i)
        p.FLevel[i] = i;
    float** grid = p.AllocateCoverGraph(40, 20);
    for (int j = 0; j < 40; ++j)
        for (int k = 0; k < 20; ++k)
            grid[j][k] = static_cast<float>((j / 4 + k / 3) % 5) + 0.5f;
    p.CoverGraph();
}

TEST(CurvedCoverZoom, ZoomedPictureIsTheOneOfItsRangesAndADoubleClickGivesTheFirstBack)
{
    qv::MessageBoxRecorder boxes;
    GraphPanel p;
    ShowCurvedCoverage(p);
    const QImage first = p.Picture().copy();

    // A band over the middle of the plot, well past the 30-pixel threshold.
    p.MouseDown(mbLeft, ssLeft, 120, 110);
    p.MouseMove(ssLeft, 330, 190);
    p.MouseUp(mbLeft, 0, 330, 190);
    ASSERT_FALSE(p.Xauto_scale());
    ASSERT_GT(p.XMin(), 0.0);
    ASSERT_LT(p.XMax(), 100.0);

    // The same grid shown with those ranges from the start: the raster is
    // sized from the zoomed ranges' drop and scale, not the first ones.
    GraphPanel q;
    ShowCurvedCoverage(q);
    q.FXAutoScale = q.FYAutoScale = false;
    q.FXMin = p.XMin();
    q.FXMax = p.XMax();
    q.FYMin = p.YMin();
    q.FYMax = p.YMax();
    q.CoverGraph();
    EXPECT_EQ(p.FRasterHeight, q.FRasterHeight);
    EXPECT_EQ(p.Picture(), q.Picture());

    p.DblClick();
    EXPECT_TRUE(p.Xauto_scale());
    EXPECT_EQ(p.Picture(), first) << "the first picture, pixel for pixel";
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
