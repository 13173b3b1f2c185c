// The mouse zoom's arithmetic: the threshold and corners of a rubber band,
// the distance and outline of an axis drag, the widened range it leaves,
// and outlines cut to the panel.

#include "controls/graphpanel/plot/zoom_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using namespace qv::plot;

void ExpectOutline(const Outline& o, int left, int top, int right, int bottom)
{
    EXPECT_EQ(o.Left, left);
    EXPECT_EQ(o.Top, top);
    EXPECT_EQ(o.Right, right);
    EXPECT_EQ(o.Bottom, bottom);
}

TEST(ZoomGeometry, TheCoverageViewAsksForALongerGesture)
{
    EXPECT_EQ(DragThreshold(false), 10);
    EXPECT_EQ(DragThreshold(true), 30);
}

// Plot area from column 40, row 10, 200 x 100 pixels (to column 240, row
// 110) on a 300 x 150 panel: the halves meet at column 150 and row 75.
TEST(ZoomGeometry, APressStartsABandInsideThePlotAndAnAxisDragBelowOrRightOfIt)
{
    const PlotRect plot{40, 10, 200, 100};
    struct Case {
        int x, y;
        Gesture kind;
        bool rightTop;
    };
    const Case cases[] = {
        {100, 50, Gesture::Band, false},
        {0, 0, Gesture::Band, false},     // the left and top margins count as inside
        {240, 110, Gesture::Band, false}, // the last column and row too
        {100, 111, Gesture::XAxisDrag, false},
        {150, 120, Gesture::XAxisDrag, false}, // the middle column belongs to the left half
        {151, 120, Gesture::XAxisDrag, true},
        {241, 111, Gesture::XAxisDrag, true}, // below the plot comes first
        {241, 50, Gesture::YAxisDrag, true},
        {241, 74, Gesture::YAxisDrag, true},
        {241, 75, Gesture::YAxisDrag, false}, // the middle row belongs to the bottom half
        {241, 100, Gesture::YAxisDrag, false},
    };
    for (const Case& c : cases) {
        const GestureStart g = GestureAt(c.x, c.y, plot, 300, 150);
        EXPECT_EQ(g.Kind, c.kind) << c.x << "," << c.y;
        if (c.kind != Gesture::Band) {
            EXPECT_EQ(g.RightTop, c.rightTop) << c.x << "," << c.y;
        }
    }
    // The plot's far edges are worked out wide: INT_MAX + INT_MAX does not wrap.
    const PlotRect huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    EXPECT_EQ(GestureAt(INT_MAX, INT_MAX, huge, 300, 150).Kind, Gesture::Band);
}

