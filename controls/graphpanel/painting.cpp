// Paint: the one place the panel draws its picture, in a fixed order;
// PlotArray: one curve, cut to the axis ranges, as polylines.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curveclip.h"
#include "controls/graphpanel/plot/curved_earth.h"

#include <algorithm>
#include <span>
#include <vector>

using qv::TruncToInt;

static_assert(
    GraphPanel::kGapMarker == qv::plot::kGapMarker, "the panel's gap marker is the one its curves break at");

namespace {

// What the panel writes in place of a picture it cannot draw.
constexpr const char* kCheckDataLimits = "Check data limits!";
constexpr const char* kRasterTooLarge = "Raster too large to draw!";

// The plot can be drawn only with a range and a positive tick on each axis,
// or with the panel choosing them itself.
bool LimitsDrawable(const GraphPanel& p)
{
    return (p.FXMax > p.FXMin || p.FXAutoScale) && (p.FYMax > p.FYMin || p.FYAutoScale)
        && (p.FXTick > 0 || p.FXAutoTick) && (p.FYTick > 0 || p.FYAutoTick);
}

} // namespace

void GraphPanel::Paint()
{
    ++FPaintCount;
    if (FNoPaint)
        return;
    EnsurePictureSize();
    qv::Canvas& c = Canvas();

    if (FEraseBackground) {
        c.SetPenColor(FColor);
        c.SetBrushColor(FColor);
        c.Rectangle(0, 0, Width(), Height());
    }
    c.SetFont(Font());

    if (!LimitsDrawable(*this) || !LogLimitsDrawable()) {
        c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
        c.TextOut(Width() / 2, Height() / 2, QString::fromLatin1(kCheckDataLimits));
        update();
        return;
    }

    // The second run measures the tick labels at the spacing the first chose.
    SetScale();
    SetScale();
    // Every step below places things by this one frame of the scaling.
    const qv::plot::Frame frame = qv::FrameOf(*this);
    const qv::plot::AxisMap& xa = frame.X;
    const qv::plot::AxisMap& ya = frame.Y;

    // Background picture of the active mode.
    if (FCoverMode) {
        const int d = frame.Curved ? qv::plot::LiftOf(ya.Scale, frame.CurvDrop) : 0;
        if (FRasterBits != nullptr && FBitmapInfo) {
            const qv::BitmapInfoHeader& h = FBitmapInfo->bmiHeader;
            const qv::PaletteRaster raster{
                FRasterBits, h.biWidth, h.biHeight, h.biWidth, FBitmapInfo->bmiColors};
            c.StretchPaletteRaster(xa.Start + 1, ya.Start + 1 - d, xa.Length, ya.Length + d, raster, 0, 0,
                FRasterWidth, FRasterHeight);
        }
        DrawLegend(frame);
    } else if (FDuctMode && FGraphCount != 0) {
        PlotDuctGraph(frame);
    }

    // Foreground.
    if (FPolar) {
        PlotPolar(frame);
    } else {
        DoAxis(frame);
        c.SetPenColor(qv::clBlack);
        c.SetPenWidth(1);
        const int xl = qv::plot::ToColumn(xa, xa.Min), xr = qv::plot::ToColumn(xa, xa.Max);
        const int yb = qv::plot::ToRow(ya, ya.Min), yt = qv::plot::ToRow(ya, ya.Max);
        if (frame.Curved) {
            // Over a curved earth the baseline is part of the raster; only
            // the two sides are straight.
            c.MoveTo(xl, yb);
            c.LineTo(xl, yt);
            c.MoveTo(xr, yb);
            c.LineTo(xr, yt);
        } else {
            c.MoveTo(xl, yt);
            c.LineTo(xr, yt);
            c.LineTo(xr, yb);
            c.LineTo(xl, yb);
            c.LineTo(xl, yt);
        }
        if (!FCoverMode && !FDuctMode) {
            for (int i = 0; i < FGraphCount; ++i) {
                if (FGraphVisible[i])
                    PlotArray(frame, FXData[i], FYData[i], 0, FLastIndex[i], FPenStyle[i], FPenWidth[i],
                        FGraphColor[i]);
            }
        }
    }

    if (FShowMarker && FCoverMode) {
        const int mx = qv::plot::ToColumn(xa, FMarkerX);
        if (frame.Curved) {
            // The marker height is drawn into the raster itself.
            const int m
                = qv::plot::LiftOf(ya.Scale, qv::plot::DropAt(FMarkerX, xa.Min, xa.Max, frame.CurvFactor));
            c.MoveTo(mx, qv::plot::ToRow(ya, ya.Min) - m);
            c.LineTo(mx, qv::plot::ToRow(ya, ya.Max) - m);
        } else {
            c.MoveTo(mx, qv::plot::ToRow(ya, ya.Min));
            c.LineTo(mx, qv::plot::ToRow(ya, ya.Max));
            const int my = qv::plot::ToRow(ya, FMarkerY);
            c.MoveTo(qv::plot::ToColumn(xa, xa.Min), my);
            c.LineTo(qv::plot::ToColumn(xa, xa.Max), my);
        }
    }

    if (FCoverMode && FRasterTooLarge) {
        // No raster rather than a cut one: the plot area says why it is empty.
        c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
        c.TextOut(qv::plot::PixelOf(xa.Start + xa.Length / 2.0),
            qv::plot::PixelOf(ya.Start + ya.Length / 2.0), QString::fromLatin1(kRasterTooLarge));
    }

    update();
    if (AfterPaintHook != nullptr)
        AfterPaintHook();
}

