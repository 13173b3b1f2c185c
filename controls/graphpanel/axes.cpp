// DoAxis: tick marks, tick numbers, grid lines, axis labels, caption and the
// series legend around an x-y plot (the frame and the curves come after it);
// FormatG, which writes the panel's numbers.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/format.h"
#include "controls/graphpanel/plot/scale.h"

#include "platform/locale.h"

#include <algorithm>
#include <cmath>
#include <string>

// The numbers on the axes, the legends and the polar labels, and those the
// panel's hosts write beside it, all in the user's decimal separator.
QString qv::FormatG(double value, int significantDigits)
{
    const std::string text = plot::FormatG(value, significantDigits, qv::decimalSeparator());
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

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
        const qv::plot::TickWalk walk{
            FXMin, FXMax, FXTick, qv::plot::TickFirst::NotBelowMin, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double v) {
            const int px = ToGraphX(v);
            // Over a curved earth the baseline at this column is raised by
            // the drop there; ticks, numbers and grid follow it.
            const int drop
                = FCurvature ? qv::plot::LiftOf(FYScale, qv::plot::DropAt(v, FXMin, FXMax, FCurvFactor)) : 0;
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
        });
    }

    {
        const int h = lineHeight + 5;
        const int d = FCurvature ? qv::plot::PixelOf(qv::plot::RawLift(FYScale, FCurvDrop) - 5) : 0;
        c.TextOut(FLeftMargin + FPlotWidth / 2, plotBottom + h - d, FXLabel);
    }

    c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
    if (FYNumbers) {
        const qv::plot::TickWalk walk{
            FYMin, FYMax, FYTick, qv::plot::TickFirst::NotBelowMin, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double v) {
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
        });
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
