// Mouse zoom: a rubber band over the plot zooms in to it, a drag on the strip
// below or right of the plot pushes one end of that axis towards the other
// (zooming out along it), a double-click returns to automatic scaling. The
// Qt mouse events feed MouseDown, MouseMove, MouseUp and DblClick.
//
// Outlines are drawn straight onto the picture in not-xor mode, so drawing
// the same rectangle a second time restores the pixels under it: nothing of
// a gesture is stored, and no trace is left once it ends.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/scale.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A gesture must move further than this (in pixels) to change anything;
// the coarse raster of the coverage view asks for more.
constexpr int kDragThreshold = 10;
constexpr int kCoverDragThreshold = 30;

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// The buttons held and the modifier keys, as the handlers take them.
TShiftState ShiftOf(const QMouseEvent& event)
{
    TShiftState s = 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

QPoint PositionOf(const QMouseEvent& event)
{
    const QPointF p = event.position();
    return QPoint(qv::TruncToInt(std::floor(p.x())), qv::TruncToInt(std::floor(p.y())));
}

// The drag distance towards the middle of the axis (never below 0), and the
// outline that shows where the moving end of the axis will land.
struct AxisDrag {
    std::int64_t extent = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

AxisDrag AxisDragOf(const GraphPanel& p)
{
    std::int64_t e = 0;
    if (p.FXAxisDrag)
        e = p.FDragRightTop ? std::int64_t(p.FDragStartX) - p.FDragEndX
                            : std::int64_t(p.FDragEndX) - p.FDragStartX;
    else
        e = p.FDragRightTop ? std::int64_t(p.FDragEndY) - p.FDragStartY
                            : std::int64_t(p.FDragStartY) - p.FDragEndY;
    e = std::max<std::int64_t>(e, 0);

    AxisDrag d;
    d.extent = e;
    d.left = qv::plot::SaturateToInt(std::int64_t(p.FLeftMargin) + 1);
    d.top = qv::plot::SaturateToInt(std::int64_t(p.FTopMargin) + 1);
    d.right = qv::plot::SaturateToInt(std::int64_t(p.FLeftMargin) + p.FPlotWidth);
    d.bottom = qv::plot::SaturateToInt(std::int64_t(p.FTopMargin) + p.FPlotHeight);
    if (p.FXAxisDrag) {
        if (p.FDragRightTop)
            d.right = qv::plot::SaturateToInt(std::int64_t(p.FLeftMargin) + p.FPlotWidth - e);
        else
            d.left = qv::plot::SaturateToInt(std::int64_t(p.FLeftMargin) + 1 + e);
    } else {
        if (p.FDragRightTop)
            d.top = qv::plot::SaturateToInt(std::int64_t(p.FTopMargin) + 1 + e);
        else
            d.bottom = qv::plot::SaturateToInt(std::int64_t(p.FTopMargin) + p.FPlotHeight - e);
    }
    return d;
}

// The range [lo, hi] widened by pushing one end e pixels towards the other
// over an axis of the given pixels: the old range then covers pixels - e
// pixels with the far end fixed. moveHigh: the high end moves.
void WidenRange(double& lo, double& hi, int pixels, std::int64_t e, bool moveHigh, double resolution)
{
    const double f = static_cast<double>(pixels) / static_cast<double>(std::max<std::int64_t>(pixels - e, 1));
    const double range = hi - lo;
    if (moveHigh)
        hi = qv::plot::SnapToResolution(lo + range * f, resolution);
    else
        lo = qv::plot::SnapToResolution(hi - range * f, resolution);
}

// An outline cut to the panel before it is drawn, so a gesture costs what
// its visible part costs, whatever coordinates the host forwards. A side
// beyond the panel is moved to the first pixel outside it, where it stays
// invisible; sides inside keep their place, and the same outline always
// comes out the same, so drawing it again in not-xor mode still erases it.
void OutlineInPanel(GraphPanel& p, int left, int top, int right, int bottom)
{
    // Clamping keeps the order of two coordinates, so the corners stay as
    // the gesture gave them.
    const int w = p.Width(), h = p.Height();
    p.Canvas().Rectangle(std::clamp(left, -1, w + 1), std::clamp(top, -1, h + 1),
        std::clamp(right, -1, w + 1), std::clamp(bottom, -1, h + 1));
}

void DrawRubberBand(GraphPanel& p, int endX, int endY)
{
    qv::Canvas& c = p.Canvas();
    c.SetPenMode(qv::PenMode::NotXor);
    c.SetPenColor(qv::clRed);
    c.SetBrushStyle(qv::BrushStyle::Clear);
    c.SetPenStyle(qv::psDot);
    c.SetPenWidth(1);
    OutlineInPanel(p, p.FDragStartX, p.FDragStartY, endX, endY);
    c.SetPenMode(qv::PenMode::Copy);
    c.SetPenStyle(qv::psSolid);
    c.SetBrushStyle(qv::BrushStyle::Solid);
    p.update();
}

// Leaves the pen's style and width as they are.
void DrawAxisDragOutline(GraphPanel& p)
{
    const AxisDrag d = AxisDragOf(p);
    qv::Canvas& c = p.Canvas();
    c.SetPenMode(qv::PenMode::NotXor);
    c.SetPenColor(qv::clRed);
    c.SetBrushStyle(qv::BrushStyle::Clear);
    OutlineInPanel(p, d.left, d.top, d.right, d.bottom);
    c.SetPenMode(qv::PenMode::Copy);
    c.SetBrushStyle(qv::BrushStyle::Solid);
    p.update();
}

// After a zoom the picture is rebuilt at once; in the coverage view that
// means the raster (through the host's hook when it has one).
void Redraw(GraphPanel& p)
{
    if (!p.FCoverMode)
        p.Paint();
    else if (CoverZoomHook != nullptr)
        CoverZoomHook();
    else
        p.CoverGraph();
}

} // namespace

void GraphPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the left button held counts, whichever button this event is for.
    if ((shift & ssLeft) != 0 && FMouseZoom) {
        // A press while a gesture is still going (another button went down
        // with the left one held) starts afresh; the old outline goes first
        // so that it leaves no trace.
        if (FZooming)
            DrawRubberBand(*this, FDragEndX, FDragEndY);
        else if (FXAxisDrag || FYAxisDrag)
            DrawAxisDragOutline(*this);
        FZooming = FXAxisDrag = FYAxisDrag = false;

        const std::int64_t plotRight = std::int64_t(FLeftMargin) + FPlotWidth;
        const std::int64_t plotBottom = std::int64_t(FTopMargin) + FPlotHeight;
        FDragStartX = FDragEndX = x;
        FDragStartY = FDragEndY = y;
        // The left and top margins count as inside the plot.
        if (x <= plotRight && y <= plotBottom) {
            FZooming = true;
            DrawRubberBand(*this, x, y);
        } else {
            if (y > plotBottom) {
                FXAxisDrag = true;
                FDragRightTop = Width() / 2 < x;
            } else {
                FYAxisDrag = true;
                FDragRightTop = y < Height() / 2;
            }
            DrawAxisDragOutline(*this);
        }
    }
    emit OnMouseDown(button, shift, x, y);
}

