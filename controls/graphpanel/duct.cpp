// PlotDuctGraph: the ducts of a vertical profile (series 0: x values against
// rising heights) as filled bands across the plot area. A duct starts where
// x decreases with height and reaches down to where the profile comes back
// to the value at its top, or to the bottom of the profile.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/bands.h"

#include <cstdint>

void GraphPanel::PlotDuctGraph()
{
    PlotDuctGraph(qv::FrameOf(*this));
}

void GraphPanel::PlotDuctGraph(const qv::plot::Frame& frame)
{
    if (FGraphCount < 1 || FXData[0] == nullptr || FYData[0] == nullptr)
        return;
    const std::int64_t n = std::int64_t(FLastIndex[0]) + 1;
    if (n < 2)
        return;
    const double* x = FXData[0];
    const double* y = FYData[0];
    qv::Canvas& c = Canvas();

    // Filled with the series colour, outlined in the background colour so
    // the band's one-pixel border does not show.
    c.SetBrushColor(FGraphColor[0]);
    c.SetPenWidth(1);
    c.SetPenColor(FColor);

    const qv::plot::AxisMap& xa = frame.X;
    const qv::plot::AxisMap& ya = frame.Y;
    const int left = qv::plot::ToColumn(xa, xa.Min);
    const int right = qv::plot::ClampPixel(std::int64_t(qv::plot::ToColumn(xa, xa.Max)) + 1);
    const int top = qv::plot::ToRow(ya, ya.Max);
    const std::int64_t bottom = std::int64_t(qv::plot::ToRow(ya, ya.Min)) + 1;

    for (const qv::plot::DuctBand& duct : qv::plot::DuctBands(x, y, n)) {
        std::int64_t y1 = qv::plot::ToRow(ya, duct.Top);
        std::int64_t y2 = std::int64_t(qv::plot::ToRow(ya, duct.Bottom)) + 1;
        // Pixel rows grow downwards: the top is cut at YMax, the bottom at YMin.
        if (y1 < top)
            y1 = top;
        if (y2 > bottom)
            y2 = bottom;
        if (y1 <= y2)
            c.Rectangle(left, qv::plot::ClampPixel(y1), right, qv::plot::ClampPixel(y2));
    }

    c.SetBrushColor(FColor);
}
