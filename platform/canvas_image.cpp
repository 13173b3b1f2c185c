/*
 * Draws the canvas primitives into the caller's picture in whole pixels. Thin lines and outlines,
 * fills and palette rasters go through a PixelWriter; wider pens and text go through a QPainter
 * opened for that one call. Position, pens, clip and mode are state inherited from CanvasState and
 * read when a primitive is drawn. Drawing first brings the picture to a 32-bit format and then
 * opens the writer or painter, in that order.
 */
#include "platform/canvas_image.h"
#include "platform/penlook.h"
#include "platform/pixelwriter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qv {

ImageCanvas::ImageCanvas(QImage* target) : target_(target) {}

namespace {

QPen widePen(const PenSettings& gdiPen)
{
    QPen pen(QColor::fromRgb(RgbOf(gdiPen.color)));
    pen.setWidth(gdiPen.width);
    // Wide GDI pens end and join round, ordinary and geometric alike; only
    // geometric pens keep their dashes when wide (an ordinary wide pen draws
    // solid).
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const QList<qreal> dashes = gdiPen.geometric ? GeometricDashes(gdiPen.style) : QList<qreal>{};
    if (dashes.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(dashes);
    return pen;
}

void preparePainter(QPainter& painter, PenMode mode, bool clipOn, const QRect& clip)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The result is not (source xor destination), so a second pass undoes the first: 0xF0 drawn
    // with 0x0F becomes 0x00, and 0x00 drawn with 0x0F becomes 0xF0 again.
    if (mode == PenMode::NotXor)
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (clipOn)
        painter.setClipRect(clip);
}

// Must run before a PixelWriter or QPainter is opened on the image, since a conversion replaces
// its pixel buffer. ARGB32 is left alone because its pixels have the same 32-bit layout.
void ensureRgb32(QImage& image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void ImageCanvas::LineTo(int x, int y)
{
    const QPoint points[2] = {pos_, QPoint(x, y)};
    Polyline(points);
    // Moves even when the pen is null or the picture empty, so the next line still starts where it
    // should.
    pos_ = QPoint(x, y);
}

void ImageCanvas::Polyline(std::span<const QPoint> points)
{
    if (points.size() < 2 || target_->isNull())
        return;
    const PenSettings pen = pens_.Current();
    if (pen.style == psNull)
        return;
    ensureRgb32(*target_);
    if (pen.width <= 1) {
        PixelWriter out(*target_, clipOn_, clip_, mode_);
        const std::vector<int> pattern = ThinDashPattern(pen.style);
        const QRgb color = RgbOf(pen.color);
        // Carried from segment to segment, so dashes run on round the corners instead of starting
        // afresh at each point; the next call begins at 0 again.
        std::int64_t offset = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            offset += drawThinLine(out, points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(),
                color, pattern, offset);
        return;
    }
    QPainter painter(target_);
    preparePainter(painter, mode_, clipOn_, clip_);
    painter.setPen(widePen(pen));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// Batches of fewer points than this are drawn by one thread.
constexpr std::size_t kBandPoints = 5000;

// Draws large batches of thin curves in bands side by side and leaves other batches to the base
// class, which calls Polyline run by run.
void ImageCanvas::DrawCurves(std::span<const CurveRuns> curves)
{
    std::size_t points = 0;
    bool thin = true;
    for (const CurveRuns& curve : curves) {
        points += curve.points.size();
        thin = thin && curve.pen.width <= 1;
    }
    const unsigned cores = UsableCores();
    // The band drawing writes pixels directly and has no way to draw a wide pen, so a single wide
    // curve sends the whole batch through the base class.
    if (!thin || target_->isNull() || cores < 2 || points < kBandPoints) {
        Canvas::DrawCurves(curves);
        return;
    }
    // Done before the bands start: they share this pixel buffer, and a conversion would replace
    // it.
    ensureRgb32(*target_);
    // The pens are made and deleted as one curve after the other would.
    for (const CurveRuns& curve : curves)
        pens_.Delete(pens_.Create(curve.pen));
    DrawInBands(
        target_->width(), target_->height(), curves, cores, [&](const CurveRuns& curve, const QRect& rows) {
            if (curve.pen.style == psNull)
                return;
            // Clip edges 10 and 50 give width 40, columns 10 to 49; reversed edges give width 0
            // rather than a negative one.
            const QRect clip(curve.clipLeft, curve.clipTop, std::max(0, curve.clipRight - curve.clipLeft),
                std::max(0, curve.clipBottom - curve.clipTop));
            // Cutting the clip to the band's rows keeps each band's writes to its own part of the
            // picture.
            PixelWriter out(*target_, true, clip.intersected(rows), mode_);
            const std::vector<int> pattern = ThinDashPattern(curve.pen.style);
            const QRgb color = RgbOf(curve.pen.color);
            DrawThinRunsInBand(out, curve, rows, color, pattern);
        });
    // The base class ends a curve with ClearClip, so a clip set before the call is gone afterwards
    // whichever way was taken.
    clipOn_ = false;
}

void ImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (target_->isNull())
        return;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const std::int64_t w = std::int64_t(right) - left;
    const std::int64_t h = std::int64_t(bottom) - top;
    if (w <= 0 || h <= 0)
        return;
    ensureRgb32(*target_);
    const PenSettings pen = pens_.Current();
    const bool outline = pen.style != psNull;

    // The inside: everything but the one-pixel border (with a null pen the
    // border is filled too).
    if (brushStyle_ == BrushStyle::Solid) {
        PixelWriter out(*target_, clipOn_, clip_, mode_);
        const QRgb color = RgbOf(brushColor_);
        // Worked out wide: a rectangle may be wider than an int can count.
        const std::int64_t inset = outline ? 1 : 0;
        const QRect& b = out.bounds();
        const std::int64_t l = std::max<std::int64_t>(std::int64_t(left) + inset, b.left());
        const std::int64_t t = std::max<std::int64_t>(std::int64_t(top) + inset, b.top());
        // With an outline, left 10 and right 20 fill columns 11 to 18, the border taking 10 and
        // 19. Cutting to the writer's bounds also brings the values back into int range for the
        // QRect below.
        const std::int64_t r = std::min<std::int64_t>(std::int64_t(right) - 1 - inset, b.right());
        const std::int64_t btm = std::min<std::int64_t>(std::int64_t(bottom) - 1 - inset, b.bottom());
        // A rectangle two pixels wide has no inside: left 10 and right 12 give l = 11 and r = 10,
        // hence the empty QRect.
        const QRect inside
            = r < l || btm < t ? QRect() : QRect(QPoint(int(l), int(t)), QPoint(int(r), int(btm)));
        out.fill(inside, color);
    }
    if (!outline)
        return;

    if (pen.width > 1) {
        QPainter painter(target_);
        preparePainter(painter, mode_, clipOn_, clip_);
        painter.setPen(widePen(pen));
        painter.setBrush(Qt::NoBrush);
        // Qt's outline runs to x + width, so one less puts its centre line on the last column and
        // row.
        painter.drawRect(left, top, int(w) - 1, int(h) - 1);
        return;
    }

    PixelWriter out(*target_, clipOn_, clip_, mode_);
    WalkBorder(out, left, top, right, bottom, RgbOf(pen.color), ThinDashPattern(pen.style));
}

// Keeps to the clip but not to the pen mode: text is drawn over the picture even under not-xor.
void ImageCanvas::TextOut(int x, int y, const QString& text)
{
    if (target_->isNull() || text.isEmpty())
        return;
    ensureRgb32(*target_);
    QFontMetrics fm(font_, target_);
    // drawText wants the left end of the baseline, so the anchor and alignment are turned into
    // that point first.
    const QPoint origin = TextOrigin(fm, x, y, text);
    QPainter painter(target_);
    if (clipOn_)
        painter.setClipRect(clip_);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(RgbOf(fontColor_)));
    painter.drawText(origin, text);
}

// Measured for the picture's resolution; an empty picture has none, so the
// font's own metrics stand in.
static QFontMetrics metricsFor(const QFont& font, QImage* target)
{
    return target->isNull() ? QFontMetrics(font) : QFontMetrics(font, target);
}

int ImageCanvas::TextHeight(const QString&) const
{
    return metricsFor(font_, target_).height();
}

int ImageCanvas::TextWidth(const QString& text) const
{
    return metricsFor(font_, target_).horizontalAdvance(text);
}

void ImageCanvas::StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
    const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight)
{
    if (target_->isNull() || raster.bits == nullptr || raster.colors == nullptr)
        return;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    ensureRgb32(*target_);
    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(raster.colors[i].red, raster.colors[i].green, raster.colors[i].blue);

    // Copy, whatever the current pen mode is: a raster replaces what lies below it.
    PixelWriter out(*target_, clipOn_, clip_, PenMode::Copy);
    const QRect visible = QRect(destX, destY, destWidth, destHeight).intersected(out.bounds());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // Each destination pixel takes the source pixel under its centre.
        const std::int64_t j = y - destY;
        // Doubling keeps the half-pixel centre in whole numbers. With two source rows on four
        // destination rows, j = 0 to 3 gives 0, 0, 1, 1, counted from the top.
        const std::int64_t fromTop = (2 * j + 1) * srcHeight / (2 * std::int64_t(destHeight));
        const std::int64_t row = std::int64_t(srcY) + srcHeight - 1 - fromTop; // bottom-up
        if (row < 0 || row >= raster.height)
            continue;
        const unsigned char* line = raster.bits + row * raster.stride;
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const std::int64_t i = x - destX;
            const std::int64_t col = srcX + (2 * i + 1) * srcWidth / (2 * std::int64_t(destWidth));
            if (col < 0 || col >= raster.width)
                continue;
            out.put(x, y, table[line[col]]);
        }
    }
}

// The result is a copy of its own, so later drawing does not change it.
QImage ImageCanvas::CopyArea(const QRect& area) const
{
    return target_->copy(area).convertToFormat(QImage::Format_RGB32);
}

} // namespace qv
