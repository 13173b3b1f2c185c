#pragma once
// The arithmetic of the mouse zoom: how far a gesture went, the outline it
// shows, and the ranges it leaves. Pixel positions come as the events give
// them (any int); differences and sums are worked out wide.

#include "controls/graphpanel/plot/pixels.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qv::plot {

// A gesture must move further than this (in pixels) to change anything;
// the coarse raster of the coverage view asks for more.
inline constexpr int kDragThreshold = 10;
inline constexpr int kCoverDragThreshold = 30;

inline int DragThreshold(bool coverMode)
{
    return coverMode ? kCoverDragThreshold : kDragThreshold;
}

// A rectangle by its corners, as the canvas draws it.
struct Outline {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The plot area: its first column and row, and its size in pixels.
struct PlotRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// What a press of the left button starts: a rubber band inside the plot
// (its left and top margins count as inside), a drag of the x axis on the
// strip below it, or of the y axis on the strip to its right. An axis drag
// moves the axis end on the half of the panel where it began: rightTop, the
// right end (x) or the top end (y).
enum class Gesture { Band, XAxisDrag, YAxisDrag };

struct GestureStart {
    Gesture Kind = Gesture::Band;
    bool RightTop = false; // for a band: unused
};

inline GestureStart GestureAt(int x, int y, const PlotRect& plot, int panelWidth, int panelHeight)
{
    const std::int64_t plotRight = std::int64_t(plot.Left) + plot.Width;
    const std::int64_t plotBottom = std::int64_t(plot.Top) + plot.Height;
    if (x <= plotRight && y <= plotBottom)
        return {Gesture::Band, false};
    if (y > plotBottom)
        return {Gesture::XAxisDrag, panelWidth / 2 < x};
    return {Gesture::YAxisDrag, y < panelHeight / 2};
}

// A rubber band zooms only when it is wider and taller than the threshold.
inline bool BandZooms(int startX, int startY, int endX, int endY, int threshold)
{
    const std::int64_t dx = std::llabs(std::int64_t(startX) - endX);
    const std::int64_t dy = std::llabs(std::int64_t(startY) - endY);
    return dx > threshold && dy > threshold;
}

// The band's corners, left and top first, whichever way it was dragged.
inline Outline NormalisedBand(int startX, int startY, int endX, int endY)
{
    return {std::min(startX, endX), std::min(startY, endY), std::max(startX, endX), std::max(startY, endY)};
}

// A drag on the strip below (xAxis) or beside the plot: the distance the
// moving end goes towards the middle of the axis (never below 0), and the
// outline that shows where it will land. start and end are positions along
// the dragged axis; rightTop: the right (x) or top (y) end moves.
struct AxisDrag {
    std::int64_t Extent = 0;
    Outline Box;
};

inline AxisDrag AxisDragOf(bool xAxis, bool rightTop, int start, int end, const PlotRect& plot)
{
    std::int64_t e = 0;
    if (xAxis)
        e = rightTop ? std::int64_t(start) - end : std::int64_t(end) - start;
    else
        e = rightTop ? std::int64_t(end) - start : std::int64_t(start) - end;
    e = std::max<std::int64_t>(e, 0);

    AxisDrag d;
    d.Extent = e;
    Outline& b = d.Box;
    b.Left = SaturateToInt(std::int64_t(plot.Left) + 1);
    b.Top = SaturateToInt(std::int64_t(plot.Top) + 1);
    b.Right = SaturateToInt(std::int64_t(plot.Left) + plot.Width);
    b.Bottom = SaturateToInt(std::int64_t(plot.Top) + plot.Height);
    if (xAxis) {
        if (rightTop)
            b.Right = SaturateToInt(std::int64_t(plot.Left) + plot.Width - e);
        else
            b.Left = SaturateToInt(std::int64_t(plot.Left) + 1 + e);
    } else {
        if (rightTop)
            b.Top = SaturateToInt(std::int64_t(plot.Top) + 1 + e);
        else
            b.Bottom = SaturateToInt(std::int64_t(plot.Top) + plot.Height - e);
    }
    return d;
}

// The range [lo, hi] widened by pushing one end e pixels towards the other
// over an axis of the given pixels: the old range then covers pixels - e
// pixels with the far end fixed. moveHigh: the high end moves. The new end
// snaps to the resolution.
inline void WidenRange(double& lo, double& hi, int pixels, std::int64_t e, bool moveHigh, double resolution)
{
    const double f = static_cast<double>(pixels) / static_cast<double>(std::max<std::int64_t>(pixels - e, 1));
    const double range = hi - lo;
    if (moveHigh)
        hi = SnapToResolution(lo + range * f, resolution);
    else
        lo = SnapToResolution(hi - range * f, resolution);
}

// An outline cut to a panel of width x height before it is drawn, so that a
// gesture costs what its visible part costs, whatever coordinates it came
// with. A side beyond the panel moves to the first pixel outside it, where
// it stays invisible; sides inside keep their place, so the same outline
// always comes out the same (drawn again in not-xor mode, it still erases
// itself), and the clamp keeps the order of the corners.
inline int SideInPanel(int v, int size)
{
    const std::int64_t outside = std::max(size, 0) + std::int64_t(1);
    return static_cast<int>(std::clamp<std::int64_t>(v, -1, outside));
}

inline Outline OutlineInPanel(const Outline& o, int width, int height)
{
    return {SideInPanel(o.Left, width), SideInPanel(o.Top, height), SideInPanel(o.Right, width),
        SideInPanel(o.Bottom, height)};
}

} // namespace qv::plot
