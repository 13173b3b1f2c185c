#include "controls/graphpanel/plot/scale.h"

#include "controls/graphpanel/plot/gap.h"
#include "controls/graphpanel/plot/log_scale.h"
#include "controls/graphpanel/plot/pixels.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// A running minimum and maximum over one axis of the curves. It starts
// empty, so the range it gives is the data's own extent whatever its
// magnitude; with nothing added it is no range at all.
struct Extent {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool found = false;

    // A value without a position (infinite or undefined) is drawn as a gap,
    // so it has no place in a range either.
    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    // A range narrower than the least width is no range.
    qv::plot::ScanRange finish() const { return {min, max, found && max - min >= qv::plot::kLeastScanWidth}; }
};

} // namespace

double qv::plot::TickStep(double range, int count)
{
    if (count == 0)
        count = 1;
    const double x = std::fabs(range / count);
    // A zero, infinite or undefined span has no logarithm to round by; one
    // unit is a usable step for it.
    if (!(x > 0.0) || !std::isfinite(x))
        return 1.0;
    const double l = std::log10(x);
    const int e = TruncToInt(std::floor(l));
    const double f = std::pow(10.0, l - e);
    // 10^(l - e) comes back a few units in the last place off (7.5 gives
    // 7.5000000000000009), which would push a mantissa lying on a threshold
    // into the next step; a threshold counts as reached only when the
    // mantissa is clearly above it.
    auto above = [f](double threshold) { return f > threshold * (1.0 + 1e-9); };
    double m = 1.0;
    if (above(7.5))
        m = 10.0;
    else if (above(3.5))
        m = 5.0;
    else if (above(1.5))
        m = 2.0;
    const double step = m * std::pow(10.0, e);
    if (!(step > 0.0) || !std::isfinite(step))
        return 1.0;
    return step;
}

double qv::plot::AutoTickStep(int labelSize, int panelSize, int minSpacing, Range r)
{
    int s = std::max(minSpacing, (5 * labelSize) / 2);
    if (s < 1)
        s = 1;
    int n = panelSize / s;
    if (r.Min * r.Max < 0 && n < 2)
        n = 2;
    if (n > 10)
        n = 10;
    return TickStep(r.Max - r.Min, n);
}

qv::plot::Range qv::plot::WidenToStep(Range r, bool toTick, double tick)
{
    const double t = toTick ? tick : TickStep(r.Max - r.Min, 100);
    if (!(t > 0.0) || !std::isfinite(t))
        return r;
    return {std::floor(r.Min / t) * t, std::ceil(r.Max / t) * t};
}

qv::plot::AxisRanges qv::plot::EqualAspect(AxisRanges r, int width, int height)
{
    const double dx = r.X.Max - r.X.Min;
    const double dy = r.Y.Max - r.Y.Min;
    if (dx > 0 && dy > 0 && std::isfinite(dx) && std::isfinite(dy) && width > 0 && height > 0) {
        if (height > width * dy / dx) {
            const double d = (height * dx / width - dy) * 0.5;
            r.Y.Max += d;
            r.Y.Min -= d;
        } else {
            const double d = (width * dy / height - dx) * 0.5;
            r.X.Max += d;
            r.X.Min -= d;
        }
    }
    return r;
}

qv::plot::ScanRange qv::plot::ScanFull(std::span<const SeriesView> curves, Axis axis)
{
    Extent e;
    for (const SeriesView& c : curves) {
        e.found = true;
        if (c.X == nullptr || c.Y == nullptr)
            continue;
        const double* v = axis == Axis::X ? c.X : c.Y;
        for (int j = 0; j <= c.Last; ++j)
            if (v[j] != kGapMarker)
                e.add(v[j]);
    }
    return e.finish();
}

qv::plot::ScanRange qv::plot::ScanWindow(
    std::span<const SeriesView> curves, Axis dependent, double lo, double hi)
{
    // A crossing read through a gap would put the gap marker itself (or an
    // infinity) into the range, so only drawn segments cross an edge.
    Extent e;
    for (const SeriesView& c : curves) {
        e.found = true;
        if (c.X == nullptr || c.Y == nullptr)
            continue;
        const double* d = dependent == Axis::X ? c.X : c.Y;
        const double* u = dependent == Axis::X ? c.Y : c.X;
        const double* x = c.X;
        const double* y = c.Y;
        for (int j = 0; j < c.Last; ++j) {
            if (IsGapPoint(x[j], y[j]) || IsGapPoint(x[j + 1], y[j + 1]))
                continue;
            for (double edge : {hi, lo}) {
                if ((u[j] - edge) * (u[j + 1] - edge) <= 0) {
                    const double cross = u[j] == u[j + 1]
                        ? d[j]
                        : d[j] + (edge - u[j]) * (d[j + 1] - d[j]) / (u[j + 1] - u[j]);
                    e.add(cross);
                }
            }
        }
        for (int j = 0; j <= c.Last; ++j)
            if (lo <= u[j] && u[j] <= hi && !IsGapPoint(x[j], y[j]))
                e.add(d[j]);
    }
    return e.finish();
}

qv::plot::ScanRange qv::plot::ScanLogAxis(
    std::span<const SeriesView> curves, Axis axis, bool windowed, Range other)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const SeriesView& c : curves) {
        if (c.X == nullptr || c.Y == nullptr)
            continue;
        for (int j = 0; j <= c.Last; ++j) {
            const double v = axis == Axis::X ? c.X[j] : c.Y[j];
            const double o = axis == Axis::X ? c.Y[j] : c.X[j];
            if (!OnLogAxis(v) || o == kGapMarker)
                continue;
            if (windowed && !(o >= other.Min && o <= other.Max))
                continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return {lo, hi, lo <= hi};
}
