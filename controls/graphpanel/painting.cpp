// Paint: the one place the panel draws its picture, in a fixed order;
// PlotArray: one curve, cut to the axis ranges, as polylines.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curveclip.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "platform/pixelwriter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <span>
#include <system_error>
#include <thread>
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
        if (!FCoverMode && !FDuctMode)
            PlotCurves(frame);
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

// One curve reduced to the polylines it draws: pixel points, where each run
// ends in them, and how many work points the pre-clip gave.
struct qv::ReducedCurve {
    std::vector<QPoint> points;
    std::vector<std::size_t> runEnds; // end offset in points of each run to draw
    std::size_t workCount = 0;
};

namespace {

using qv::ReducedCurve;

// The points first .. last of x, y on a linear frame, pre-clipped, mapped
// and, for a thin pen, thinned per column. It reads only its arguments, so
// several curves can be reduced at once.
ReducedCurve ReduceCurve(
    const qv::plot::Frame& frame, const double* x, const double* y, int first, int last, bool thin)
{
    ReducedCurve out;
    const qv::plot::PlotRange range{frame.X.Min, frame.X.Max, frame.Y.Min, frame.Y.Max};
    const qv::plot::PixelMapping map = qv::plot::PixelMapping::Of(frame);
    std::vector<QPoint>& points = out.points;
    std::vector<std::size_t>& runEnds = out.runEnds;
    std::size_t& workCount = out.workCount;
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

    return out;
}

// A linear frame for the curve and, on a logarithmic axis, the curve's
// logarithms (a value <= 0 a gap), reduced as ReduceCurve does.
ReducedCurve ReduceCurveOnAnyAxes(
    const qv::plot::Frame& frame, const double* x, const double* y, int first, int last, bool thin)
{
    if (!frame.X.Log && !frame.Y.Log)
        return ReduceCurve(frame, x, y, first, last, thin);
    const bool lx = frame.X.Log, ly = frame.Y.Log;
    const std::size_t n = static_cast<std::size_t>(std::int64_t(last) - first + 1);
    std::vector<double> u(n), w(n);
    for (std::size_t i = 0; i < n; ++i) {
        u[i] = lx ? qv::plot::LogOrGap(x[first + i]) : x[first + i];
        w[i] = ly ? qv::plot::LogOrGap(y[first + i]) : y[first + i];
    }
    return ReduceCurve(qv::plot::OverLogarithms(frame), u.data(), w.data(), 0, static_cast<int>(n) - 1, thin);
}

} // namespace

// A one-pixel solid line in copy mode is fully described by the rows it
// covers in each column, so long runs are thinned per column (the same
// pixels, a small part of the points); any other pen draws every point,
// since dashes follow the length of the line and wide pens its joins.
static bool ThinPen(const qv::Canvas& c, int style, int width)
{
    return style == qv::psSolid && width <= 1 && c.GetPenMode() == qv::PenMode::Copy;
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
    DrawReducedCurve(
        frame, ReduceCurve(frame, x, y, first, last, ThinPen(c, style, width)), style, width, color);
}

void GraphPanel::DrawReducedCurve(
    const qv::plot::Frame& frame, const qv::ReducedCurve& curve, int style, int width, TColor color)
{
    if (curve.workCount < 2)
        return;
    qv::Canvas& c = Canvas();
    // Left, top and right frame lines stay untouched; the bottom frame row
    // may be drawn over.
    c.SetClipRect(frame.X.Start + 1, frame.Y.Start + 1, frame.X.Start + frame.X.Length,
        frame.Y.Start + frame.Y.Length + 1);
    const qv::PenHandle pen = MakeSeriesPen(style, width, color);
    const qv::PenHandle previous = c.SelectPen(pen);
    std::size_t begin = 0;
    for (std::size_t end : curve.runEnds) {
        c.Polyline(std::span<const QPoint>(curve.points.data() + begin, end - begin));
        begin = end;
    }
    c.ClearClip();
    c.SelectPen(previous);
    c.DeletePen(pen);
}

void GraphPanel::PlotCurves(const qv::plot::Frame& frame)
{
    // Curves of many points are reduced to their polylines side by side on
    // the cores there are, then drawn one after the other in slot order, so
    // the picture is the one the one-by-one drawing gives. A few points, or
    // a device that keeps exact positions, go one by one.
    constexpr std::int64_t kParallelPoints = 200000;
    std::vector<int> shown;
    std::int64_t total = 0;
    for (int i = 0; i < FGraphCount; ++i) {
        if (!FGraphVisible[i] || FXData[i] == nullptr || FYData[i] == nullptr || FLastIndex[i] < 0)
            continue;
        shown.push_back(i);
        total += std::int64_t(FLastIndex[i]) + 1;
    }
    const unsigned cores = qv::UsableCores();
    qv::Canvas& c = Canvas();
    if (c.KeepsExactPositions() || shown.size() < 2 || total < kParallelPoints || cores < 2) {
        for (int i : shown)
            PlotArray(
                frame, FXData[i], FYData[i], 0, FLastIndex[i], FPenStyle[i], FPenWidth[i], FGraphColor[i]);
        return;
    }
    std::vector<ReducedCurve> reduced(shown.size());
    std::vector<std::exception_ptr> errors(shown.size());
    std::vector<bool> thin(shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k)
        thin[k] = ThinPen(c, FPenStyle[shown[k]], FPenWidth[shown[k]]);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < shown.size();) {
            const int i = shown[k];
            try {
                reduced[k] = ReduceCurveOnAnyAxes(frame, FXData[i], FYData[i], 0, FLastIndex[i], thin[k]);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t count = std::min<std::size_t>(shown.size(), cores) - 1;
        // A helper that cannot be started leaves its curves to the others.
        try {
            for (std::size_t h = 0; h < count; ++h)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {}
        work();
    }
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
    // Drawn in slot order, as DrawReducedCurve draws each (the canvas may
    // draw bands of the picture side by side).
    const qv::plot::Frame linear = qv::plot::OverLogarithms(frame);
    std::vector<qv::CurveRuns> batch;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const int i = shown[k];
        if (reduced[k].workCount < 2)
            continue;
        const int style = FPenStyle[i], width = FPenWidth[i];
        qv::CurveRuns curve;
        curve.pen = qv::PenSettings{style, width, FGraphColor[i], !(style == qv::psSolid || width == 1)};
        curve.clipLeft = linear.X.Start + 1;
        curve.clipTop = linear.Y.Start + 1;
        curve.clipRight = linear.X.Start + linear.X.Length;
        curve.clipBottom = linear.Y.Start + linear.Y.Length + 1;
        curve.points = reduced[k].points;
        curve.runEnds = reduced[k].runEnds;
        batch.push_back(curve);
    }
    c.DrawCurves(batch);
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
