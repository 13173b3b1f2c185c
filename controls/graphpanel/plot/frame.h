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

} // namespace qv::plot
