// Pictures beyond the screen's pixels: SavePicture writes PNG (the picture
// at its size and device pixel ratio), SVG (well-formed, text as text, a
// coverage raster as an image) and PDF (one a PDF renderer opens); bad
// names and unwritable places raise an error naming the path and leave no
// file behind; at a device pixel ratio of 2 the picture has device pixels:
// one-pixel lines one device pixel thin, text finer than doubled pixels,
// and mouse-zoom outlines that vanish when drawn again.

#include "controls/graphpanel/graphpanel.h"
#include "text_ink.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace {

// QRgb is 0xAARRGGBB, and the tests compare whole pixel values, so the opaque alpha byte has to be
// part of the constant.
constexpr QRgb kBlack = 0xFF000000;
// One inch is 0.0254 m, so 96 dots per inch are about 3779.5 dots per metre. QImage keeps dots per
// metre as whole numbers, which is why the tests compare the quotient with a tolerance of 0.001.
constexpr double kPixelsPerMetreAt96 = 96.0 / 0.0254;

// A 240 x 160 panel with a caption, axis labels and a red diagonal.
void Fill(GraphPanel& p)
{
    // Fill leaves FDeviceRatio alone, so a test may choose the ratio before the call. A test that
    // wants another size resizes after it, because this line would overwrite an earlier one.
    p.resize(240, 160);
    p.FXMin = 0;
    p.FXMax = 10;
    p.FYMin = 0;
    p.FYMax = 10;
    p.FXTick = 2;
    p.FYTick = 5;
    p.FXLabel = QStringLiteral("Frequency (GHz)");
    p.FYLabel = QStringLiteral("dB/km");
    p.FCaption = QStringLiteral("Specific attenuation");
    double x[] = {0, 10};
    double y[] = {0, 10};
    p.AddGraph(x, y, 0, 1, qv::psSolid, 1, qv::clRed);
}

// Whether some 2 x 2 block of device pixels is not one colour: a picture
// drawn at ratio 1 and doubled has none.
bool HasDevicePixelDetail(const QImage& img, const QRect& area)
{
    // The blocks start at the area's corner, so that corner has to lie on even device coordinates.
    // From an odd one each block would straddle two doubled pixels and report detail that is not
    // there. An odd last row or column is left out.
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb a = img.pixel(x, y);
            if (img.pixel(x + 1, y) != a || img.pixel(x, y + 1) != a || img.pixel(x + 1, y + 1) != a)
                return true;
        }
    return false;
}

// The defaults describe a file that could not be read: wellFormed stays false until a whole parse
// has succeeded, so tests assert it before they trust the other fields.
struct SvgContent {
    bool wellFormed = false;
    QString errors;
    QStringList texts;
    int images = 0;
    QString width, height;
};

SvgContent ReadSvg(const QString& path)
{
    QFile file(path);
    SvgContent out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    // atEnd() is also true after a parse error, so a malformed file ends the loop instead of
    // spinning, and hasError() afterwards tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("svg")) {
            // The page size stays a string because digits and a unit may follow the part of
            // interest; callers compare only its beginning.
            out.width = xml.attributes().value("width").toString();
            out.height = xml.attributes().value("height").toString();
        } else if (xml.name() == QLatin1String("text")) {
            // IncludeChildElements joins text held in nested elements; the default mode would
            // raise a parse error there and make a good file look malformed. simplified() strips
            // line breaks and padding, so the list can be searched for exact strings.
            out.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (xml.name() == QLatin1String("image")) {
            ++out.images;
        }
    }
    out.wellFormed = !xml.hasError();
    out.errors = xml.errorString();
    return out;
}

