// CopyToClip: size of the copy, its pixels (what is on the canvas now, with
// no repaint), and that it replaces whatever the clipboard held. Offscreen,
// the clipboard round-trips within the process.

#include "controls/graphpanel/graphpanel.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

QImage ClipboardImage()
{
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

// An emptied clipboard may have no data object at all.
bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

unsigned Rgb(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFFu;
}

// A panel with fixed margins (left 30, right 20, top 10, bottom 20) showing
// one red diagonal over the ranges 0 .. 10.
struct ClipPanel {
    GraphPanel p;
    explicit ClipPanel(int width, int height)
    {
        p.resize(width, height);
        p.FAutoMargins = false;
        p.FLeftMargin = 30;
        p.FRightMargin = 20;
        p.FBottomMargin = 20;
        p.FFixedTopMargin = 10;
        p.FXMin = 0;
        p.FXMax = 10;
        p.FYMin = 0;
        p.FYMax = 10;
        p.FXTick = 5;
        p.FYTick = 5;
        double x[] = {0, 10};
        double y[] = {0, 10};
        p.AddGraph(x, y, 0, 1, qv::psSolid, 1, qv::clRed);
    }
};

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("earlier text")); }
    void TearDown() override { EXPECT_EQ(boxes.count(), 0u); }
    qv::MessageBoxRecorder boxes;
};

struct SizeCase {
    int width, height;
    int copyWidth, copyHeight;
};

class ClipboardSize : public ClipboardTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ClipboardSize, WholeGroupsOfFourColumnsAndAllButTheBottomTwoRows)
{
    const SizeCase& c = GetParam();
    ClipPanel panel(c.width, c.height);
    panel.p.CopyToClip();
    const QImage img = ClipboardImage();
    EXPECT_EQ(img.size(), QSize(c.copyWidth, c.copyHeight));
    EXPECT_FALSE(ClipboardHasText());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardSize,
    ::testing::Values(SizeCase{203, 150, 200, 148}, SizeCase{200, 150, 200, 148},
        SizeCase{201, 150, 200, 148}, SizeCase{207, 90, 204, 88}, SizeCase{4, 3, 4, 1}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(ClipboardTest, PanelTooSmallForAPixelEmptiesTheClipboard)
{
    for (const QSize size : {QSize(3, 100), QSize(100, 2), QSize(0, 0)}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier text"));
        GraphPanel p;
        p.resize(size);
        p.CopyToClip();
        EXPECT_FALSE(ClipboardHasText()) << size.width();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << size.width();
        EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull()) << size.width();
    }
}

TEST_F(ClipboardTest, CopiesThePictureAsPainted)
{
    ClipPanel panel(203, 150);
    // Plot area: columns 30 .. 182 (203 - 50 = 153, rounded down to 152),
    // rows 10 .. 130; the frame is black, the diagonal red, the rest white.
    const int paints = panel.p.PaintCount();
    panel.p.CopyToClip();
    EXPECT_EQ(panel.p.PaintCount(), paints) << "the copy does not paint";

    const QImage img = ClipboardImage();
    ASSERT_EQ(img.size(), QSize(200, 148));
    const QImage picture = panel.p.Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img, picture.copy(0, 0, 200, 148));
    EXPECT_EQ(Rgb(img, 30, 70), 0x000000u) << "left frame line";
    EXPECT_EQ(Rgb(img, 100, 10), 0x000000u) << "top frame line";
    EXPECT_EQ(Rgb(img, 5, 5), 0xFFFFFFu) << "background";
    // The diagonal from (30, 130) to (182, 10) passes column 106 at row 70.
    EXPECT_EQ(Rgb(img, 106, 70), 0xFF0000u);
}

TEST_F(ClipboardTest, CopiesWhatIsOnTheCanvasNowWithoutRepainting)
{
    ClipPanel panel(200, 150);
    // Something drawn on the canvas since the last paint, as a mouse-zoom
    // outline is: a red not-xor rectangle over the white plot area.
    qv::Canvas& c = panel.p.Canvas();
    c.SetPenMode(qv::PenMode::NotXor);
    c.SetPenColor(qv::clRed);
    c.SetBrushStyle(qv::BrushStyle::Clear);
    c.Rectangle(50, 40, 80, 60);
    c.SetPenMode(qv::PenMode::Copy);
    c.SetBrushStyle(qv::BrushStyle::Solid);
    const int paints = panel.p.PaintCount();

    panel.p.CopyToClip();
    EXPECT_EQ(panel.p.PaintCount(), paints);
    const QImage img = ClipboardImage();
    // not(red xor white) is red: the outline is in the copy.
    EXPECT_EQ(Rgb(img, 60, 40), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 50, 50), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 60, 50), 0xFFFFFFu) << "inside the outline, untouched";
}

TEST_F(ClipboardTest, CopyDuringARubberBandShowsTheBand)
{
    ClipPanel panel(200, 150);
    const QImage painted = panel.p.Picture().copy();
    panel.p.MouseDown(mbLeft, ssLeft, 50, 40);
    panel.p.MouseMove(ssLeft, 120, 100);
    panel.p.CopyToClip();
    const QImage img = ClipboardImage();
    EXPECT_EQ(img, panel.p.Picture().convertToFormat(QImage::Format_RGB32).copy(0, 0, 200, 148));
    EXPECT_NE(img, painted.convertToFormat(QImage::Format_RGB32).copy(0, 0, 200, 148))
        << "the band is in the copy";
    panel.p.MouseMove(ssLeft, 55, 45);
    panel.p.MouseUp(mbLeft, 0, 55, 45); // too small to zoom: the band goes
    EXPECT_EQ(panel.p.Picture(), painted);
}

TEST_F(ClipboardTest, ReplacesWhateverTheClipboardHeld)
{
    ClipPanel panel(120, 100);
    panel.p.CopyToClip();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->hasText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ClipboardTest, LeavesThePanelAsItWas)
{
    ClipPanel panel(160, 120);
    const QImage before = panel.p.Picture().copy();
    const double xmin = panel.p.XMin(), xmax = panel.p.XMax();
    panel.p.CopyToClip();
    EXPECT_EQ(panel.p.Picture(), before);
    EXPECT_EQ(panel.p.XMin(), xmin);
    EXPECT_EQ(panel.p.XMax(), xmax);
    EXPECT_EQ(panel.p.FGraphCount, 1);
}

} // namespace
