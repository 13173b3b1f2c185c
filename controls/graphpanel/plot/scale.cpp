#include "controls/graphpanel/plot/scale.h"

#include "controls/graphpanel/plot/pixels.h"

#include <cmath>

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
