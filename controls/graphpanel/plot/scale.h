#pragma once
// The scale rules of the panel's axes: round steps of 1, 2 or 5 times a
// power of ten, the walk along the multiples of a step, the snapping of
// values to a step, the ranges the curves span and their widening.

#include <cmath>
#include <span>

namespace qv::plot {

// A round step (1, 2 or 5 times a power of ten) near range / count; a range
// without a usable logarithm gets a step of one unit, and a count of zero
// counts as one.
double TickStep(double range, int count);

// Snaps to whole steps; a value smaller in magnitude than one step is zero
// (not the step), so a zoom near the origin lands on it. Without a usable
// step the value stays.
inline double SnapToResolution(double v, double resolution)
{
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return v;
    if (std::fabs(v) >= resolution)
        return std::floor(v / resolution + 0.5) * resolution;
    return 0.0;
}

// Tick positions are compared against a thousandth of a step so that a
// value that repeated addition brings near a multiple still counts as on it.
inline constexpr double kTickSlack = 0.001;
// A runaway tick walk (a step far too small for its range) ends here.
inline constexpr int kMaxTicks = 100;

// Where a walk of ticks begins.
enum class TickFirst {
    // The first multiple of the step not below the minimum by more than the
    // slack: the axis ticks, whose ends carry ticks of their own.
    NotBelowMin,
    // The first multiple clearly above the minimum: inner grid lines, which
    // leave the frame's edge to the frame.
    AboveMin,
    // One step from zero: value labels out from a centre that has none.
    OneStep,
};

// Where a walk of ticks ends.
enum class TickLast {
    // Up to the maximum and within the slack above it.
    UpToMax,
    // Clearly below the maximum.
    BelowMax,
};

// A walk along the multiples of Step over Min .. Max (Min is not read by a
// walk that starts one step out).
struct TickWalk {
    double Min;
    double Max;
    double Step;
    TickFirst First;
    TickLast Last;
};

// The first position of a walk, before the zero snap.
inline double FirstTickOf(const TickWalk& w)
{
    if (w.First == TickFirst::OneStep)
        return w.Step;
    double v = std::floor(w.Min / w.Step) * w.Step;
    if (w.First == TickFirst::NotBelowMin) {
        if (w.Min - kTickSlack * w.Step > v)
            v += w.Step;
    } else if (v <= w.Min + kTickSlack * w.Step) {
        v += w.Step;
    }
    return v;
}

// Whether a position still belongs to the walk.
inline bool InTickWalk(const TickWalk& w, double v)
{
    return w.Last == TickLast::UpToMax ? v < w.Max + kTickSlack * w.Step : v < w.Max - kTickSlack * w.Step;
}

// Repeated addition of a step like 0.1 misses zero by a rounding error; the
// tick there is placed and printed as exactly 0, and the walk goes on from
// there. (A walk that starts one step out never comes near zero.)
inline double SnapZero(double v, double step)
{
    return std::fabs(v) < kTickSlack * step ? 0.0 : v;
}

// Calls visit(v) for each tick of the walk, at most kMaxTicks times. The
// positions come by repeated addition, so that they are the same doubles
// wherever a walk is drawn.
template <class Visit> void ForEachTick(const TickWalk& w, Visit&& visit)
{
    double v = FirstTickOf(w);
    for (int n = 0; n < kMaxTicks && InTickWalk(w, v); ++n) {
        v = SnapZero(v, w.Step);
        visit(v);
        v += w.Step;
    }
}

// One axis range in data units.
struct Range {
    double Min;
    double Max;
};

struct AxisRanges {
    Range X;
    Range Y;
};

// Automatic ticks: as many intervals as labels of labelSize pixels fit
// into panelSize pixels (at least minSpacing apart; two across zero; at most
// ten), as a round step.
double AutoTickStep(int labelSize, int panelSize, int minSpacing, Range r);

// Widening of an auto-scaled range outward to whole ticks, or to the finer
// round step of about a hundredth of it. Without a usable step it stays.
Range WidenToStep(Range r, bool toTick, double tick);

// Equal aspect over a width x height area: the axis whose range would get
// more pixels per unit is widened about its centre until both get the same.
// Empty, inverted or infinite ranges and an empty area stay as they are.
AxisRanges EqualAspect(AxisRanges r, int width, int height);

// One curve as the scans read it: its coordinates up to index Last. A curve
// without either array has no points, yet it counts as a curve.
struct SeriesView {
    const double* X;
    const double* Y;
    int Last;
};

enum class Axis { X, Y };

// The extent found by a scan. Found is false without curves, and when the
// values span less than kLeastScanWidth (or nothing).
struct ScanRange {
    double Min;
    double Max;
    bool Found;
};

inline constexpr double kLeastScanWidth = 1e-5;

// The extent of one coordinate over every point of the curves, gap markers
// and values without a position left out.
ScanRange ScanFull(std::span<const SeriesView> curves, Axis axis);

// The extent of the dependent coordinate over the part of the curves whose
// other coordinate lies within [lo, hi], edge crossings included. A segment
// with a gap at either end is not drawn, so it crosses no edge.
ScanRange ScanWindow(std::span<const SeriesView> curves, Axis dependent, double lo, double hi);

// The extent of one coordinate for a logarithmic axis: the values with a
// place on it (above zero), of the points whose other coordinate is no gap
// marker; windowed, only of those whose other coordinate lies within
// `other`. Any value found is a range (it is snapped out to decades next).
ScanRange ScanLogAxis(std::span<const SeriesView> curves, Axis axis, bool windowed, Range other);

} // namespace qv::plot
