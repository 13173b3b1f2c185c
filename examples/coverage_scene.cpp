#include "examples/coverage_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace coverage_scene {

namespace {

constexpr float kNoData = 999.9f;
constexpr double kMarkerHeight = 150.0; // m, drawn over the curved earth

// The panel the zoom hook refills; the hook takes no arguments.
GraphPanel* zoomPanel = nullptr;

// After a zoom the panel shows XMin .. XMax by YMin .. YMax; after a
// double-click the ranges go back to the grid's extent, which the panel
// takes from FCoverXMin ... when auto-scaling, so that is what is sampled.
void RefillAfterZoom()
{
    if (zoomPanel == nullptr)
        return;
    GraphPanel& p = *zoomPanel;
    const double x0 = p.Xauto_scale() ? p.FCoverXMin : p.XMin();
    const double x1 = p.Xauto_scale() ? p.FCoverXMax : p.XMax();
    const double y0 = p.Yauto_scale() ? p.FCoverYMin : p.YMin();
    const double y1 = p.Yauto_scale() ? p.FCoverYMax : p.YMax();
    FillGrid(p, x0, x1, y0, y1);
    // The panel keeps the marker height inside the ranges it shows, so a
    // zoom below it moved it; every picture of the scene has it here.
    p.FMarkerY = kMarkerHeight;
    p.CoverGraph();
}

} // namespace

float PathLoss(double dKm, double hM)
{
    if (dKm > 60.0 && dKm < 68.0 && hM < 25.0)
        return kNoData;
    // Free space with the two-ray interference lobes, transmitter 20 m high.
    constexpr double lambda = 0.1; // m
    constexpr double ht = 20.0;    // m
    const double dM = dKm * 1000.0;
    const double phase = 2.0 * std::numbers::pi * ht * hM / (lambda * dM);
    const double lobe = std::max(std::fabs(2.0 * std::sin(phase)), 1e-4);
    return static_cast<float>(102.0 + 20.0 * std::log10(dKm) - 20.0 * std::log10(lobe));
}

void FillGrid(GraphPanel& panel, double x0, double x1, double y0, double y1)
{
    float** grid = panel.AllocateCoverGraph(kColumns, kRows);
    for (int j = 0; j < kColumns; ++j) {
        const double d = x0 + (x1 - x0) * j / (kColumns - 1);
        for (int k = 0; k < kRows; ++k)
            grid[j][k] = PathLoss(d, y0 + (y1 - y0) * (k + 0.5) / kRows);
    }
}

void ShowCoverage(GraphPanel& panel, bool curved)
{
    panel.FCoverXMin = kRangeMin;
    panel.FCoverXMax = kRangeMax;
    panel.FCoverYMin = kHeightMin;
    panel.FCoverYMax = kHeightMax;
    panel.SetXMin(kRangeMin);
    panel.SetXMax(kRangeMax);
    panel.SetDX(10);
    panel.SetYMin(kHeightMin);
    panel.SetYMax(kHeightMax);
    panel.SetDY(50);
    panel.SetXLabel(QStringLiteral("Range (km)"));
    panel.SetYLabel(QStringLiteral("Height (m)"));
    panel.SetCaption(curved ? QStringLiteral("Path loss over a curved earth")
                            : QStringLiteral("Path loss, two-ray model"));
    panel.FCoverQuantity = 1;
    panel.FLevelCount = 5;
    const double levels[] = {115, 125, 135, 145, 155};
    std::copy(std::begin(levels), std::end(levels), panel.FLevel + 1);
    FillGrid(panel, kRangeMin, kRangeMax, kHeightMin, kHeightMax);
    if (curved) {
        // Drop of a 4/3 earth in metres at x km: x (D - x) / (2 k R).
        panel.FCurvature = true;
        panel.FCurvFactor = 1000.0 / (2.0 * 4.0 / 3.0 * 6371.0);
        panel.FGrid = true;
        panel.FShowMarker = true;
        panel.FMarkerX = 40.0;
        panel.FMarkerY = kMarkerHeight;
    }
    zoomPanel = &panel;
    CoverZoomHook = &RefillAfterZoom;
    panel.CoverGraph();
}

} // namespace coverage_scene
