// The painter canvas keeps the panel's pixel grid on finer devices: on a
// picture with a device pixel ratio of 2 a one-pixel pen is one device pixel
// thin along the top-left device pixel of each panel pixel, a rectangle's
// right and bottom edges stay exclusive, dashes keep their length in panel
// pixels, text is rendered at device size, and a palette raster is
// stretched to device pixels. Through a painter on an SVG generator the
// same primitives come out as vectors and text.

#include "platform/canvas_painter.h"
#include "platform/canvas_image.h"

#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qv;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;

class PainterCanvasTest : public ::testing::Test {
protected:
    PainterCanvasTest() : image(80, 60, QImage::Format_RGB32), canvas(&image)
    {
        image.fill(kWhite);
        image.setDevicePixelRatio(2.0);
    }

    // Device pixels that are not white, as (x, y).
    std::vector<QPoint> inked() const
    {
        std::vector<QPoint> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kWhite)
                    out.emplace_back(x, y);
        return out;
    }

    static std::vector<QPoint> Span(QPoint from, QPoint to)
    {
        std::vector<QPoint> out;
        for (int y = from.y(); y <= to.y(); ++y)
            for (int x = from.x(); x <= to.x(); ++x)
                out.emplace_back(x, y);
        return out;
    }

    QImage image;
    PainterCanvas canvas;
};

struct LineCase {
    QPoint from, to;    // panel pixels
    QPoint first, last; // device pixels covered, inclusive
};

TEST_F(PainterCanvasTest, OnePixelLinesAreOneDevicePixelThinAndLeaveOutTheEndPixel)
{
    const LineCase cases[] = {
        {{2, 5}, {6, 5}, {4, 10}, {11, 10}},
        {{6, 5}, {2, 5}, {5, 10}, {12, 10}},
        {{3, 1}, {3, 4}, {6, 2}, {6, 7}},
    };
    for (const LineCase& c : cases) {
        image.fill(kWhite);
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(inked(), Span(c.first, c.last))
            << "line " << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(PainterCanvasTest, RectangleOutlineOnTheOuterPanelPixelsAndTheInsideFilled)
{
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clLime);
    canvas.Rectangle(2, 2, 8, 6); // panel columns 2..7, rows 2..5
    for (int x = 4; x <= 14; ++x) {
        EXPECT_EQ(image.pixel(x, 4), kBlack) << "top edge, column " << x;
        EXPECT_EQ(image.pixel(x, 10), kBlack) << "bottom edge, column " << x;
    }
    for (int y = 4; y <= 10; ++y) {
        EXPECT_EQ(image.pixel(4, y), kBlack) << "left edge, row " << y;
        EXPECT_EQ(image.pixel(14, y), kBlack) << "right edge, row " << y;
    }
    EXPECT_EQ(image.pixel(5, 5), kLime);
    EXPECT_EQ(image.pixel(13, 9), kLime);
    // The second device pixel of the last panel column and row lies beyond
    // the outline: the rectangle ends where it ends at ratio 1.
    EXPECT_EQ(image.pixel(15, 7), kWhite);
    EXPECT_EQ(image.pixel(8, 11), kWhite);
    EXPECT_EQ(image.pixel(3, 7), kWhite);
}

TEST_F(PainterCanvasTest, NotXorDrawnTwiceRestoresThePicture)
{
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clLime);
    canvas.Rectangle(1, 1, 30, 20);
    canvas.MoveTo(0, 0);
    canvas.LineTo(39, 29);
    const QImage before = image.copy();
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPenColor(clRed);
    canvas.SetPenStyle(psDot);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(5, 4, 25, 18);
    EXPECT_NE(image, before);
    canvas.Rectangle(5, 4, 25, 18);
    EXPECT_EQ(image, before);
}

TEST_F(PainterCanvasTest, DashesKeepTheirLengthInPanelPixels)
{
    canvas.SetPenColor(clBlack);
    canvas.SetPenStyle(psDash); // 18 on, 6 off
    canvas.MoveTo(0, 5);
    canvas.LineTo(30, 5);
    for (int x = 0; x < 60; ++x) {
        const bool on = x < 36 || x >= 48;
        EXPECT_EQ(image.pixel(x, 10) == kBlack, on) << "device column " << x;
    }
}

TEST_F(PainterCanvasTest, ClipRectangleKeepsItsExclusiveEdges)
{
    canvas.SetPenColor(clBlack);
    canvas.SetClipRect(5, 0, 10, 30);
    canvas.MoveTo(0, 3);
    canvas.LineTo(39, 3);
    EXPECT_EQ(inked(), Span({10, 6}, {19, 6}));
}

