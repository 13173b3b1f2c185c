#include "model/pathlayers.h"

#include <cmath>

namespace {

// The standard layer (numbered from 1) whose range contains h, as a real
// number: the inverse of the bottom-height formula, plus one.
double StandardPosition(double h)
{
    return 100.0 * std::log(1e4 * h * (std::exp(0.01) - 1.0) + 1.0) + 1.0;
}

} // namespace

PathLayers StandardLayers()
{
    PathLayers layers;
    layers.FirstIndex = 1;
    layers.Thickness.resize(kStandardLayerCount);
    layers.Bottom.resize(kStandardLayerCount);
    const double ratio = std::exp(0.01) - 1.0;
    for (int i = 1; i <= kStandardLayerCount; ++i) {
        const double grow = std::exp((i - 1) / 100.0);
        layers.Thickness[i - 1] = kFirstLayerThickness * grow;
        // The bottom from the closed form of the running sum, so that every
        // radius carries one rounding rather than the sum of all below it.
        layers.Bottom[i - 1] = kFirstLayerThickness * (grow - 1.0) / ratio;
    }
    return layers;
}

PathLayers LayersBetween(double LowerHeight, double UpperHeight)
{
    const int lower = static_cast<int>(std::floor(StandardPosition(LowerHeight)));
    int upper = static_cast<int>(std::ceil(StandardPosition(UpperHeight)));
    // Two heights so close that rounding puts them at the same position
    // still get their one layer.
    if (upper <= lower)
        upper = lower + 1;
    const double m = (std::exp(0.02) - std::exp(0.01)) / (std::exp(upper / 100.0) - std::exp(lower / 100.0))
        * (UpperHeight - LowerHeight);
    const double ratio = std::exp(0.01) - 1.0;
    const double firstGrow = std::exp((lower - 1) / 100.0);
    PathLayers layers;
    layers.FirstIndex = lower;
    const auto count = static_cast<std::size_t>(upper - lower);
    layers.Thickness.resize(count);
    layers.Bottom.resize(count);
    for (int i = lower; i < upper; ++i) {
        const double grow = std::exp((i - 1) / 100.0);
        layers.Thickness[i - lower] = m * grow;
        layers.Bottom[i - lower] = LowerHeight + m * (grow - firstGrow) / ratio;
    }
    return layers;
}

PathLayers LayersForPath(double LowerHeight, double UpperHeight)
{
    // The ground-to-top path keeps the standard layers, whose last layer
    // reaches a little beyond 100 km; rescaling them to end at 100 km exactly
    // would change the result far beyond rounding.
    if (LowerHeight == 0.0 && UpperHeight == 100.0)
        return StandardLayers();
    return LayersBetween(LowerHeight, UpperHeight);
}