class ExportTest : public ::testing::Test {
protected:
    QString In(const QString& name) const { return dir.filePath(name); }
    // Hidden and system files are listed too, so a leftover temporary file with a leading dot
    // would show up. Folders are not listed, which lets a test put a folder in the way and still
    // expect an empty list.
    QStringList Files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Each test gets a fixture and so a folder of its own, removed with its contents when the
    // fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ExportTest, PngReadsBackWithThePanelsSizeAndRatio)
{
    for (double ratio : {1.0, 2.0, 3.0}) {
        GraphPanel p;
        p.FDeviceRatio = ratio;
        Fill(p);
        const QString path = In(QStringLiteral("graph-%1.png").arg(ratio));
        p.SavePicture(path);
        const QImage back(path);
        ASSERT_FALSE(back.isNull()) << ratio;
        EXPECT_EQ(back.size(), QSize(int(240 * ratio), int(160 * ratio))) << ratio;
        EXPECT_NEAR(back.dotsPerMeterX() / kPixelsPerMetreAt96, ratio, 0.001) << ratio;
        EXPECT_NEAR(back.dotsPerMeterY() / kPixelsPerMetreAt96, ratio, 0.001) << ratio;
        // QImage's comparison also takes the pixel format into account, and a PNG may be read back
        // in another format than the panel's, so both sides are converted first.
        EXPECT_EQ(
            back.convertToFormat(QImage::Format_RGB32), p.Picture().convertToFormat(QImage::Format_RGB32))
            << "the picture as it is, ratio " << ratio;
    }
}

TEST_F(ExportTest, SvgIsWellFormedWithTheTextsAsText)
{
    GraphPanel p;
    Fill(p);
    const QString path = In(QStringLiteral("graph.svg"));
    p.SavePicture(path);
    const SvgContent svg = ReadSvg(path);
    ASSERT_TRUE(svg.wellFormed) << svg.errors.toStdString();
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("Specific attenuation")))
        << svg.texts.join('|').toStdString();
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("Frequency (GHz)")));
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("10"))) << "tick numbers are text too";
    EXPECT_EQ(svg.images, 0) << "curves and axes are vectors";
    EXPECT_TRUE(svg.width.startsWith(QStringLiteral("63.5")))
        << svg.width.toStdString() << ": 240 px at 96 per inch is 63.5 mm";
    // 160 / 96 * 25.4 = 42.333..., which has no last digit, so only the leading ones are compared.
    EXPECT_TRUE(svg.height.startsWith(QStringLiteral("42.3"))) << svg.height.toStdString();
}

TEST_F(ExportTest, CoverageRasterGoesIntoTheSvgAsAnImage)
{
    GraphPanel p;
    p.resize(300, 200);
    p.FCoverXMin = 0;
    p.FCoverXMax = 10;
    p.FCoverYMin = 0;
    p.FCoverYMax = 10;
    p.FXAutoScale = true;
    p.FYAutoScale = true;
    p.FXTick = 2;
    p.FYTick = 2;
    p.FCoverQuantity = 5;
    // The grid is filled in place through the returned pointers, first index the column, and
    // CoverGraph() comes only after the values are in. The value is the column number, so the
    // picture has vertical bands.
    float** grid = p.AllocateCoverGraph(20, 10);
    for (int j = 0; j < 20; ++j)
        for (int k = 0; k < 10; ++k)
            grid[j][k] = float(j);
    p.CoverGraph();
    const QString path = In(QStringLiteral("cover.svg"));
    p.SavePicture(path);
    const SvgContent svg = ReadSvg(path);
    ASSERT_TRUE(svg.wellFormed) << svg.errors.toStdString();
    EXPECT_EQ(svg.images, 1);
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("dB"))) << "the legend title";
}

