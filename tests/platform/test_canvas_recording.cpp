// The recording canvas logs each primitive with the state it was drawn in
// and measures text with fixed metrics.

#include "platform/canvas_recording.h"

#include <gtest/gtest.h>

namespace {

using namespace qv;
using Kind = CanvasOp::Kind;

// Each test drives a fresh RecordingCanvas, so its log starts empty and the counts returned by
// OpsOf cover only that test's calls.
TEST(RecordingCanvas, MeasuresSixPixelsPerCharacterAndThirteenPerLine)
{
    RecordingCanvas c;
    struct Case {
        const char* text;
        int width;
    };
    // Width is 6 times the character count: "0.25" has 4 characters and gives 24, "-1e+06" has 6
    // and gives 36. Empty text has width 0 but still a full line height of 13.
    const Case cases[] = {{"", 0}, {"W", 6}, {"0.25", 24}, {"-1e+06", 36}};
    for (const Case& k : cases) {
        EXPECT_EQ(c.TextWidth(QString::fromLatin1(k.text)), k.width) << k.text;
        EXPECT_EQ(c.TextHeight(QString::fromLatin1(k.text)), 13) << k.text;
    }
}

TEST(RecordingCanvas, LogsLinesWithTheirStartAndThePenInUse)
{
    RecordingCanvas c;
    c.SetPenColor(clSilver);
    c.MoveTo(3, 4);
    c.LineTo(3, 40);
    PenHandle dash = c.ExtCreatePen(psDash, 3, clRed);
    PenHandle previous = c.SelectPen(dash);
    c.LineTo(10, 40);
    // The earlier pen goes back in before the delete, so the dashed pen is no longer selected when
    // it is removed.
    c.SelectPen(previous);
    c.DeletePen(dash);

    const auto lines = c.OpsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<QPoint>{{3, 4}, {3, 40}}));
    EXPECT_EQ(lines[0].pen, (PenSettings{psSolid, 1, clSilver, false}));
    // No MoveTo comes between the two lines, so the second starts at (3, 40), where the first
    // ended.
    EXPECT_EQ(lines[1].points, (std::vector<QPoint>{{3, 40}, {10, 40}}));
    // The last field is true for a pen from ExtCreatePen and false for the canvas's own pen above.
    EXPECT_EQ(lines[1].pen, (PenSettings{psDash, 3, clRed, true}));
    EXPECT_EQ(c.LivePens(), 0);
    EXPECT_EQ(c.SelectedPen(), kCanvasPen);
    ASSERT_EQ(c.OpsOf(Kind::ExtCreatePen).size(), 1u);
    ASSERT_EQ(c.OpsOf(Kind::DeletePen).size(), 1u);
    EXPECT_EQ(c.OpsOf(Kind::DeletePen)[0].handle, dash);
}

TEST(RecordingCanvas, LogsTextRectanglesClipAndRaster)
{
    RecordingCanvas c;
    c.SetTextAlign(TA_CENTER | TA_BOTTOM);
    c.SetFontColor(clNavy);
    c.TextOut(100, 100, QStringLiteral("Check data limits!"));
    c.SetBrushColor(clYellow);
    c.SetClipRect(1, 2, 30, 40);
    c.Rectangle(5, 6, 17, 27);
    c.ClearClip();
    const unsigned char bits[4] = {};
    RgbQuad colors[256];
    c.StretchPaletteRaster(11, 12, 100, 80, PaletteRaster{bits, 2, 2, 4, colors}, 0, 0, 2, 2);

    const auto texts = c.OpsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Check data limits!"));
    EXPECT_EQ(texts[0].points[0], QPoint(100, 100));
    EXPECT_EQ(texts[0].align, TA_CENTER | TA_BOTTOM);
    EXPECT_EQ(texts[0].fontColor, clNavy);

    const auto rects = c.OpsOf(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, 5);
    EXPECT_EQ(rects[0].top, 6);
    EXPECT_EQ(rects[0].right, 17);
    EXPECT_EQ(rects[0].bottom, 27);
    EXPECT_EQ(rects[0].brushColor, clYellow);
    EXPECT_TRUE(rects[0].clipped);
    // SetClipRect takes edges with right and bottom exclusive, while QRect takes a size: 30 - 1 =
    // 29 wide and 40 - 2 = 38 high.
    EXPECT_EQ(rects[0].clip, QRect(1, 2, 29, 38));

    const auto raster = c.OpsOf(Kind::StretchRaster);
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ(raster[0].dest, QRect(11, 12, 100, 80));
    EXPECT_EQ(raster[0].src, QRect(0, 0, 2, 2));
    // The clip was cleared before the raster was drawn, yet the rectangle logged earlier still
    // reports its own: an entry keeps the state of its call.
    EXPECT_FALSE(raster[0].clipped);
    EXPECT_FALSE(c.ClipOn());
}

} // namespace
