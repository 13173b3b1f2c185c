// The QImage canvas keeps GDI's pixel rules: a line leaves out its end
// pixel, a rectangle's right and bottom edges are exclusive, the clip
// rectangle's too, not-xor drawing twice restores the picture, and a palette
// raster is stretched by nearest pixel.

#include "platform/canvas_image.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using namespace qv;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;  // TColor 0x0000FF
constexpr QRgb kLime = 0xFF00FF00; // TColor 0x00FF00
constexpr QRgb kBlue = 0xFF0000FF; // TColor 0xFF0000

class ImageCanvasTest : public ::testing::Test {
protected:
    ImageCanvasTest() : image(40, 30, QImage::Format_RGB32), canvas(&image) { image.fill(kWhite); }

    QRgb at(int x, int y) const { return image.pixel(x, y); }

    // Every pixel of the image that is not white.
    std::vector<QPoint> inked() const
    {
        std::vector<QPoint> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kWhite)
                    out.emplace_back(x, y);
        return out;
    }

    QImage image;
    ImageCanvas canvas;
};

struct LineCase {
    QPoint from, to;
    std::vector<QPoint> pixels; // exactly the pixels drawn
};

TEST_F(ImageCanvasTest, LineToLeavesOutTheEndPixel)
{
    const LineCase cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const LineCase& c : cases) {
        image.fill(kWhite);
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        std::vector<QPoint> got = inked();
        std::vector<QPoint> want = c.pixels;
        auto less = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
        std::sort(got.begin(), got.end(), less);
        std::sort(want.begin(), want.end(), less);
        EXPECT_EQ(got, want) << "line " << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << ","
                             << c.to.y();
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(ImageCanvasTest, PolylineDrawsSharedVerticesOnceAndLeavesOutTheLastPoint)
{
    const QPoint pts[] = {{1, 1}, {5, 1}, {5, 4}};
    canvas.SetPenColor(clBlack);
    canvas.Polyline(pts);
    EXPECT_EQ(at(1, 1), kBlack);
    EXPECT_EQ(at(5, 1), kBlack); // the corner, drawn by the second segment
    EXPECT_EQ(at(5, 3), kBlack);
    EXPECT_EQ(at(5, 4), kWhite); // the last point
    EXPECT_EQ(inked().size(), 4u + 3u);
}

TEST_F(ImageCanvasTest, RectangleRightAndBottomEdgesAreExclusive)
{
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clRed);
    canvas.Rectangle(2, 3, 7, 9);
    for (int x = 2; x <= 6; ++x) {
        EXPECT_EQ(at(x, 3), kBlack) << x;
        EXPECT_EQ(at(x, 8), kBlack) << x;
        EXPECT_EQ(at(x, 9), kWhite) << x;
    }
    for (int y = 3; y <= 8; ++y) {
        EXPECT_EQ(at(2, y), kBlack) << y;
        EXPECT_EQ(at(6, y), kBlack) << y;
        EXPECT_EQ(at(7, y), kWhite) << y;
    }
    for (int y = 4; y <= 7; ++y)
        for (int x = 3; x <= 5; ++x)
            EXPECT_EQ(at(x, y), kRed) << x << "," << y;
    EXPECT_EQ(inked().size(), 5u * 6u);
}

TEST_F(ImageCanvasTest, ClearBrushLeavesTheInsideAlone)
{
    canvas.SetPenColor(clBlack);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(at(2, 2), kWhite);
    EXPECT_EQ(at(4, 4), kBlack);
    EXPECT_EQ(inked().size(), 16u);
}

