// Mouse zoom: a rubber band over the plot zooms in to it, a drag on the strip
// below or right of the plot pushes one end of that axis towards the other
// (zooming out along it), a double-click returns to automatic scaling. The
// Qt mouse events feed MouseDown, MouseMove, MouseUp and DblClick.
//
// Outlines are drawn straight onto the picture in not-xor mode, so drawing
// the same rectangle a second time restores the pixels under it: nothing of
// a gesture is stored, and no trace is left once it ends.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/zoom_geometry.h"

#include <QMouseEvent>

#include <cmath>
#include <cstdint>

namespace {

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

// The panel's plot area as the zoom geometry takes it.
qv::plot::PlotRect PlotRectOf(const GraphPanel& p)
{
    return {p.FLeftMargin, p.FTopMargin, p.FPlotWidth, p.FPlotHeight};
}

qv::plot::AxisDrag AxisDragOf(const GraphPanel& p)
{
    return p.FXAxisDrag
        ? qv::plot::AxisDragOf(true, p.FDragRightTop, p.FDragStartX, p.FDragEndX, PlotRectOf(p))
        : qv::plot::AxisDragOf(false, p.FDragRightTop, p.FDragStartY, p.FDragEndY, PlotRectOf(p));
}

void DrawOutline(GraphPanel& p, const qv::plot::Outline& o)
{
    const qv::plot::Outline in = qv::plot::OutlineInPanel(o, p.Width(), p.Height());
    p.Canvas().Rectangle(in.Left, in.Top, in.Right, in.Bottom);
}

void DrawRubberBand(GraphPanel& p, int endX, int endY)
{
    qv::Canvas& c = p.Canvas();
    c.SetPenMode(qv::PenMode::NotXor);
    c.SetPenColor(qv::clRed);
    c.SetBrushStyle(qv::BrushStyle::Clear);
    c.SetPenStyle(qv::psDot);
    c.SetPenWidth(1);
    DrawOutline(p, {p.FDragStartX, p.FDragStartY, endX, endY});
    c.SetPenMode(qv::PenMode::Copy);
    c.SetPenStyle(qv::psSolid);
    c.SetBrushStyle(qv::BrushStyle::Solid);
    p.update();
}

// Leaves the pen's style and width as they are.
void DrawAxisDragOutline(GraphPanel& p)
{
    const qv::plot::AxisDrag d = AxisDragOf(p);
    qv::Canvas& c = p.Canvas();
    c.SetPenMode(qv::PenMode::NotXor);
    c.SetPenColor(qv::clRed);
    c.SetBrushStyle(qv::BrushStyle::Clear);
    DrawOutline(p, d.Box);
    c.SetPenMode(qv::PenMode::Copy);
    c.SetBrushStyle(qv::BrushStyle::Solid);
    p.update();
}

} // namespace

void GraphPanel::ZoomRedraw()
{
    if (!FCoverMode)
        Paint();
    else if (CoverZoomHook != nullptr)
        CoverZoomHook();
    else
        CoverGraph();
    emit OnViewChanged();
}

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

        const qv::plot::GestureStart g = qv::plot::GestureAt(x, y, PlotRectOf(*this), Width(), Height());
        FDragStartX = FDragEndX = x;
        FDragStartY = FDragEndY = y;
        if (g.Kind == qv::plot::Gesture::Band) {
            FZooming = true;
            DrawRubberBand(*this, x, y);
        } else {
            FXAxisDrag = g.Kind == qv::plot::Gesture::XAxisDrag;
            FYAxisDrag = g.Kind == qv::plot::Gesture::YAxisDrag;
            FDragRightTop = g.RightTop;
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
    const int threshold = qv::plot::DragThreshold(FCoverMode);

    if (FZooming) {
        FZooming = false;
        DrawRubberBand(*this, FDragEndX, FDragEndY);
        if (qv::plot::BandZooms(FDragStartX, FDragStartY, FDragEndX, FDragEndY, threshold)) {
            const qv::plot::Outline band
                = qv::plot::NormalisedBand(FDragStartX, FDragStartY, FDragEndX, FDragEndY);
            const int xl = band.Left, xr = band.Right, yt = band.Top, yb = band.Bottom;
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
                RememberView();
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
                ZoomRedraw();
            }
        }
    }

    if (FXAxisDrag || FYAxisDrag) {
        DrawAxisDragOutline(*this);
        const std::int64_t e = AxisDragOf(*this).Extent;
        if (e > threshold) {
            RememberView();
            // The resolutions are those of the scaling before the change.
            if (FXAxisDrag && !FXZoomLock) {
                FXAutoScale = false;
                WidenInLogarithm(true, [&] {
                    qv::plot::WidenRange(
                        FXMin, FXMax, FPlotWidth, e, FDragRightTop != FXReversed, FXResolution);
                });
            }
            if (FYAxisDrag && !FYZoomLock) {
                FYAutoScale = false;
                WidenInLogarithm(false, [&] {
                    qv::plot::WidenRange(
                        FYMin, FYMax, FPlotHeight, e, FDragRightTop != FYReversed, FYResolution);
                });
            }
            ZoomRedraw();
        }
        FXAxisDrag = false;
        FYAxisDrag = false;
    }

    emit OnMouseUp(button, shift, x, y);
}

void GraphPanel::DblClick()
{
    if (FMouseZoom)
        ResetView();
    emit OnDblClick();
}

void GraphPanel::ResetView()
{
    RememberView();
    if (!FXZoomLock)
        FXAutoScale = true;
    if (!FYZoomLock)
        FYAutoScale = true;
    ZoomRedraw();
}

// --- Qt mouse events -------------------------------------------------------------

// A pan (FPanDrag) takes the press, moves and release of its button in
// place of the zoom's handlers; the host still sees the standard events.

void GraphPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    HideReadout();
    if (FZoomHistory)
        setFocus(Qt::MouseFocusReason); // Backspace steps back
    if (!FPanning && PanStarts(*event)) {
        BeginPan(at.x(), at.y(), event->button());
        emit OnMouseDown(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    } else if (!FPanning) {
        MouseDown(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    } else {
        emit OnMouseDown(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    }
    event->accept();
}

void GraphPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    if (FPanning) {
        PanTo(at.x(), at.y());
        emit OnMouseMove(ShiftOf(*event), at.x(), at.y());
    } else {
        MouseMove(ShiftOf(*event), at.x(), at.y());
        if (FReadout && event->buttons() == Qt::NoButton)
            UpdateReadout(at.x(), at.y());
    }
    event->accept();
}

void GraphPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = PositionOf(*event);
    if (FPanning) {
        if (event->button() == FPanButton) {
            PanTo(at.x(), at.y());
            FPanning = false;
        }
        emit OnMouseUp(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    } else {
        MouseUp(ButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
    }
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
