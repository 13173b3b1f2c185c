// The graph panel object: its state after construction, the properties and
// their repaint, the picture on the widget, registration, and the release
// of everything it owns.

#include "controls/graphpanel/graphpanel.h"
#include "platform/canvas_recording.h"
#include "platform/registry.h"

#include <QCursor>
#include <QImage>
#include <QMetaProperty>
#include <QPointer>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

// Live blocks from operator new, so that a test can see that destroying a
// panel gives back every block it took.
namespace {
// Replaces the program's global operator new and delete with versions that count live blocks, then
// checks a graph panel from construction to destruction. Tests about drawing build a Recorded,
// whose canvas logs operations, and compare PaintCount or the log around a call; picture tests use
// a plain panel and read Picture(). Ownership tests store curves and cover grids, and two of them
// compare the block counter before and after a step. The counter covers the whole process, so such
// a difference holds only if nothing else allocates between the two readings.
std::atomic<long> gLiveBlocks{0};
}

void* operator new(std::size_t n)
{
    // malloc(0) may return null, which would be taken for exhausted memory here; asking for one
    // byte gives even an empty request a block of its own.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    // Counted after the null check, so a failed request leaves the counter unchanged.
    ++gLiveBlocks;
    return p;
}
void* operator new[](std::size_t n)
{
    // Going through the single-object form counts an array as one block whatever its length:
    // make_unique<double[]>(10) adds 1, not 10.
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    // This form must not throw, so it repeats the malloc and reports failure as null, again
    // without counting it.
    void* p = std::malloc(n ? n : 1);
    if (p)
        ++gLiveBlocks;
    return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept
{
    return operator new(n, t);
}
void operator delete(void* p) noexcept
{
    // Deleting null is legal and matches no counted allocation, so it must not lower the counter.
    if (p) {
        --gLiveBlocks;
        std::free(p);
    }
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    // The compiler may pick the sized forms for complete types; sending them through the plain
    // delete keeps one place that decrements and frees.
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    // The nothrow deletes run when a constructor throws inside new (std::nothrow), whose block was
    // already counted.
    operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    operator delete(p);
}

namespace {

using qv::CanvasOp;
using Kind = CanvasOp::Kind;

// A panel drawing on the recording canvas; the canvas stays reachable.
struct Recorded {
    std::unique_ptr<GraphPanel> panel = std::make_unique<GraphPanel>();
    // Borrowed: the panel owns the canvas, so this pointer is valid only while the panel lives and
    // keeps that canvas.
    qv::RecordingCanvas* canvas = nullptr;
    Recorded()
    {
        auto c = std::make_unique<qv::RecordingCanvas>();
        // Must come before the move, which leaves c null.
        canvas = c.get();
        panel->SetCanvasForTesting(std::move(c));
    }
};

TEST(GraphPanelConstruction, NewPanelHasTheDocumentedSettings)
{
    GraphPanel p;
    EXPECT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Height(), 200);
    EXPECT_EQ(p.Color(), 0xFFFFFFu);
    EXPECT_EQ(p.cursor().shape(), Qt::CrossCursor);

    EXPECT_EQ(p.XMin(), 0.0);
    EXPECT_EQ(p.XMax(), 1.0);
    // Exact comparison works because 0.1 is stored as given, with no arithmetic on the way.
    EXPECT_EQ(p.XTick(), 0.1);
    EXPECT_EQ(p.YMin(), 0.0);
    EXPECT_EQ(p.YMax(), 1.0);
    EXPECT_EQ(p.YTick(), 0.1);
    EXPECT_TRUE(p.Caption().isEmpty());
    EXPECT_TRUE(p.XLabel().isEmpty());
    EXPECT_TRUE(p.YLabel().isEmpty());
    EXPECT_FALSE(p.Grid());
    EXPECT_FALSE(p.Xauto_tick());
    EXPECT_FALSE(p.Xauto_scale());
    EXPECT_FALSE(p.Yauto_tick());
    EXPECT_FALSE(p.Yauto_scale());

    EXPECT_EQ(p.FGraphCount, 0);
    EXPECT_TRUE(p.FXNumbers);
    EXPECT_TRUE(p.FYNumbers);
    EXPECT_TRUE(p.FXSnapToTick);
    EXPECT_TRUE(p.FYSnapToTick);
    EXPECT_TRUE(p.FAutoMargins);
    EXPECT_TRUE(p.FMouseZoom);
    EXPECT_TRUE(p.FEraseBackground);
    EXPECT_FALSE(p.FNoPaint);
    EXPECT_FALSE(p.FPolar);
    EXPECT_FALSE(p.FEqualAspect);
    EXPECT_FALSE(p.FYIndependent);
    EXPECT_FALSE(p.FXReversed);
    EXPECT_FALSE(p.FYReversed);
    EXPECT_FALSE(p.FLockPlotWidth);
    EXPECT_FALSE(p.FLockPlotHeight);
    EXPECT_FALSE(p.FDuctMode);
    EXPECT_FALSE(p.FShowMarker);
    EXPECT_FALSE(p.FShowLegend);
    EXPECT_FALSE(p.FXZoomLock);
    EXPECT_FALSE(p.FYZoomLock);
    EXPECT_FALSE(p.FLevelsDescending);
    EXPECT_FALSE(p.FCoverMode);
    EXPECT_EQ(p.FMinTickSpacing, 30);
    EXPECT_EQ(p.FPlotWidth, 200);
    EXPECT_EQ(p.FPlotHeight, 200);
    EXPECT_EQ(p.FXResolution, 1.0);
    EXPECT_EQ(p.FYResolution, 1.0);
    EXPECT_EQ(p.FCoverData, nullptr);
    EXPECT_EQ(p.FRasterBits, nullptr);
    EXPECT_EQ(p.FRasterBitmap, nullptr);
    EXPECT_EQ(p.FLevelCount, 5);
    EXPECT_EQ(p.FLevel[1], 0.0);
}

TEST(GraphPanelConstruction, TenSlotsWithTheirPensAndColours)
{
    GraphPanel p;
    // Red is the low byte in these values, so slot 0 (0xFF0000) is blue and slot 1 (0x0000FF) is
    // red.
    const TColor colours[10] = {
        0xFF0000, 0x0000FF, 0x00FF00, 0x800080, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x000000, 0x800000, 0x808080};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.FGraphColor[i], colours[i]) << i;
        EXPECT_EQ(p.FPenStyle[i], 0) << i;
        EXPECT_EQ(p.FPenWidth[i], 1) << i;
        EXPECT_TRUE(p.FGraphVisible[i]) << i;
        EXPECT_EQ(p.FXData[i], nullptr) << i;
        EXPECT_EQ(p.FYData[i], nullptr) << i;
        EXPECT_TRUE(p.FGraphName[i].isEmpty()) << i;
    }
}