// A dotted border (3 pixels on, 3 off) starts its pattern at the top left
// corner and runs clockwise, also where the rectangle reaches beyond the
// picture: the visible pixels keep the phase of the whole border.
TEST_F(ImageCanvasTest, DottedBorderBeyondThePictureKeepsItsPhase)
{
    struct Case {
        const char* name;
        int left, top, right, bottom;
        std::vector<QPoint> pixels; // exactly the inked ones
    };
    const Case cases[] = {
        // Top row 2 from x = -5: steps 0..14, on at 0-2, 6-8, 12-14, i.e.
        // x = 1..3 and 7..9. Right side x = 9, rows 3..7: steps 15..19, on
        // at 18 and 19 (rows 6, 7). Bottom row 7 from x = 8 leftwards: steps
        // 20.., on at 20 (x 8) and 24..26 (x 4..2), 30.. (x -2..) unseen.
        // The left side lies at x = -5.
        {"left side outside", -5, 2, 10, 8,
            {{1, 2}, {2, 2}, {3, 2}, {7, 2}, {8, 2}, {9, 2}, {9, 6}, {9, 7}, {8, 7}, {4, 7}, {3, 7}, {2, 7}}},
        // All four sides far outside: nothing shows, and nothing is walked.
        {"around the picture", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}},
        // Only the right side crosses the picture, at x = 4, from row
        // INT_MIN + 1 on: the top row has 5 - INT_MIN = 2^31 + 5 steps, so
        // row y of the side is step 2^31 + 5 + (y - INT_MIN - 1) = 2^32 + 4 + y,
        // whose phase is (y + 2) mod 6 (2^32 leaves 4 mod 6): on where
        // y mod 6 is 4, 5 or 0.
        {"far above and below, right side at 4", INT_MIN, INT_MIN, 5, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        image.fill(kWhite);
        canvas.SetPenColor(clBlack);
        canvas.SetPenStyle(psDot);
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.Rectangle(c.left, c.top, c.right, c.bottom);
        std::vector<QPoint> want = c.pixels;
        if (std::string(c.name).starts_with("far above")) {
            for (int y = 0; y < image.height(); ++y)
                if (y % 6 == 4 || y % 6 == 5 || y % 6 == 0)
                    want.emplace_back(4, y);
        }
        auto byRow
            = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
        std::sort(want.begin(), want.end(), byRow);
        std::vector<QPoint> got = inked();
        std::sort(got.begin(), got.end(), byRow);
        EXPECT_EQ(got, want) << c.name;
    }
}

// A filled rectangle wider and higher than an int can count still fills
// what it covers of the picture.
TEST_F(ImageCanvasTest, HugeFilledRectangleFillsThePicture)
{
    canvas.SetPenStyle(5); // null pen: the border is filled too
    canvas.SetBrushColor(clRed);
    canvas.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(inked().size(), std::size_t(40 * 30));
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(39, 29), kRed);
}

TEST_F(ImageCanvasTest, ClipRectangleExcludesItsRightAndBottomEdges)
{
    canvas.SetPenColor(clBlack);
    canvas.SetClipRect(3, 3, 6, 6);
    canvas.MoveTo(0, 4);
    canvas.LineTo(10, 4);
    canvas.MoveTo(4, 0);
    canvas.LineTo(4, 10);
    EXPECT_EQ(at(2, 4), kWhite);
    EXPECT_EQ(at(3, 4), kBlack);
    EXPECT_EQ(at(5, 4), kBlack);
    EXPECT_EQ(at(6, 4), kWhite);
    EXPECT_EQ(at(4, 2), kWhite);
    EXPECT_EQ(at(4, 5), kBlack);
    EXPECT_EQ(at(4, 6), kWhite);
    EXPECT_EQ(inked().size(), 5u);

    canvas.ClearClip();
    canvas.MoveTo(0, 20);
    canvas.LineTo(10, 20);
    EXPECT_EQ(at(0, 20), kBlack);
    EXPECT_EQ(at(9, 20), kBlack);
}

TEST_F(ImageCanvasTest, NotXorDrawnTwiceRestoresThePicture)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    const QImage before = image.copy();

    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPenColor(clRed);
    canvas.SetPenStyle(psDot);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(3, 4, 30, 25);
    EXPECT_NE(image, before);
    // not-xor with red: the red channel keeps its value, green and blue invert
    EXPECT_EQ(image.pixel(3, 4),
        qRgb(qRed(before.pixel(3, 4)), 255 - qGreen(before.pixel(3, 4)), 255 - qBlue(before.pixel(3, 4))));
    canvas.Rectangle(3, 4, 30, 25);
    EXPECT_EQ(image, before);

    canvas.SetPenStyle(psSolid);
    const QPoint zigzag[] = {{1, 1}, {10, 8}, {2, 15}, {20, 15}, {20, 2}};
    canvas.Polyline(zigzag);
    canvas.Polyline(zigzag);
    EXPECT_EQ(image, before);

    canvas.SetPenWidth(3);
    canvas.Polyline(zigzag);
    EXPECT_NE(image, before);
    canvas.Polyline(zigzag);
    EXPECT_EQ(image, before);
}