void GraphPanel::PlotArray(double* x, double* y, int first, int last, int style, int width, TColor color)
{
    PlotArray(qv::FrameOf(*this), x, y, first, last, style, width, color);
}

void GraphPanel::PlotArray(const qv::plot::Frame& frame, const double* x, const double* y, int first,
    int last, int style, int width, TColor color)
{
    if (x == nullptr || y == nullptr || last < first)
        return;
    // A logarithmic axis clips and maps the logarithms (logaxes.cpp).
    if (frame.X.Log || frame.Y.Log) {
        PlotArrayLog(frame, x, y, first, last, style, width, color);
        return;
    }
    qv::Canvas& c = Canvas();
    if (c.KeepsExactPositions()) {
        PlotArrayExact(frame, x, y, first, last, style, width, color);
        return;
    }
    const qv::plot::PlotRange range{frame.X.Min, frame.X.Max, frame.Y.Min, frame.Y.Max};
    const qv::plot::PixelMapping map = qv::plot::PixelMapping::Of(frame);

    // A one-pixel solid line in copy mode is fully described by the rows it
    // covers in each column, so long runs are thinned per column (the same
    // pixels, a small part of the points); any other pen draws every point,
    // since dashes follow the length of the line and wide pens its joins.
    const bool thin = style == qv::psSolid && width <= 1 && c.GetPenMode() == qv::PenMode::Copy;

    std::vector<QPoint> points;
    std::vector<std::size_t> runEnds; // end offset in points of each run to draw
    std::size_t workCount = 0;
    std::size_t runStart = 0;
    std::size_t runLength = 0; // work points in the current run
    qv::plot::ColumnReducer reducer(points);

    auto endRun = [&] {
        if (thin)
            reducer.Flush();
        if (runLength >= 2)
            runEnds.push_back(points.size());
        else
            points.resize(runStart);
        runStart = points.size();
        runLength = 0;
    };

    struct Sink {
        decltype(endRun)& end;
        const qv::plot::PixelMapping& map;
        qv::plot::ColumnReducer<std::vector<QPoint>>& reducer;
        std::vector<QPoint>& points;
        std::size_t& workCount;
        std::size_t& runLength;
        bool thin;

        void Point(double px, double py, bool gap)
        {
            ++workCount;
            if (gap) {
                end();
                return;
            }
            Add(QPoint(map.X(px), map.Y(py)));
            ++runLength;
        }
        void Span(const double* xs, const double* ys, int from, int to)
        {
            const std::size_t n = static_cast<std::size_t>(to - from + 1);
            workCount += n;
            runLength += n;
            if (thin) {
                reducer.AddSpan(xs, ys, from, to, map);
            } else {
                for (int i = from; i <= to; ++i)
                    points.emplace_back(map.X(xs[i]), map.Y(ys[i]));
            }
        }
        void Add(QPoint p)
        {
            if (thin)
                reducer.Add(p);
            else
                points.push_back(p);
        }
    };
    qv::plot::PreClip(
        x, y, first, last, range, Sink{endRun, map, reducer, points, workCount, runLength, thin});
    endRun();

    if (workCount < 2)
        return;

    // Left, top and right frame lines stay untouched; the bottom frame row
    // may be drawn over.
    c.SetClipRect(frame.X.Start + 1, frame.Y.Start + 1, frame.X.Start + frame.X.Length,
        frame.Y.Start + frame.Y.Length + 1);
    const qv::PenHandle pen = MakeSeriesPen(style, width, color);
    const qv::PenHandle previous = c.SelectPen(pen);
    std::size_t begin = 0;
    for (std::size_t end : runEnds) {
        c.Polyline(std::span<const QPoint>(points.data() + begin, end - begin));
        begin = end;
    }
    c.ClearClip();
    c.SelectPen(previous);
    c.DeletePen(pen);
}

