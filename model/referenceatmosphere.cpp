#include "model/referenceatmosphere.h"
#include "model/messagenumber.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// P.835's radius for the geopotential height (not the 6371 km of the path
// geometry: the two recommendations use different constants).
constexpr double kGeopotentialRadius = 6356.766;
// g0 * M0 / R* of the barometric formula, K per km'.
constexpr double kBarometric = 34.1632;

void CheckHeight(double h)
{
    if (!(h >= 0.0 && h <= 100.0))
        throw std::out_of_range(
            "reference atmosphere: height " + p676detail::FixedNumber(h, 6) + " km is outside 0 to 100 km");
}

double Geopotential(double h)
{
    return kGeopotentialRadius * h / (kGeopotentialRadius + h);
}

// Both tables are upper-inclusive in each segment; below 86 km (geometric)
// they go by geopotential height, from 86 km on by geometric height.
double TemperatureAt(double h)
{
    if (h < 86.0) {
        const double g = Geopotential(h);
        if (g <= 11.0)
            return 288.15 - 6.5 * g;
        if (g <= 20.0)
            return 216.65;
        if (g <= 32.0)
            return 216.65 + (g - 20.0);
        if (g <= 47.0)
            return 228.65 + 2.8 * (g - 32.0);
        if (g <= 51.0)
            return 270.65;
        if (g <= 71.0)
            return 270.65 - 2.8 * (g - 51.0);
        return 214.65 - 2.0 * (g - 71.0);
    }
    if (h <= 91.0)
        return 186.8673;
    const double x = (h - 91.0) / 19.9429;
    return 263.1905 - 76.3232 * std::sqrt(1.0 - x * x);
}

double PressureAt(double h)
{
    if (h < 86.0) {
        const double g = Geopotential(h);
        if (g <= 11.0)
            return 1013.25 * std::pow(288.15 / (288.15 - 6.5 * g), -kBarometric / 6.5);
        if (g <= 20.0)
            return 226.3226 * std::exp(-kBarometric * (g - 11.0) / 216.65);
        if (g <= 32.0)
            return 54.74980 * std::pow(216.65 / (216.65 + (g - 20.0)), kBarometric);
        if (g <= 47.0)
            return 8.680422 * std::pow(228.65 / (228.65 + 2.8 * (g - 32.0)), kBarometric / 2.8);
        if (g <= 51.0)
            return 1.109106 * std::exp(-kBarometric * (g - 47.0) / 270.65);
        if (g <= 71.0)
            return 0.6694167 * std::pow(270.65 / (270.65 - 2.8 * (g - 51.0)), -kBarometric / 2.8);
        return 0.03956649 * std::pow(214.65 / (214.65 - 2.0 * (g - 71.0)), -kBarometric / 2.0);
    }
    const double h2 = h * h;
    return std::exp(
        95.571899 - 4.011801 * h + 6.424731e-2 * h2 - 4.789660e-4 * (h2 * h) + 1.340543e-6 * (h2 * h2));
}

void CheckWaterVapour(double SurfaceDensity, double ScaleHeight)
{
    if (!(SurfaceDensity >= 0.0 && std::isfinite(SurfaceDensity)))
        throw std::invalid_argument("the surface water-vapour density must be 0 g/m3 or more");
    if (!(ScaleHeight > 0.0 && std::isfinite(ScaleHeight)))
        throw std::invalid_argument("the water-vapour scale height must be above 0 km");
}

double DensityAt(double h, double T, double P, double SurfaceDensity, double ScaleHeight)
{
    // A dry atmosphere stays dry: the floor models the vapour that remains
    // high up in a moist atmosphere, it does not add vapour to a dry one.
    if (SurfaceDensity == 0.0)
        return 0.0;
    const double rho = SurfaceDensity * std::exp(-h / ScaleHeight);
    // The floor is on the mixing ratio, the vapour pressure's share of the
    // total pressure, not on density over pressure.
    if (VapourPressure(rho, T) / P < kMinimumMixingRatio)
        return kMinimumMixingRatio * P * 216.7 / T;
    return rho;
}

} // namespace

double ReferenceTemperature(double Height)
{
    CheckHeight(Height);
    return TemperatureAt(Height);
}

double ReferencePressure(double Height)
{
    CheckHeight(Height);
    return PressureAt(Height);
}

double ReferenceWaterVapourDensity(double Height, double SurfaceDensity, double ScaleHeight)
{
    CheckWaterVapour(SurfaceDensity, ScaleHeight);
    CheckHeight(Height);
    return DensityAt(Height, TemperatureAt(Height), PressureAt(Height), SurfaceDensity, ScaleHeight);
}

ReferenceAtmosphere::ReferenceAtmosphere(double SurfaceDensity, double ScaleHeight)
    : FSurfaceDensity(SurfaceDensity), FScaleHeight(ScaleHeight)
{
    CheckWaterVapour(SurfaceDensity, ScaleHeight);
}

AtmosphereState ReferenceAtmosphere::At(double Height) const
{
    CheckHeight(Height);
    const double T = TemperatureAt(Height);
    const double P = PressureAt(Height);
    return {T, P, DensityAt(Height, T, P, FSurfaceDensity, FScaleHeight)};
}
