// PlotPolar: the stored series as polar diagrams (angle in degrees clockwise
// from straight up, value as the distance from the centre), with two axis
// lines through the centre, value labels up the vertical axis, the caption
// and the series legend.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The constants and their order of application are fixed (angle · π · 1/180)
// so that the points land on the same pixels whatever the compiler folds.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPerDegree = 1.0 / 180.0;

constexpr double G = GraphPanel::kGapMarker;

struct PolarPoint {
    double x;
    double y;
};

// One stored point turned into x-y data around the origin. The polar
// transform would move a gap marker to some ordinary position and draw it;
// a gap stays a gap instead, so the curve breaks there as in the x-y view.
// mirrored: the left half of a symmetric pattern (the angle counts
// anticlockwise).
PolarPoint ToPolar(double angle, double value, double floor, double centre, bool mirrored)
{
    if (angle == G || value == G)
        return {G, G};
    const double r = std::max(value, floor) - centre;
    const double phi = mirrored ? angle * kPi * kPerDegree + kHalfPi : -angle * kPi * kPerDegree + kHalfPi;
    return {r * std::cos(phi), r * std::sin(phi)};
}

// s + centre can cancel to a rounding residue (0.30000000000000004 - 0.3);
// such a label is meant as zero, not as a tiny number in exponent form.
double LabelValue(double s, double centre)
{
    const double v = s + centre;
    const double scale = std::max(std::fabs(s), std::fabs(centre));
    return std::fabs(v) <= 1e-10 * scale ? 0.0 : v;
}

} // namespace

void GraphPanel::PlotPolar()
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
        const std::size_t count = static_cast<std::size_t>(n) + 1;
        const double* theta = FXData[i];
        const double* value = FYData[i];
        std::vector<double> x(FPolarMirror ? 2 * count : count);
        std::vector<double> y(x.size());
        std::size_t out = 0;
        if (FPolarMirror) {
            // Left half backwards, then the right half forwards, without a
            // break: the line runs from the last point on the left through
            // the first point to the last point on the right.
            for (int k = n; k >= 0; --k, ++out) {
                const PolarPoint p = ToPolar(theta[k], value[k], FPolarFloor, FPolarCenter, true);
                x[out] = p.x;
                y[out] = p.y;
            }
        }
        for (int k = 0; k <= n; ++k, ++out) {
            const PolarPoint p = ToPolar(theta[k], value[k], FPolarFloor, FPolarCenter, false);
            x[out] = p.x;
            y[out] = p.y;
        }
        // The mirrored list has 2(n + 1) points, whose last index need not
        // fit an int for the longest series; such a list is drawn in pieces
        // that share their end points, which draws the same line.
        constexpr std::size_t kMaxPiece = static_cast<std::size_t>(INT_MAX);
        std::size_t start = 0;
        do {
            const std::size_t len = std::min(kMaxPiece, out - start);
            PlotArray(x.data() + start, y.data() + start, 0, static_cast<int>(len - 1), FPenStyle[i],
                FPenWidth[i], FGraphColor[i]);
            start += len - 1;
        } while (start + 1 < out);
    }

    // 2. Axes and texts in black.
    c.SetPenColor(qv::clBlack);
    c.SetPenWidth(1);
    c.SetFontColor(qv::clBlack);

    // 3. The two axis lines through the centre.
    const int y0 = ToGraphY(0);
    c.MoveTo(FLeftMargin, y0);
    c.LineTo(FLeftMargin + FPlotWidth, y0);
    const int x0 = ToGraphX(0);
    c.MoveTo(x0, FTopMargin);
    c.LineTo(x0, FTopMargin + FPlotHeight);

    // 4.-5. Ticks and value labels up the upper half of the vertical axis;
    // the centre gets none.
    c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
    const int lineHeight = c.TextHeight(QStringLiteral("W"));
    if (FYNumbers) {
        const qv::plot::TickWalk walk{
            0.0, FYMax, FYTick, qv::plot::TickFirst::OneStep, qv::plot::TickLast::UpToMax};
        qv::plot::ForEachTick(walk, [&](double s) {
            const int py = ToGraphY(s);
            c.MoveTo(x0, py);
            c.LineTo(x0 + 5, py);
            c.TextOut(x0 + 6, py + lineHeight / 3,
                qv::FormatG(LabelValue(s, FPolarCenter), 7) + QStringLiteral(" dB"));
        });
    }

    // 6. Caption, as in the x-y view.
    c.SetTextAlign(qv::TA_CENTER | qv::TA_BOTTOM);
    c.TextOut(FLeftMargin + FPlotWidth / 2, lineHeight, FCaption);

    // 7. Series legend along the bottom edge, as in the x-y view.
    if (FShowLegend)
        DrawSeriesLegend(lineHeight);
}