TEST_F(ExportTest, PdfOpensInARenderer)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    GraphPanel p;
    Fill(p);
    const QString path = In(QStringLiteral("graph.pdf"));
    p.SavePicture(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    QProcess render;
    // At 96 dots per inch one page pixel is one panel pixel, which lets the panel's own
    // coordinates be used on the page further down. With -singlefile the output is called
    // page.png, without a page number.
    render.start(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-singlefile"),
            path, In(QStringLiteral("page"))});
    // This is false if the program did not start or ran longer than 60 seconds; the exit code
    // means something only after it has finished.
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(In(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // One page of the panel's size at 96 pixels per inch.
    EXPECT_NEAR(page.width(), 240, 1);
    EXPECT_NEAR(page.height(), 160, 1);
    // The frame is drawn: the plot area's left edge is dark all the way down.
    p.Paint();
    // x = 0 is FXMin, so this is the column of the plot area's left edge.
    const int x = p.ToGraphX(0);
    int dark = 0;
    // Rows grow downwards, so y = 9 gives the first row and y = 1 the last, both clear of the
    // corners. One column to either side is accepted for the renderer's rounding, and the break
    // counts a row once however many of its three pixels are dark. The total must therefore equal
    // the number of rows, last - first + 1.
    for (int y = p.ToGraphY(9); y <= p.ToGraphY(1); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (qGray(page.pixel(x + dx, y)) < 128) {
                ++dark;
                break;
            }
    EXPECT_EQ(dark, p.ToGraphY(1) - p.ToGraphY(9) + 1);
}

TEST_F(ExportTest, BadNamesAndUnwritablePlacesRaiseAClearErrorAndLeaveNothing)
{
    QDir(dir.path()).mkdir(QStringLiteral("taken.png")); // a folder where the file should go
    struct Case {
        QString name;
        QString reason; // part of the message
    };
    // The first three names fail on their ending, and it is the last ending that counts:
    // graph.png.txt is refused although .png occurs in it. Then comes a folder that does not
    // exist, once for each format, and finally a name already taken by a folder.
    const Case cases[] = {
        {QStringLiteral("graph.bmp"), QStringLiteral(".png, .svg or .pdf")},
        {QStringLiteral("graph"), QStringLiteral(".png, .svg or .pdf")},
        {QStringLiteral("graph.png.txt"), QStringLiteral(".png, .svg or .pdf")},
        {QStringLiteral("no-such-folder/graph.png"), QString()},
        {QStringLiteral("no-such-folder/graph.svg"), QString()},
        {QStringLiteral("no-such-folder/graph.pdf"), QString()},
        {QStringLiteral("taken.png"), QString()},
    };
    GraphPanel p;
    Fill(p);
    for (const Case& c : cases) {
        const QString path = In(c.name);
        try {
            p.SavePicture(path);
            // ADD_FAILURE records the failure and goes on, so one case without an error does not
            // hide the results of the later ones.
            ADD_FAILURE() << "no error for " << c.name.toStdString();
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromStdString(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot save the picture to \"%1\": ").arg(path)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        }
        // Checked after each case, so that a leftover is blamed on the name that caused it. The
        // folder taken.png is not in this list; the check after the loop covers it.
        EXPECT_EQ(Files(), QStringList()) << "left behind after " << c.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(In(QStringLiteral("taken.png"))).isDir());
}

TEST_F(ExportTest, ASaveReplacesAnEarlierFileAndLeavesNoTemporaryFile)
{
    const QString path = In(QStringLiteral("graph.svg"));
    {
        // The inner block closes the file, and so writes its contents out, before SavePicture has
        // to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    GraphPanel p;
    Fill(p);
    p.SavePicture(path); // replaced when complete
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_TRUE(now.readAll().contains("Specific attenuation"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("graph.svg")}) << "no temporary file stays";
}

// The vertices of every polyline in an SVG file drawn in the colour
// (stroke "#rrggbb"), one list per polyline.
std::vector<std::vector<QPointF>> SvgPolylines(const QString& path, const QString& stroke)
{
    std::vector<std::vector<QPointF>> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    // A stack of the stroke in force, one entry for each open group. The empty entry at the bottom
    // keeps last() valid outside any group, and it stays there because each closing group removes
    // just what its opening pushed.
    QStringList strokes{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            strokes.removeLast();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("g")) {
            const QString own = xml.attributes().value("stroke").toString();
            // A group without a stroke of its own repeats its parent's, so the stack still grows
            // by one and the colour is inherited. Only strokes set on groups count; one on the
            // polyline itself is not looked at.
            strokes << (own.isEmpty() ? strokes.last() : own);
        } else if (xml.name() == QLatin1String("polyline") && strokes.last() == stroke) {
            std::vector<QPointF> line;
            for (const QString& pair :
                xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                // "10.5,20 30,40" gives the points (10.5, 20) and (30, 40); a part that is not a
                // pair is dropped, so a test on the number of vertices would notice it.
                const QStringList xy = pair.split(',');
                if (xy.size() == 2)
                    line.emplace_back(xy[0].toDouble(), xy[1].toDouble());
            }
            out.push_back(line);
        }
    }
    return out;
}

// True for 12.5 and false for 12.48, whose fraction is 0.02 away from a half. floor keeps this
// right below zero as well: -0.5 - (-1) - 0.5 = 0.
bool OnHalfPixel(double v)
{
    return std::fabs(v - std::floor(v) - 0.5) < 1e-9;
}

// A sine of 50 points over a 240 x 160 panel with a grid every unit.
void SineScene(GraphPanel& p, int points)
{
    // Needs at least two points, since the step divides by points - 1. The lower ends of both
    // ranges are left at the panel's defaults, and the expected places in the next test count on
    // them being 0. The sine runs between 1 and 9, inside the range 0 .. 10.
    p.resize(240, 160);
    p.FXMax = 10;
    p.FYMax = 10;
    p.FXTick = 1;
    p.FYTick = 5;
    p.FGrid = true;
    std::vector<double> x(points), y(points);
    for (int i = 0; i < points; ++i) {
        x[i] = i * 10.0 / (points - 1);
        y[i] = 5 + 4 * std::sin(x[i]);
    }
    p.AddGraph(x.data(), y.data(), 0, points - 1, qv::psSolid, 1, qv::clRed);
}

TEST_F(ExportTest, SvgCurvesAndGridKeepTheirExactPlacesNotThePixels)
{
    GraphPanel p;
    SineScene(p, 50);
    const QString path = In(QStringLiteral("sine.svg"));
    p.SavePicture(path);
    // Data (x, y) lies at column L + x sx and row T + H - y sy; a pixel's
    // centre is half a pixel further.
    auto at = [&](double x, double y) {
        return QPointF(
            p.FLeftMargin + x * p.FXScale + 0.5, p.FTopMargin + p.FPlotHeight - y * p.FYScale + 0.5);
    };
    const auto curves = SvgPolylines(path, QStringLiteral("#ff0000"));
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].size(), 50u) << "a sparse curve keeps every point";
    int halfPixel = 0;
    for (int i = 0; i < 50; ++i) {
        const double x = i * 10.0 / 49;
        const QPointF want = at(x, 5 + 4 * std::sin(x));
        // The file writes six significant digits.
        EXPECT_NEAR(curves[0][i].x(), want.x(), 2e-3) << i;
        // From 100 up, six digits leave three decimals, so rounding moves a coordinate by at most
        // 0.0005; 2e-3 leaves some room and is still far below a pixel.
        EXPECT_NEAR(curves[0][i].y(), want.y(), 2e-3) << i;
        halfPixel += OnHalfPixel(curves[0][i].x()) && OnHalfPixel(curves[0][i].y());
    }
    // Snapping would make all 50 vertices count; a few may fall on a pixel centre by chance.
    EXPECT_LT(halfPixel, 5) << "vertices are not snapped to pixel centres";

    // The grid line and the tick at x = 3 stand at its exact column.
    const double x3 = at(3, 0).x();
    int atThree = 0;
    for (const auto& line : SvgPolylines(path, QStringLiteral("#c0c0c0")))
        atThree
            += line.size() == 2 && std::fabs(line[0].x() - x3) < 2e-3 && std::fabs(line[1].x() - x3) < 2e-3;
    EXPECT_EQ(atThree, 1) << "the grid line at " << x3;
    // Guards the check before it: if the exact column were a pixel centre, a snapped line would
    // pass as well.
    EXPECT_FALSE(OnHalfPixel(x3)) << "the layout gives the tick a place between pixels";
}

