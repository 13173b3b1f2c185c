// PlotPolar: the stored series as polar diagrams (angle in degrees clockwise
// from straight up, value as the distance from the centre), with two axis
// lines through the centre, value labels up the vertical axis, the caption
// and the series legend.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/polar.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <vector>

void GraphPanel::PlotPolar()
{
    PlotPolar(qv::FrameOf(*this));
}

void GraphPanel::PlotPolar(const qv::plot::Frame& frame)
{
    // The raster and the duct bands have their own axes; the polar view
    // would only cover them.
    if (FCoverMode || FDuctMode)
        return;
    qv::Canvas& c = Canvas();

    // 1. The curves, converted one series at a time; the work arrays live
    // only for the drawing of that series.
    for (int i = 0; i < FGraphCount && i < kMaxGraphs; ++i) {
        if (!FGraphVisible[i] || FXData[i] == nullptr || FYData[i] == nullptr)
            continue;
        const int n = FLastIndex[i];
        if (n < 0)
            continue; // an empty series has no points to turn
        std::vector<double> x, y;
        qv::plot::PolarCurve(FXData[i], FYData[i], n, FPolarFloor, FPolarCenter, FPolarMirror, x, y);
        const std::size_t out = x.size();
        // The mirrored list has 2(n + 1) points, whose last index need not
        // fit an int for the longest series; such a list is drawn in pieces
        // that share their end points, which draws the same line.
        constexpr std::size_t kMaxPiece = static_cast<std::size_t>(INT_MAX);
        std::size_t start = 0;
        do {
            const std::size_t len = std::min(kMaxPiece, out - start);
            PlotArray(frame, x.data() + start, y.data() + start, 0, static_cast<int>(len - 1), FPenStyle[i],
                FPenWidth[i], FGraphColor[i]);
            start += len - 1;
        } while (start + 1 < out);
    }

    // 2. Axes and texts in black.
    c.SetPenColor(qv::clBlack);
    c.SetPenWidth(1);
    c.SetFontColor(qv::clBlack);

    // 3. The two axis lines through the centre.
    const qv::plot::AxisMap& xa = frame.X;
    const qv::plot::AxisMap& ya = frame.Y;
    const int y0 = qv::plot::ToRow(ya, 0);
    c.MoveTo(xa.Start, y0);
    c.LineTo(xa.Start + xa.Length, y0);
    const int x0 = qv::plot::ToColumn(xa, 0);
    c.MoveTo(x0, ya.Start);
    c.LineTo(x0, ya.Start + ya.Length);

    // 4.-5. Ticks and value labels up the upper half of the vertical axis;
    // the centre gets none.
    c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
    const int lineHeight = c.TextHeight(QStringLiteral("W"));
    if (FYNumbers && FPolarLabelsLeft) {
        // Beside the plot area's left edge, at the rows where the rings
        // cross the vertical axis: off the axis, where a pattern's main
        // lobe lies.
        c.SetTextAlign(qv::TA_RIGHT | qv::TA_BOTTOM);
        const qv::plot::TickWalk walk{
            0.0, ya.Max, FYTick, qv::plot::TickFirst::OneStep, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double s) {
            const int py = qv::plot::ToRow(ya, s);
            c.MoveTo(xa.Start, py);
            c.LineTo(xa.Start - 5, py);
            c.TextOut(xa.Start - 6, py + lineHeight / 3,
                qv::FormatG(qv::plot::LabelValue(s, FPolarCenter), 7) + QStringLiteral(" dB"));
        });
    } else if (FYNumbers) {
        const qv::plot::TickWalk walk{
            0.0, ya.Max, FYTick, qv::plot::TickFirst::OneStep, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double s) {
            const int py = qv::plot::ToRow(ya, s);
            qv::HorizontalAt(c, ya, s, x0, x0 + 5);
            c.TextOut(x0 + 6, py + lineHeight / 3,
                qv::FormatG(qv::plot::LabelValue(s, FPolarCenter), 7) + QStringLiteral(" dB"));
        });
    }

    // 6. Caption, as in the x-y view.
    c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
    c.TextOut(xa.Start + xa.Length / 2, lineHeight, FCaption);

    // 7. Series legend along the bottom edge, as in the x-y view.
    if (FShowLegend)
        DrawSeriesLegend(lineHeight);
}
