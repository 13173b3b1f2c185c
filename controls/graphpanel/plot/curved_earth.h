#pragma once
// The curved earth: a data point at x sits lower than the straight line
// through the ends of the x range by its drop, (x - min)(max - x) times the
// curvature factor, in y units; the plot lifts every column by that drop
// turned into pixels.
//
// The drop is written in two forms that are equal in exact arithmetic but
// not bit for bit: the drop at one x, and the largest drop (at mid-range)
// worked from half the range. Each place uses the form it always used, so
// every picture stays the same to the pixel.

#include "controls/graphpanel/plot/pixels.h"

namespace qv::plot {

// The drop at data x.
inline double DropAt(double x, double min, double max, double factor)
{
    return (x - min) * (max - x) * factor;
}

// The largest drop, at the middle of the range.
inline double LargestDrop(double min, double max, double factor)
{
    const double half = (max - min) * 0.5;
    return half * half * factor;
}

// A drop in pixels before the fraction is dropped: rounded half up.
inline double RawLift(double yScale, double drop)
{
    return yScale * drop + 0.5;
}

// A drop in whole pixels, within reach of the picture.
inline int LiftOf(double yScale, double drop)
{
    return PixelOf(RawLift(yScale, drop));
}

} // namespace qv::plot
