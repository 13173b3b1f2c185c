#pragma once
// What depends on the frequency: the continuum at f, the line shapes, and
// the sums that turn the terms of one atmosphere into the four losses. The
// single call and the spectrum evaluate exactly these expressions, so a
// spectrum point and a single call agree to the last bit.

#include <cmath>

#include "model/atmosphereterms.h"

namespace p676detail {

inline double ContinuumAt(const ContinuumTerms& c, double f)
{
    const double d1 = 6.14e-5 / (c.D * (1.0 + (f * f) / c.DSquared));
    const double d2 = c.PressureTerm / (1.0 + 1.9e-5 * (f * std::sqrt(f)));
    return f * c.P * c.ThetaSquared * (d1 + d2);
}

inline double OxygenShape(double f, double f0, double Width, double WidthSquared, double Delta)
{
    const double below = f0 - f;
    const double above = f0 + f;
    return (f / f0)
        * ((Width - Delta * below) / (below * below + WidthSquared)
            + (Width - Delta * above) / (above * above + WidthSquared));
}

inline double WaterShape(double f, double f0, double Width, double WidthSquared)
{
    const double below = f0 - f;
    const double above = f0 + f;
    return (f / f0) * (Width / (below * below + WidthSquared) + Width / (above * above + WidthSquared));
}

struct PointResult {
    double Dry;
    double Oxygen;
    double Water;
    double Total;
};

inline void CombineSums(double f, double Continuum, double OxygenSum, double WaterSum, PointResult& r)
{
    const double k = 0.182 * f;
    r.Dry = k * Continuum;
    r.Oxygen = k * OxygenSum;
    r.Water = k * WaterSum;
    // From the unrounded terms, in this order, not the sum of the components.
    r.Total = k * ((Continuum + OxygenSum) + WaterSum);
}

// The model's sums: every line's term S * F computed on its own (vectorised
// over the lines), then added from 0 in table order.
void PointFromTerms(const AtmosphereTerms& a, double f, PointResult& r);

inline bool AllFinite(const PointResult& r)
{
    return std::isfinite(r.Dry) && std::isfinite(r.Oxygen) && std::isfinite(r.Water)
        && std::isfinite(r.Total);
}

} // namespace p676detail