TEST_F(ExportTest, ADenseCurveIsThinnedToTheFilesResolutionNotToPixels)
{
    GraphPanel p;
    p.resize(240, 160);
    p.FXMax = 10;
    p.FYMax = 10;
    p.FXTick = 2;
    p.FYTick = 5;
    const int n = 200000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i * 10.0 / (n - 1);
        // The noise is the same on every run: the remainder is 0 .. 100, so the term is -1 .. 1.
        // For i = 1, 7919 % 101 = 41 gives (41 - 50) / 50 = -0.18. In all y stays within 1 .. 9,
        // so no point leaves the plot.
        y[i] = 5 + 3 * std::sin(x[i]) + ((i * 7919LL) % 101 - 50) / 50.0; // a curve with noise
    }
    p.AddGraph(x.data(), y.data(), 0, n - 1, qv::psSolid, 1, qv::clRed);
    const QString path = In(QStringLiteral("dense.svg"));
    p.SavePicture(path);
    const auto curves = SvgPolylines(path, QStringLiteral("#ff0000"));
    ASSERT_EQ(curves.size(), 1u);
    const std::size_t vertices = curves[0].size();
    // At most four points in each sixteenth of a column, and far more than
    // the five per column a screen picture keeps.
    EXPECT_LE(vertices, std::size_t(4 * 16 * (p.FPlotWidth + 1)));
    // For a plot 200 columns wide the limits would be 4 * 16 * 201 = 12864 and 5 * 201 = 1005
    // vertices, out of 200000 points. The + 1 counts the columns at both edges.
    EXPECT_GT(vertices, std::size_t(5 * (p.FPlotWidth + 1)));
    // The ends are the curve's own.
    EXPECT_NEAR(curves[0].front().x(), p.FLeftMargin + 0.5, 2e-3);
    EXPECT_NEAR(curves[0].back().x(), p.FLeftMargin + 10 * p.FXScale + 0.5, 2e-3);
}

