#pragma once
// The arithmetic behind GraphPanel::PlotArray, kept apart from the panel so
// it can be read and tested without a window:
//
//   PreClip          the curve cut to the axis ranges in data units: every
//                    input point plus the points where a segment crosses an
//                    edge line, each marked as drawable or as a gap;
//   PixelMapping     the forward conversions of the last scale (the axis
//                    maps of plot/axis_map.h) for the million-point loop,
//                    with the fast test of which points need no clamping;
//   ColumnReducer    a run of pixel points thinned to at most five points
//                    per pixel column with exactly the pixels of the whole
//                    run, for one-pixel solid pens.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/axis_map.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace qv::curve {

inline constexpr double kGap = GraphPanel::kGapMarker;

struct PlotRange {
    double xmin, xmax, ymin, ymax;
};

// A non-finite coordinate breaks the curve like the gap marker: it has no
// pixel, and a segment with such an end has no edge crossings.
inline bool IsGapPoint(double x, double y)
{
    return x == kGap || y == kGap || !std::isfinite(x) || !std::isfinite(y);
}

inline bool IsOutside(const PlotRange& r, double x, double y)
{
    return x < r.xmin || x > r.xmax || y < r.ymin || y > r.ymax;
}

inline bool IsDrawable(const PlotRange& r, double x, double y)
{
    return !IsGapPoint(x, y) && !IsOutside(r, x, y);
}

// IsDrawable for the bulk of a curve: with finite range ends, being inside
// the closed range already rules out infinities and NaN, and the tests are
// combined without branches.
struct DrawableTest {
    PlotRange r;
    bool finiteRange;

    explicit DrawableTest(const PlotRange& range)
        : r(range),
          finiteRange(std::isfinite(range.xmin) && std::isfinite(range.xmax) && std::isfinite(range.ymin)
              && std::isfinite(range.ymax))
    {}
    bool operator()(double x, double y) const
    {
        if (!finiteRange)
            return IsDrawable(r, x, y);
        return static_cast<bool>(
            (x >= r.xmin) & (x <= r.xmax) & (y >= r.ymin) & (y <= r.ymax) & (x != kGap) & (y != kGap));
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define QV_CURVE_AVX2 1
// Four doubles at a time where the processor has AVX2, chosen at run time so
// the program still runs on any x86-64. The same IEEE operations in the same
// order as the scalar and SSE2 code, so the results are the same.
inline bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// FirstNotDrawable's loop over whole groups of four: returns the first
// index of a group with a point that is not drawable (or where it stopped).
__attribute__((target("avx2"))) inline int SkipDrawable4(
    const double* xs, const double* ys, int i, int to, const PlotRange& r)
{
    const __m256d xmin = _mm256_set1_pd(r.xmin), xmax = _mm256_set1_pd(r.xmax);
    const __m256d ymin = _mm256_set1_pd(r.ymin), ymax = _mm256_set1_pd(r.ymax);
    const __m256d gap = _mm256_set1_pd(kGap);
    for (; i + 4 <= to + 1; i += 4) {
        const __m256d x = _mm256_loadu_pd(xs + i);
        const __m256d y = _mm256_loadu_pd(ys + i);
        __m256d ok = _mm256_and_pd(_mm256_cmp_pd(x, xmin, _CMP_GE_OQ), _mm256_cmp_pd(x, xmax, _CMP_LE_OQ));
        ok = _mm256_and_pd(
            ok, _mm256_and_pd(_mm256_cmp_pd(y, ymin, _CMP_GE_OQ), _mm256_cmp_pd(y, ymax, _CMP_LE_OQ)));
        ok = _mm256_and_pd(
            ok, _mm256_and_pd(_mm256_cmp_pd(x, gap, _CMP_NEQ_UQ), _mm256_cmp_pd(y, gap, _CMP_NEQ_UQ)));
        if (_mm256_movemask_pd(ok) != 0xF)
            break;
    }
    return i;
}
#endif

// The first index in from .. to whose point is not drawable, or to + 1; for
// finite range ends (DrawableTest::finiteRange).
inline int FirstNotDrawable(const double* xs, const double* ys, int from, int to, const PlotRange& r)
{
    int i = from;
#if defined(QV_CURVE_AVX2)
    if (HasAvx2())
        i = SkipDrawable4(xs, ys, i, to, r);
#endif
#if defined(__SSE2__)
    const __m128d xmin = _mm_set1_pd(r.xmin), xmax = _mm_set1_pd(r.xmax);
    const __m128d ymin = _mm_set1_pd(r.ymin), ymax = _mm_set1_pd(r.ymax);
    const __m128d gap = _mm_set1_pd(kGap);
    for (; i + 2 <= to + 1; i += 2) {
        const __m128d x = _mm_loadu_pd(xs + i);
        const __m128d y = _mm_loadu_pd(ys + i);
        __m128d ok = _mm_and_pd(_mm_cmpge_pd(x, xmin), _mm_cmple_pd(x, xmax));
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmpge_pd(y, ymin), _mm_cmple_pd(y, ymax)));
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmpneq_pd(x, gap), _mm_cmpneq_pd(y, gap)));
        const int mask = _mm_movemask_pd(ok);
        if (mask != 3)
            return (mask & 1) ? i + 1 : i;
    }
