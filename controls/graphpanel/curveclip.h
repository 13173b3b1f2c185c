#pragma once
// The arithmetic behind GraphPanel::PlotArray, kept apart from the panel so
// it can be read and tested without a window:
//
//   PreClip          the curve cut to the axis ranges in data units: every
//                    input point plus the points where a segment crosses an
//                    edge line, each marked as drawable or as a gap;
//   PixelMapping     the forward conversions of the last scale, inline, for
//                    the million-point loop (ToGraphX/ToGraphY give the same
//                    pixels; a test holds the two together);
//   ColumnReducer    a run of pixel points thinned to at most five points
//                    per pixel column with exactly the pixels of the whole
//                    run, for one-pixel solid pens.

#include "controls/graphpanel/graphpanel.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// Runs the pre-clip over points first .. last of x, y and hands every work
// point, in order, to sink(x, y, gap). gap is true for a gap in the input
// and for a point outside the range (those become gaps before drawing).
// A last below first gives no work points.
template <class Emit>
void PreClip(const double* x, const double* y, int first, int last, const PlotRange& r, Emit&& sink)
{
    if (last < first)
        return;
    // Crossings are only looked for where a segment strictly changes sides;
    // a segment whose ends differ by no more than this along the tested axis
    // is taken as parallel to the edge.
    constexpr double kParallel = 1e-10;
    for (int k = first; k < last; ++k) {
        const double x0 = x[k], y0 = y[k], x1 = x[k + 1], y1 = y[k + 1];
        if (IsGapPoint(x0, y0) || IsGapPoint(x1, y1)) {
            sink(x0, y0, IsGapPoint(x0, y0) || IsOutside(r, x0, y0));
            continue;
        }
        const bool out0 = IsOutside(r, x0, y0);
        sink(x0, y0, out0);
        // Both ends inside the closed range: no edge line can be crossed.
        if (!out0 && !IsOutside(r, x1, y1))
            continue;
        auto crossX = [&](double edge) {
            if ((x0 - edge) * (x1 - edge) < 0 && std::fabs(x0 - x1) > kParallel) {
                const double yc = y0 + (y1 - y0) * (edge - x0) / (x1 - x0);
                if (yc >= r.ymin && yc <= r.ymax)
                    sink(edge, yc, IsOutside(r, edge, yc));
            }
        };
        auto crossY = [&](double edge) {
            if ((y0 - edge) * (y1 - edge) < 0 && std::fabs(y0 - y1) > kParallel) {
                const double xc = x0 + (x1 - x0) * (edge - y0) / (y1 - y0);
                if (xc >= r.xmin && xc <= r.xmax)
                    sink(xc, edge, IsOutside(r, xc, edge));
            }
        };
        crossX(r.xmin);
        crossX(r.xmax);
        crossY(r.ymin);
        crossY(r.ymax);
    }
    const double xl = x[last], yl = y[last];
    if (!IsGapPoint(xl, yl))
        sink(xl, yl, IsOutside(r, xl, yl));
}

// One point of the work list as the pre-clip leaves it: a gap carries the
// marker in y.
struct WorkPoint {
    double x, y;
    friend bool operator==(const WorkPoint&, const WorkPoint&) = default;
};

inline std::vector<WorkPoint> PreClipList(const double* x, const double* y, int first, int last,
                                          const PlotRange& r)
{
    std::vector<WorkPoint> out;
    PreClip(x, y, first, last, r, [&](double px, double py, bool gap) {
        out.push_back({px, gap ? kGap : py});
    });
    return out;
}

// The forward conversions with the scale of the last SetScale.
struct PixelMapping {
    double xmin, ymin, xscale, yscale;
    int left, top, plotWidth, plotHeight;
    bool xReversed, yReversed;

    static PixelMapping Of(const GraphPanel& p)
    {
        return {p.FXMin, p.FYMin, p.FXScale, p.FYScale, p.FLeftMargin, p.FTopMargin,
                p.FPlotWidth, p.FPlotHeight, p.FXReversed, p.FYReversed};
    }
    static int Far(int v) { return std::clamp(v, -kFarPixel, kFarPixel); }
    int X(double x) const
    {
        if (xReversed)
            return Far(TruncToInt(left + 0.5 + plotWidth - (x - xmin) * xscale));
        return Far(TruncToInt((x - xmin) * xscale + 0.5 + left));
    }
    int Y(double y) const
    {
        const long long a = Far(TruncToInt((y - ymin) * yscale + 0.5));
        const long long v = yReversed ? static_cast<long long>(top) + a
                                      : static_cast<long long>(top) + plotHeight - a;
        return static_cast<int>(std::clamp<long long>(v, -kFarPixel, kFarPixel));
    }
};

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
            minLeft_ = maxLeft_ = false;
        } else {
            if (prevY_ == maxY_ && p.y() != prevY_)
                maxLeft_ = true;
            if (prevY_ == minY_ && p.y() != prevY_)
                minLeft_ = true;
            if (p.y() > maxY_) {
                maxY_ = p.y();
                maxSeq_ = n_;
                maxLeft_ = false;
            }
            if (p.y() < minY_) {
                minY_ = p.y();
                minSeq_ = n_;
                minLeft_ = false;
            }
            prevY_ = p.y();
        }
        if (n_ < 4)
            head_[n_] = p.y();
        ++n_;
    }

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
            int seq[4];
            int ys[4];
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
            const bool fullCovers = (last > minY_ && last < maxY_) ||
                                    (last == maxY_ && maxLeft_ && minY_ != maxY_) ||
                                    (last == minY_ && minLeft_ && minY_ != maxY_);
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
    bool minLeft_ = false, maxLeft_ = false;
};

} // namespace qv::curve
