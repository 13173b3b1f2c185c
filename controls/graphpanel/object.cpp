// GraphPanel: construction, properties, destruction, registration, and the
// storage the panel owns (curve copies, coverage grid, raster).

#include "controls/graphpanel/graphpanel.h"

#include "platform/canvas_image.h"
#include "platform/registry.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstdint>

void (*CoverZoomHook)() = nullptr;
void (*AfterPaintHook)() = nullptr;

namespace {

QImage blankPicture(QSize size, TColor color)
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(QColor(qv::GetRValue(color), qv::GetGValue(color), qv::GetBValue(color)));
    return image;
}

} // namespace

GraphPanel::GraphPanel(QWidget* owner) : QWidget(owner)
{
    // Every member starts at its value in the class; here only what the
    // widget, the tables and the picture need set up at run time.
    setCursor(Qt::CrossCursor);
    setMouseTracking(true); // moves with no button held reach OnMouseMove too
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 200);

    // The raster value of each level.
    for (int i = 0; i < kLevelColors; ++i)
        FLevelColor[i] = static_cast<unsigned char>((i + 9) & 0xFF);

    // The palette: white from 10 up, then the named colours of 10 to 27,
    // so level 1 is yellow, 2 blue, 3 lime, 4 red, 5 aqua.
    for (int i = 10; i < 256; ++i)
        FPalette[i] = qv::clWhite;
    const TColor named[] = {qv::clYellow, qv::clBlue, qv::clLime, qv::clRed, qv::clAqua, qv::clFuchsia,
        qv::clTeal, qv::clSilver, qv::clPurple, qv::clGray, qv::clNavy, qv::clOlive, qv::clBlack, qv::clWhite,
        qv::clGray, qv::clGreen, qv::clMaroon, qv::clSilver};
    std::copy(std::begin(named), std::end(named), FPalette + 10);

    // The raster's bitmap header and colour table, built once from the
    // palette: later palette changes reach the legend boxes, not the raster.
    FBitmapInfo = std::make_unique<qv::BitmapInfo>();
    qv::BitmapInfoHeader& h = FBitmapInfo->bmiHeader;
    h.biSize = 40;
    h.biWidth = 100;
    h.biHeight = 100;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = 0;
    h.biSizeImage = 0;
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    for (int v = 0; v < 256; ++v)
        FBitmapInfo->bmiColors[v] = qv::RgbQuad{};
    for (int v = 10; v <= 244; ++v) {
        const TColor c = FPalette[v];
        FBitmapInfo->bmiColors[v] = qv::RgbQuad{static_cast<std::uint8_t>(qv::GetBValue(c)),
            static_cast<std::uint8_t>(qv::GetGValue(c)), static_cast<std::uint8_t>(qv::GetRValue(c)), 0};
    }
    FBitmapInfo->bmiColors[245] = qv::RgbQuad{255, 255, 255, 0};

    // The picture the panel draws on.
    FPicture = blankPicture(size(), FColor);
    FCanvas = std::make_unique<qv::ImageCanvas>(&FPicture);
    FCanvas->SetFont(font());
    FPictureCanvas = FCanvas.get();
}

// The header, the raster, the curve copies, the grid and the texts are
// owned members: they go with the panel.
GraphPanel::~GraphPanel() = default;

// --- properties --------------------------------------------------------------

void GraphPanel::SetColor(TColor color)
{
    FColor = color;
    Paint();
}

void GraphPanel::SetCaption(const QString& value)
{
    FCaption = value;
    Paint();
}

void GraphPanel::SetGrid(bool value)
{
    FGrid = value;
    Paint();
}

void GraphPanel::SetXAutoTic(bool value)
{
    FXAutoTick = value;
    Paint();
}

void GraphPanel::SetXAutoScal(bool value)
{
    FXAutoScale = value;
    Paint();
}

void GraphPanel::SetXMax(double value)
{
    FXMax = value;
    Paint();
}

void GraphPanel::SetXMin(double value)
{
    FXMin = value;
    Paint();
}

void GraphPanel::SetDX(double value)
{
    FXTick = value;
    Paint();
}

void GraphPanel::SetXLabel(const QString& value)
{
    FXLabel = value;
    Paint();
}

void GraphPanel::SetYAutoTic(bool value)
{
    FYAutoTick = value;
    Paint();
}

void GraphPanel::SetYAutoScal(bool value)
{
    FYAutoScale = value;
    Paint();
}

void GraphPanel::SetYMax(double value)
{
    FYMax = value;
    Paint();
}

void GraphPanel::SetYMin(double value)
{
    FYMin = value;
    Paint();
}

void GraphPanel::SetDY(double value)
{
    FYTick = value;
    Paint();
}

void GraphPanel::SetYLabel(const QString& value)
{
    FYLabel = value;
    Paint();
}