TEST_F(ExportTest, ASizedPngHasItsSizeAndScaleAndLeavesThePanelAsItWas)
{
    GraphPanel p;
    Fill(p);
    // copy() takes pixels of its own, so the reference does not depend on what is later drawn on
    // the panel's picture.
    const QImage before = p.Picture().copy();
    const int left = p.FLeftMargin, plotWidth = p.FPlotWidth;
    struct Case {
        int width, height;
        double scale;
    };
    // Larger than the panel, the same at a higher scale, smaller with a fractional scale (120 x 90
    // at 1.5 gives 180 x 135), and the panel's own size with only the scale changed.
    for (const Case c : {Case{300, 200, 1.0}, Case{300, 200, 2.0}, Case{120, 90, 1.5}, Case{240, 160, 3.0}}) {
        const QString path = In(QStringLiteral("sized-%1-%2.png").arg(c.width).arg(c.scale));
        p.SavePicture(path, c.width, c.height, c.scale);
        const QImage back(path);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(
            back.size(), QSize(int(std::lround(c.width * c.scale)), int(std::lround(c.height * c.scale))));
        EXPECT_NEAR(back.dotsPerMeterX() / kPixelsPerMetreAt96, c.scale, 0.001);
        // The same drawing as a panel of that size at that ratio.
        GraphPanel q;
        q.FDeviceRatio = c.scale;
        Fill(q);
        q.resize(c.width, c.height);
        q.Paint();
        EXPECT_EQ(
            back.convertToFormat(QImage::Format_RGB32), q.Picture().convertToFormat(QImage::Format_RGB32))
            << c.width << " x " << c.height << " at " << c.scale;
        EXPECT_EQ(p.Picture(), before) << "the panel's own picture is as it was";
        EXPECT_EQ(p.Picture().devicePixelRatio(), 1.0);
        // The layout is compared as well as the pixels: the mapping from data to pixels is built
        // on it, so values left over from the other size would misplace whatever is drawn or
        // clicked next.
        EXPECT_EQ(p.FLeftMargin, left);
        EXPECT_EQ(p.FPlotWidth, plotWidth);
    }
    // At the panel's own size and scale 1, the picture as it is.
    const QString same = In(QStringLiteral("same.png"));
    p.SavePicture(same, 240, 160, 1.0);
    EXPECT_EQ(
        QImage(same).convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ExportTest, ASizedSvgHasThatPageSize)
{
    GraphPanel p;
    Fill(p);
    const QString path = In(QStringLiteral("sized.svg"));
    p.SavePicture(path, 480, 320);
    const SvgContent svg = ReadSvg(path);
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_TRUE(svg.width.startsWith(QStringLiteral("127")))
        << svg.width.toStdString() << ": 480 px is 127 mm";
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("Specific attenuation")));
    // The page size applies to the file alone; the panel keeps its width.
    EXPECT_EQ(p.Width(), 240);
}

