// PlotDuctGraph: the ducts of a vertical profile (series 0: x values against
// rising heights) as filled bands across the plot area. A duct starts where
// x decreases with height and reaches down to where the profile comes back
// to the value at its top, or to the bottom of the profile.

#include "controls/graphpanel/graphpanel.h"

#include <algorithm>
#include <cstdint>

namespace {} // namespace

void GraphPanel::PlotDuctGraph()
{
    if (FGraphCount < 1 || FXData[0] == nullptr || FYData[0] == nullptr)
        return;
    const std::int64_t n = std::int64_t(FLastIndex[0]) + 1;
    if (n < 2)
        return;
    const double* x = FXData[0];
    const double* y = FYData[0];
    qv::Canvas& c = Canvas();

    // Filled with the series colour, outlined in the background colour so
    // the band's one-pixel border does not show.
    c.SetBrushColor(FGraphColor[0]);
    c.SetPenWidth(1);
    c.SetPenColor(FColor);

    const int left = ToGraphX(FXMin);
    const int right = qv::plot::ClampPixel(std::int64_t(ToGraphX(FXMax)) + 1);
    const int top = ToGraphY(FYMax);
    const std::int64_t bottom = std::int64_t(ToGraphY(FYMin)) + 1;

    bool inDuct = false;
    double ductTop = 0.0;   // height where the duct began
    double ductValue = 0.0; // the profile's x value there
    for (std::int64_t i = n - 1; i >= 1; --i) {
        if (!inDuct && x[i - 1] > x[i]) {
            ductTop = y[i];
            ductValue = x[i];
            inDuct = true;
        }
        if (!inDuct)
            continue;

        double ductBottom;
        if (x[i - 1] <= ductValue) {
            // Back at the top's value between points i - 1 and i; here
            // x[i - 1] <= ductValue < x[i], so the segment is not level.
            ductBottom = y[i - 1] + (y[i] - y[i - 1]) * (ductValue - x[i - 1]) / (x[i] - x[i - 1]);
        } else if (i == 1) {
            ductBottom = y[0]; // the duct reaches the bottom of the profile
        } else {
            continue; // the duct goes on downwards
        }
        inDuct = false;

        std::int64_t y1 = ToGraphY(ductTop);
        std::int64_t y2 = std::int64_t(ToGraphY(ductBottom)) + 1;
        // Pixel rows grow downwards: the top is cut at YMax, the bottom at YMin.
        if (y1 < top)
            y1 = top;
        if (y2 > bottom)
            y2 = bottom;
        if (y1 <= y2)
            c.Rectangle(left, qv::plot::ClampPixel(y1), right, qv::plot::ClampPixel(y2));
    }

    c.SetBrushColor(FColor);
}
