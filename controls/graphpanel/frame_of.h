#pragma once
// The frame of the panel's last scaling: its ranges, scales, snap steps,
// plot area, logarithmic axes and curvature as the plot arithmetic takes
// them.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/frame.h"

namespace qv {

inline plot::AxisMap XAxisOf(const GraphPanel& p)
{
    return {p.FXMin, p.FXMax, p.FXScale, p.FXResolution, p.FLeftMargin, p.FPlotWidth, p.FXReversed, p.LogX()};
}

inline plot::AxisMap YAxisOf(const GraphPanel& p)
{
    return {p.FYMin, p.FYMax, p.FYScale, p.FYResolution, p.FTopMargin, p.FPlotHeight, p.FYReversed, p.LogY()};
}

inline plot::Frame FrameOf(const GraphPanel& p)
{
    return {XAxisOf(p), YAxisOf(p), p.FCurvature, p.FCurvFactor, p.FCurvDrop};
}

} // namespace qv