#endif
    const DrawableTest drawable(r);
    for (; i <= to; ++i)
        if (!drawable(xs[i], ys[i]))
            return i;
    return to + 1;
}

// Runs the pre-clip over points first .. last of x, y and hands every work
// point, in order, to the sink:
//   sink.Point(x, y, gap)      one work point; gap is true for a gap in the
//                              input and for a point outside the range (those
//                              become gaps before drawing);
//   sink.Span(x, y, from, to)  the input points from .. to, all drawable,
//                              each followed by a drawable point, so no edge
//                              crossing lies between them (the bulk of a
//                              curve inside its ranges goes this way).
// A last below first gives no work points.
template <class Sink>
void PreClip(const double* x, const double* y, int first, int last, const PlotRange& r, Sink&& sink)
{
    if (last < first)
        return;
    // Crossings are only looked for where a segment strictly changes sides;
    // a segment whose ends differ by no more than this along the tested axis
    // is taken as parallel to the edge.
    constexpr double kParallel = 1e-10;
    const DrawableTest drawable(r);
    int k = first;
    while (k < last) {
        if (drawable(x[k], y[k]) && drawable(x[k + 1], y[k + 1])) {
            // Both ends inside the closed range: no edge line can be crossed.
            // Spans are kept short enough that the sink reads them again
            // from the cache.
            constexpr int kMaxSpan = 1024;
            const int limit = last - k > kMaxSpan ? k + kMaxSpan : last;
            int m = k + 1;
            if (drawable.finiteRange) {
                m = FirstNotDrawable(x, y, k + 2, limit, r) - 1;
            } else {
                while (m < limit && drawable(x[m + 1], y[m + 1]))
                    ++m;
            }
            sink.Span(x, y, k, m - 1);
            k = m;
            continue;
        }
        const double x0 = x[k], y0 = y[k], x1 = x[k + 1], y1 = y[k + 1];
        ++k;
        if (IsGapPoint(x0, y0) || IsGapPoint(x1, y1)) {
            sink.Point(x0, y0, IsGapPoint(x0, y0) || IsOutside(r, x0, y0));
            continue;
        }
        sink.Point(x0, y0, IsOutside(r, x0, y0));
        auto crossX = [&](double edge) {
            if ((x0 - edge) * (x1 - edge) < 0 && std::fabs(x0 - x1) > kParallel) {
                const double yc = y0 + (y1 - y0) * (edge - x0) / (x1 - x0);
                if (yc >= r.ymin && yc <= r.ymax)
                    sink.Point(edge, yc, IsOutside(r, edge, yc));
            }
        };
        auto crossY = [&](double edge) {
            if ((y0 - edge) * (y1 - edge) < 0 && std::fabs(y0 - y1) > kParallel) {
                const double xc = x0 + (x1 - x0) * (edge - y0) / (y1 - y0);
                if (xc >= r.xmin && xc <= r.xmax)
                    sink.Point(xc, edge, IsOutside(r, xc, edge));
            }
        };
        crossX(r.xmin);
        crossX(r.xmax);
        crossY(r.ymin);
        crossY(r.ymax);
    }
    const double xl = x[last], yl = y[last];
    if (!IsGapPoint(xl, yl))
        sink.Point(xl, yl, IsOutside(r, xl, yl));
}

// A sink made of one function f(x, y, gap) for every work point.
template <class F> struct PointSink {
    F f;
    void Point(double x, double y, bool gap) { f(x, y, gap); }
    void Span(const double* x, const double* y, int from, int to)
    {
        for (int i = from; i <= to; ++i)
            f(x[i], y[i], false);
    }
};
template <class F> PointSink(F) -> PointSink<F>;

// One point of the work list as the pre-clip leaves it: a gap carries the
// marker in y.
struct WorkPoint {
    double x, y;
    friend bool operator==(const WorkPoint&, const WorkPoint&) = default;
};