TEST_F(PainterCanvasTest, TextIsRenderedAtDeviceSize)
{
    // The same text on a ratio-1 picture, doubled, is made of uniform 2 x 2
    // blocks; at device size some block has finer detail.
    canvas.SetFont(QFont(QStringLiteral("Liberation Sans"), 9));
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    canvas.TextOut(2, 2, QStringLiteral("W 0.5 dB"));
    bool finer = false;
    for (int y = 0; y + 1 < image.height() && !finer; y += 2)
        for (int x = 0; x + 1 < image.width() && !finer; x += 2) {
            const QRgb a = image.pixel(x, y);
            finer
                = image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a;
        }
    EXPECT_TRUE(finer);
    EXPECT_EQ(canvas.TextHeight(QStringLiteral("W")), QFontMetrics(canvas.Font(), &image).height())
        << "measured in panel pixels";
}

TEST_F(PainterCanvasTest, PaletteRasterStretchedToDevicePixels)
{
    const unsigned char bits[2] = {1, 2};
    RgbQuad colors[256] = {};
    colors[1] = RgbQuad{0, 0, 255, 0}; // red
    colors[2] = RgbQuad{0, 255, 0, 0}; // lime
    const PaletteRaster raster{bits, 2, 1, 2, colors};
    // Two source columns over three panel columns: at ratio 1 the edge falls
    // on a whole pixel, here on the device pixel in the middle.
    canvas.StretchPaletteRaster(1, 1, 3, 2, raster, 0, 0, 2, 1);
    const QRgb want[] = {kWhite, kWhite, kRed, kRed, kRed, kLime, kLime, kLime, kWhite};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(image.pixel(x, 2), want[x]) << "device column " << x;
        EXPECT_EQ(image.pixel(x, 5), want[x]) << "device column " << x;
    }
    EXPECT_EQ(image.pixel(3, 1), kWhite);
    EXPECT_EQ(image.pixel(3, 6), kWhite);
}

TEST_F(PainterCanvasTest, CopyAreaGivesDevicePixelsWithTheRatio)
{
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(4, 4);
    canvas.LineTo(8, 4);
    const QImage copy = canvas.CopyArea(QRect(4, 4, 6, 3));
    EXPECT_EQ(copy.size(), QSize(12, 6));
    EXPECT_EQ(copy.devicePixelRatio(), 2.0);
    EXPECT_EQ(copy.pixel(0, 0), kBlack);
    EXPECT_EQ(copy.pixel(0, 1), kWhite);
    EXPECT_EQ(copy.pixel(7, 0), kBlack);
    EXPECT_EQ(copy.pixel(8, 0), kWhite);
}

TEST(PainterCanvasRatioOne, ThinLinesAndRectanglesMatchTheImageCanvas)
{
    // At ratio 1 the device grid is the panel grid: the same pixels as the
    // exact-pixel canvas for solid one-pixel lines and filled rectangles.
    QImage a(40, 30, QImage::Format_RGB32), b(40, 30, QImage::Format_RGB32);
    a.fill(kWhite);
    b.fill(kWhite);
    ImageCanvas exact(&a);
    PainterCanvas fine(&b);
    for (Canvas* c : {static_cast<Canvas*>(&exact), static_cast<Canvas*>(&fine)}) {
        c->SetPenColor(clBlack);
        c->SetBrushColor(clLime);
        c->Rectangle(3, 3, 20, 15);
        c->MoveTo(1, 25);
        c->LineTo(38, 25);
        c->LineTo(38, 2);
    }
    EXPECT_EQ(a, b);
}

TEST(PainterCanvasVector, SvgKeepsTextAsTextAndLinesAsVectors)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(100, 50));
    svg.setViewBox(QRect(0, 0, 100, 50));
    svg.setResolution(96);
    {
        QPainter painter(&svg);
        PainterCanvas canvas(&painter);
        EXPECT_TRUE(canvas.IsVector());
        EXPECT_EQ(canvas.DeviceScale(), 1.0);
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(10, 40);
        canvas.LineTo(90, 40);
        canvas.SetTextAlign(TA_LEFT | TA_TOP);
        canvas.TextOut(10, 5, QStringLiteral("Caption text"));
    }
    QXmlStreamReader xml(buffer.data());
    bool text = false, line = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements).contains("Caption text");
        else if (xml.isStartElement()
            && (xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("path")))
            line = true;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(text);
    EXPECT_TRUE(line);
}

} // namespace
