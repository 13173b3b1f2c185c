#pragma once
// Pixel-exact drawing of one-pixel pens on an RGB32 image, the way GDI draws
// them: QPainter draws the end pixel of a line and, under exclusive-or
// modes, may touch a shared vertex twice; GDI leaves the end pixel out,
// which is what lets a polyline or an outline be drawn twice in not-xor
// mode and vanish. The image canvas draws with these at the panel's pixels,
// the painter canvas at device pixels on a picture with a pixel ratio.

#include "platform/canvas.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace qv {

// Whether step position of a broken pen's pattern (on/off run lengths) is on.
inline bool dashOn(const std::vector<int>& pattern, std::int64_t position)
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

    PenMode mode() const { return mode_; }

    // put for every pixel of the area within the bounds, a row at a time.
    void fill(const QRect& area, QRgb color)
    {
        const QRect r = area.intersected(bounds_);
        if (r.isEmpty())
            return;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits_ + y * stride_) + r.left();
            if (mode_ == PenMode::NotXor) {
                for (int x = 0; x < r.width(); ++x)
                    row[x] = 0xFF000000u | (~(color ^ row[x]) & 0x00FFFFFFu);
            } else {
                std::fill_n(row, r.width(), color);
            }
        }
    }

    // Pixels from one row to the next.
    std::ptrdiff_t rowStep() const { return static_cast<std::ptrdiff_t>(stride_ / qsizetype(sizeof(QRgb))); }

    // The pixel at (x, y), for a caller that has checked the bounds.
    QRgb& at(std::int64_t x, std::int64_t y) { return reinterpret_cast<QRgb*>(bits_ + y * stride_)[x]; }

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
inline std::int64_t drawThinLine(PixelWriter& out, std::int64_t x0, std::int64_t y0, std::int64_t x1,
    std::int64_t y1, QRgb color, const std::vector<int>& pattern, std::int64_t dashOffset)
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
    if (solid && out.mode() == PenMode::Copy) {
        // The same pixels without the per-pixel tests: the steps are within
        // the bounds along the major axis already, so only the minor one is
        // checked.
        const std::int64_t minorLo = xMajor ? b.top() : b.left();
        const std::int64_t minorHi = xMajor ? b.bottom() : b.right();
        const std::int64_t minor0 = xMajor ? y0 : x0;
        const std::int64_t sminor = xMajor ? sy : sx;
        if (minorDelta == 0 && kFrom <= kTo) {
            // A horizontal or vertical line (most segments of a thinned
            // curve are vertical): one row or column of pixels.
            if (minor0 < minorLo || minor0 > minorHi)
                return steps;
            const std::int64_t first = major0 + smajor * kFrom;
            QRgb* p = xMajor ? &out.at(first, minor0) : &out.at(minor0, first);
            const std::ptrdiff_t step = (xMajor ? 1 : out.rowStep()) * smajor;
            for (std::int64_t k = kFrom;; ++k) {
                *p = color;
                if (k == kTo)
                    break;
                p += step; // never past the last pixel drawn
            }
            return steps;
        }
        for (std::int64_t k = kFrom; k <= kTo; ++k) {
            const std::int64_t minor = minor0 + sminor * minorStep;
            if (minor >= minorLo && minor <= minorHi) {
                const std::int64_t major = major0 + smajor * k;
                if (xMajor)
                    out.at(major, minor) = color;
                else
                    out.at(minor, major) = color;
            }
            rem += 2 * minorDelta;
            if (rem >= den) {
                rem -= den;
                ++minorStep;
            }
        }
        return steps;
    }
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

