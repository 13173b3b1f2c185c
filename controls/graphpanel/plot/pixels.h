#pragma once
// Doubles and wide integers to pixels. Every value that becomes an int in
// the panel goes through here: a plain cast of an out-of-range double is
// undefined behaviour, and margins or sizes the host may set to anything
// must not overflow when added up.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace qv::plot {

// Double to int by dropping the fraction, saturated to the int range; NaN
// gives 0.
inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// A wide integer back to int, saturated (margins and sizes).
inline int SaturateToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Pixel coordinates never go beyond this: far outside any picture, yet
// small enough that the drawing code can add to them and the painter's
// fixed-point rasteriser can take them.
inline constexpr int kFarPixel = 1 << 22;

// The one pixel clamp: a position worked out wide, kept within reach of
// the picture.
inline int ClampPixel(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kFarPixel, kFarPixel));
}

// A pixel offset worked out from data values (truncated toward zero).
inline int PixelOf(double v)
{
    return ClampPixel(TruncToInt(v));
}

} // namespace qv::plot
