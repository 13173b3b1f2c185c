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

// A line across the axis at value v, from pixel from to pixel to along the
// other axis (to's pixel left out): through v's pixel, or at v's exact
// place on a canvas that keeps exact positions (a vector file).
inline void VerticalAt(Canvas& c, const plot::AxisMap& xa, double v, int from, int to)
{
    if (c.KeepsExactPositions()) {
        const double x = plot::ExactColumn(xa, v);
        c.LineF(QPointF(x, from), QPointF(x, to));
        return;
    }
    const int px = plot::ToColumn(xa, v);
    c.MoveTo(px, from);
    c.LineTo(px, to);
}

inline void HorizontalAt(Canvas& c, const plot::AxisMap& ya, double v, int from, int to)
{
    if (c.KeepsExactPositions()) {
        const double y = plot::ExactRow(ya, v);
        c.LineF(QPointF(from, y), QPointF(to, y));
        return;
    }
    const int py = plot::ToRow(ya, v);
    c.MoveTo(from, py);
    c.LineTo(to, py);
}

} // namespace qv