inline std::vector<WorkPoint> PreClipList(
    const double* x, const double* y, int first, int last, const PlotRange& r)
{
    std::vector<WorkPoint> out;
    PreClip(x, y, first, last, r, PointSink{[&](double px, double py, bool gap) {
        out.push_back({px, gap ? kGap : py});
    }});
    return out;
}

// The forward conversions with the scale of the last SetScale.
struct PixelMapping {
    double xmin, ymin, xscale, yscale;
    int left, top, plotWidth, plotHeight;
    bool xReversed, yReversed;

    // Set by Of when every value inside the x (y) range maps to a pixel well
    // inside the int range and short of kFarPixel, so that a plain
    // truncation gives what X (Y) gives; the conversions are monotonic, so
    // the two ends of the range decide.
    bool plainX = false, plainY = false;

    static PixelMapping Of(const GraphPanel& p)
    {
        PixelMapping m{p.FXMin, p.FYMin, p.FXScale, p.FYScale, p.FLeftMargin, p.FTopMargin, p.FPlotWidth,
            p.FPlotHeight, p.FXReversed, p.FYReversed};
        m.plainX = plot::PlainColumns(XAxisOf(p));
        m.plainY = plot::PlainRows(YAxisOf(p));
        return m;
    }
    // The axis maps of the forward conversions (the maxima and the snap
    // steps play no part in them).
    plot::AxisMap XMap() const { return {xmin, xmin, xscale, 1.0, left, plotWidth, xReversed}; }
    plot::AxisMap YMap() const { return {ymin, ymin, yscale, 1.0, top, plotHeight, yReversed}; }
    double RawX(double x) const { return plot::RawColumn(XMap(), x); }
    double RawOffsetY(double y) const { return plot::RawRowOffset(YMap(), y); }
    // For values inside the range when plainX / plainY.
    int PlainX(double x) const { return static_cast<int>(RawX(x)); }
    int PlainY(double y) const
    {
        const int a = static_cast<int>(RawOffsetY(y));
        return yReversed ? top + a : top + plotHeight - a;
    }
    int X(double x) const { return plot::ToColumn(XMap(), x); }
    int Y(double y) const { return plot::ToRow(YMap(), y); }
};

// PixelMapping::PlainX/PlainY (usual orientation) for n points. The SSE2
// path does the same IEEE operations in the same order, two values at a
// time, so the pixels are the same.
#if defined(QV_CURVE_AVX2)
// PlainConvert over whole groups of four; returns where it stopped.
__attribute__((target("avx2"))) inline int PlainConvert4(
    const double* xs, const double* ys, int n, const PixelMapping& m, int* px, int* py)
{
    const __m256d xmin = _mm256_set1_pd(m.xmin), sx = _mm256_set1_pd(m.xscale);
    const __m256d ymin = _mm256_set1_pd(m.ymin), sy = _mm256_set1_pd(m.yscale);
    const __m256d half = _mm256_set1_pd(0.5), left = _mm256_set1_pd(static_cast<double>(m.left));
    const __m128i base = _mm_set1_epi32(m.top + m.plotHeight);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256d x = _mm256_loadu_pd(xs + j);
        const __m256d y = _mm256_loadu_pd(ys + j);
        const __m128i ix = _mm256_cvttpd_epi32(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(x, xmin), sx), half), left));
        const __m128i iy = _mm_sub_epi32(
            base, _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(y, ymin), sy), half)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + j), ix);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(py + j), iy);
    }
    return j;
}
#endif

inline void PlainConvert(const double* xs, const double* ys, int n, const PixelMapping& m, int* px, int* py)
{
    const int bottom = m.top + m.plotHeight;
    int j = 0;
#if defined(QV_CURVE_AVX2)
    if (HasAvx2())
        j = PlainConvert4(xs, ys, n, m, px, py);
#endif
#if defined(__SSE2__)
    const __m128d xmin = _mm_set1_pd(m.xmin), sx = _mm_set1_pd(m.xscale);
    const __m128d ymin = _mm_set1_pd(m.ymin), sy = _mm_set1_pd(m.yscale);
    const __m128d half = _mm_set1_pd(0.5), left = _mm_set1_pd(static_cast<double>(m.left));
    const __m128i base = _mm_set1_epi32(bottom);
    for (; j + 2 <= n; j += 2) {
        const __m128d x = _mm_loadu_pd(xs + j);
        const __m128d y = _mm_loadu_pd(ys + j);
        const __m128i ix
            = _mm_cvttpd_epi32(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, xmin), sx), half), left));
        const __m128i iy
            = _mm_sub_epi32(base, _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(y, ymin), sy), half)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + j), ix);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(py + j), iy);
    }