// --- the picture -------------------------------------------------------------

void GraphPanel::EnsurePictureSize()
{
    // Above ratio 1 the picture has the screen's device pixels (export.cpp).
    const double ratio = PictureRatio();
    if (ratio > 1.0 || FPicture.devicePixelRatio() != 1.0) {
        if (FPicture.deviceIndependentSize() != QSizeF(Width(), Height())
            || FPicture.devicePixelRatio() != ratio)
            AdoptPicture(NewPicture());
        return;
    }
    if (FPicture.size() != QSize(Width(), Height()))
        FPicture = blankPicture(QSize(Width(), Height()), FColor);
}

void GraphPanel::paintEvent(QPaintEvent* event)
{
    // The picture is drawn by Paint(); showing it is only a copy.
    // A picture drawn for another device pixel ratio (the panel moved to
    // another screen) is drawn again first.
    if (FPicture.devicePixelRatio() != PictureRatio())
        Paint();
    QPainter painter(this);
    const qreal ratio = FPicture.devicePixelRatio();
    if (ratio == 1.0) {
        painter.drawImage(event->rect().topLeft(), FPicture, event->rect());
        return;
    }
    const QRectF area(event->rect());
    painter.drawImage(area, FPicture,
        QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

void GraphPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (PictureRatio() > 1.0 || FPicture.devicePixelRatio() != 1.0)
        AdoptPicture(NewPicture());
    else
        FPicture = blankPicture(size(), FColor);
    Paint();
}

void GraphPanel::SetCanvasForTesting(std::unique_ptr<qv::Canvas> canvas)
{
    FCanvas = std::move(canvas);
}

// --- owned storage ---------------------------------------------------------------

void GraphPanel::StoreCurveCopy(int slot, const double* x, const double* y, int first, int last)
{
    if (slot < 0 || slot >= kMaxGraphs)
        return;
    FreeCurve(slot);
    const std::int64_t count = std::max<std::int64_t>(std::int64_t(last) - first + 1, 0);
    FLastIndex[slot] = static_cast<int>(count - 1);
    FXStore[slot] = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(count));
    FYStore[slot] = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(count));
    if (count > 0) {
        if (x != nullptr)
            std::copy(x + first, x + first + count, FXStore[slot].get());
        else
            std::fill_n(FXStore[slot].get(), count, 0.0);
        if (y != nullptr)
            std::copy(y + first, y + first + count, FYStore[slot].get());
        else
            std::fill_n(FYStore[slot].get(), count, 0.0);
    }
    FXData[slot] = FXStore[slot].get();
    FYData[slot] = FYStore[slot].get();
}

void GraphPanel::FreeCurve(int slot)
{
    if (slot < 0 || slot >= kMaxGraphs)
        return;
    FXStore[slot].reset();
    FYStore[slot].reset();
    FXData[slot] = nullptr;
    FYData[slot] = nullptr;
}

void GraphPanel::MoveCurve(int from, int to)
{
    if (from < 0 || from >= kMaxGraphs || to < 0 || to >= kMaxGraphs || from == to)
        return;
    FXStore[to] = std::move(FXStore[from]);
    FYStore[to] = std::move(FYStore[from]);
    FXData[to] = FXStore[to].get();
    FYData[to] = FYStore[to].get();
    FXData[from] = nullptr;
    FYData[from] = nullptr;
    FLastIndex[to] = FLastIndex[from];
}

float** GraphPanel::AllocateCoverGraph(int columns, int rows)
{
    FreeCoverGrid();
    FCoverColumns = columns;
    FCoverRows = rows;
    // A non-positive size gives an empty table (or empty columns) rather than
    // an invalid allocation; CoverGraph does nothing with such a grid.
    const std::size_t n = static_cast<std::size_t>(std::max(columns, 0));
    const std::size_t m = static_cast<std::size_t>(std::max(rows, 0));
    FCoverTable = std::make_unique<float*[]>(n);
    FCoverColumnStore.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        FCoverColumnStore.push_back(std::make_unique_for_overwrite<float[]>(m));
        FCoverTable[j] = FCoverColumnStore.back().get();
    }
    FCoverData = FCoverTable.get();
    return FCoverData;
}

void GraphPanel::FreeCoverGrid()
{
    // The columns first, then the column table.
    FCoverColumnStore.clear();
    FCoverTable.reset();
    FCoverData = nullptr;
}

// --- registration ----------------------------------------------------------------

namespace Graphpanel {

void Register()
{
    qv::registerComponent(qv::ComponentInfo{QStringLiteral("GraphPanel"), QStringLiteral("Custom"),
        QStringLiteral("controls/graphpanel/graphpanel.h"),
        [](QWidget* parent) -> QWidget* { return new GraphPanel(parent); }});
}

} // namespace Graphpanel