// The one-pixel border of the rectangle left..right-1 x top..bottom-1,
// walked once around so every pixel is drawn exactly once, with the dash
// pattern running on. Only the pixels inside the writer's bounds are
// visited; the pattern's position skips over the rest, so a border reaching
// far beyond the picture costs what its visible part costs and shows the
// same dashes.
inline void WalkBorder(PixelWriter& out, std::int64_t left, std::int64_t top, std::int64_t right,
    std::int64_t bottom, QRgb color, const std::vector<int>& pattern)
{
    const std::int64_t w = right - left;
    const std::int64_t h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    const QRect& bounds = out.bounds();
    std::int64_t k = 0;
    // count pixels from (x0, y0) in steps of (sx, sy), one of them 0.
    auto edge = [&](std::int64_t x0, std::int64_t y0, int sx, int sy, std::int64_t count) {
        if (count <= 0)
            return;
        std::int64_t from = 0, to = count - 1;
        auto keepWithin = [&](std::int64_t start, int step, std::int64_t lo, std::int64_t hi) {
            if (step == 0) {
                if (start < lo || start > hi)
                    to = -1;
            } else if (step > 0) {
                from = std::max(from, lo - start);
                to = std::min(to, hi - start);
            } else {
                from = std::max(from, start - hi);
                to = std::min(to, start - lo);
            }
        };
        if (!bounds.isEmpty()) {
            keepWithin(x0, sx, bounds.left(), bounds.right());
            keepWithin(y0, sy, bounds.top(), bounds.bottom());
            for (std::int64_t i = from; i <= to; ++i)
                if (dashOn(pattern, k + i))
                    out.put(x0 + sx * i, y0 + sy * i, color);
        }
        k += count;
    };
    const std::int64_t r = right - 1;
    const std::int64_t b = bottom - 1;
    if (h == 1) {
        edge(left, top, 1, 0, w);
        return;
    }
    if (w == 1) {
        edge(left, top, 0, 1, h);
        return;
    }
    edge(left, top, 1, 0, w);        // top, left to right
    edge(r, top + 1, 0, 1, h - 1);   // right side, downwards
    edge(r - 1, b, -1, 0, w - 1);    // bottom, right to left
    edge(left, b - 1, 0, -1, h - 2); // left side, upwards, short of the top
}

// A curve's polylines as thin lines through out, within the band rows of a
// picture (DrawInBands), each polyline's dashes starting afresh: as drawing
// the whole picture at once puts them, band by band.
inline void DrawThinRunsInBand(
    PixelWriter& out, const CurveRuns& curve, const QRect& rows, QRgb color, const std::vector<int>& pattern)
{
    std::size_t begin = 0;
    for (std::size_t end : curve.runEnds) {
        std::int64_t offset = 0;
        for (std::size_t i = begin + 1; i < end; ++i) {
            const QPoint a = curve.points[i - 1], b = curve.points[i];
            // A segment wholly above or below the band puts no pixel in
            // it; only its length carries the dashes on.
            if ((a.y() < rows.top() && b.y() < rows.top())
                || (a.y() > rows.bottom() && b.y() > rows.bottom()))
                offset += std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            else
                offset += drawThinLine(out, a.x(), a.y(), b.x(), b.y(), color, pattern, offset);
        }
        begin = end;
    }
}

// Cores this process may run on.
inline unsigned UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Curves drawn into bands of a picture's rows side by side: each band is
// drawn by one thread, curve after curve in order, its writers limited to
// its rows, so every pixel gets what drawing the curves one after the other
// gives it. draw(curve, rows) draws one curve within the rows.
template <class Curve, class Draw>
void DrawInBands(int width, int height, std::span<const Curve> curves, unsigned bands, Draw&& draw)
{
    bands = std::max(1u, std::min<unsigned>(bands, static_cast<unsigned>(std::max(height / 32, 1))));
    auto band = [&](unsigned b) {
        const int top = static_cast<int>(std::int64_t(height) * b / bands);
        const int bottom = static_cast<int>(std::int64_t(height) * (b + 1) / bands);
        for (const Curve& curve : curves)
            draw(curve, QRect(0, top, width, bottom - top));
    };
    std::vector<std::jthread> helpers;
    for (unsigned b = 1; b < bands; ++b) {
        try {
            helpers.emplace_back(band, b);
        } catch (const std::system_error&) {
            band(b); // no thread to spare: this band here
        }
    }
    band(0);
}

} // namespace qv
