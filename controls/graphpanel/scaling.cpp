// Axis scaling: round tick steps, the ranges taken from the curves, the
// margins from the label sizes, the plot area and the scales.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

double GraphPanel::TickMark(double range, int count) const
{
    return qv::plot::TickStep(range, count);
}

void GraphPanel::SetScale()
{
    qv::Canvas& canvas = *FCanvas;
    const int width = Width();
    const int height = Height();
    const int curves = std::clamp(FGraphCount, 0, kMaxGraphs);
    bool found = false;
    bool scanRan = false;

    if (FCoverMode) {
        // 1. Coverage mode: the ranges are the grid's extent.
        if (FXAutoScale) {
            FXMin = FCoverXMin;
            FXMax = FCoverXMax;
        }
        if (FYAutoScale) {
            FYMin = FCoverYMin;
            FYMax = FCoverYMax;
        }
        if (FCurvature) {
            FCurvDrop = qv::plot::LargestDrop(FXMin, FXMax, FCurvFactor);
        }
    } else {
        // 2. Ranges from the curves; hidden curves count too.
        qv::plot::SeriesView series[kMaxGraphs];
        for (int i = 0; i < curves; ++i)
            series[i] = {FXData[i], FYData[i], FLastIndex[i]};
        const std::span<const qv::plot::SeriesView> all(series, static_cast<std::size_t>(curves));
        using qv::plot::Axis;
        auto apply = [&](const qv::plot::ScanRange& s, double& lo, double& hi) {
            scanRan = true;
            found = s.Found;
            if (s.Found) {
                lo = s.Min;
                hi = s.Max;
            }
        };

        if (FXAutoScale && (FYAutoScale || !FYIndependent))
            apply(qv::plot::ScanFull(all, Axis::X), FXMin, FXMax);
        if (FYAutoScale && (FXAutoScale || FYIndependent))
            apply(qv::plot::ScanFull(all, Axis::Y), FYMin, FYMax);
        if (FXAutoScale && !FYAutoScale && FYIndependent && FXNumbers)
            apply(qv::plot::ScanWindow(all, Axis::X, FYMin, FYMax), FXMin, FXMax);
        if (!FXAutoScale && FYAutoScale && !FYIndependent && FYNumbers)
            apply(qv::plot::ScanWindow(all, Axis::Y, FXMin, FXMax), FYMin, FYMax);
    }

    // 3. Until the plot area is worked out, it is the whole panel.
    FPlotWidth = width;
    FPlotHeight = height;

    // 4. Equal aspect over the whole panel. When no scan ran, the ranges are
    // the ones set, and equal aspect applies to them all the same.
    if (FEqualAspect && (scanRan ? found : true)) {
        const qv::plot::AxisRanges r = qv::plot::EqualAspect({{FXMin, FXMax}, {FYMin, FYMax}}, width, height);
        FXMin = r.X.Min;
        FXMax = r.X.Max;
        FYMin = r.Y.Min;
        FYMax = r.Y.Max;
    }

    // 5. Label sizes, at the tick spacing of the previous run. A zero or
    // undefined spacing has no tick labels to measure.
    auto widest = [&canvas](std::initializer_list<double> values) {
        int w = 0;
        for (double v : values)
            if (std::isfinite(v))
                w = std::max(w, canvas.TextWidth(qv::FormatG(v, 5)));
        return w;
    };
    const int th = canvas.TextHeight(QStringLiteral("W"));
    int tw = 0;
    if (FXTick != 0.0 && std::isfinite(FXTick)) {
        const double a = std::ceil(FXMax / FXTick) * FXTick;
        tw = widest({a, a - FXTick, std::ceil(FXMin / FXTick) * FXTick});
    }

    // 6. Automatic ticks: as many intervals as labels of that size fit.
    if (FXAutoTick)
        FXTick = qv::plot::AutoTickStep(tw, width, FMinTickSpacing, {FXMin, FXMax});
    if (FYAutoTick)
        FYTick = qv::plot::AutoTickStep(th, height, FMinTickSpacing, {FYMin, FYMax});

    // 7. Auto-scaled ranges widened to whole ticks, or to a finer round step.
    if (!FCoverMode) {
        auto widen = [](bool toTick, double tick, double& lo, double& hi) {
            const qv::plot::Range r = qv::plot::WidenToStep({lo, hi}, toTick, tick);
            lo = r.Min;
            hi = r.Max;
        };
        if (FXAutoScale)
            widen(FXSnapToTick, FXTick, FXMin, FXMax);
        if (FYAutoScale)
            widen(FYSnapToTick, FYTick, FYMin, FYMax);
    }

    // 8. Snap steps of the pixel-to-data conversions: about two pixels.
    FYResolution = qv::plot::TickStep(FYMax - FYMin, height / 2);
    FXResolution = qv::plot::TickStep(FXMax - FXMin, width / 2);

    // 9. Margins.
    std::int64_t left = FLeftMargin;
    std::int64_t right = FRightMargin;
    std::int64_t top = FTopMargin;
    std::int64_t bottom = FBottomMargin;
    if (FAutoMargins) {
        left = right = top = bottom = 10;
        const int line = canvas.TextHeight(QStringLiteral("W")) + 5;
        const int yw = widest({FYMax, FYMax - FYTick, FYMin, FYMin + FYTick});
        const int xw = widest({FXMax});
        if (FYNumbers && yw + 20 > left)
            left = yw + 20;
        if (FXNumbers && xw + 5 > right)
            right = xw + 5;
        if (left < right)
            left = right;
        if (FCoverMode) {
            auto level = [this](int i) { return FLevel[std::clamp(i, 0, kLevelSlots - 1)]; };
            int lw = widest({level(1), level(FLevelCount)});
            if (FLevelCount > 1)
                lw = std::max(lw, widest({level(2)}));
            if (lw + 35 > right)
                right = lw + 35;
        }
        std::int64_t a = 0;
        if (!FYLabel.isEmpty() || FYNumbers)
            a += line;
        if (!FCaption.isEmpty())
            a += line;
        if (a + 8 > top)
            top = a + 8;
        a = line;
        if (!FXLabel.isEmpty())
            a += line;
        if (FShowLegend && !FCoverMode)
            a += line;
        if (a + 4 > bottom)
            bottom = a + 4;
    } else {
        top = FFixedTopMargin;
    }

    // 10. The plot area.
    std::int64_t plotWidth = FDuctMode ? 30 : width - left - right;
    std::int64_t plotHeight = height - top - bottom;
    plotWidth = plotWidth / 4 * 4;
    if (FLockPlotWidth) {
        plotWidth = FLockedPlotWidth;
        right = width - plotWidth - left;
    }
    if (FLockPlotHeight) {
        plotHeight = FLockedPlotHeight;
        bottom = height - plotHeight - top;
    }
    // Margins wider than the panel leave no room: a negative size is given
    // the same least area as an empty one rather than an inverted plot.
    if (plotHeight <= 0) {
        plotHeight = 1;
        bottom = height - 1 - top;
    }
    if (plotWidth <= 0) {
        plotWidth = 4;
        right = width - 4 - left;
    }
    FPlotWidth = qv::plot::SaturateToInt(plotWidth);
    FPlotHeight = qv::plot::SaturateToInt(plotHeight);

    // 11. Scales. A zero or undefined range has no scale: everything on that
    // axis maps to the plot area's edge, and nothing divides by zero.
    auto scale = [](int pixels, double lo, double hi) {
        const double s = pixels / (hi - lo);
        return std::isfinite(s) ? s : 0.0;
    };
    FXScale = scale(FPlotWidth, FXMin, FXMax);
    FYScale = scale(FPlotHeight, FYMin, FYMax);

    // 12. Equal aspect in pixels: the axis with more pixels per unit shrinks.
    if (FEqualAspect && FPlotHeight > 1 && FPlotWidth > 4 && FXScale != 0.0 && FYScale != 0.0) {
        if (FXScale < FYScale) {
            FYScale = FXScale;
            FPlotHeight = qv::TruncToInt((FYMax - FYMin) * FYScale);
            bottom = std::int64_t(height) - FPlotHeight - top;
        } else {
            FXScale = FYScale;
            FPlotWidth = qv::TruncToInt((FXMax - FXMin) * FXScale) / 4 * 4;
            right = std::int64_t(width) - FPlotWidth - left;
        }
    }

    // 13. Curved earth: room for the largest drop above the range.
    if (FCurvature) {
        const double s = (FYMax - FYMin) * FYScale / (FYMax + FCurvDrop - FYMin);
        FYScale = std::isfinite(s) ? s : 0.0;
        const int d = qv::TruncToInt(FYScale * FCurvDrop + 0.5);
        FPlotHeight = qv::plot::SaturateToInt(std::int64_t(FPlotHeight) - d);
        top += d;
    }

    FLeftMargin = qv::plot::SaturateToInt(left);
    FRightMargin = qv::plot::SaturateToInt(right);
    FTopMargin = qv::plot::SaturateToInt(top);
    FBottomMargin = qv::plot::SaturateToInt(bottom);

    // Logarithmic axes take their ranges and scales from here (logaxes.cpp).
    ApplyLogScales();
}
