/*
 * Draws the canvas primitives, given in panel pixels, either into a picture with a device pixel
 * ratio or through a painter the caller has opened. Thin lines and frames on the canvas's own
 * picture are converted to device pixels and written one by one through a PixelWriter, once
 * ExactPixels has agreed. What remains goes through WithPainter, which sets hints, pen mode and
 * clip before the drawing step runs. DeviceScale ties the two routes together: positions, hairline
 * widths and dash lengths are derived from it.
 */
#include "platform/canvas_painter.h"
#include "platform/penlook.h"
#include "platform/pixelwriter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

PainterCanvas::PainterCanvas(QImage* picture) : picture_(picture) {}

// The painter stays the caller's: it must be active while the canvas draws, and it is saved and
// restored around each use but not ended here.
PainterCanvas::PainterCanvas(QPainter* painter) : painter_(painter) {}

QPaintDevice* PainterCanvas::Device() const
{
    if (painter_ != nullptr)
        return painter_->device();
    return picture_ != nullptr && !picture_->isNull() ? picture_ : nullptr;
}

// A painter that has not begun has no engine and counts as a raster, as does the canvas's own
// picture.
bool PainterCanvas::IsVector() const
{
    if (painter_ == nullptr || painter_->paintEngine() == nullptr)
        return false;
    switch (painter_->paintEngine()->type()) {
    case QPaintEngine::SVG:
    case QPaintEngine::Pdf:
    case QPaintEngine::Picture: return true;
    default: return false;
    }
}

// Device pixels per panel pixel. Vector devices count as 1 because their geometry stays in panel
// pixels; the result is never below 1, so Hairline can divide by it.
qreal PainterCanvas::DeviceScale() const
{
    if (IsVector())
        return 1.0;
    const QPaintDevice* device = Device();
    return device != nullptr ? std::max<qreal>(device->devicePixelRatioF(), 1.0) : 1.0;
}

qreal PainterCanvas::Hairline() const
{
    return 1.0 / DeviceScale();
}

// The centre of the first device pixel of a panel pixel: at ratio 2, x = 10 gives 10.25, the
// middle of device column 20.
QPointF PainterCanvas::HairlinePoint(QPoint p) const
{
    const qreal half = Hairline() / 2;
    return QPointF(p.x() + half, p.y() + half);
}

// Runs draw on the painter in use, after hints, mode and clip are set, so that draw can override
// them, as text and images do with the mode.
template <class Draw> void PainterCanvas::WithPainter(Draw&& draw)
{
    auto prepare = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Only a raster has pixels to combine; a vector device draws over.
        if (mode_ == PenMode::NotXor && !IsVector())
            painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        if (clipOn_)
            painter.setClipRect(QRectF(clip_));
        draw(painter);
    };
    if (painter_ != nullptr) {
        painter_->save();
        prepare(*painter_);
        painter_->restore();
        return;
    }
    if (picture_ == nullptr || picture_->isNull())
        return;
    QPainter painter(picture_);
    prepare(painter);
}