TEST_F(ExportTest, ASizeOrScaleOutOfRangeRaisesAnErrorAndLeavesNothing)
{
    struct Case {
        int width, height;
        double scale;
        const char* reason;
    };
    // Each row breaks one rule, and the reason tells which. NaN needs its own row because it
    // compares false with any bound. In the last row size and scale are each acceptable, but 16000
    // * 4 = 64000 device pixels are more than 32767.
    const Case cases[] = {
        {0, 100, 1, "size"},
        {100, -5, 1, "size"},
        {16385, 100, 1, "size"},
        {100, 100, 0.5, "scale"},
        {100, 100, 9, "scale"},
        {100, 100, std::nan(""), "scale"},
        {16000, 100, 4, "32767"},
    };
    GraphPanel p;
    Fill(p);
    const QImage before = p.Picture().copy();
    for (const Case& c : cases) {
        try {
            p.SavePicture(In(QStringLiteral("bad.png")), c.width, c.height, c.scale);
            ADD_FAILURE() << "no error for " << c.width << " x " << c.height << " at " << c.scale;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QLatin1String(c.reason))) << e.what();
        }
    }
    EXPECT_EQ(Files(), QStringList());
    EXPECT_EQ(p.Picture(), before);
}

// --- device resolution ------------------------------------------------------------

TEST(DeviceRatioTest, RatioOneKeepsTheExactPixelPicture)
{
    // Panel a keeps the default ratio and b sets 1.0 explicitly; both must give the same picture.
    GraphPanel a, b;
    b.FDeviceRatio = 1.0;
    Fill(a);
    Fill(b);
    EXPECT_EQ(b.PictureRatio(), 1.0);
    EXPECT_EQ(b.Picture().devicePixelRatio(), 1.0);
    EXPECT_EQ(a.Picture(), b.Picture());
}

TEST(DeviceRatioTest, OutOfRangeRatiosDrawAtOne)
{
    GraphPanel p;
    for (double ratio : {0.5, 9.0, std::nan("")}) {
        p.FDeviceRatio = ratio;
        EXPECT_EQ(p.PictureRatio(), 1.0) << ratio;
    }
    // The same panel takes a valid ratio after the refused ones, so a refusal does not stick, and
    // fractions are allowed.
    p.FDeviceRatio = 1.5;
    EXPECT_EQ(p.PictureRatio(), 1.5);
}

