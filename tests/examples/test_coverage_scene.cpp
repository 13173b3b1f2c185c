// The coverage demo's scene: a zoom samples the scene again over the zoomed
// ranges, so the no-data block behind the hill (60 to 68 km, below 25 m)
// stays where the axis says 60 to 68 km; a double-click brings back the
// first picture.

#include "examples/coverage_scene.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr QRgb kGrey = 0xFF808080; // the colour of a cell without data

class CoverageScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.resize(744, 544); // as in the demo's window
        coverage_scene::ShowCoverage(panel, false);
    }
    void TearDown() override
    {
        CoverZoomHook = nullptr;
        EXPECT_EQ(boxes.count(), 0u);
    }

    // The x value under the middle of pixel column c of the raster.
    double DataAt(int c) const { return panel.XMin() + (c - (panel.FLeftMargin + 1) + 0.5) / panel.FXScale; }
    // The first and last grey columns of the plot area at the row of
    // height h, in data units.
    std::optional<std::pair<double, double>> GreyBetween(double h) const
    {
        const int row = panel.ToGraphY(h);
        std::optional<int> first, last;
        for (int c = panel.FLeftMargin + 1; c <= panel.FLeftMargin + panel.FPlotWidth; ++c) {
            if (panel.Picture().pixel(c, row) == kGrey) {
                if (!first)
                    first = c;
                last = c;
            }
        }
        if (!first)
            return std::nullopt;
        return std::pair{DataAt(*first), DataAt(*last)};
    }
    // A rubber band between the pixels of two data corners.
    void Zoom(double x0, double y0, double x1, double y1)
    {
        const int l = panel.ToGraphX(x0), r = panel.ToGraphX(x1);
        const int t = panel.ToGraphY(y1), b = panel.ToGraphY(y0);
        panel.MouseDown(mbLeft, ssLeft, l, t);
        panel.MouseMove(ssLeft, r, b);
        panel.MouseUp(mbLeft, 0, r, b);
    }
    // Where a grid column can lie from the place of its own sample: two
    // columns of the grid and two pixels.
    double Slack() const
    {
        return 2 * (panel.XMax() - panel.XMin()) / (coverage_scene::kColumns - 1) + 2 / panel.FXScale;
    }

    qv::MessageBoxRecorder boxes;
    GraphPanel panel;
};

TEST_F(CoverageScene, TheHillIsAt60To68KmBeforeAndAfterAZoom)
{
    struct Case {
        const char* what;
        double x0, x1, y0, y1;
    };
    const Case cases[] = {
        {"the whole scene", 0, 0, 0, 0},
        {"40 to 80 km, up to 150 m", 40, 80, 0, 150},
        {"55 to 75 km, up to 60 m", 55, 75, 0, 60},
    };
    for (const Case& c : cases) {
        if (c.x1 > c.x0) {
            Zoom(c.x0, c.y0, c.x1, c.y1);
            ASSERT_FALSE(panel.Xauto_scale()) << c.what;
            EXPECT_NEAR(panel.XMin(), c.x0, 0.5) << c.what;
            EXPECT_NEAR(panel.XMax(), c.x1, 0.5) << c.what;
        }
        const auto grey = GreyBetween(10.0);
        ASSERT_TRUE(grey.has_value()) << c.what;
        EXPECT_NEAR(grey->first, 60.0, Slack()) << c.what;
        EXPECT_NEAR(grey->second, 68.0, Slack()) << c.what;
        // Above the hill's 25 m there is data again.
        EXPECT_FALSE(GreyBetween(30.0).has_value()) << c.what;
        panel.DblClick();
    }
}

TEST_F(CoverageScene, AZoomAwayFromTheHillShowsNoHill)
{
    Zoom(20, 0, 50, 150);
    EXPECT_FALSE(GreyBetween(10.0).has_value());
}

// Over the curved earth the band below reaches up to 80 m only (its top
// corner is read on the curved grid), under the marker height of 150 m,
// which the panel keeps inside the zoomed range; the scene puts its
// marker height back for every picture.
TEST_F(CoverageScene, DoubleClickAfterAZoomGivesTheFirstPictureBack)
{
    for (bool curved : {false, true}) {
        coverage_scene::ShowCoverage(panel, curved);
        const QImage first = panel.Picture().copy();
        Zoom(30, 50, 70, 200);
        EXPECT_NE(panel.Picture(), first);
        panel.DblClick();
        EXPECT_EQ(panel.Picture(), first) << (curved ? "curved" : "flat");
    }
}

} // namespace