TEST(GraphPanelConstruction, FiveLevelsInYellowBlueLimeRedAqua)
{
    GraphPanel p;
    // Levels count from 1, so entry 0 is only a filler that the loop skips. A level reaches its
    // colour in two steps: level 1 has FLevelColor[1] = 10, and FPalette[10] is 0x00FFFF, yellow.
    const TColor levelColours[6] = {0, 0x00FFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(p.FPalette[p.FLevelColor[i]], levelColours[i]) << "level " << i;

    // The index runs nine ahead of the level and wraps at 256: level 246 gives 255, the last
    // palette entry, and level 247 gives 256 - 256 = 0.
    for (int i = 0; i <= 246; ++i)
        EXPECT_EQ(p.FLevelColor[i], i + 9) << i;
    EXPECT_EQ(p.FLevelColor[247], 0);
    EXPECT_EQ(p.FLevelColor[248], 1);
    EXPECT_EQ(p.FLevelColor[249], 2);

    // Palette entries 10 to 27. Grey 0x808080 and silver 0xC0C0C0 each occur twice, so a colour
    // does not identify a single entry.
    const TColor named[18] = {0x00FFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x808000, 0xC0C0C0,
        0x800080, 0x808080, 0x800000, 0x008080, 0x000000, 0xFFFFFF, 0x808080, 0x008000, 0x000080, 0xC0C0C0};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(p.FPalette[10 + i], named[i]) << 10 + i;
    // The rest up to 255 is white. Entries 0 to 9 are not checked here.
    for (int i = 28; i < 256; ++i)
        EXPECT_EQ(p.FPalette[i], 0xFFFFFFu) << i;
}

TEST(GraphPanelConstruction, BitmapHeaderAndColourTableBuiltOnceFromThePalette)
{
    GraphPanel p;
    ASSERT_NE(p.FBitmapInfo, nullptr);
    const qv::BitmapInfoHeader& h = p.FBitmapInfo->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 100);
    EXPECT_EQ(h.biHeight, 100);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    // Zero is allowed for the image size because the bitmap is uncompressed, and zero colours used
    // means the full table of 256 entries for 8 bits per pixel.
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);

    // Red is the low byte of a colour, the third byte of a table entry.
    struct Entry {
        // Index into both FPalette and bmiColors, which share their numbering.
        int value;
        qv::RgbQuad quad;
    };
    const Entry entries[] = {
        {10, {0x00, 0xFF, 0xFF, 0}}, // yellow
        {11, {0xFF, 0x00, 0x00, 0}}, // blue
        {13, {0x00, 0x00, 0xFF, 0}}, // red
        {16, {0x80, 0x80, 0x00, 0}}, // teal 0x808000
        {21, {0x00, 0x80, 0x80, 0}}, // olive 0x008080
        {26, {0x00, 0x00, 0x80, 0}}, // maroon 0x000080
        {100, {0xFF, 0xFF, 0xFF, 0}},
        {244, {0xFF, 0xFF, 0xFF, 0}},
        {245, {0xFF, 0xFF, 0xFF, 0}},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(p.FBitmapInfo->bmiColors[e.value], e.quad) << e.value;

    // The table is a copy: a later palette change does not reach it.
    p.FPalette[10] = 0x123456;
    // The extra parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ(p.FBitmapInfo->bmiColors[10], (qv::RgbQuad{0x00, 0xFF, 0xFF, 0}));
}

