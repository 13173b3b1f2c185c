#pragma once
// An atmosphere as a function of geometric height: what a path needs to read
// at each of its layers. The reference atmosphere and a user's table of
// soundings both answer the same question, so a path does not care which one
// it is given.

struct AtmosphereState {
    double Temperature;        // K
    double Pressure;           // hPa, total (dry air plus water vapour)
    double WaterVapourDensity; // g/m3
};

class AtmosphereProfile {
public:
    virtual ~AtmosphereProfile() = default;

    // The range of heights (km above mean sea level) the profile describes.
    virtual double Bottom() const = 0;
    virtual double Top() const = 0;

    // The atmosphere at Height (km), Bottom() <= Height <= Top(); throws
    // std::out_of_range outside that range.
    virtual AtmosphereState At(double Height) const = 0;
};

// The water-vapour partial pressure (hPa) of a density (g/m3) at a
// temperature (K), as the attenuation model forms it.
inline double VapourPressure(double WaterVapourDensity, double Temperature)
{
    return WaterVapourDensity * Temperature / 216.7;
}
