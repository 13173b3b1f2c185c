// Axis scaling: SetScale as its steps. The arithmetic of each step is in
// plot/ (scale.h: ticks, scans and widening; layout.h: margins, plot area
// and scales); what stays here is the panel's: its fields, and the label
// sizes measured on its canvas.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/series_of.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/interaction.h"
#include "controls/graphpanel/plot/layout.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cmath>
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
        const qv::SeriesViews series = qv::SeriesOf(*this);
        const std::span<const qv::plot::SeriesView> all = series.All();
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
    auto widest = [&canvas](const qv::plot::LabelValues& values) {
        int w = 0;
        for (int i = 0; i < values.Count; ++i)
            if (std::isfinite(values.Value[i]))
                w = std::max(w, canvas.TextWidth(qv::FormatG(values.Value[i], 5)));
        return w;
    };
    const int th = canvas.TextHeight(QStringLiteral("W"));
    const int tw = widest(qv::plot::XTickLabels({FXMin, FXMax}, FXTick));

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

    // 9.-13. Margins from the label sizes, the plot area, the scales, equal
    // aspect in pixels and the room for a curved earth's drop.
    qv::plot::LayoutInput in{};
    in.Width = width;
    in.Height = height;
    in.X = {FXMin, FXMax};
    in.Y = {FYMin, FYMax};
    in.LeftMargin = FLeftMargin;
    in.RightMargin = FRightMargin;
    in.FixedTopMargin = FFixedTopMargin;
    in.BottomMargin = FBottomMargin;
    in.AutoMargins = FAutoMargins;
    if (FAutoMargins) {
        in.LineHeight = th;
        in.YNumberWidth = widest(qv::plot::YNumberLabels({FYMin, FYMax}, FYTick));
        in.XNumberWidth = widest({{FXMax}, 1});
        if (FCoverMode) {
            auto level = [this](int i) { return FLevel[std::clamp(i, 0, kLevelSlots - 1)]; };
            in.LevelWidth = widest({{level(1), level(FLevelCount)}, 2});
            if (FLevelCount > 1)
                in.LevelWidth = std::max(in.LevelWidth, widest({{level(2)}, 1}));
            // A title of the host's, written from the boxes' left edge, needs
            // the margin to reach past its widest line.
            if (!FCoverTitle.isEmpty())
                for (const QString& line : CoverTitleLines())
                    in.LevelWidth = std::max(in.LevelWidth, canvas.TextWidth(line) - 20);
        }
    }
    in.XNumbers = FXNumbers;
    in.YNumbers = FYNumbers;
    in.HasXLabel = !FXLabel.isEmpty();
    in.HasYLabel = !FYLabel.isEmpty();
    in.HasCaption = !FCaption.isEmpty();
    in.ShowLegend = FShowLegend;
    if (FShowLegend && FAutoMargins)
        in.LegendRows = qv::plot::LegendRowCount(SeriesLegendSlots());
    in.CoverMode = FCoverMode;
    in.DuctMode = FDuctMode;
    in.LockPlotWidth = FLockPlotWidth;
    in.LockedPlotWidth = FLockedPlotWidth;
    in.LockPlotHeight = FLockPlotHeight;
    in.LockedPlotHeight = FLockedPlotHeight;
    in.EqualAspect = FEqualAspect;
    in.Curvature = FCurvature;
    in.CurvDrop = FCurvDrop;
    const qv::plot::Layout layout = qv::plot::LayOut(in);
    FLeftMargin = layout.LeftMargin;
    FRightMargin = layout.RightMargin;
    FTopMargin = layout.TopMargin;
    FBottomMargin = layout.BottomMargin;
    FPlotWidth = layout.PlotWidth;
    FPlotHeight = layout.PlotHeight;
    FXScale = layout.XScale;
    FYScale = layout.YScale;

    // Logarithmic axes take their ranges and scales from here (logaxes.cpp).
    ApplyLogScales();
}
