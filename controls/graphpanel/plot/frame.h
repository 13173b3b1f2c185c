#pragma once
// What every drawing step of one paint needs to place things: the two axis
// maps and, over a curved earth, the drop of each column and the largest.

#include "controls/graphpanel/plot/axis_map.h"

namespace qv::plot {

struct Frame {
    AxisMap X, Y;
    bool Curved = false;
    double CurvFactor = 0.0; // the drop at data x is (x - X.Min) (X.Max - x) CurvFactor, in y units
    double CurvDrop = 0.0;   // the largest drop, which the plot leaves room for above the range
};

// The frame with its logarithmic axes taken as linear axes over the
// logarithms, for drawing values already turned into their logarithms.
inline Frame OverLogarithms(const Frame& f)
{
    return {OverLogarithms(f.X), OverLogarithms(f.Y), f.Curved, f.CurvFactor, f.CurvDrop};
}

} // namespace qv::plot