TEST(GraphPanelConstruction, HooksStartNull)
{
    // The hooks are globals, not panel members, so this holds only if no test run earlier in the
    // process leaves one set.
    EXPECT_EQ(CoverZoomHook, nullptr);
    EXPECT_EQ(AfterPaintHook, nullptr);
}

// --- properties -----------------------------------------------------------------

struct SetterCase {
    const char* name;
    std::function<void(GraphPanel&)> set;
    std::function<bool(const GraphPanel&)> stored;
};

TEST(GraphPanelProperties, EverySetterStoresAndRepaintsEvenWhenUnchanged)
{
    // Each value differs from the one a new panel has, so stored() cannot be true before set() has
    // run.
    const SetterCase cases[] = {
        {"Caption", [](GraphPanel& p) { p.SetCaption("Loss"); },
            [](const GraphPanel& p) { return p.Caption() == "Loss"; }},
        {"Grid", [](GraphPanel& p) { p.SetGrid(true); }, [](const GraphPanel& p) { return p.Grid(); }},
        {"Xauto_tick", [](GraphPanel& p) { p.SetXAutoTic(true); },
            [](const GraphPanel& p) { return p.Xauto_tick(); }},
        {"Xauto_scale", [](GraphPanel& p) { p.SetXAutoScal(true); },
            [](const GraphPanel& p) { return p.Xauto_scale(); }},
        {"XMax", [](GraphPanel& p) { p.SetXMax(7.5); }, [](const GraphPanel& p) { return p.XMax() == 7.5; }},
        {"XMin", [](GraphPanel& p) { p.SetXMin(-2.5); },
            [](const GraphPanel& p) { return p.XMin() == -2.5; }},
        {"XTick", [](GraphPanel& p) { p.SetDX(0.25); },
            [](const GraphPanel& p) { return p.XTick() == 0.25; }},
        {"XLabel", [](GraphPanel& p) { p.SetXLabel("km"); },
            [](const GraphPanel& p) { return p.XLabel() == "km"; }},
        {"Yauto_tick", [](GraphPanel& p) { p.SetYAutoTic(true); },
            [](const GraphPanel& p) { return p.Yauto_tick(); }},
        {"Yauto_scale", [](GraphPanel& p) { p.SetYAutoScal(true); },
            [](const GraphPanel& p) { return p.Yauto_scale(); }},
        {"YMax", [](GraphPanel& p) { p.SetYMax(40.0); },
            [](const GraphPanel& p) { return p.YMax() == 40.0; }},
        {"YMin", [](GraphPanel& p) { p.SetYMin(-40.0); },
            [](const GraphPanel& p) { return p.YMin() == -40.0; }},
        {"YTick", [](GraphPanel& p) { p.SetDY(10.0); },
            [](const GraphPanel& p) { return p.YTick() == 10.0; }},
        {"YLabel", [](GraphPanel& p) { p.SetYLabel("dB"); },
            [](const GraphPanel& p) { return p.YLabel() == "dB"; }},
        {"Color", [](GraphPanel& p) { p.SetColor(0x00C0FF); },
            [](const GraphPanel& p) { return p.Color() == 0x00C0FFu; }},
    };
    for (const SetterCase& c : cases) {
        // A fresh panel for each case keeps one setting, such as automatic scaling, from changing
        // what a later case stores or draws.
        Recorded r;
        GraphPanel& p = *r.panel;
        // Read after the canvas is installed, so only paints caused by the setter are counted.
        const int before = p.PaintCount();
        c.set(p);
        EXPECT_TRUE(c.stored(p)) << c.name;
        EXPECT_EQ(p.PaintCount(), before + 1) << c.name;
        c.set(p); // the same value again
        EXPECT_EQ(p.PaintCount(), before + 2) << c.name << " unchanged";
    }
}