TEST_F(ImageCanvasTest, BrokenOnePixelPensFollowTheirPattern)
{
    struct Case {
        int style;
        std::vector<int> runs; // on, off, on, off ... from the start pixel
    };
    const Case cases[] = {
        {psDash, {18, 6, 18}},
        {psDot, {3, 3, 3, 3}},
        {psDashDot, {9, 6, 3, 6, 9}},
        {psDashDotDot, {9, 3, 3, 3, 3, 3, 9}},
    };
    for (const Case& c : cases) {
        QImage line(80, 3, QImage::Format_RGB32);
        line.fill(kWhite);
        ImageCanvas lc(&line);
        PenHandle pen = lc.CreatePen(c.style, 1, clBlack);
        lc.SelectPen(pen);
        lc.MoveTo(0, 1);
        lc.LineTo(79, 1);
        int x = 0;
        for (std::size_t i = 0; i < c.runs.size(); ++i)
            for (int n = 0; n < c.runs[i]; ++n, ++x)
                EXPECT_EQ(line.pixel(x, 1), i % 2 == 0 ? kBlack : kWhite)
                    << "style " << c.style << " pixel " << x;
    }
}

TEST_F(ImageCanvasTest, WideOrdinaryPenDrawsSolidWhileAGeometricOneKeepsItsDashes)
{
    auto gapsOnCentreRow = [](bool geometric) {
        QImage line(80, 11, QImage::Format_RGB32);
        line.fill(kWhite);
        ImageCanvas lc(&line);
        PenHandle pen = geometric ? lc.ExtCreatePen(psDash, 3, clBlack) : lc.CreatePen(psDash, 3, clBlack);
        lc.SelectPen(pen);
        lc.MoveTo(5, 5);
        lc.LineTo(75, 5);
        int gaps = 0;
        for (int x = 8; x < 72; ++x)
            gaps += line.pixel(x, 5) == kWhite;
        return gaps;
    };
    EXPECT_EQ(gapsOnCentreRow(false), 0);
    EXPECT_GT(gapsOnCentreRow(true), 0);
}

TEST_F(ImageCanvasTest, PaletteRasterStretchesBottomUpByNearestPixel)
{
    // Two rows of two pixels; row 0 is the bottom row.
    const unsigned char bits[] = {1, 2, 0, 0, // bottom row, padded to 4 bytes
        3, 4, 0, 0};                          // top row
    RgbQuad colors[256];
    colors[1] = {0, 0, 255, 0}; // red
    colors[2] = {0, 255, 0, 0}; // green
    colors[3] = {255, 0, 0, 0}; // blue
    colors[4] = {0, 0, 0, 0};   // black
    const PaletteRaster raster{bits, 2, 2, 4, colors};

    canvas.StretchPaletteRaster(10, 10, 4, 4, raster, 0, 0, 2, 2);
    const QRgb want[4][4] = {{kBlue, kBlue, kBlack, kBlack}, {kBlue, kBlue, kBlack, kBlack},
        {kRed, kRed, kLime, kLime}, {kRed, kRed, kLime, kLime}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(10 + x, 10 + y), want[y][x]) << x << "," << y;
    EXPECT_EQ(at(9, 10), kWhite);
    EXPECT_EQ(at(14, 10), kWhite);
    EXPECT_EQ(at(10, 14), kWhite);

    // A source rectangle counted from the bottom: only the bottom row.
    image.fill(kWhite);
    canvas.StretchPaletteRaster(0, 0, 4, 2, raster, 0, 0, 2, 1);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(at(0, y), kRed);
        EXPECT_EQ(at(1, y), kRed);
        EXPECT_EQ(at(2, y), kLime);
        EXPECT_EQ(at(3, y), kLime);
    }
}

