#pragma once
// Where a curve breaks. A host ends one stretch of a curve and starts the
// next by putting the gap marker into either coordinate of a point; a point
// with a coordinate that is not finite breaks it the same way, since it has
// no pixel.

#include <cmath>

namespace qv::plot {

inline constexpr double kGapMarker = -1000000.0;

// A non-finite coordinate breaks the curve like the gap marker: it has no
// pixel, and a segment with such an end has no edge crossings.
inline bool IsGapPoint(double x, double y)
{
    return x == kGapMarker || y == kGapMarker || !std::isfinite(x) || !std::isfinite(y);
}

} // namespace qv::plot