QPen PainterCanvas::PenFor(const PenSettings& gdiPen) const
{
    QPen pen(QColor::fromRgb(RgbOf(gdiPen.color)));
    if (gdiPen.width > 1) {
        // Wide pens: the width in panel pixels, round ends and joins, dashes
        // only for geometric pens (an ordinary wide pen draws solid).
        pen.setWidthF(gdiPen.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        const QList<qreal> dashes = gdiPen.geometric ? GeometricDashes(gdiPen.style) : QList<qreal>{};
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        return pen;
    }
    // Hairlines. On a raster a cosmetic pen is one device pixel whatever the
    // scale; on a vector device the line is one panel pixel wide.
    const std::vector<int> runs = ThinDashPattern(gdiPen.style);
    const qreal scale = DeviceScale();
    if (IsVector()) {
        pen.setWidthF(1.0);
        pen.setCosmetic(false);
        // Square ends reach the outer edges of the end pixels, so the
        // corners of a frame close.
        pen.setCapStyle(runs.empty() ? Qt::SquareCap : Qt::FlatCap);
    } else {
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
    }
    pen.setJoinStyle(Qt::MiterJoin);
    if (!runs.empty()) {
        // The runs are panel pixels; a cosmetic pattern counts device pixels.
        QList<qreal> pattern;
        // At ratio 2 a run of 3 becomes 6, so a dash covers the same stretch of the panel at any
        // ratio.
        for (int run : runs)
            pattern.push_back(run * scale);
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Tells whether thin lines can be written pixel by pixel, which takes a non-null picture of the
// canvas's own; with a caller's painter the answer is false. As a side effect the picture is
// converted to a 32-bit format where needed, so this call has to come before a PixelWriter is
// opened.
bool PainterCanvas::ExactPixels()
{
    if (picture_ == nullptr || picture_->isNull())
        return false;
    if (picture_->format() != QImage::Format_RGB32 && picture_->format() != QImage::Format_ARGB32) {
        const qreal ratio = picture_->devicePixelRatio();
        *picture_ = picture_->convertToFormat(QImage::Format_RGB32);
        picture_->setDevicePixelRatio(ratio);
    }
    return true;
}

QPoint PainterCanvas::DevicePoint(QPoint p) const
{
    const qreal s = DeviceScale();
    return QPoint(int(std::lround(p.x() * s)), int(std::lround(p.y() * s)));
}

// Rounds the two edges, not the size, so rectangles that touch on the panel also touch on the
// device. At ratio 1.5, panel column 1 becomes device column 2, and panel column 2 becomes device
// columns 3 and 4.
QRect PainterCanvas::DeviceRect(const QRect& r) const
{
    const QPoint tl = DevicePoint(r.topLeft());
    const QPoint end = DevicePoint(QPoint(r.left() + r.width(), r.top() + r.height()));
    return QRect(tl, QSize(end.x() - tl.x(), end.y() - tl.y()));
}

// The dash runs in device pixels; a run keeps at least one pixel whatever the rounding gives.
std::vector<int> PainterCanvas::DevicePattern(int style) const
{
    std::vector<int> runs = ThinDashPattern(style);
    const qreal s = DeviceScale();
    for (int& run : runs)
        run = std::max(1, int(std::lround(run * s)));
    return runs;
}

void PainterCanvas::LineTo(int x, int y)
{
    const QPoint points[2] = {pos_, QPoint(x, y)};
    Polyline(points);
    pos_ = QPoint(x, y);
}

void PainterCanvas::Polyline(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    const PenSettings gdiPen = pens_.Current();
    if (gdiPen.style == psNull)
        return;
    // ExactPixels is asked second, so that a wide pen, which QPainter draws, does not trigger the
    // conversion.
    if (gdiPen.width <= 1 && ExactPixels()) {
        // The panel's pixel rule at device pixels: the line between the
        // top-left device pixels of its ends, the end pixel left out.
        PixelWriter out(*picture_, clipOn_, DeviceRect(clip_), mode_);
        const std::vector<int> pattern = DevicePattern(gdiPen.style);
        const QRgb color = RgbOf(gdiPen.color);
        // DevicePoint's rounding, with the scale looked up once for the
        // whole line.
        const qreal s = DeviceScale();
        auto device
            = [s](QPoint p) { return QPoint(int(std::lround(p.x() * s)), int(std::lround(p.y() * s))); };
        // Counted in device pixels like the pattern, and carried from segment to segment so that
        // dashes run on round the corners.
        std::int64_t offset = 0;
        QPoint a = device(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const QPoint b = device(points[i]);
            offset += drawThinLine(out, a.x(), a.y(), b.x(), b.y(), color, pattern, offset);
            a = b;
        }
        return;
    }
    std::vector<QPointF> path;
    path.reserve(points.size());
    // At ratio 2 the point 10 goes to 10.5 for a wide pen, the centre of the panel pixel, and to
    // 10.25 for a hairline, the centre of its first device pixel.
    for (QPoint p : points)
        path.push_back(gdiPen.width > 1 ? QPointF(p.x() + 0.5, p.y() + 0.5) : HairlinePoint(p));
    const QPen pen = PenFor(gdiPen);
    WithPainter([&](QPainter& painter) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(path.data(), static_cast<int>(path.size()));
    });
}

void PainterCanvas::DrawCurves(std::span<const CurveRuns> curves)
{
    constexpr std::size_t kBandPoints = 5000; // fewer are drawn by one thread
    std::size_t points = 0;
    bool thin = true;
    for (const CurveRuns& curve : curves) {
        points += curve.points.size();
        thin = thin && curve.pen.width <= 1;
    }
    const unsigned cores = UsableCores();
    // ExactPixels stands last because it may convert the picture; once it has returned true, the
    // bands can share the buffer without it being replaced.
    if (!thin || cores < 2 || points < kBandPoints || !ExactPixels()) {
        Canvas::DrawCurves(curves);
        return;
    }
    for (const CurveRuns& curve : curves)
        pens_.Delete(pens_.Create(curve.pen));
    const qreal s = DeviceScale();
    // The device points, worked out once for all bands.
    std::vector<std::vector<QPoint>> devicePoints(curves.size());
    // The copies keep pen, clip and run ends, and just the points are exchanged. The clip stays in
    // panel pixels until the band callback converts it.
    std::vector<CurveRuns> onDevice(curves.begin(), curves.end());
    for (std::size_t k = 0; k < curves.size(); ++k) {
        devicePoints[k].reserve(curves[k].points.size());
        for (QPoint p : curves[k].points)
            devicePoints[k].emplace_back(int(std::lround(p.x() * s)), int(std::lround(p.y() * s)));
        // A view into devicePoints, which therefore gets its full size at the start and must
        // outlive the drawing.
        onDevice[k].points = devicePoints[k];
    }
    DrawInBands(picture_->width(), picture_->height(), std::span<const CurveRuns>(onDevice), cores,
        [&](const CurveRuns& curve, const QRect& rows) {
            if (curve.pen.style == psNull)
                return;
            const QRect clip(curve.clipLeft, curve.clipTop, std::max(0, curve.clipRight - curve.clipLeft),
                std::max(0, curve.clipBottom - curve.clipTop));
            // Both rectangles are in device pixels here; the cut keeps a band's writes to its own
            // rows.
            PixelWriter out(*picture_, true, DeviceRect(clip).intersected(rows), mode_);
            const std::vector<int> pattern = DevicePattern(curve.pen.style);
            const QRgb color = RgbOf(curve.pen.color);
            DrawThinRunsInBand(out, curve, rows, color, pattern);
        });
    clipOn_ = false;
}

void PainterCanvas::PolylineF(std::span<const QPointF> points)
{
    if (!IsVector()) {
        // On a raster the points are rounded to panel pixels and passed to Polyline, so a line
        // looks the same through either call.
        Canvas::PolylineF(points);
        return;
    }
    if (points.size() < 2)
        return;
    const PenSettings gdiPen = pens_.Current();
    if (gdiPen.style == psNull)
        return;
    // Where Polyline puts a pixel point, for a one-pixel and a wide pen alike
    // on a vector device: its pixel's centre.
    std::vector<QPointF> path;
    path.reserve(points.size());
    for (const QPointF& p : points)
        path.emplace_back(p.x() + 0.5, p.y() + 0.5);
    const QPen pen = PenFor(gdiPen);
    WithPainter([&](QPainter& painter) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(path.data(), static_cast<int>(path.size()));
    });
}

void PainterCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const qreal w = qreal(right) - left;
    const qreal h = qreal(bottom) - top;
    if (w <= 0 || h <= 0)
        return;
    const PenSettings gdiPen = pens_.Current();
    const bool outline = gdiPen.style != psNull;
    // The outline runs along the outer panel pixels (right and bottom edges
    // exclusive, as at ratio 1); the inside fills what the outline leaves.
    if (ExactPixels() && gdiPen.width <= 1) {
        // In device pixels: the outline on the top-left device pixels of the
        // outer panel pixels, the inside everything between.
        PixelWriter out(*picture_, clipOn_, DeviceRect(clip_), mode_);
        const QPoint tl = DevicePoint(QPoint(left, top));
        // br is exclusive. At ratio 2, left 10 and right 20 put the outline on device columns 20
        // to 38 (19 doubles to 38, and 1 more makes 39); without an outline the fill covers 20 to
        // 39.
        const QPoint br = outline ? DevicePoint(QPoint(right - 1, bottom - 1)) + QPoint(1, 1)
                                  : DevicePoint(QPoint(right, bottom));
        if (brushStyle_ == BrushStyle::Solid) {
            const int inset = outline ? 1 : 0;
            // The outline takes one device pixel on each side, which leaves columns 21 to 37 in
            // the example above.
            const QRect inside = QRect(
                QPoint(tl.x() + inset, tl.y() + inset), QPoint(br.x() - 1 - inset, br.y() - 1 - inset))
                                     .intersected(out.bounds());
            out.fill(inside, RgbOf(brushColor_));
        }
        if (outline)
            WalkBorder(out, tl.x(), tl.y(), br.x(), br.y(), RgbOf(gdiPen.color), DevicePattern(gdiPen.style));
        return;
    }
    const qreal line = outline ? Hairline() : 0.0;
    WithPainter([&](QPainter& painter) {
        if (brushStyle_ == BrushStyle::Solid) {
            const qreal insetRight = outline ? 1.0 : 0.0;
            // The right outline lies on the first device pixel of panel column right - 1, so the
            // inside ends at right - 1: at ratio 2, a rectangle from 10 to 20 is filled from 10.5
            // to 19.
            const QRectF inside(left + line, top + line, w - line - insetRight, h - line - insetRight);
            if (inside.width() > 0 && inside.height() > 0)
                painter.fillRect(inside, QColor::fromRgb(RgbOf(brushColor_)));
        }
        if (!outline)
            return;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(PenFor(gdiPen));
        if (gdiPen.width > 1) {
            painter.drawRect(QRectF(left + 0.5, top + 0.5, w - 1, h - 1));
            return;
        }
        const QPointF a = HairlinePoint(QPoint(left, top));
        const QPointF b = HairlinePoint(QPoint(right - 1, bottom - 1));
        // When the rectangle is one pixel wide or high, a and b share a column or row, and a box
        // would go over the same line twice.
        if (w == 1 || h == 1)
            painter.drawLine(a, b);
        else
            painter.drawRect(QRectF(a, b));
    });
}