TEST_F(ImageCanvasTest, TextIsPlacedByItsAlignment)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    canvas.SetFont(font);
    canvas.SetFontColor(clBlack);
    const int w = canvas.TextWidth(QStringLiteral("WW"));
    const int h = canvas.TextHeight(QStringLiteral("W"));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    auto box = [&](unsigned align, QPoint anchor) {
        QImage text(80, 60, QImage::Format_RGB32);
        text.fill(kWhite);
        ImageCanvas tc(&text);
        tc.SetFont(font);
        tc.SetTextAlign(align);
        tc.TextOut(anchor.x(), anchor.y(), QStringLiteral("WW"));
        QRect r;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                if (text.pixel(x, y) != kWhite)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const QRect topLeft = box(TA_LEFT | TA_TOP, {20, 20});
    ASSERT_FALSE(topLeft.isEmpty());
    EXPECT_GE(topLeft.left(), 20);
    EXPECT_GE(topLeft.top(), 20);
    EXPECT_LT(topLeft.bottom(), 20 + h);

    const QRect bottomRight = box(TA_RIGHT | TA_BOTTOM, {60, 40});
    EXPECT_LT(bottomRight.right(), 60);
    EXPECT_LT(bottomRight.bottom(), 40);
    EXPECT_GE(bottomRight.top(), 40 - h);

    // Centred text moves left by half its width compared with left-aligned.
    const QRect topCentre = box(TA_CENTER | TA_TOP, {40, 20});
    EXPECT_EQ(topCentre.left(), box(TA_LEFT | TA_TOP, {40 - w / 2, 20}).left());
    EXPECT_EQ(topCentre.top(), topLeft.top());

    // Baseline: the glyphs of "W" end on the row above the anchor.
    const QRect baseline = box(TA_LEFT | TA_BASELINE, {20, 40});
    EXPECT_EQ(baseline.bottom(), 39);

    EXPECT_EQ(canvas.SetTextAlign(TA_CENTER | TA_BOTTOM), TA_LEFT | TA_TOP);
    EXPECT_EQ(canvas.TextAlign(), TA_CENTER | TA_BOTTOM);
}

TEST_F(ImageCanvasTest, SelectingPensReturnsThePreviousOne)
{
    PenHandle red = canvas.CreatePen(psSolid, 1, clRed);
    PenHandle blue = canvas.ExtCreatePen(psDash, 3, clBlue);
    EXPECT_EQ(canvas.SelectPen(red), kCanvasPen);
    EXPECT_EQ(canvas.SelectPen(blue), red);
    EXPECT_FALSE(canvas.DeletePen(blue)); // still selected
    EXPECT_EQ(canvas.SelectPen(red), blue);
    EXPECT_TRUE(canvas.DeletePen(blue));
    EXPECT_EQ(canvas.SelectPen(blue), kCanvasPen); // gone: nothing changes
    EXPECT_EQ(canvas.SelectedPen(), red);

    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    EXPECT_EQ(at(0, 0), kRed);

    // Shaping the canvas's own pen makes it current again.
    canvas.SetPenColor(clLime);
    EXPECT_EQ(canvas.SelectedPen(), kCanvasPen);
    canvas.MoveTo(0, 1);
    canvas.LineTo(3, 1);
    EXPECT_EQ(at(0, 1), kLime);
}

TEST_F(ImageCanvasTest, CopyAreaReturnsThePixelsThere)
{
    canvas.SetPenColor(clBlue);
    canvas.MoveTo(5, 5);
    canvas.LineTo(8, 5);
    const QImage copy = canvas.CopyArea(QRect(4, 4, 6, 3));
    ASSERT_EQ(copy.size(), QSize(6, 3));
    EXPECT_EQ(copy.pixel(0, 1), kWhite);
    EXPECT_EQ(copy.pixel(1, 1), kBlue);
    EXPECT_EQ(copy.pixel(3, 1), kBlue);
    EXPECT_EQ(copy.pixel(4, 1), kWhite);
}

TEST_F(ImageCanvasTest, LinesFarOutsideThePictureDrawOnlyTheirVisiblePart)
{
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(-4000000, 10);
    canvas.LineTo(4000000, 10);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(at(x, 10), kBlack) << x;
    EXPECT_EQ(inked().size(), static_cast<std::size_t>(image.width()));
}

} // namespace
