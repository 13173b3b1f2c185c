// Axis scaling: round tick steps, the ranges taken from the curves, the
// margins from the label sizes, the plot area and the scales.

#include "controls/graphpanel/plot/gap.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/scale.h"

#include "platform/locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

QString qv::FormatG(double value, int significantDigits)
{
    // <charconv> writes exactly what printf's %.Ng writes in the C locale,
    // whatever locale the process runs in; the user's separator goes in after.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    const char separator = qv::decimalSeparator();
    if (separator != '.')
        text.replace(QLatin1Char('.'), QLatin1Char(separator));
    return text;
}

namespace {

constexpr double kLeastScanWidth = 1e-5;

// A running minimum and maximum over one axis of the curves. It starts
// empty, so the range it gives is the data's own extent whatever its
// magnitude; with nothing added it is no range at all.
struct Scan {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool found = false;

    // A value without a position (infinite or undefined) is drawn as a gap,
    // so it has no place in a range either.
    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    // A range narrower than the least width is no range.
    void finish()
    {
        if (!(max - min >= kLeastScanWidth))
            found = false;
    }
};

} // namespace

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
    auto isMarker = [](double v) { return v == kGapMarker; };
    // The painting's rule: a point with either coordinate a gap is no point.
    auto isGap = [](const double* x, const double* y, int j) { return qv::plot::IsGapPoint(x[j], y[j]); };
    auto curveOk = [this](int i) { return FXData[i] != nullptr && FYData[i] != nullptr; };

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
            const double half = (FXMax - FXMin) * 0.5;
            FCurvDrop = half * half * FCurvFactor;
        }
    } else {
        // 2. Ranges from the curves; hidden curves count too.
        auto fullScan = [&](bool xAxis) {
            Scan s;
            for (int i = 0; i < curves; ++i) {
                s.found = true;
                if (!curveOk(i))
                    continue;
                const double* v = xAxis ? FXData[i] : FYData[i];
                for (int j = 0; j <= FLastIndex[i]; ++j)
                    if (!isMarker(v[j]))
                        s.add(v[j]);
            }
            s.finish();
            return s;
        };
        // The dependent coordinate d over the part of the curves whose
        // independent coordinate u lies within [lo, hi], edge crossings
        // included. A segment with a gap at either end is not drawn, so it
        // crosses no edge; a crossing read through a gap would put the gap
        // marker itself (or an infinity) into the range.
        auto windowedScan = [&](bool dependentIsX) {
            Scan s;
            const double lo = dependentIsX ? FYMin : FXMin;
            const double hi = dependentIsX ? FYMax : FXMax;
            for (int i = 0; i < curves; ++i) {
                s.found = true;
                if (!curveOk(i))
                    continue;
                const double* d = dependentIsX ? FXData[i] : FYData[i];
                const double* u = dependentIsX ? FYData[i] : FXData[i];
                const double* x = FXData[i];
                const double* y = FYData[i];
                for (int j = 0; j < FLastIndex[i]; ++j) {
                    if (isGap(x, y, j) || isGap(x, y, j + 1))
                        continue;
                    for (double edge : {hi, lo}) {
                        if ((u[j] - edge) * (u[j + 1] - edge) <= 0) {
                            const double cross = u[j] == u[j + 1]
                                ? d[j]
                                : d[j] + (edge - u[j]) * (d[j + 1] - d[j]) / (u[j + 1] - u[j]);
                            s.add(cross);
                        }
                    }
                }
                for (int j = 0; j <= FLastIndex[i]; ++j)
                    if (lo <= u[j] && u[j] <= hi && !isGap(x, y, j))
                        s.add(d[j]);
            }
            s.finish();
            return s;
        };
        auto apply = [&](const Scan& s, double& lo, double& hi) {
            scanRan = true;
            found = s.found;
            if (s.found) {
                lo = s.min;
                hi = s.max;
            }
        };

        if (FXAutoScale && (FYAutoScale || !FYIndependent))
            apply(fullScan(true), FXMin, FXMax);
        if (FYAutoScale && (FXAutoScale || FYIndependent))
            apply(fullScan(false), FYMin, FYMax);
        if (FXAutoScale && !FYAutoScale && FYIndependent && FXNumbers)
            apply(windowedScan(true), FXMin, FXMax);
        if (!FXAutoScale && FYAutoScale && !FYIndependent && FYNumbers)
            apply(windowedScan(false), FYMin, FYMax);
    }

    // 3. Until the plot area is worked out, it is the whole panel.
    FPlotWidth = width;
    FPlotHeight = height;

    // 4. Equal aspect over the whole panel. When no scan ran, the ranges are
    // the ones set, and equal aspect applies to them all the same.
    if (FEqualAspect && (scanRan ? found : true)) {
        const double dx = FXMax - FXMin;
        const double dy = FYMax - FYMin;
        if (dx > 0 && dy > 0 && std::isfinite(dx) && std::isfinite(dy) && width > 0 && height > 0) {
            if (height > width * dy / dx) {
                const double d = (height * dx / width - dy) * 0.5;
                FYMax += d;
                FYMin -= d;
            } else {
                const double d = (width * dy / height - dx) * 0.5;
                FXMax += d;
                FXMin -= d;
            }
        }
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
    auto autoTick = [this](int labelSize, int panelSize, double lo, double hi) {
        int s = std::max(FMinTickSpacing, (5 * labelSize) / 2);
        if (s < 1)
            s = 1;
        int n = panelSize / s;
        if (lo * hi < 0 && n < 2)
            n = 2;
        if (n > 10)
            n = 10;
        return qv::plot::TickStep(hi - lo, n);
    };
    if (FXAutoTick)
        FXTick = autoTick(tw, width, FXMin, FXMax);
    if (FYAutoTick)
        FYTick = autoTick(th, height, FYMin, FYMax);

    // 7. Auto-scaled ranges widened to whole ticks, or to a finer round step.
    if (!FCoverMode) {
        auto snap = [this](bool toTick, double tick, double& lo, double& hi) {
            double t = toTick ? tick : qv::plot::TickStep(hi - lo, 100);
            if (!(t > 0.0) || !std::isfinite(t))
                return;
            lo = std::floor(lo / t) * t;
            hi = std::ceil(hi / t) * t;
        };
        if (FXAutoScale)
            snap(FXSnapToTick, FXTick, FXMin, FXMax);
        if (FYAutoScale)
            snap(FYSnapToTick, FYTick, FYMin, FYMax);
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
