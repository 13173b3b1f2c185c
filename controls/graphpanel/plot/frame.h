#pragma once
// What every drawing step of one paint needs to place things: the two axis
// maps and, over a curved earth, the lift of each column.

#include "controls/graphpanel/plot/axis_map.h"

namespace qv::plot {

struct Frame {
    AxisMap X, Y;
    bool Curved = false;
    double CurvFactor = 0.0; // the drop at data x is (x - X.Min) (X.Max - x) CurvFactor, in y units
};

// The frame with its logarithmic axes taken as linear axes over the
// logarithms, for drawing values already turned into their logarithms.
inline Frame OverLogarithms(const Frame& f)
{
    return {OverLogarithms(f.X), OverLogarithms(f.Y), f.Curved, f.CurvFactor};
}

} // namespace qv::plot