TEST(DeviceRatioTest, AtRatioTwoLinesAreOneDevicePixelThinAndTextHasDevicePixels)
{
    GraphPanel p;
    p.FDeviceRatio = 2.0;
    Fill(p);
    const QImage& img = p.Picture();
    ASSERT_EQ(img.size(), QSize(480, 320));
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    // The top frame line at panel row yt covers device row 2 yt only.
    const int yt = p.ToGraphY(p.FYMax);
    // ToGraphX gives panel columns, hence the doubling; the + 1 picks the second device column of
    // that pixel. x = 5 lies between multiples of the tick spacing 2, and the diagonal is at
    // mid-height there, so only the frame line is met.
    const int x = 2 * p.ToGraphX(5) + 1;
    EXPECT_EQ(img.pixel(x, 2 * yt), kBlack);
    EXPECT_NE(img.pixel(x, 2 * yt + 1), kBlack);
    EXPECT_NE(img.pixel(x, 2 * yt - 1), kBlack);
    // The caption's letters have detail finer than a doubled pixel.
    EXPECT_TRUE(HasDevicePixelDetail(img, QRect(0, 0, 480, 2 * p.FTopMargin - 4)));
}

TEST(DeviceRatioTest, AtRatioTwoAZoomOutlineVanishesWhenTheBandIsDone)
{
    GraphPanel p;
    p.FDeviceRatio = 2.0;
    Fill(p);
    const QImage before = p.Picture().copy();
    const int x0 = p.ToGraphX(2), y0 = p.ToGraphY(8);
    // Mouse positions are panel pixels at any ratio, the same units ToGraphX and ToGraphY return.
    p.MouseDown(mbLeft, ssLeft, x0, y0);
    p.MouseMove(ssLeft, x0 + 40, y0 + 30);
    EXPECT_NE(p.Picture(), before) << "the band is on the picture";
    // A second move checks that the outline of the first is taken away too; the last move shrinks
    // the band to nothing, so any difference left is a trace of an earlier outline.
    p.MouseMove(ssLeft, x0 + 50, y0 + 35);
    p.MouseMove(ssLeft, x0, y0);
    EXPECT_EQ(p.Picture(), before) << "moving back to the start leaves no trace";
}

TEST(DeviceRatioTest, ClipboardCopyHasTheDevicePixels)
{
    GraphPanel p;
    p.FDeviceRatio = 2.0;
    Fill(p);
    p.resize(203, 150);
    p.CopyToClip();
    const QImage img = QGuiApplication::clipboard()->image();
    // Both sides are rounded down to a multiple of 4 before the ratio applies: 203 to 200 and 150
    // to 148, doubled to 400 x 296.
    EXPECT_EQ(img.size(), QSize(400, 296));
}

// The scenes whose texts are compared across ratios: every kind of text the
// panel writes (caption, axis titles, tick numbers, the series legend, the
// coverage legend's title and levels, the polar view's labels).
void CurvesScene(GraphPanel& p)
{
    // Fill comes first: it sets its own size, which the next line replaces, and adds the red
    // series that becomes number 0 in the legend.
    Fill(p);
    p.resize(360, 240);
    p.FShowLegend = true;
    p.FGraphName[0] = QStringLiteral("Marker");
    double x[] = {0, 10};
    double y[] = {10, 0};
    p.AddGraph(x, y, 0, 1, qv::psDash, 1, qv::clBlue);
    p.FGraphName[1] = QStringLiteral("Water vapour");
}

void CoverageScene(GraphPanel& p)
{
    p.resize(360, 260);
    p.FCaption = QStringLiteral("Coverage");
    p.FXLabel = QStringLiteral("Range (km)");
    p.FYLabel = QStringLiteral("Height (m)");
    p.FCoverXMin = 0;
    p.FCoverXMax = 10;
    p.FCoverYMin = 0;
    p.FCoverYMax = 10;
    p.FXAutoScale = true;
    p.FYAutoScale = true;
    p.FXTick = 2;
    p.FYTick = 2;
    p.FCoverQuantity = 5; // the title "dB": longer titles need a wider margin
    p.FLevelCount = 4;
    float** grid = p.AllocateCoverGraph(20, 10);
    for (int j = 0; j < 20; ++j)
        for (int k = 0; k < 10; ++k)
            grid[j][k] = float(j * 10);
    p.CoverGraph();
}

