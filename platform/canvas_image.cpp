#include "platform/canvas_image.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qv {

namespace {

QRgb toRgb(TColor c)
{
    // System colours carry a flag in the high byte; the only one the panel's
    // hosts hand over is the button face, which Windows shows as light grey.
    if (c == clBtnFace)
        return qRgb(240, 240, 240);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// On/off run lengths of the broken one-pixel pens, in pixels (what Windows
// draws for them).
std::vector<int> dashPattern(int style)
{
    switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

constexpr int psNull = 5;

bool dashOn(const std::vector<int>& pattern, std::int64_t position)
{
    if (pattern.empty())
        return true;
    std::int64_t total = 0;
    for (int run : pattern)
        total += run;
    std::int64_t p = position % total;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i])
            return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

} // namespace

ImageCanvas::ImageCanvas(QImage* target) : target_(target) {}

PenHandle ImageCanvas::CreatePen(int style, int width, TColor color)
{
    return pens_.Create(PenSettings{style, width, color, false});
}

PenHandle ImageCanvas::ExtCreatePen(int style, int width, TColor color)
{
    return pens_.Create(PenSettings{style, width, color, true});
}

PenHandle ImageCanvas::SelectPen(PenHandle pen)
{
    return pens_.Select(pen).value_or(kCanvasPen);
}

bool ImageCanvas::DeletePen(PenHandle pen)
{
    return pens_.Delete(pen).has_value();
}

void ImageCanvas::SetPenColor(TColor color)
{
    pens_.SetCanvasColor(color);
}

void ImageCanvas::SetPenWidth(int width)
{
    pens_.SetCanvasWidth(width);
}

void ImageCanvas::SetPenStyle(int style)
{
    pens_.SetCanvasStyle(style);
}

// ---------------------------------------------------------------------------
// Pixel-exact drawing for one-pixel pens. QPainter draws the end pixel of a
// line and, under exclusive-or modes, may touch a shared vertex twice; GDI
// leaves the end pixel out, which is what lets a polyline or an outline be
// drawn twice in not-xor mode and vanish.
// ---------------------------------------------------------------------------

namespace {

class PixelWriter {
public:
    PixelWriter(QImage& image, bool clipOn, const QRect& clip, PenMode mode)
        : bits_(image.bits()), stride_(image.bytesPerLine()), mode_(mode)
    {
        bounds_ = QRect(0, 0, image.width(), image.height());
        if (clipOn)
            bounds_ = bounds_.intersected(clip);
    }

    const QRect& bounds() const { return bounds_; }

