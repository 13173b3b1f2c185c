// Logarithmic axes (FXLog, FYLog) in the x-y view. Such an axis is a linear
// axis over log10 of the values: the scale counts pixels per decade, the
// curve clipping and the zoom run on logarithms, and a value <= 0, which
// has no logarithm, is a gap. The mapping is the axis map's own
// (plot/axis_map.h), the tick rules are in plot/log_scale.h. With both
// flags off nothing here runs.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/frame.h"
#include "controls/graphpanel/plot/layout.h"
#include "controls/graphpanel/plot/log_scale.h"
#include "controls/graphpanel/plot/scale.h"
#include "controls/graphpanel/series_of.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// For the length of one zoom step, the panel's ranges of its log axes hold
// their logarithms and the axes count as linear: the linear code then
// widens in the logarithm.
class LogSpace {
public:
    LogSpace(GraphPanel& p, bool x, bool y)
        : p_(p), x_(x), y_(y), xmin_(p.FXMin), xmax_(p.FXMax), ymin_(p.FYMin), ymax_(p.FYMax)
    {
        if (x_) {
            p_.FXMin = std::log10(xmin_);
            p_.FXMax = std::log10(xmax_);
            p_.FXLog = false;
        }
        if (y_) {
            p_.FYMin = std::log10(ymin_);
            p_.FYMax = std::log10(ymax_);
            p_.FYLog = false;
        }
    }
    // Where the step changed a range (a zoom), the new logarithms become
    // values again; otherwise the values are put back exactly.
    ~LogSpace()
    {
        if (x_) {
            p_.FXMin = p_.FXMin == std::log10(xmin_) ? xmin_ : std::pow(10.0, p_.FXMin);
            p_.FXMax = p_.FXMax == std::log10(xmax_) ? xmax_ : std::pow(10.0, p_.FXMax);
            p_.FXLog = true;
        }
        if (y_) {
            p_.FYMin = p_.FYMin == std::log10(ymin_) ? ymin_ : std::pow(10.0, p_.FYMin);
            p_.FYMax = p_.FYMax == std::log10(ymax_) ? ymax_ : std::pow(10.0, p_.FYMax);
            p_.FYLog = true;
        }
    }
    LogSpace(const LogSpace&) = delete;
    LogSpace& operator=(const LogSpace&) = delete;

private:
    GraphPanel& p_;
    bool x_, y_;
    double xmin_, xmax_, ymin_, ymax_;
};

} // namespace

bool GraphPanel::LogX() const
{
    return FXLog && !FCoverMode && !FPolar && !FDuctMode;
}

bool GraphPanel::LogY() const
{
    return FYLog && !FCoverMode && !FPolar && !FDuctMode;
}

bool GraphPanel::LogLimitsDrawable() const
{
    auto ok = [](bool log, bool autoScale, double lo, double hi) {
        return !log || autoScale || (qv::plot::OnLogAxis(lo) && hi > lo && std::isfinite(hi));
    };
    return ok(LogX(), FXAutoScale, FXMin, FXMax) && ok(LogY(), FYAutoScale, FYMin, FYMax);
}

void GraphPanel::WidenInLogarithm(bool xAxis, const std::function<void()>& widen)
{
    const LogSpace space(*this, xAxis && LogX(), !xAxis && LogY());
    widen();
}

void GraphPanel::PlotArrayLog(const qv::plot::Frame& frame, const double* x, const double* y, int first,
    int last, int style, int width, TColor color)
{
    const bool lx = frame.X.Log, ly = frame.Y.Log;
    const std::size_t n = static_cast<std::size_t>(std::int64_t(last) - first + 1);
    std::vector<double> u(n), w(n);
    for (std::size_t i = 0; i < n; ++i) {
        u[i] = lx ? qv::plot::LogOrGap(x[first + i]) : x[first + i];
        w[i] = ly ? qv::plot::LogOrGap(y[first + i]) : y[first + i];
    }
    PlotArray(
        qv::plot::OverLogarithms(frame), u.data(), w.data(), 0, static_cast<int>(n) - 1, style, width, color);
}

