#pragma once
// The arithmetic of drawing one curve (the panel's PlotArray), kept apart
// from the panel so it can be read and tested without a window:
//
//   PreClip          the curve cut to the axis ranges in data units: every
//                    input point plus the points where a segment crosses an
//                    edge line, each marked as drawable or as a gap;
//   PixelMapping     the forward conversions of one frame (the axis maps
//                    of plot/axis_map.h) for the million-point loop,
//                    with the fast test of which points need no clamping;
//   ColumnReducer    a run of pixel points thinned to at most five points
//                    per pixel column with exactly the pixels of the whole
//                    run, for one-pixel solid pens;
//   FineReducer      a run of exact positions (a vector file's) thinned to
//                    its first, lowest, highest and last point in each
//                    slice of kFineSlices slices per pixel column.

#include "controls/graphpanel/plot/axis_map.h"
#include "controls/graphpanel/plot/frame.h"
#include "controls/graphpanel/plot/gap.h"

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

namespace qv::plot {

struct PlotRange {
    double XMin, XMax, YMin, YMax;
};

inline bool IsOutside(const PlotRange& r, double x, double y)
{
    return x < r.XMin || x > r.XMax || y < r.YMin || y > r.YMax;
}

inline bool IsDrawable(const PlotRange& r, double x, double y)
{
    return !IsGapPoint(x, y) && !IsOutside(r, x, y);
}

// IsDrawable for the bulk of a curve: with finite range ends, being inside
// the closed range already rules out infinities and NaN, and the tests are
// combined without branches.
struct DrawableTest {
    PlotRange R;
    bool FiniteRange;