#endif
    for (; j < n; ++j) {
        px[j] = m.PlainX(xs[j]);
        py[j] = m.PlainY(ys[j]);
    }
}

// Thins one run of pixel points column by column. A one-pixel solid line
// through points that share a column covers, in that column, every row from
// the lowest to the highest of them; only the very end of the run, whose own
// pixel a polyline leaves out, needs more care. So each group of more than
// four consecutive points in one column keeps its first point, the first
// lowest and the first highest in the order they came, and its last point;
// when the group's last point is an extreme that the line had already left
// once, the other extreme is put back in between so the thinned line leaves
// it too and that pixel stays drawn. Groups of up to four points pass
// unchanged.
class ColumnReducer {
public:
    explicit ColumnReducer(std::vector<QPoint>& out) : out_(out) {}

    void Add(QPoint p)
    {
        if (n_ > 0 && p.x() != col_)
            Flush();
        if (n_ == 0) {
            col_ = p.x();
            minY_ = maxY_ = prevY_ = p.y();
            minSeq_ = maxSeq_ = 0;
            atMin_ = atMax_ = 1;
        } else {
            atMax_ += p.y() == maxY_;
            atMin_ += p.y() == minY_;
            if (p.y() > maxY_) {
                maxY_ = p.y();
                maxSeq_ = n_;
                atMax_ = 1;
            }
            if (p.y() < minY_) {
                minY_ = p.y();
                minSeq_ = n_;
                atMin_ = 1;
            }
            prevY_ = p.y();
        }
        if (n_ < 4)
            head_[n_] = p.y();
        ++n_;
    }

    // Add for the points from .. to of xs, ys through map, with the state of
    // a long group kept in registers.
    void AddSpan(const double* xs, const double* ys, int from, int to, const PixelMapping& map)
    {
        // Converted a chunk at a time into pixel columns and rows, then
        // reduced; the chunk stays in the cache between the two steps.
        constexpr int kChunk = 256;
        int px[kChunk];
        int py[kChunk];
        const bool plain = map.plainX && map.plainY && !map.xReversed && !map.yReversed;
        for (int base = from; base <= to; base += kChunk) {
            const int n = std::min(kChunk, to - base + 1);
            if (plain) {
                PlainConvert(xs + base, ys + base, n, map, px, py);
            } else {
                for (int j = 0; j < n; ++j) {
                    px[j] = map.X(xs[base + j]);
                    py[j] = map.Y(ys[base + j]);
                }
            }
            AddPixels(px, py, n);
        }
    }

    // Add for count points given as columns and rows; long stretches in one
    // column are taken together.
    void AddPixels(const int* pxs, const int* pys, int count)
    {
        int i = 0;
        while (i < count) {
            if (n_ < 4 || pxs[i] != col_) {
                Add(QPoint(pxs[i], pys[i]));
                ++i;
                continue;
            }
            const int same = SameColumn(pxs + i, count - i, col_);
            if (same >= 16)
                AbsorbRows(pys + i, same);
            else
                AbsorbRowsOneByOne(pys + i, same);
            i += same;
        }
    }

private:
    // How many of the n columns from cols on equal col (at least the first).
    static int SameColumn(const int* cols, int n, int col)
    {
        int i = 0;
#if defined(__SSE2__)
        const __m128i c = _mm_set1_epi32(col);
        for (; i + 4 <= n; i += 4) {
            const __m128i eq
                = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + i)), c);
            const int mask = _mm_movemask_ps(_mm_castsi128_ps(eq));
            if (mask != 0xF)
                return i + __builtin_ctz(~mask & 0xF);
        }