TEST(ZoomGeometry, ARubberBandZoomsWhenWiderAndTallerThanTheThreshold)
{
    struct Case {
        int x0, y0, x1, y1;
        bool zooms;
    };
    const Case cases[] = {
        {0, 0, 11, 11, true}, {0, 0, 10, 20, false}, // exactly the threshold is not beyond it
        {0, 0, 20, 10, false}, {20, 20, 5, 5, true}, // dragged up and left
        {0, 0, 20, 5, false}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, true}, // the difference is worked out wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(BandZooms(c.x0, c.y0, c.x1, c.y1, 10), c.zooms)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

TEST(ZoomGeometry, ABandsCornersComeLeftAndTopFirst)
{
    ExpectOutline(NormalisedBand(30, 40, 10, 5), 10, 5, 30, 40);
    ExpectOutline(NormalisedBand(10, 5, 30, 40), 10, 5, 30, 40);
    ExpectOutline(NormalisedBand(10, 40, 30, 5), 10, 5, 30, 40);
}

// Plot area from column 40, row 10, 200 x 100 pixels: the outline runs from
// (41, 11) to (240, 110) and the moving side goes in by the drag distance.
TEST(ZoomGeometry, AnAxisDragMovesOneSideOfThePlotIn)
{
    const PlotRect plot{40, 10, 200, 100};
    struct Case {
        bool xAxis, rightTop;
        int start, end;
        std::int64_t extent;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {true, false, 50, 80, 30, 71, 11, 240, 110},  // left end pushed right: 41 + 30
        {true, true, 230, 200, 30, 41, 11, 210, 110}, // right end pushed left: 240 - 30
        {true, false, 80, 50, 0, 41, 11, 240, 110},   // pushed outwards: nothing
        {false, true, 20, 45, 25, 41, 36, 240, 110},  // top pushed down: 11 + 25
        {false, false, 100, 60, 40, 41, 11, 240, 70}, // bottom pushed up: 110 - 40
        {false, true, 45, 20, 0, 41, 11, 240, 110},
        // 2^32 - 1 pixels: the side saturates instead of wrapping.
        {true, false, INT_MIN, INT_MAX, 4294967295LL, INT_MAX, 11, 240, 110},
        {false, false, INT_MAX, INT_MIN, 4294967295LL, 41, 11, 240, INT_MIN},
    };
    for (const Case& c : cases) {
        const AxisDrag d = AxisDragOf(c.xAxis, c.rightTop, c.start, c.end, plot);
        EXPECT_EQ(d.Extent, c.extent) << c.start << " -> " << c.end;
        ExpectOutline(d.Box, c.left, c.top, c.right, c.bottom);
    }
}

// Pushing an end e of the pixels in makes the old range cover pixels - e:
// the range grows by pixels / (pixels - e), at least 1 pixel left.
TEST(ZoomGeometry, WidenRangeKeepsTheFarEndAndSnapsTheNewOne)
{
    struct Case {
        double lo, hi;
        int pixels;
        std::int64_t e;
        bool moveHigh;
        double resolution;
        double wantLo, wantHi;
    };
    const Case cases[] = {
        {0.0, 10.0, 200, 100, true, 0.5, 0.0, 20.0},    // factor 2
        {0.0, 10.0, 200, 100, false, 0.5, -10.0, 10.0}, // 10 - 20
        {0.0, 10.0, 200, 0, true, 0.5, 0.0, 10.0},      // no push, no change
        {0.0, 10.0, 200, 250, true, 0.5, 0.0, 2000.0},  // beyond the axis: 1 pixel left, factor 200
        {0.0, 3.0, 300, 100, true, 2.0, 0.0, 4.0},      // 4.5 snaps to 2 * floor(2.25 + 0.5)
        {1.0, 3.0, 100, 50, false, 0.5, -1.0, 3.0},     // 3 - 2 * 2
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi;
        WidenRange(lo, hi, c.pixels, c.e, c.moveHigh, c.resolution);
        EXPECT_EQ(lo, c.wantLo) << c.pixels << " " << c.e;
        EXPECT_EQ(hi, c.wantHi) << c.pixels << " " << c.e;
    }
}

// A side beyond a 200 x 100 panel lands on the first pixel outside it.
TEST(ZoomGeometry, OutlinesAreCutToJustOutsideThePanel)
{
    ExpectOutline(OutlineInPanel({10, 20, 30, 40}, 200, 100), 10, 20, 30, 40);
    ExpectOutline(OutlineInPanel({-5, -5, 300, 300}, 200, 100), -1, -1, 201, 101);
    ExpectOutline(OutlineInPanel({300, 300, -5, -5}, 200, 100), 201, 101, -1, -1); // order kept
    ExpectOutline(OutlineInPanel({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 200, 100), -1, -1, 201, 101);
    ExpectOutline(OutlineInPanel({5, 5, 5, 5}, 0, 0), 1, 1, 1, 1);
    ExpectOutline(OutlineInPanel({5, 5, 5, 5}, -10, -10), 1, 1, 1, 1); // no size is an empty panel
    ExpectOutline(OutlineInPanel({INT_MAX, 0, INT_MAX, 0}, INT_MAX, INT_MAX), INT_MAX, 0, INT_MAX, 0);
}

} // namespace