void GraphPanel::MouseMove(TShiftState shift, int x, int y)
{
    if ((shift & ssLeft) != 0 && FMouseZoom) {
        if (FZooming) {
            DrawRubberBand(*this, FDragEndX, FDragEndY); // erases the old band
            DrawRubberBand(*this, x, y);
            FDragEndX = x;
            FDragEndY = y;
        }
        if (FXAxisDrag) {
            DrawAxisDragOutline(*this);
            FDragEndX = x;
            DrawAxisDragOutline(*this);
        }
        if (FYAxisDrag) {
            DrawAxisDragOutline(*this);
            FDragEndY = y;
            DrawAxisDragOutline(*this);
        }
    }
    emit OnMouseMove(shift, x, y);
}

void GraphPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    const int threshold = FCoverMode ? kCoverDragThreshold : kDragThreshold;

    if (FZooming) {
        FZooming = false;
        DrawRubberBand(*this, FDragEndX, FDragEndY);
        const std::int64_t dx = std::llabs(std::int64_t(FDragStartX) - FDragEndX);
        const std::int64_t dy = std::llabs(std::int64_t(FDragStartY) - FDragEndY);
        if (dx > threshold && dy > threshold) {
            const int xl = std::min(FDragStartX, FDragEndX);
            const int xr = std::max(FDragStartX, FDragEndX);
            const int yt = std::min(FDragStartY, FDragEndY);
            const int yb = std::max(FDragStartY, FDragEndY);
            // With a reversed x axis the left pixel holds the larger value.
            const double newXMin = ToDataX(FXReversed ? xr : xl);
            const double newXMax = ToDataX(FXReversed ? xl : xr);
            double newYMin, newYMax;
            if (FCurvature && FCoverMode) {
                // Over a curved earth the rows at each column are lifted by
                // the drop there: the corners are read on the curved grid.
                newYMin = ToDataYCurv(xr, yb);
                newYMax = ToDataYCurv(xl, yt);
            } else {
                newYMin = ToDataY(FYReversed ? yt : yb);
                newYMax = ToDataY(FYReversed ? yb : yt);
            }
            // Clamping at a range edge can leave an empty range: no zoom.
            if (newXMax > newXMin && newYMax > newYMin) {
                if (!FXZoomLock) {
                    FXAutoScale = false;
                    FXMin = newXMin;
                    FXMax = newXMax;
                }
                if (!FYZoomLock) {
                    FYAutoScale = false;
                    FYMin = newYMin;
                    FYMax = newYMax;
                }
                Redraw(*this);
            }
        }
    }

    if (FXAxisDrag || FYAxisDrag) {
        DrawAxisDragOutline(*this);
        const std::int64_t e = AxisDragOf(*this).extent;
        if (e > threshold) {
            // The resolutions are those of the scaling before the change.
            if (FXAxisDrag && !FXZoomLock) {
                FXAutoScale = false;
                WidenInLogarithm(true, [&] {
                    WidenRange(FXMin, FXMax, FPlotWidth, e, FDragRightTop != FXReversed, FXResolution);
                });
            }
            if (FYAxisDrag && !FYZoomLock) {
                FYAutoScale = false;
                WidenInLogarithm(false, [&] {
                    WidenRange(FYMin, FYMax, FPlotHeight, e, FDragRightTop != FYReversed, FYResolution);
                });
            }
            Redraw(*this);
        }
        FXAxisDrag = false;
        FYAxisDrag = false;
    }

    emit OnMouseUp(button, shift, x, y);
}

void GraphPanel::DblClick()
{
    if (FMouseZoom) {
        if (!FXZoomLock)
            FXAutoScale = true;
        if (!FYZoomLock)
            FYAutoScale = true;
        Redraw(*this);
    }
    emit OnDblClick();
}

// --- Qt mouse events -------------------------------------------------------------

void GraphPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    MouseDown(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    event->accept();
}

void GraphPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    MouseMove(ShiftOf(*event), at.x(), at.y());
    event->accept();
}

void GraphPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    MouseUp(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    event->accept();
}

void GraphPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click: the double-click itself (left
    // button only), then the press, marked as double, that the release
    // which follows ends.
    const QPoint at = PositionOf(*event);
    if (event->button() == Qt::LeftButton)
        DblClick();
    MouseDown(ButtonOf(event->button()), ShiftOf(*event) | ssDouble, at.x(), at.y());
    event->accept();
}
