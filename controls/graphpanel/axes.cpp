// DoAxis: tick marks, tick numbers, grid lines, axis labels, caption and the
// series legend around an x-y plot (the frame and the curves come after it).

#include "controls/graphpanel/graphpanel.h"

#include <algorithm>
#include <cmath>

namespace {

// Tick positions are compared against a thousandth of a step so that a
// value that repeated addition brings near a multiple still counts as on it.
constexpr double kTickSlack = 0.001;
// A runaway tick spacing (far too small for the range) ends here.
constexpr int kMaxTicks = 100;

// The first multiple of the step that is not below min by more than the
// slack.
double FirstTick(double min, double step)
{
    double v = std::floor(min / step) * step;
    if (min - kTickSlack * step > v)
        v += step;
    return v;
}

// Repeated addition of a step like 0.1 misses zero by a rounding error; the
// tick there is printed and placed as exactly 0.
double SnapZero(double v, double step)
{
    return std::fabs(v) < kTickSlack * step ? 0.0 : v;
}

} // namespace

void GraphPanel::DoAxis()
{
    // Logarithmic axes draw their own ticks around this (logaxes.cpp).
    if (DrawLogAxes())
        return;
    qv::Canvas& c = Canvas();
    c.SetPenColor(qv::clBlack);
    c.SetPenWidth(1);
    c.SetFontColor(qv::clBlack);
    c.SetTextAlign(qv::TA_CENTER | qv::TA_TOP);
    const int lineHeight = c.TextHeight(QStringLiteral("W"));
    const int plotBottom = FTopMargin + FPlotHeight;

    if (FXNumbers) {
        double v = FirstTick(FXMin, FXTick);
        for (int n = 0; v < FXMax + kTickSlack * FXTick && n < kMaxTicks; ++n) {
            v = SnapZero(v, FXTick);
            const int px = ToGraphX(v);
            // Over a curved earth the baseline at this column is raised by
            // the drop there; ticks, numbers and grid follow it.
            const int drop = FCurvature
                ? qv::plot::PixelOf(FYScale * ((v - FXMin) * (FXMax - v) * FCurvFactor) + 0.5)
                : 0;
            if (FGrid) {
                c.SetPenColor(qv::clSilver);
                c.MoveTo(px, FTopMargin - drop);
                c.LineTo(px, plotBottom - drop);
                c.SetPenColor(qv::clBlack);
            }
            const int b = plotBottom - drop;
            c.MoveTo(px, b);
            c.LineTo(px, b + 6);
            c.TextOut(px, b + 5, qv::FormatG(v, 7));
            v += FXTick;
        }
    }

    {
        const int h = lineHeight + 5;
        const int d = FCurvature ? qv::plot::PixelOf(FYScale * FCurvDrop + 0.5 - 5) : 0;
        c.TextOut(FLeftMargin + FPlotWidth / 2, plotBottom + h - d, FXLabel);
    }

    c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
    if (FYNumbers) {
        double v = FirstTick(FYMin, FYTick);
        for (int n = 0; v < FYMax + kTickSlack * FYTick && n < kMaxTicks; ++n) {
            v = SnapZero(v, FYTick);
            const int py = ToGraphY(v);
            // A curved earth has no straight horizontal lines of constant
            // height; its grid is drawn into the raster.
            if (FGrid && !FCurvature) {
                c.SetPenColor(qv::clSilver);
                c.MoveTo(FLeftMargin + FPlotWidth, py);
                c.LineTo(FLeftMargin, py);
                c.SetPenColor(qv::clBlack);
            }
            c.MoveTo(FLeftMargin, py);
            c.LineTo(FLeftMargin - 7, py);
            c.TextOut(FLeftMargin - 5, py + lineHeight / 3, qv::FormatG(v, 7));
            v += FYTick;
        }
    }

    // The y label stands horizontally above the plot's top left corner.
    if (FCoverMode && FCurvature) {
        c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
        c.TextOut(FLeftMargin + 3, FTopMargin - 10, FYLabel);
    } else {
        c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
        c.TextOut(FLeftMargin - 5, FTopMargin - 10, FYLabel);
    }

    c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
    c.TextOut(FLeftMargin + FPlotWidth / 2, lineHeight, FCaption);

    if (FShowLegend && !FCoverMode)
        DrawSeriesLegend(lineHeight);
}