TEST(GraphPanelProperties, PublishedUnderTheirNamesAndWrittenThroughTheSetters)
{
    Recorded r;
    GraphPanel& p = *r.panel;
    const char* names[] = {"Caption", "Grid", "Xauto_tick", "Xauto_scale", "XMax", "XMin", "XTick", "XLabel",
        "Yauto_tick", "Yauto_scale", "YMax", "YMin", "YTick", "YLabel", "Color"};
    const QMetaObject* mo = p.metaObject();
    for (const char* name : names) {
        const int index = mo->indexOfProperty(name);
        // An unknown name gives -1; the assertion stops the test before that index is used.
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(mo->property(index).isWritable()) << name;
    }
    const int before = p.PaintCount();
    // setProperty returns true only for a declared property; a misspelt name would become a
    // dynamic property and return false. The paint count below shows that the write went through
    // the setter.
    EXPECT_TRUE(p.setProperty("XMax", 5.0));
    EXPECT_EQ(p.XMax(), 5.0);
    EXPECT_EQ(p.PaintCount(), before + 1);
    EXPECT_TRUE(p.setProperty("XLabel", QStringLiteral("GHz")));
    EXPECT_EQ(p.XLabel(), QStringLiteral("GHz"));
    EXPECT_EQ(p.property("YTick").toDouble(), 0.1);
}

TEST(GraphPanelProperties, InvertedRangeIsAcceptedAndThePanelAsksToCheckTheLimits)
{
    Recorded r;
    GraphPanel& p = *r.panel;
    p.SetXMin(2.0); // above XMax = 1
    EXPECT_EQ(p.XMin(), 2.0);
    EXPECT_EQ(p.XMax(), 1.0);
    const auto texts = r.canvas->OpsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Check data limits!"));
    // The middle of the default 200 x 200 panel.
    EXPECT_EQ(texts[0].points[0], QPoint(100, 100));
    EXPECT_EQ(texts[0].align, qv::TA_CENTER | qv::TA_BOTTOM);
    // With an invalid range neither frame, axes nor curves may be drawn, so no line operation of
    // either kind is logged.
    EXPECT_TRUE(r.canvas->OpsOf(Kind::LineTo).empty());
    EXPECT_TRUE(r.canvas->OpsOf(Kind::Polyline).empty());
}

TEST(GraphPanelProperties, XTickReadsTheAutomaticSpacingAfterAPaint)
{
    // 200 px wide, labels "1", "0.9", "0" (18 px): s = 30, n = 6,
    // TickMark(1, 6) = 0.2; the second run measures "1", "0.8", "0" and
    // keeps 0.2.
    Recorded r;
    GraphPanel& p = *r.panel;
    // The setter itself paints, and that paint works out the spacing, so no separate Paint call is
    // needed before XTick is read.
    p.SetXAutoTic(true);
    EXPECT_DOUBLE_EQ(p.XTick(), 0.2);
}

// --- the picture -----------------------------------------------------------------

