#pragma once
// The mean annual global reference atmosphere of Recommendation ITU-R
// P.835-6, as functions of geometric height h in km, 0 <= h <= 100 (each
// function throws std::out_of_range outside that range).

#include "model/atmosphereprofile.h"

// Temperature (K).
double ReferenceTemperature(double Height);

// Total barometric pressure (hPa).
double ReferencePressure(double Height);

inline constexpr double kReferenceSurfaceDensity = 7.5; // g/m3
inline constexpr double kReferenceScaleHeight = 2.0;    // km
// Above the height where the exponential profile's vapour pressure falls
// below this share of the total pressure, the share stays at this value.
inline constexpr double kMinimumMixingRatio = 2e-6;

// Water-vapour density (g/m3): SurfaceDensity * exp(-h / ScaleHeight) down to
// the mixing-ratio floor. A surface density of 0 is a dry atmosphere at every
// height (no floor). Throws std::invalid_argument for a negative surface
// density or a scale height that is not above 0.
double ReferenceWaterVapourDensity(double Height, double SurfaceDensity = kReferenceSurfaceDensity,
    double ScaleHeight = kReferenceScaleHeight);

class ReferenceAtmosphere final : public AtmosphereProfile {
public:
    // Throws std::invalid_argument as ReferenceWaterVapourDensity does.
    explicit ReferenceAtmosphere(
        double SurfaceDensity = kReferenceSurfaceDensity, double ScaleHeight = kReferenceScaleHeight);

    double Bottom() const override { return 0.0; }
    double Top() const override { return 100.0; }
    AtmosphereState At(double Height) const override;

    double SurfaceDensity() const { return FSurfaceDensity; }
    double ScaleHeight() const { return FScaleHeight; }

private:
    double FSurfaceDensity;
    double FScaleHeight;
};
