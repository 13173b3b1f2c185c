// DoAxis: tick marks, tick numbers, grid lines, axis labels, caption and the
// series legend around an x-y plot (the frame and the curves come after it);
// FormatG, which writes the panel's numbers.

#include "controls/graphpanel/frame_of.h"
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
    DoAxis(qv::FrameOf(*this));
}

void GraphPanel::DoAxis(const qv::plot::Frame& frame)
{
    // Logarithmic axes draw their own ticks around this (logaxes.cpp).
    if (DrawLogAxes(frame))
        return;
    const qv::plot::AxisMap& xa = frame.X;
    const qv::plot::AxisMap& ya = frame.Y;
    qv::Canvas& c = Canvas();
    c.SetPenColor(qv::clBlack);
    c.SetPenWidth(1);
    c.SetFontColor(qv::clBlack);
    c.SetTextAlign(qv::TA_CENTER | qv::TA_TOP);
    const int lineHeight = c.TextHeight(QStringLiteral("W"));
    const int plotBottom = ya.Start + ya.Length;

    if (FXNumbers) {
        const qv::plot::TickWalk walk{
            xa.Min, xa.Max, FXTick, qv::plot::TickFirst::NotBelowMin, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double v) {
            const int px = qv::plot::ToColumn(xa, v);
            // Over a curved earth the baseline at this column is raised by
            // the drop there; ticks, numbers and grid follow it.
            const int drop = frame.Curved
                ? qv::plot::LiftOf(ya.Scale, qv::plot::DropAt(v, xa.Min, xa.Max, frame.CurvFactor))
                : 0;
            if (FGrid) {
                c.SetPenColor(qv::clSilver);
                qv::VerticalAt(c, xa, v, ya.Start - drop, plotBottom - drop);
                c.SetPenColor(qv::clBlack);
            }
            const int b = plotBottom - drop;
            qv::VerticalAt(c, xa, v, b, b + 6);
            c.TextOut(px, b + 5, qv::FormatG(v, 7));
        });
    }

    {
        const int h = lineHeight + 5;
        const int d = frame.Curved ? qv::plot::PixelOf(qv::plot::RawLift(ya.Scale, frame.CurvDrop) - 5) : 0;
        c.TextOut(xa.Start + xa.Length / 2, plotBottom + h - d, FXLabel);
    }

    c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
    if (FYNumbers) {
        const qv::plot::TickWalk walk{
            ya.Min, ya.Max, FYTick, qv::plot::TickFirst::NotBelowMin, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double v) {
            const int py = qv::plot::ToRow(ya, v);
            // A curved earth has no straight horizontal lines of constant
            // height; its grid is drawn into the raster.
            if (FGrid && !frame.Curved) {
                c.SetPenColor(qv::clSilver);
                qv::HorizontalAt(c, ya, v, xa.Start + xa.Length, xa.Start);
                c.SetPenColor(qv::clBlack);
            }
            qv::HorizontalAt(c, ya, v, xa.Start, xa.Start - 7);
            c.TextOut(xa.Start - 5, py + lineHeight / 3, qv::FormatG(v, 7));
        });
    }

    // The y label stands horizontally above the plot's top left corner.
    if (FCoverMode && frame.Curved) {
        c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
        c.TextOut(xa.Start + 3, ya.Start - 10, FYLabel);
    } else {
        c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
        c.TextOut(xa.Start - 5, ya.Start - 10, FYLabel);
    }

    c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
    c.TextOut(xa.Start + xa.Length / 2, lineHeight, FCaption);

    if (FShowLegend && !FCoverMode)
        DrawSeriesLegend(lineHeight);
}