TEST(GraphPanelPicture, ResizeGivesANewPictureAndAPaint)
{
    GraphPanel p;
    // The panel has to be visible, because a hidden widget gets its resize event only when it is
    // shown.
    p.show();
    const int before = p.PaintCount();
    p.resize(320, 150);
    EXPECT_EQ(p.Picture().size(), QSize(320, 150));
    // A lower bound, since the window system may add paints of its own.
    EXPECT_GE(p.PaintCount(), before + 1);
}

TEST(GraphPanelPicture, PaintEventShowsExactlyThePicture)
{
    GraphPanel p;
    p.show();
    p.SetGrid(true);
    // grab() runs the widget's paint event into a pixmap. QImage comparison also fails on
    // differing formats, hence the conversion.
    const QImage shown = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, p.Picture());
    // The picture holds the frame in black somewhere.
    bool black = false;
    for (int y = 0; y < p.Picture().height() && !black; ++y)
        for (int x = 0; x < p.Picture().width() && !black; ++x)
            black = p.Picture().pixel(x, y) == 0xFF000000u;
    EXPECT_TRUE(black);
}

TEST(GraphPanelPicture, HiddenPanelSizesItsPictureWhenItPaints)
{
    GraphPanel p;
    p.resize(260, 90); // no resize event while hidden
    p.Paint();
    EXPECT_EQ(p.Picture().size(), QSize(260, 90));
}

TEST(GraphPanelPicture, SeriesPenIsGeometricOnlyForBrokenWidePens)
{
    struct Case {
        int style, width;
        bool geometric;
    };
    // A pen is geometric when its style is not 0 and its width is not 1. So {0, 3} is plain
    // because it is solid, {1, 1} because it is one wide, while {3, 0} is geometric although its
    // width is 0.
    const Case cases[] = {
        {0, 1, false}, {0, 3, false}, {1, 1, false}, {2, 1, false}, {1, 3, true}, {4, 2, true}, {3, 0, true}};
    for (const Case& c : cases) {
        Recorded r;
        const qv::PenHandle pen = r.panel->MakeSeriesPen(c.style, c.width, 0x00FF00);
        const auto created = r.canvas->OpsOf(c.geometric ? Kind::ExtCreatePen : Kind::CreatePen);
        ASSERT_EQ(created.size(), 1u) << c.style << "/" << c.width;
        EXPECT_EQ(created[0].handle, pen);
        EXPECT_EQ(created[0].pen, (qv::PenSettings{c.style, c.width, 0x00FF00, c.geometric}));
        EXPECT_TRUE(r.canvas->OpsOf(c.geometric ? Kind::CreatePen : Kind::ExtCreatePen).empty());
    }
}

// --- registration ----------------------------------------------------------------

TEST(GraphPanelRegistration, RegistersOnThePageCustom)
{
    Graphpanel::Register();
    const qv::ComponentInfo* info = qv::findComponent(QStringLiteral("GraphPanel"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->page, QStringLiteral("Custom"));
    EXPECT_EQ(info->includeFile, QStringLiteral("controls/graphpanel/graphpanel.h"));
    // Created without a parent, so nothing else deletes the widget and the unique_ptr has to own
    // it.
    std::unique_ptr<QWidget> w(info->create(nullptr));
    EXPECT_NE(qobject_cast<GraphPanel*>(w.get()), nullptr);
}

// --- ownership -------------------------------------------------------------------

TEST(GraphPanelOwnership, CurveCopiesBelongToThePanel)
{
    Recorded r;
    GraphPanel& p = *r.panel;
    auto x = std::make_unique<double[]>(10);
    auto y = std::make_unique<double[]>(10);
    for (int i = 0; i < 10; ++i) {
        x[i] = i;
        y[i] = 10 * i;
    }
    // Copies elements 5 to 9 to the start of slot 2: five points, last index 9 - 5 = 4, and the
    // first x is 5.
    p.StoreCurveCopy(2, x.get(), y.get(), 5, 9);
    x.reset(); // the caller's arrays may go at once
    y.reset();
    EXPECT_EQ(p.FLastIndex[2], 4);
    ASSERT_NE(p.FXData[2], nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.FXData[2][i], 5 + i);
        EXPECT_EQ(p.FYData[2][i], 50 + 10 * i);
    }

    // The source slot ends up null, so the curve has one owner and is not freed twice.
    p.MoveCurve(2, 0);
    EXPECT_EQ(p.FXData[2], nullptr);
    EXPECT_EQ(p.FYData[2], nullptr);
    EXPECT_EQ(p.FLastIndex[0], 4);
    EXPECT_EQ(p.FXData[0][4], 9.0);

    p.FreeCurve(0);
    EXPECT_EQ(p.FXData[0], nullptr);
    EXPECT_EQ(p.FYData[0], nullptr);

    // first - 1 as the last index stores an empty series.
    double one[1] = {3.0};
    p.StoreCurveCopy(1, one, one, 0, -1);
    EXPECT_EQ(p.FLastIndex[1], -1);
}

