// Data values to pixels and back. Forward conversions round by adding 0.5
// and dropping the fraction; backward ones snap to the axis resolution and
// clamp into the range.

#include "controls/graphpanel/graphpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Snaps to whole steps; a value smaller in magnitude than one step is zero
// (not the step), so a zoom near the origin lands on it.
double SnapToResolution(double v, double resolution)
{
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return v;
    if (std::fabs(v) >= resolution)
        return std::floor(v / resolution + 0.5) * resolution;
    return 0.0;
}

double ClampToRange(double v, double lo, double hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

} // namespace

int GraphPanel::ToGraphX(double x) const
{
    const double px = FXReversed ? FLeftMargin + 0.5 + FPlotWidth - (x - FXMin) * FXScale
                                 : (x - FXMin) * FXScale + 0.5 + FLeftMargin;
    return qv::plot::ClampPixel(qv::TruncToInt(px));
}

int GraphPanel::ToGraphY(double y) const
{
    const std::int64_t offset = qv::plot::ClampPixel(qv::TruncToInt((y - FYMin) * FYScale + 0.5));
    const std::int64_t py = FYReversed ? std::int64_t(FTopMargin) + offset
                                       : std::int64_t(FTopMargin) + FPlotHeight - offset;
    return qv::plot::ClampPixel(py);
}

double GraphPanel::ToDataX(int px) const
{
    const std::int64_t pixels = FXReversed ? std::int64_t(FLeftMargin) + FPlotWidth - px
                                           : std::int64_t(px) - FLeftMargin;
    // Without a scale every pixel stands for the start of the range.
    const double v = FXScale != 0.0 ? FXMin + static_cast<double>(pixels) / FXScale : FXMin;
    return ClampToRange(SnapToResolution(v, FXResolution), FXMin, FXMax);
}

double GraphPanel::ToDataY(int py) const
{
    const double pixels = static_cast<double>(std::int64_t(py) - FTopMargin);
    double v;
    if (FYScale == 0.0)
        v = FYReversed ? FYMin : FYMax;
    else
        v = FYReversed ? FYMin + pixels / FYScale : FYMax - pixels / FYScale;
    return ClampToRange(SnapToResolution(v, FYResolution), FYMin, FYMax);
}

double GraphPanel::ToDataYCurv(int px, int py) const
{
    const double x = ToDataX(px);
    const double drop = (x - FXMin) * (FXMax - x) * FCurvFactor;
    const int n = qv::TruncToInt(FYScale * drop + 0.5);
    return ToDataY(qv::plot::SaturateToInt(std::int64_t(py) + n));
}
