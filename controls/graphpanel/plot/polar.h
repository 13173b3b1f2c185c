#pragma once
// The polar view's arithmetic: a stored point (angle in degrees clockwise
// from straight up, value as the distance from the centre) as x-y data
// around the origin, and the values its labels show.

#include "controls/graphpanel/plot/gap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qv::plot {

// The constants and their order of application are fixed (angle · π · 1/180)
// so that the points land on the same pixels whatever the compiler folds.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPerDegree = 1.0 / 180.0;

struct PolarPoint {
    double X = 0.0;
    double Y = 0.0;
};

// One stored point turned into x-y data around the origin: values below the
// floor count as the floor, and the centre value sits at the origin. The
// polar transform would move a gap marker to some ordinary position and
// draw it; a gap stays a gap instead, so the curve breaks there as in the
// x-y view. mirrored: the left half of a symmetric pattern (the angle
// counts anticlockwise).
inline PolarPoint ToPolar(double angle, double value, double floor, double centre, bool mirrored)
{
    if (angle == kGapMarker || value == kGapMarker)
        return {kGapMarker, kGapMarker};
    const double r = std::max(value, floor) - centre;
    const double phi = mirrored ? angle * kPi * kPerDegree + kHalfPi : -angle * kPi * kPerDegree + kHalfPi;
    return {r * std::cos(phi), r * std::sin(phi)};
}

// A stored series of points 0 .. last as the x-y list the polar view draws,
// into x and y (resized to fit). Mirrored, the left half comes first,
// backwards, then the right half forwards, without a break: the line runs
// from the last point on the left through the first point to the last
// point on the right, 2(last + 1) points in all. No points for last < 0.
inline void PolarCurve(const double* angle, const double* value, int last, double floor, double centre,
    bool mirrored, std::vector<double>& x, std::vector<double>& y)
{
    const std::size_t count = last < 0 ? 0 : static_cast<std::size_t>(last) + 1;
    x.resize(mirrored ? 2 * count : count);
    y.resize(x.size());
    std::size_t out = 0;
    if (mirrored) {
        for (int k = last; k >= 0; --k, ++out) {
            const PolarPoint p = ToPolar(angle[k], value[k], floor, centre, true);
            x[out] = p.X;
            y[out] = p.Y;
        }
    }
    for (int k = 0; k <= last; ++k, ++out) {
        const PolarPoint p = ToPolar(angle[k], value[k], floor, centre, false);
        x[out] = p.X;
        y[out] = p.Y;
    }
}

// The value a label at distance s from the centre shows. s + centre can
// cancel to a rounding residue (0.30000000000000004 - 0.3); such a label is
// meant as zero, not as a tiny number in exponent form.
inline double LabelValue(double s, double centre)
{
    const double v = s + centre;
    const double scale = std::max(std::fabs(s), std::fabs(centre));
    return std::fabs(v) <= 1e-10 * scale ? 0.0 : v;
}

} // namespace qv::plot
