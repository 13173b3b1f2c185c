/*
 * Works out where a plot sits in its panel and how many pixels each unit gets. The order matters:
 * margins leave the plot size, fixed sizes and the least area correct it, and the scales come from
 * the final size. Equal aspect and the curved earth then change scale, size and margin together.
 * Widening the left margin is a separate later step that touches only the columns.
 */
#include "controls/graphpanel/plot/layout.h"

#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// An empty range divides by zero, and the infinity or NaN that results becomes 0. A range with hi
// below lo keeps its negative scale.
double qv::plot::ScaleOf(int pixels, double lo, double hi)
{
    const double s = pixels / (hi - lo);
    return std::isfinite(s) ? s : 0.0;
}

// For 0.3 to 9.2 with tick 2 the numbers are 10, 8 and 2.
qv::plot::LabelValues qv::plot::XTickLabels(Range x, double tick)
{
    if (!(tick != 0.0 && std::isfinite(tick)))
        return {{}, 0};
    const double a = std::ceil(x.Max / tick) * tick;
    return {{a, a - tick, std::ceil(x.Min / tick) * tick}, 3};
}

qv::plot::LabelValues qv::plot::YNumberLabels(Range y, double tick)
{
    return {{y.Max, y.Max - tick, y.Min, y.Min + tick}, 4};
}

qv::plot::Layout qv::plot::LayOut(const LayoutInput& in)
{
    const int width = in.Width;
    const int height = in.Height;

    // Margins.
    std::int64_t left = in.LeftMargin;
    std::int64_t right = in.RightMargin;
    std::int64_t top = 0;
    std::int64_t bottom = in.BottomMargin;
    if (in.AutoMargins) {
        left = right = top = bottom = 10;
        const int line = in.LineHeight + 5;
        if (in.YNumbers && in.YNumberWidth + 20 > left)
            left = in.YNumberWidth + 20;
        if (in.XNumbers && in.XNumberWidth + 5 > right)
            right = in.XNumberWidth + 5;
        // Done before the coverage levels widen the right margin, so their width does not carry
        // over to the left.
        if (left < right)
            left = right;
        if (in.CoverMode && in.LevelWidth + 35 > right)
            right = in.LevelWidth + 35;
        std::int64_t a = 0;
        if (in.HasYLabel || in.YNumbers)
            a += line;
        if (in.HasCaption)
            a += line;
        if (a + 8 > top)
            top = a + 8;
        // With a line of 20, an x label and two legend rows, this comes to 20 + 20 + 40, and the
        // bottom margin to 84.
        a = line;
        if (in.HasXLabel)
            a += line;
        if (in.ShowLegend && !in.CoverMode)
            a += std::int64_t(line) * std::max(in.LegendRows, 1);
        if (a + 4 > bottom)
            bottom = a + 4;
    } else {
        top = in.FixedTopMargin;
    }

    // The plot area.
    std::int64_t plotWidth = in.DuctMode ? 30 : width - left - right;
    std::int64_t plotHeight = height - top - bottom;
    plotWidth = plotWidth / 4 * 4;
    if (in.LockPlotWidth) {
        plotWidth = in.LockedPlotWidth;
        right = width - plotWidth - left;
    }
    if (in.LockPlotHeight) {
        plotHeight = in.LockedPlotHeight;
        bottom = height - plotHeight - top;
    }
    // Margins wider than the panel leave no room: a negative size is given
    // the same least area as an empty one rather than an inverted plot.
    if (plotHeight <= 0) {
        plotHeight = 1;
        bottom = height - 1 - top;
    }
    if (plotWidth <= 0) {
        plotWidth = 4;
        right = width - 4 - left;
    }
    Layout out{};
    out.PlotWidth = SaturateToInt(plotWidth);
    out.PlotHeight = SaturateToInt(plotHeight);

    // Scales.
    const Range x = in.X;
    const Range y = in.Y;
    out.XScale = ScaleOf(out.PlotWidth, x.Min, x.Max);
    out.YScale = ScaleOf(out.PlotHeight, y.Min, y.Max);

    // Equal aspect in pixels: the axis with more pixels per unit shrinks.
    if (in.EqualAspect && out.PlotHeight > 1 && out.PlotWidth > 4 && out.XScale != 0.0 && out.YScale != 0.0) {
        // A 400 by 200 plot of 100 by 100 units has scales 4 and 2; the x scale drops to 2, the
        // width to 200, and the right margin takes the rest.
        if (out.XScale < out.YScale) {
            out.YScale = out.XScale;
            out.PlotHeight = TruncToInt((y.Max - y.Min) * out.YScale);
            bottom = std::int64_t(height) - out.PlotHeight - top;
        } else {
            out.XScale = out.YScale;
            out.PlotWidth = TruncToInt((x.Max - x.Min) * out.XScale) / 4 * 4;
            right = std::int64_t(width) - out.PlotWidth - left;
        }
    }

    // Curved earth: room for the largest drop above the range.
    if (in.Curvature) {
        // The same height now has to hold the range plus the drop. For 0 to 100 on 220 pixels with
        // a drop of 10, the scale falls from 2.2 to 2, and 20 pixels move from the plot height to
        // the top margin.
        const double s = (y.Max - y.Min) * out.YScale / (y.Max + in.CurvDrop - y.Min);
        out.YScale = std::isfinite(s) ? s : 0.0;
        const int d = TruncToInt(RawLift(out.YScale, in.CurvDrop));
        out.PlotHeight = SaturateToInt(std::int64_t(out.PlotHeight) - d);
        top += d;
    }

    out.LeftMargin = SaturateToInt(left);
    out.RightMargin = SaturateToInt(right);
    out.TopMargin = SaturateToInt(top);
    out.BottomMargin = SaturateToInt(bottom);
    return out;
}

// With a margin of 30, a plot of 400, a panel of 460 and a label of 40, the margin becomes 60, the
// plot 370 rounded down to 368, and the right margin the remaining 32.
qv::plot::Columns qv::plot::WidenLeftMargin(Columns c, int panelWidth, int labelWidth, bool lockPlotWidth)
{
    if (labelWidth + 20 > c.LeftMargin && !lockPlotWidth) {
        const int grow = labelWidth + 20 - c.LeftMargin;
        c.LeftMargin += grow;
        c.PlotWidth = std::max((c.PlotWidth - grow) / 4 * 4, 4);
        c.RightMargin = panelWidth - c.PlotWidth - c.LeftMargin;
    }
    return c;
}
