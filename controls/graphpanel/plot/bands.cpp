#include "controls/graphpanel/plot/bands.h"

namespace qv::plot {

std::vector<DuctBand> DuctBands(const double* x, const double* y, std::int64_t n)
{
    std::vector<DuctBand> ducts;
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
        ducts.push_back({ductTop, ductBottom});
    }
    return ducts;
}

} // namespace qv::plot
