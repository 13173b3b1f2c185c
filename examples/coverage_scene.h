#pragma once
// The coverage scene of coverage_demo: two-ray path loss of a 3 GHz link
// over range (1 .. 100 km) and height (0 .. 300 m), with a hill at 60 to
// 68 km that hides the lowest 25 m behind it, flat or over a 4/3 earth.

#include "controls/graphpanel/graphpanel.h"

namespace coverage_scene {

// Extent of the whole scene, in km and m.
inline constexpr double kRangeMin = 1.0, kRangeMax = 100.0;
inline constexpr double kHeightMin = 0.0, kHeightMax = 300.0;
inline constexpr int kColumns = 300, kRows = 200;

// Path loss in dB at range dKm and height hM; no data behind the hill.
float PathLoss(double dKm, double hM);

// Fills the panel's grid (kColumns x kRows) with the scene sampled over the
// given ranges: column j at x0 + j (x1 - x0) / (kColumns - 1), as a curved
// earth places its columns, and row k at the middle of its height band.
void FillGrid(GraphPanel& panel, double x0, double x1, double y0, double y1);

// Sets the panel up for the scene and shows it. It also sets the unit's
// CoverZoomHook: every zoom (and the double-click back) samples the scene
// again over the ranges then shown, so a zoomed picture is labelled truly.
// The hook serves this one panel; clear CoverZoomHook before it goes.
void ShowCoverage(GraphPanel& panel, bool curved);

} // namespace coverage_scene