static QFontMetrics metricsOn(const QFont& font, QPaintDevice* device)
{
    return device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
}

void PainterCanvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty() || Device() == nullptr)
        return;
    const QFontMetrics fm = metricsOn(font_, Device());
    const QPoint origin = TextOrigin(fm, x, y, text);
    WithPainter([&](QPainter& painter) {
        // Text is drawn over, never combined with what is below.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(font_);
        painter.setPen(QColor::fromRgb(RgbOf(fontColor_)));
        painter.drawText(QPointF(origin), text);
    });
}

int PainterCanvas::TextHeight(const QString&) const
{
    return metricsOn(font_, Device()).height();
}

int PainterCanvas::TextWidth(const QString& text) const
{
    return metricsOn(font_, Device()).horizontalAdvance(text);
}

void PainterCanvas::StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
    const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight)
{
    QPaintDevice* device = Device();
    if (device == nullptr || raster.bits == nullptr || raster.colors == nullptr)
        return;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    // Worked out in device pixels, so that each one takes the source pixel
    // under its own centre: the bands' edges are as fine as the device.
    const qreal s = DeviceScale();
    auto toDevice = [s](qint64 v) { return static_cast<qint64>(std::llround(v * s)); };
    const qint64 x0 = toDevice(destX), y0 = toDevice(destY);
    // The size comes from the rounded edges, so adjoining strips meet: at ratio 1.5, panel column
    // 0 takes device columns 0 and 1, and panel column 1 takes device column 2.
    const qint64 w = toDevice(qint64(destX) + destWidth) - x0;
    const qint64 h = toDevice(qint64(destY) + destHeight) - y0;
    if (w <= 0 || h <= 0)
        return;
    // The part that can be seen, right and bottom exclusive. Cutting it out first keeps the image
    // made below no larger than the device.
    qint64 vl = std::max<qint64>(x0, 0), vt = std::max<qint64>(y0, 0);
    qint64 vr = std::min<qint64>(x0 + w, device->width());
    qint64 vb = std::min<qint64>(y0 + h, device->height());
    if (clipOn_) {
        vl = std::max(vl, toDevice(clip_.left()));
        vt = std::max(vt, toDevice(clip_.top()));
        vr = std::min(vr, toDevice(qint64(clip_.left()) + clip_.width()));
        vb = std::min(vb, toDevice(qint64(clip_.top()) + clip_.height()));
    }
    if (vr <= vl || vb <= vt)
        return;

    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(raster.colors[i].red, raster.colors[i].green, raster.colors[i].blue);
    QImage image(int(vr - vl), int(vb - vt), QImage::Format_ARGB32);
    // Places whose source lies outside the raster stay transparent and show what is already drawn
    // there.
    image.fill(Qt::transparent);
    for (qint64 y = vt; y < vb; ++y) {
        const qint64 j = y - y0;
        const qint64 fromTop = (2 * j + 1) * srcHeight / (2 * h);
        const qint64 row = qint64(srcY) + srcHeight - 1 - fromTop; // bottom-up
        if (row < 0 || row >= raster.height)
            continue;
        const unsigned char* line = raster.bits + row * raster.stride;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y - vt)));
        for (qint64 x = vl; x < vr; ++x) {
            // Two source columns on three panel columns at ratio 2 (w = 6) give 0, 0, 0, 1, 1, 1:
            // the colour changes in the middle of a panel column.
            const qint64 col = srcX + (2 * (x - x0) + 1) * srcWidth / (2 * w);
            if (col < 0 || col >= raster.width)
                continue;
            out[x - vl] = table[line[col]];
        }
    }
    // Back in panel coordinates, where the device's scale puts one image pixel on one device
    // pixel.
    const QRectF target(vl / s, vt / s, (vr - vl) / s, (vb - vt) / s);
    WithPainter([&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The clip has already been applied above, in whole device pixels.
        painter.setClipping(false);
        painter.drawImage(target, image);
    });
}

QImage PainterCanvas::CopyArea(const QRect& area) const
{
    const QImage* source = picture_;
    // A caller's painter may be drawing into an image, and then that image can be read back.
    if (painter_ != nullptr && painter_->device() != nullptr
        && painter_->device()->devType() == QInternal::Image)
        source = static_cast<const QImage*>(painter_->device());
    // A vector device has no pixels to read, so a white picture of the requested size stands in; a
    // negative width or height becomes 0.
    if (source == nullptr || source->isNull() || IsVector()) {
        QImage blank(area.size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    const qreal s = DeviceScale();
    const QRect deviceArea(int(std::lround(area.x() * s)), int(std::lround(area.y() * s)),
        int(std::lround(area.width() * s)), int(std::lround(area.height() * s)));
    QImage copy = source->copy(deviceArea).convertToFormat(QImage::Format_RGB32);
    // With the ratio set, the copy again measures the requested area in panel pixels.
    copy.setDevicePixelRatio(s);
    return copy;
}

} // namespace qv