#endif
        while (i < n && cols[i] == col)
            ++i;
        return i;
    }

    // The rows of points in the current column (group of four or more), one
    // point after the other.
    void AbsorbRowsOneByOne(const int* rows, int count)
    {
        int n = n_, minY = minY_, maxY = maxY_;
        int minSeq = minSeq_, maxSeq = maxSeq_, atMin = atMin_, atMax = atMax_;
        for (int i = 0; i < count; ++i) {
            const int py = rows[i];
            atMax += py == maxY;
            atMin += py == minY;
            if (py > maxY) {
                maxY = py;
                maxSeq = n;
                atMax = 1;
            }
            if (py < minY) {
                minY = py;
                minSeq = n;
                atMin = 1;
            }
            ++n;
        }
        n_ = n;
        minY_ = minY;
        maxY_ = maxY;
        prevY_ = rows[count - 1];
        minSeq_ = minSeq;
        maxSeq_ = maxSeq;
        atMin_ = atMin;
        atMax_ = atMax;
    }

    // The same result from the rows taken together: only the last new
    // extreme counts, at its first position, with the points equal to it
    // from there on.
    void AbsorbRows(const int* rows, int count)
    {
        int lo = rows[0], hi = rows[0];
        int i = 0;
#if defined(__SSE2__)
        if (count >= 4) {
            __m128i vlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows));
            __m128i vhi = vlo;
            for (i = 4; i + 4 <= count; i += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + i));
                const __m128i gt = _mm_cmpgt_epi32(v, vhi);
                vhi = _mm_or_si128(_mm_and_si128(gt, v), _mm_andnot_si128(gt, vhi));
                const __m128i lt = _mm_cmplt_epi32(v, vlo);
                vlo = _mm_or_si128(_mm_and_si128(lt, v), _mm_andnot_si128(lt, vlo));
            }
            alignas(16) int l[4], h[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(l), vlo);
            _mm_store_si128(reinterpret_cast<__m128i*>(h), vhi);
            lo = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
            hi = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
        }
#endif
        for (; i < count; ++i) {
            lo = std::min(lo, rows[i]);
            hi = std::max(hi, rows[i]);
        }
        if (hi > maxY_) {
            const int k = static_cast<int>(std::find(rows, rows + count, hi) - rows);
            maxY_ = hi;
            maxSeq_ = n_ + k;
            atMax_ = CountEqual(rows + k, count - k, hi);
        } else if (hi == maxY_) {
            atMax_ += CountEqual(rows, count, hi);
        }
        if (lo < minY_) {
            const int k = static_cast<int>(std::find(rows, rows + count, lo) - rows);
            minY_ = lo;
            minSeq_ = n_ + k;
            atMin_ = CountEqual(rows + k, count - k, lo);
        } else if (lo == minY_) {
            atMin_ += CountEqual(rows, count, lo);
        }
        prevY_ = rows[count - 1];
        n_ += count;
    }

    static int CountEqual(const int* rows, int count, int value)
    {
        int n = 0;
        int i = 0;
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi32(value);
        __m128i acc = _mm_setzero_si128();
        for (; i + 4 <= count; i += 4)
            acc = _mm_sub_epi32(
                acc, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + i)), v));
        alignas(16) int a[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(a), acc);
        n = a[0] + a[1] + a[2] + a[3];
#endif
        for (; i < count; ++i)
            n += rows[i] == value;
        return n;
    }

public:
    // Ends the run (or the group before a column change).
    void Flush()
    {
        if (n_ == 0)
            return;
        if (n_ <= 4) {
            for (int i = 0; i < n_; ++i)
                out_.emplace_back(col_, head_[i]);
        } else {
            const int lastSeq = n_ - 1;
            int seq[4] = {};
            int ys[4] = {};
            int m = 0;
            auto keep = [&](int s, int yv) {
                if (m == 0 || seq[m - 1] != s) {
                    seq[m] = s;
                    ys[m] = yv;
                    ++m;
                }
            };
            keep(0, head_[0]);
            if (minSeq_ < maxSeq_) {
                keep(minSeq_, minY_);
                keep(maxSeq_, maxY_);
            } else {
                keep(maxSeq_, maxY_);
                keep(minSeq_, minY_);
            }
            keep(lastSeq, prevY_);
            for (int i = 0; i + 1 < m; ++i)
                out_.emplace_back(col_, ys[i]);
            // The last point's own pixel: drawn by the full line when it is
            // strictly between the extremes or an extreme left earlier.
            const int last = prevY_;
            const bool fullCovers = (last > minY_ && last < maxY_)
                || (last == maxY_ && atMax_ < n_ - maxSeq_ && minY_ != maxY_)
                || (last == minY_ && atMin_ < n_ - minSeq_ && minY_ != maxY_);
            if (fullCovers && m >= 2 && ys[m - 2] == last)
                out_.emplace_back(col_, last == maxY_ ? minY_ : maxY_);
            out_.emplace_back(col_, ys[m - 1]);
        }
        n_ = 0;
    }

private:
    std::vector<QPoint>& out_;
    int n_ = 0;
    int col_ = 0;
    int head_[4] = {};
    int minY_ = 0, maxY_ = 0, prevY_ = 0;
    int minSeq_ = 0, maxSeq_ = 0;
    // Points equal to the lowest (highest) row since its first occurrence:
    // when the last point is on that row and not all points since were,
    // the line had left the row and come back.
    int atMin_ = 0, atMax_ = 0;
};

} // namespace qv::curve