    void put(std::int64_t x, std::int64_t y, QRgb color)
    {
        if (x < bounds_.left() || x > bounds_.right() || y < bounds_.top() || y > bounds_.bottom())
            return;
        QRgb& px = reinterpret_cast<QRgb*>(bits_ + y * stride_)[x];
        if (mode_ == PenMode::NotXor)
            px = 0xFF000000u | (~(color ^ px) & 0x00FFFFFFu);
        else
            px = color;
    }

private:
    uchar* bits_;
    qsizetype stride_;
    PenMode mode_;
    QRect bounds_;
};

// The pixels of the line from (x0, y0) towards (x1, y1), the end pixel left
// out: along the major axis, step k puts the minor coordinate at the nearest
// pixel of the ideal line (halves away from the start). Returns the number
// of steps, so a polyline can carry its dash pattern on.
std::int64_t drawThinLine(PixelWriter& out, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                          std::int64_t y1, QRgb color, const std::vector<int>& pattern,
                          std::int64_t dashOffset)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = std::llabs(dx);
    const std::int64_t ady = std::llabs(dy);
    const std::int64_t steps = std::max(adx, ady);
    if (steps == 0)
        return 0;
    const std::int64_t sx = dx < 0 ? -1 : 1;
    const std::int64_t sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t smajor = xMajor ? sx : sy;
    const std::int64_t minorDelta = xMajor ? ady : adx;
    const QRect& b = out.bounds();
    if (b.isEmpty())
        return steps;
    const std::int64_t lo = xMajor ? b.left() : b.top();
    const std::int64_t hi = xMajor ? b.right() : b.bottom();
    // Only the steps whose major coordinate lies inside the bounds can show.
    std::int64_t kFrom, kTo;
    if (smajor > 0) {
        kFrom = lo - major0;
        kTo = hi - major0;
    } else {
        kFrom = major0 - hi;
        kTo = major0 - lo;
    }
    kFrom = std::max<std::int64_t>(kFrom, 0);
    kTo = std::min<std::int64_t>(kTo, steps - 1);
    // minorStep = (2 k minorDelta + steps) / (2 steps), carried from step to
    // step as quotient and remainder instead of divided out per pixel (the
    // numerator grows by 2 minorDelta <= 2 steps, so at most one carry).
    const std::int64_t den = 2 * steps;
    std::int64_t num = 2 * kFrom * minorDelta + steps;
    std::int64_t minorStep = num / den;
    std::int64_t rem = num % den;
    const bool solid = pattern.empty();
    for (std::int64_t k = kFrom; k <= kTo; ++k) {
        if (solid || dashOn(pattern, dashOffset + k)) {
            const std::int64_t x = xMajor ? x0 + sx * k : x0 + sx * minorStep;
            const std::int64_t y = xMajor ? y0 + sy * minorStep : y0 + sy * k;
            out.put(x, y, color);
        }
        rem += 2 * minorDelta;
        if (rem >= den) {
            rem -= den;
            ++minorStep;
        }
    }
    return steps;
}

QPen widePen(const PenSettings& gdiPen)
{
    QPen pen(QColor::fromRgb(toRgb(gdiPen.color)));
    pen.setWidth(gdiPen.width);
    // Wide GDI pens end and join round, ordinary and geometric alike; only
    // geometric pens keep their dashes when wide (an ordinary wide pen draws
    // solid).
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // In pen widths. Round caps add half a width to each end of every dash,
    // so the drawn dashes are one width longer and the gaps one width
    // shorter than written: a dash shows 3 widths long, a dot as a round dot,
    // each gap 2 widths.
    QList<qreal> dashes;
    if (gdiPen.geometric) {
        constexpr qreal dot = 0.01;
        switch (gdiPen.style) {
        case psDash: dashes = {2, 3}; break;
        case psDot: dashes = {dot, 3}; break;
        case psDashDot: dashes = {2, 3, dot, 3}; break;
        case psDashDotDot: dashes = {2, 3, dot, 3, dot, 3}; break;
        default: break;
        }
    }
    if (dashes.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(dashes);
    return pen;
}

void preparePainter(QPainter& painter, PenMode mode, bool clipOn, const QRect& clip)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (mode == PenMode::NotXor)
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (clipOn)
        painter.setClipRect(clip);
}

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
        const std::vector<int> pattern = dashPattern(pen.style);
        const QRgb color = toRgb(pen.color);
        std::int64_t offset = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            offset += drawThinLine(out, points[i - 1].x(), points[i - 1].y(), points[i].x(),
                                   points[i].y(), color, pattern, offset);
        return;
    }
    QPainter painter(target_);
    preparePainter(painter, mode_, clipOn_, clip_);
    painter.setPen(widePen(pen));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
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
        const QRgb color = toRgb(brushColor_);
        const int inset = outline ? 1 : 0;
        const QRect inside = QRect(left + inset, top + inset, int(w) - 2 * inset, int(h) - 2 * inset)
                                 .intersected(out.bounds());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                out.put(x, y, color);
    }
    if (!outline)
        return;

    if (pen.width > 1) {
        QPainter painter(target_);
        preparePainter(painter, mode_, clipOn_, clip_);
        painter.setPen(widePen(pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(left, top, int(w) - 1, int(h) - 1);
        return;
    }

    // The border walked once around, every pixel exactly once, with the dash
    // pattern running on.
    PixelWriter out(*target_, clipOn_, clip_, mode_);
    const std::vector<int> pattern = dashPattern(pen.style);
    const QRgb color = toRgb(pen.color);
    std::int64_t k = 0;
    auto dot = [&](std::int64_t x, std::int64_t y) {
        if (dashOn(pattern, k++))
            out.put(x, y, color);
    };
    const std::int64_t r = right - 1;
    const std::int64_t b = bottom - 1;
    if (h == 1) {
        for (std::int64_t x = left; x <= r; ++x)
            dot(x, top);
        return;
    }
    if (w == 1) {
        for (std::int64_t y = top; y <= b; ++y)
            dot(left, y);
        return;
    }
    for (std::int64_t x = left; x <= r; ++x)
        dot(x, top);
    for (std::int64_t y = top + 1; y <= b; ++y)
        dot(r, y);
    for (std::int64_t x = r - 1; x >= left; --x)
        dot(x, b);
    for (std::int64_t y = b - 1; y > top; --y)
        dot(left, y);
}

unsigned ImageCanvas::SetTextAlign(unsigned align)
{
    unsigned previous = align_;
    align_ = align;
    return previous;
}

void ImageCanvas::TextOut(int x, int y, const QString& text)
{
    if (target_->isNull() || text.isEmpty())
        return;
    ensureRgb32(*target_);
    QFontMetrics fm(font_, target_);
    const int width = fm.horizontalAdvance(text);
    int left = x;
    switch (align_ & TA_HORZ_MASK) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
    }
    int baseline = y + fm.ascent();
    switch (align_ & TA_VERT_MASK) {
    case TA_BOTTOM: baseline = y - fm.descent(); break;
    case TA_BASELINE: baseline = y; break;
    default: break;
    }
    QPainter painter(target_);
    if (clipOn_)
        painter.setClipRect(clip_);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(toRgb(fontColor_)));
    painter.drawText(QPoint(left, baseline), text);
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

void ImageCanvas::SetClipRect(int left, int top, int right, int bottom)
{
    clipOn_ = true;
    // QRect(l, t, w, h) covers l .. l+w-1: right and bottom stay outside.
    clip_ = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void ImageCanvas::StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
                                       const PaletteRaster& raster,
                                       int srcX, int srcY, int srcWidth, int srcHeight)
{
    if (target_->isNull() || raster.bits == nullptr || raster.colors == nullptr)
        return;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    ensureRgb32(*target_);
    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(raster.colors[i].red, raster.colors[i].green, raster.colors[i].blue);

    PixelWriter out(*target_, clipOn_, clip_, PenMode::Copy);
    const QRect visible = QRect(destX, destY, destWidth, destHeight).intersected(out.bounds());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // Each destination pixel takes the source pixel under its centre.
        const std::int64_t j = y - destY;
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

QImage ImageCanvas::CopyArea(const QRect& area) const
{
    return target_->copy(area).convertToFormat(QImage::Format_RGB32);
}

} // namespace qv