// The same curve for a device that keeps exact positions (SVG, PDF): the
// same pre-clip, the points at their exact places, a dense curve thinned to
// the file's resolution (plot::FineReducer), never to the screen's pixels.
void GraphPanel::PlotArrayExact(const qv::plot::Frame& frame, const double* x, const double* y, int first,
    int last, int style, int width, TColor color)
{
    qv::Canvas& c = Canvas();
    const qv::plot::PlotRange range{frame.X.Min, frame.X.Max, frame.Y.Min, frame.Y.Max};
    // Dashes follow the length of the line, so a broken pen gets every point.
    const bool thin = style == qv::psSolid && c.GetPenMode() == qv::PenMode::Copy;
    std::vector<QPointF> points;
    std::vector<std::size_t> runEnds;
    std::size_t workCount = 0, runStart = 0, runLength = 0;
    qv::plot::FineReducer<std::vector<QPointF>> reducer(points);
    auto endRun = [&] {
        if (thin)
            reducer.Flush();
        if (runLength >= 2)
            runEnds.push_back(points.size());
        else
            points.resize(runStart);
        runStart = points.size();
        runLength = 0;
    };
    qv::plot::PreClip(x, y, first, last, range, qv::plot::PointSink{[&](double px, double py, bool gap) {
        ++workCount;
        if (gap) {
            endRun();
            return;
        }
        const double cx = qv::plot::ExactColumn(frame.X, px), cy = qv::plot::ExactRow(frame.Y, py);
        if (thin)
            reducer.Add(cx, cy);
        else
            points.emplace_back(cx, cy);
        ++runLength;
    }});
    endRun();
    if (workCount < 2)
        return;

    c.SetClipRect(frame.X.Start + 1, frame.Y.Start + 1, frame.X.Start + frame.X.Length,
        frame.Y.Start + frame.Y.Length + 1);
    const qv::PenHandle pen = MakeSeriesPen(style, width, color);
    const qv::PenHandle previous = c.SelectPen(pen);
    std::size_t begin = 0;
    for (std::size_t end : runEnds) {
        c.PolylineF(std::span<const QPointF>(points.data() + begin, end - begin));
        begin = end;
    }
    c.ClearClip();
    c.SelectPen(previous);
    c.DeletePen(pen);
}

// One rule for every curve and legend sample: an ordinary pen for the solid
// style or width 1, otherwise a geometric one that keeps its dashes at any
// width.
qv::PenHandle GraphPanel::MakeSeriesPen(int style, int width, TColor color)
{
    if (style == qv::psSolid || width == 1)
        return FCanvas->CreatePen(style, width, color);
    return FCanvas->ExtCreatePen(style, width, color);
}