void GraphPanel::ApplyLogScales()
{
    const bool lx = LogX(), ly = LogY();
    if (!lx && !ly)
        return;
    // Automatic ranges from the values above zero, snapped out to decades.
    // The other axis's range limits the scan as the linear scans do: when it
    // is fixed and the curves depend on it.
    const qv::SeriesViews series = qv::SeriesOf(*this);
    auto scan = [&](bool xAxis) {
        const bool windowed = xAxis ? (!FYAutoScale && FYIndependent) : (!FXAutoScale && !FYIndependent);
        const qv::plot::ScanRange s
            = qv::plot::ScanLogAxis(series.All(), xAxis ? qv::plot::Axis::X : qv::plot::Axis::Y, windowed,
                xAxis ? qv::plot::Range{FYMin, FYMax} : qv::plot::Range{FXMin, FXMax});
        double lo = s.Min, hi = s.Max;
        double& min = xAxis ? FXMin : FYMin;
        double& max = xAxis ? FXMax : FYMax;
        if (s.Found) {
            qv::plot::SnapOutwardToDecades(lo, hi);
            min = lo;
            max = hi;
        } else if (!qv::plot::OnLogAxis(min) || !(max > min)) {
            // Nothing to scale from and no range of its own: one decade.
            min = 1.0;
            max = 10.0;
        }
    };
    if (lx && FXAutoScale)
        scan(true);
    if (ly && FYAutoScale)
        scan(false);

    // The left margin holds the widest number of a log y axis.
    if (ly && FYNumbers && FAutoMargins) {
        const double decades = std::log10(FYMax) - std::log10(FYMin);
        const double perDecade = decades > 0 ? FPlotHeight / decades : 0.0;
        int widest = 0;
        for (const qv::plot::LogTick& t : qv::plot::LogTicks(FYMin, FYMax, perDecade, FMinTickSpacing))
            if (t.Labelled)
                widest = std::max(widest, Canvas().TextWidth(qv::FormatG(t.Value, 7)));
        const qv::plot::Columns c = qv::plot::WidenLeftMargin(
            {FLeftMargin, FPlotWidth, FRightMargin}, Width(), widest, FLockPlotWidth);
        FLeftMargin = c.LeftMargin;
        FPlotWidth = c.PlotWidth;
        FRightMargin = c.RightMargin;
    }

    if (lx) {
        const double decades = std::log10(FXMax) - std::log10(FXMin);
        FXScale = qv::plot::ScaleOf(FPlotWidth, 0.0, decades);
        FXResolution = decades > 0 ? qv::plot::TickStep(decades, Width() / 2) : 1.0;
    } else {
        FXScale = qv::plot::ScaleOf(FPlotWidth, FXMin, FXMax);
    }
    if (ly) {
        const double decades = std::log10(FYMax) - std::log10(FYMin);
        FYScale = qv::plot::ScaleOf(FPlotHeight, 0.0, decades);
        FYResolution = decades > 0 ? qv::plot::TickStep(decades, Height() / 2) : 1.0;
    }
}

bool GraphPanel::DrawLogAxes(const qv::plot::Frame& frame)
{
    const qv::plot::AxisMap& xa = frame.X;
    const qv::plot::AxisMap& ya = frame.Y;
    const bool lx = xa.Log, ly = ya.Log;
    if ((!lx && !ly) || FLogAxisPass)
        return false;
    // The linear axes, labels, caption and legend first, with the numbers of
    // the log axes left out; then the log axes' ticks, numbers and grid.
    const bool xNumbers = FXNumbers, yNumbers = FYNumbers;
    FLogAxisPass = true;
    if (lx)
        FXNumbers = false;
    if (ly)
        FYNumbers = false;
    DoAxis(frame);
    FXNumbers = xNumbers;
    FYNumbers = yNumbers;
    FLogAxisPass = false;

    qv::Canvas& c = Canvas();
    c.SetPenColor(qv::clBlack);
    c.SetPenWidth(1);
    c.SetFontColor(qv::clBlack);
    const int lineHeight = c.TextHeight(QStringLiteral("W"));
    if (lx && FXNumbers) {
        const int b = ya.Start + ya.Length;
        c.SetTextAlign(qv::TA_CENTER | qv::TA_TOP);
        for (const qv::plot::LogTick& t : qv::plot::LogTicks(xa.Min, xa.Max, xa.Scale, FMinTickSpacing)) {
            const int px = qv::plot::ToColumn(xa, t.Value);
            if (FGrid && t.Major) {
                c.SetPenColor(qv::clSilver);
                qv::VerticalAt(c, xa, t.Value, ya.Start, b);
                c.SetPenColor(qv::clBlack);
            }
            qv::VerticalAt(c, xa, t.Value, b, b + (t.Major ? 6 : 3));
            if (t.Labelled)
                c.TextOut(px, b + 5, qv::FormatG(t.Value, 7));
        }
    }
    if (ly && FYNumbers) {
        c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
        for (const qv::plot::LogTick& t : qv::plot::LogTicks(ya.Min, ya.Max, ya.Scale, FMinTickSpacing)) {
            const int py = qv::plot::ToRow(ya, t.Value);
            if (FGrid && t.Major) {
                c.SetPenColor(qv::clSilver);
                qv::HorizontalAt(c, ya, t.Value, xa.Start + xa.Length, xa.Start);
                c.SetPenColor(qv::clBlack);
            }
            qv::HorizontalAt(c, ya, t.Value, xa.Start, xa.Start - (t.Major ? 7 : 4));
            if (t.Labelled)
                c.TextOut(xa.Start - 5, py + lineHeight / 3, qv::FormatG(t.Value, 7));
        }
    }
    return true;
}
