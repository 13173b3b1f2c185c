#pragma once
// The surface climate maps of Recommendation ITU-R P.2145 (pressure,
// temperature, water-vapour density and integrated water-vapour content:
// their means and the values exceeded for given percentages of the time,
// annual and monthly; the annual Weibull parameters of the content), read
// from the folder where the user unpacked them as the ITU distributes them.
// The maps are the ITU's and are not shipped with the model.
//
// Layout: one folder per quantity and period (P_Annual, T_Month01, ...,
// Weibull_Annual), in each a text file per map (P_mean.TXT, P_001.TXT ...
// P_99.TXT, the scale-height or lapse-rate map PSCH/TSCH/VSCH.TXT and the
// grid's own surface height Z_ground.TXT): lines of numbers separated by
// blanks, the first line at latitude -90, the first number of a line at
// longitude -180, evenly spaced up to +90 and +180 (721 lines of 1441
// numbers in the ITU's files; the spacing is taken from the file). A value
// at a location is the bilinear interpolation of the four surrounding grid
// points, each first scaled from its grid height to the station height
// (P.2145 Annex, sections 2.1 and 2.2). Maps are read when first needed and
// kept.

#include <filesystem>
#include <memory>

#include "model/annex2.h"

enum class P2145Quantity { Pressure, Temperature, WaterVapourDensity, WaterVapourContent };

// A station: latitude (-90 to 90 degrees), longitude (-180 to 180 degrees;
// 180 to 360 is taken as the same meridian minus 360) and height (km above
// sea level; P.1511's is not at hand, so it is an input).
struct P2145Site {
    double Latitude = 0;
    double Longitude = 0;
    double Height = 0;
};

// The input a P2145ArgumentError is about.
enum class P2145Argument { Latitude, Longitude, Height, Month, Probability };

class P2145ArgumentError : public std::invalid_argument {
public:
    P2145ArgumentError(P2145Argument Which, const std::string& Message)
        : std::invalid_argument(Message), FWhich(Which)
    {}
    P2145Argument Argument() const noexcept { return FWhich; }

private:
    P2145Argument FWhich;
};

struct WeibullParameters {
    double Scale; // lambda_V, kg/m2
    double Shape; // k_V
};

class P2145Maps {
public:
    // Nothing is read yet; a missing or bad file is reported when a query
    // needs it (DataFileError, naming the file and line).
    explicit P2145Maps(std::filesystem::path Directory);
    ~P2145Maps();
    P2145Maps(P2145Maps&&) noexcept;
    P2145Maps& operator=(P2145Maps&&) noexcept;

    const std::filesystem::path& Directory() const noexcept;

    // Month 0 is the annual set, 1 to 12 the months. Units: hPa, K, g/m3,
    // kg/m2, at the station's height.
    double Mean(P2145Quantity Which, int Month, const P2145Site& Site) const;
    // The value exceeded for Probability % of the time, interpolated in the
    // logarithm of the probability between the two levels around it (annual
    // levels 0.01 to 99 %, monthly 0.1 to 99 %; outside them it is refused).
    double Exceeded(P2145Quantity Which, int Month, double Probability, const P2145Site& Site) const;
    // The annual Weibull parameters of the integrated content.
    WeibullParameters Weibull(const P2145Site& Site) const;

    // The surface states Annex 2 reads (temperature in degrees C).
    SurfaceState MeanSurface(int Month, const P2145Site& Site) const;
    SurfaceState ExceededSurface(int Month, double Probability, const P2145Site& Site) const;

private:
    struct Data;
    std::unique_ptr<Data> FData;
};

// Annex 2 of P.676-13 with the maps at a station (Month 0: annual).
// Section 1.2: the oxygen attenuation exceeded for Probability %.
Annex2Attenuation Annex2OxygenExceeded(Edition Which, const P2145Maps& Maps, const P2145Site& Site, int Month,
    double Probability, double Frequency, double Elevation);
// Section 2.3: the water-vapour attenuation exceeded for Probability %, K_V
// from the mean surface state and V(p) from the content maps.
Annex2Attenuation Annex2WaterVapourExceeded(const Annex2CoefficientTable& Part2, const P2145Maps& Maps,
    const P2145Site& Site, int Month, double Probability, double Frequency, double Elevation);
// Section 2.4: the same with V(p) of the annual Weibull maps and K_V from the
// annual means.
Annex2Attenuation Annex2WaterVapourWeibull(const Annex2CoefficientTable& Part2, const P2145Maps& Maps,
    const P2145Site& Site, double Probability, double Frequency, double Elevation);