    explicit DrawableTest(const PlotRange& range)
        : R(range),
          FiniteRange(std::isfinite(range.XMin) && std::isfinite(range.XMax) && std::isfinite(range.YMin)
              && std::isfinite(range.YMax))
    {}
    bool operator()(double x, double y) const
    {
        if (!FiniteRange)
            return IsDrawable(R, x, y);
        return static_cast<bool>((x >= R.XMin) & (x <= R.XMax) & (y >= R.YMin) & (y <= R.YMax)
            & (x != kGapMarker) & (y != kGapMarker));
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define QV_PLOT_AVX2 1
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
    const __m256d xmin = _mm256_set1_pd(r.XMin), xmax = _mm256_set1_pd(r.XMax);
    const __m256d ymin = _mm256_set1_pd(r.YMin), ymax = _mm256_set1_pd(r.YMax);
    const __m256d gap = _mm256_set1_pd(kGapMarker);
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
// finite range ends (DrawableTest::FiniteRange).
inline int FirstNotDrawable(const double* xs, const double* ys, int from, int to, const PlotRange& r)
{
    int i = from;
#if defined(QV_PLOT_AVX2)
    if (HasAvx2())
        i = SkipDrawable4(xs, ys, i, to, r);
#endif
#if defined(__SSE2__)
    const __m128d xmin = _mm_set1_pd(r.XMin), xmax = _mm_set1_pd(r.XMax);
    const __m128d ymin = _mm_set1_pd(r.YMin), ymax = _mm_set1_pd(r.YMax);
    const __m128d gap = _mm_set1_pd(kGapMarker);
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
            if (drawable.FiniteRange) {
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
                if (yc >= r.YMin && yc <= r.YMax)
                    sink.Point(edge, yc, IsOutside(r, edge, yc));
            }
        };
        auto crossY = [&](double edge) {
            if ((y0 - edge) * (y1 - edge) < 0 && std::fabs(y0 - y1) > kParallel) {
                const double xc = x0 + (x1 - x0) * (edge - y0) / (y1 - y0);
                if (xc >= r.XMin && xc <= r.XMax)
                    sink.Point(xc, edge, IsOutside(r, xc, edge));
            }
        };
        crossX(r.XMin);
        crossX(r.XMax);
        crossY(r.YMin);
        crossY(r.YMax);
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

// The forward conversions of one frame, for the loops over every point.
struct PixelMapping {
    double XMin, YMin, XScale, YScale;
    int Left, Top, PlotWidth, PlotHeight;
    bool XReversed, YReversed;

    // Set by Of when every value inside the x (y) range maps to a pixel well
    // inside the int range and short of kFarPixel, so that a plain
    // truncation gives what X (Y) gives; the conversions are monotonic, so
    // the two ends of the range decide.
    bool PlainX = false, PlainY = false;

    static PixelMapping Of(const Frame& f)
    {
        PixelMapping m{f.X.Min, f.Y.Min, f.X.Scale, f.Y.Scale, f.X.Start, f.Y.Start, f.X.Length, f.Y.Length,
            f.X.Reversed, f.Y.Reversed};
        m.PlainX = PlainColumns(f.X);
        m.PlainY = PlainRows(f.Y);
        return m;
    }
    // The axis maps of the forward conversions (the maxima and the snap
    // steps play no part in them).
    AxisMap XMap() const { return {XMin, XMin, XScale, 1.0, Left, PlotWidth, XReversed}; }
    AxisMap YMap() const { return {YMin, YMin, YScale, 1.0, Top, PlotHeight, YReversed}; }
    double RawX(double x) const { return RawColumn(XMap(), x); }
    double RawOffsetY(double y) const { return RawRowOffset(YMap(), y); }
    // For values inside the range when PlainX / PlainY.
    int PlainColumn(double x) const { return static_cast<int>(RawX(x)); }
    int PlainRow(double y) const
    {
        const int a = static_cast<int>(RawOffsetY(y));
        return YReversed ? Top + a : Top + PlotHeight - a;
    }
    int X(double x) const { return ToColumn(XMap(), x); }
    int Y(double y) const { return ToRow(YMap(), y); }
};

// PixelMapping::PlainColumn/PlainRow (usual orientation) for n points. The SSE2
// path does the same IEEE operations in the same order, two values at a
// time, so the pixels are the same.
#if defined(QV_PLOT_AVX2)
// PlainConvert over whole groups of four; returns where it stopped.
__attribute__((target("avx2"))) inline int PlainConvert4(
    const double* xs, const double* ys, int n, const PixelMapping& m, int* px, int* py)
{
    const __m256d xmin = _mm256_set1_pd(m.XMin), sx = _mm256_set1_pd(m.XScale);
    const __m256d ymin = _mm256_set1_pd(m.YMin), sy = _mm256_set1_pd(m.YScale);
    const __m256d half = _mm256_set1_pd(0.5), left = _mm256_set1_pd(static_cast<double>(m.Left));
    const __m128i base = _mm_set1_epi32(m.Top + m.PlotHeight);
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
    const int bottom = m.Top + m.PlotHeight;
    int j = 0;
#if defined(QV_PLOT_AVX2)
    if (HasAvx2())
        j = PlainConvert4(xs, ys, n, m, px, py);
#endif
#if defined(__SSE2__)
    const __m128d xmin = _mm_set1_pd(m.XMin), sx = _mm_set1_pd(m.XScale);
    const __m128d ymin = _mm_set1_pd(m.YMin), sy = _mm_set1_pd(m.YScale);
    const __m128d half = _mm_set1_pd(0.5), left = _mm_set1_pd(static_cast<double>(m.Left));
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
        px[j] = m.PlainColumn(xs[j]);
        py[j] = m.PlainRow(ys[j]);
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
// unchanged. Points is a container of pixel points (std::vector<QPoint> in
// the panel) whose elements are made from a column and a row and give them
// back as x() and y().
template <class Points> class ColumnReducer {
public:
    using Point = typename Points::value_type;

    explicit ColumnReducer(Points& out) : FOut(out) {}

    void Add(const Point& p)
    {
        if (FCount > 0 && p.x() != FColumn)
            Flush();
        if (FCount == 0) {
            FColumn = p.x();
            FMinY = FMaxY = FPrevY = p.y();
            FMinSeq = FMaxSeq = 0;
            FAtMin = FAtMax = 1;
        } else {
            FAtMax += p.y() == FMaxY;
            FAtMin += p.y() == FMinY;
            if (p.y() > FMaxY) {
                FMaxY = p.y();
                FMaxSeq = FCount;
                FAtMax = 1;
            }
            if (p.y() < FMinY) {
                FMinY = p.y();
                FMinSeq = FCount;
                FAtMin = 1;
            }
            FPrevY = p.y();
        }
        if (FCount < 4)
            FHead[FCount] = p.y();
        ++FCount;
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
        const bool plain = map.PlainX && map.PlainY && !map.XReversed && !map.YReversed;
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
            if (FCount < 4 || pxs[i] != FColumn) {
                Add(Point(pxs[i], pys[i]));
                ++i;
                continue;
            }
            const int same = SameColumn(pxs + i, count - i, FColumn);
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
        int n = FCount, minY = FMinY, maxY = FMaxY;
        int minSeq = FMinSeq, maxSeq = FMaxSeq, atMin = FAtMin, atMax = FAtMax;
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
        FCount = n;
        FMinY = minY;
        FMaxY = maxY;
        FPrevY = rows[count - 1];
        FMinSeq = minSeq;
        FMaxSeq = maxSeq;
        FAtMin = atMin;
        FAtMax = atMax;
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
        if (hi > FMaxY) {
            const int k = static_cast<int>(std::find(rows, rows + count, hi) - rows);
            FMaxY = hi;
            FMaxSeq = FCount + k;
            FAtMax = CountEqual(rows + k, count - k, hi);
        } else if (hi == FMaxY) {
            FAtMax += CountEqual(rows, count, hi);
        }
        if (lo < FMinY) {
            const int k = static_cast<int>(std::find(rows, rows + count, lo) - rows);
            FMinY = lo;
            FMinSeq = FCount + k;
            FAtMin = CountEqual(rows + k, count - k, lo);
        } else if (lo == FMinY) {
            FAtMin += CountEqual(rows, count, lo);
        }
        FPrevY = rows[count - 1];
        FCount += count;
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
        if (FCount == 0)
            return;
        if (FCount <= 4) {
            for (int i = 0; i < FCount; ++i)
                FOut.emplace_back(FColumn, FHead[i]);
        } else {
            const int lastSeq = FCount - 1;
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
            keep(0, FHead[0]);
            if (FMinSeq < FMaxSeq) {
                keep(FMinSeq, FMinY);
                keep(FMaxSeq, FMaxY);
            } else {
                keep(FMaxSeq, FMaxY);
                keep(FMinSeq, FMinY);
            }
            keep(lastSeq, FPrevY);
            for (int i = 0; i + 1 < m; ++i)
                FOut.emplace_back(FColumn, ys[i]);
            // The last point's own pixel: drawn by the full line when it is
            // strictly between the extremes or an extreme left earlier.
            const int last = FPrevY;
            const bool fullCovers = (last > FMinY && last < FMaxY)
                || (last == FMaxY && FAtMax < FCount - FMaxSeq && FMinY != FMaxY)
                || (last == FMinY && FAtMin < FCount - FMinSeq && FMinY != FMaxY);
            if (fullCovers && m >= 2 && ys[m - 2] == last)
                FOut.emplace_back(FColumn, last == FMaxY ? FMinY : FMaxY);
            FOut.emplace_back(FColumn, ys[m - 1]);
        }
        FCount = 0;
    }

private:
    Points& FOut;
    int FCount = 0;
    int FColumn = 0;
    int FHead[4] = {};
    int FMinY = 0, FMaxY = 0, FPrevY = 0;
    int FMinSeq = 0, FMaxSeq = 0;
    // Points equal to the lowest (highest) row since its first occurrence:
    // when the last point is on that row and not all points since were,
    // the line had left the row and come back.
    int FAtMin = 0, FAtMax = 0;
};

// Slices per pixel column that FineReducer keeps apart: 16 per pixel is
// 1536 per inch at the panel's 96, finer than printers and viewers resolve
// and than the files' written coordinates distinguish across a page.
inline constexpr double kFineSlices = 16.0;

// Thins one run of exact positions for a vector file. Within one slice
// (1 / kFineSlices of a pixel column) the line through consecutive points
// covers, at that resolution, the span from their lowest to their highest;
// the first, the first lowest, the first highest and the last point, in the
// order they came, draw it. Runs of few points per slice pass unchanged.
// Points is a container of points made from two doubles that give them
// back as x() and y() (std::vector<QPointF> in the panel).
template <class Points> class FineReducer {
public:
    using Point = typename Points::value_type;

    explicit FineReducer(Points& out) : FOut(out) {}

    void Add(double x, double y)
    {
        const double slice = std::floor(x * kFineSlices);
        if (FCount > 0 && slice != FSlice)
            Flush();
        if (FCount == 0) {
            FSlice = slice;
            FFirst = FLow = FHigh = FLast = Point(x, y);
            FLowSeq = FHighSeq = 0;
        } else {
            if (y < FLow.y()) {
                FLow = Point(x, y);
                FLowSeq = FCount;
            }
            if (y > FHigh.y()) {
                FHigh = Point(x, y);
                FHighSeq = FCount;
            }
            FLast = Point(x, y);
        }
        ++FCount;
    }

    // Ends the run (or the slice before a change of slice).
    void Flush()
    {
        if (FCount == 0)
            return;
        FOut.push_back(FFirst);
        // Lowest and highest in the order they came, each once, and neither
        // again where it is the first or the last point.
        const int lastSeq = FCount - 1;
        auto keep = [&](const Point& p, int seq) {
            if (seq != 0 && seq != lastSeq)
                FOut.push_back(p);
        };
        if (FLowSeq < FHighSeq) {
            keep(FLow, FLowSeq);
            keep(FHigh, FHighSeq);
        } else if (FHighSeq < FLowSeq) {
            keep(FHigh, FHighSeq);
            keep(FLow, FLowSeq);
        } else {
            keep(FLow, FLowSeq);
        }
        if (lastSeq > 0)
            FOut.push_back(FLast);
        FCount = 0;
    }

private:
    Points& FOut;
    int FCount = 0;
    double FSlice = 0.0;
    Point FFirst, FLow, FHigh, FLast;
    int FLowSeq = 0, FHighSeq = 0;
};

} // namespace qv::plot