void PolarScene(GraphPanel& p)
{
    p.resize(300, 300);
    p.FPolar = true;
    p.FCaption = QStringLiteral("Antenna pattern");
    p.FXMin = -40;
    p.FXMax = 40;
    p.FYMin = -40;
    p.FYMax = 40;
    p.FXTick = 10;
    p.FYTick = 10;
    p.FPolarFloor = -40;
    // Angles in degrees and their values: 0 straight ahead and -30 to either side, all above the
    // floor of -40.
    double a[] = {-90, 0, 90};
    double v[] = {-30, 0, -30};
    p.AddGraph(a, v, 0, 2, qv::psSolid, 1, qv::clRed);
}

std::vector<qvtest::InkedText> TextsAt(void (*scene)(GraphPanel&), double ratio)
{
    GraphPanel p;
    // The ratio is set before the scene is built, and the recording canvas is put in after it, so
    // the list holds the texts of the one Paint() below. It is returned as a copy and outlives the
    // panel.
    p.FDeviceRatio = ratio;
    scene(p);
    qvtest::TextInkCanvas* ink = qvtest::InkCanvasOn(p);
    p.Paint();
    return ink->Texts;
}

TEST(DeviceRatioTest, EveryTextHasTheRatioTimesItsSizeAndPlaceAtRatioOne)
{
    struct Scene {
        const char* name;
        void (*build)(GraphPanel&);
    };
    const Scene scenes[] = {{"curves", CurvesScene}, {"coverage", CoverageScene}, {"polar", PolarScene}};
    for (const Scene& scene : scenes) {
        const std::vector<qvtest::InkedText> one = TextsAt(scene.build, 1.0);
        // Without a minimum, a scene that wrote no text would pass with nothing compared.
        ASSERT_GE(one.size(), 4u) << scene.name;
        for (double ratio : {1.5, 2.0}) {
            const std::vector<qvtest::InkedText> fine = TextsAt(scene.build, ratio);
            // Texts are matched by their position in the list, so the counts must agree before the
            // loop indexes both.
            ASSERT_EQ(fine.size(), one.size()) << scene.name << " at " << ratio;
            for (std::size_t i = 0; i < one.size(); ++i) {
                const QRect a = one[i].Ink, b = fine[i].Ink;
                SCOPED_TRACE(testing::Message()
                    << scene.name << " at " << ratio << ": \"" << one[i].Text.toStdString() << "\"");
                ASSERT_EQ(fine[i].Text, one[i].Text);
                ASSERT_FALSE(a.isEmpty());
                // Within two device pixels: glyphs are hinted to each size.
                EXPECT_NEAR(b.width(), a.width() * ratio, 2.0 + ratio);
                // The tolerance is in device pixels and grows with the ratio, 3.5 at 1.5 and 4 at
                // 2: a text 40 pixels wide at ratio 1 may be 76 to 84 wide at ratio 2.
                EXPECT_NEAR(b.height(), a.height() * ratio, 2.0 + ratio);
                EXPECT_NEAR(b.left(), a.left() * ratio, 2.0 + ratio);
                EXPECT_NEAR(b.top(), a.top() * ratio, 2.0 + ratio);
            }
        }
    }
}

TEST(DeviceRatioTest, NoTextIsCutOffAtAnyRatio)
{
    for (double ratio : {1.0, 1.5, 2.0}) {
        for (auto scene : {CurvesScene, CoverageScene, PolarScene}) {
            for (const qvtest::InkedText& t : TextsAt(scene, ratio)) {
                // A text cut short would have a smaller extent in Ink than in OpenInk. Only the
                // sizes are compared, not the places, with one pixel allowed.
                EXPECT_NEAR(t.Ink.width(), t.OpenInk.width(), 1) << t.Text.toStdString() << " at " << ratio;
                EXPECT_NEAR(t.Ink.height(), t.OpenInk.height(), 1) << t.Text.toStdString() << " at " << ratio;
            }
        }
    }
}

} // namespace
