#pragma once
// The scale rules of the panel's axes: round steps of 1, 2 or 5 times a
// power of ten, and the snapping of values to a step.

#include <cmath>

namespace qv::plot {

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

} // namespace qv::plot