TEST(GraphPanelOwnership, CoverageGridHasTheAskedShapeAndReplacesThePreviousOne)
{
    Recorded r;
    GraphPanel& p = *r.panel;
    // Indexed by column first, then row.
    float** grid = p.AllocateCoverGraph(300, 200);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, p.FCoverData);
    EXPECT_EQ(p.FCoverColumns, 300);
    EXPECT_EQ(p.FCoverRows, 200);
    for (int j = 0; j < 300; ++j)
        for (int k = 0; k < 200; ++k)
            grid[j][k] = float(j + k); // every cell writable
    // 299 + 199 = 498, which a float holds exactly.
    EXPECT_EQ(grid[299][199], 498.0f);
    EXPECT_FALSE(p.FCoverMode);
    // The absolute count, so neither construction nor installing the canvas has painted either.
    EXPECT_EQ(p.PaintCount(), 0); // no repaint

    const long live = gLiveBlocks.load();
    // The new grid replaces the old one, whose columns are freed; grid must not be used from here
    // on.
    p.AllocateCoverGraph(3, 4);
    EXPECT_EQ(p.FCoverColumns, 3);
    EXPECT_EQ(p.FCoverRows, 4);
    // 301 blocks freed (300 columns and the table), 4 taken (the list that
    // owns the columns keeps its room)
    EXPECT_EQ(gLiveBlocks.load(), live - 301 + 4);

    // A non-positive size gives an empty table rather than a bad allocation.
    float** empty = p.AllocateCoverGraph(-5, 10);
    EXPECT_NE(empty, nullptr);
    // The column count keeps the value asked for, even a negative one, so it is not always a
    // usable loop bound.
    EXPECT_EQ(p.FCoverColumns, -5);
    float** noRows = p.AllocateCoverGraph(2, 0);
    ASSERT_NE(noRows, nullptr);
    // A column without rows still has a non-null pointer.
    EXPECT_NE(noRows[0], nullptr);
}

// Returns how many more blocks are live after the work than before. The std::function is built
// before the first reading and destroyed after the second, so a block of its own does not show in
// the result.
long LiveBlocksAfter(const std::function<void()>& work)
{
    const long before = gLiveBlocks.load();
    work();
    return gLiveBlocks.load() - before;
}

void FillPanel(GraphPanel& p, bool withCurvesAndGrid)
{
    if (!withCurvesAndGrid)
        return;
    // These buffers are freed on return, so only the panel's own copies stay in the live count.
    std::vector<double> x(50), y(50);
    for (int i = 0; i < 50; ++i) {
        x[i] = i;
        y[i] = i * 0.5;
    }
    for (int i = 0; i < 10; ++i)
        p.StoreCurveCopy(i, x.data(), y.data(), 0, 49);
    p.FGraphCount = 10;
    p.AllocateCoverGraph(40, 30);
}

TEST(GraphPanelOwnership, DestroyingAPanelReleasesEverythingItHeld)
{
    for (bool full : {false, true}) {
        // Qt fills some caches on first use; let it do so before counting.
        {
            GraphPanel warm;
            FillPanel(warm, full);
        }
        long held = 0;
        const long left = LiveBlocksAfter([&] {
            auto p = std::make_unique<GraphPanel>();
            // Read after construction, so held counts just what FillPanel added and not the blocks
            // of the panel itself.
            const long empty = gLiveBlocks.load();
            FillPanel(*p, full);
            held = gLiveBlocks.load() - empty;
            p.reset();
        });
        EXPECT_EQ(left, 0) << (full ? "ten curves and a grid" : "empty panel");
        // 20 curve arrays; 40 columns, their table and the list that owns them
        EXPECT_EQ(held, full ? 20 + 40 + 1 + 1 : 0);
    }
}

} // namespace
