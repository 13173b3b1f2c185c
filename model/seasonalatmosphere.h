#pragma once
// The reference atmospheres of Recommendation ITU-R P.835-6 by latitude and
// season: low latitude (annual), mid-latitude summer and winter, high
// latitude summer and winter. Heights are geometric, in km above mean sea
// level, 0 to 100 km (there is no geopotential height in these profiles);
// the pressure is the total pressure. The water vapour is the profile's own
// and ends at 0 above 15 km (10 km in winter at mid and high latitudes): no
// mixing-ratio floor as in the mean annual global atmosphere. The printed
// formulas do not join at every segment bound (the temperature jumps by up
// to 19 K, the water vapour drops to 0); each height takes the segment the
// tables assign it: temperature segments include their lower bound, pressure
// and water-vapour segments their upper bound.

#include "model/atmosphereprofile.h"

enum class SeasonalProfile {
    LowLatitude,
    MidLatitudeSummer,
    MidLatitudeWinter,
    HighLatitudeSummer,
    HighLatitudeWinter,
};

enum class Season { Summer, Winter };

// "low latitude", "mid-latitude summer", "mid-latitude winter", "high
// latitude summer", "high latitude winter"; throws std::invalid_argument for
// a value that is none of them.
const char* SeasonalProfileName(SeasonalProfile Which);

// The profile for a latitude (degrees, -90 to 90) and a season: low latitude
// below 22 degrees (either season), mid-latitude from 22 to below 45, high
// latitude from 45 on. Throws std::invalid_argument, naming the latitude,
// outside -90 to 90 or for NaN.
SeasonalProfile SeasonalProfileFor(double Latitude, Season Which);

// Temperature (K), total pressure (hPa) and water-vapour density (g/m3) at
// geometric Height (km). Each throws std::out_of_range outside 0 to 100 km
// and std::invalid_argument for a profile value that is not an enumerator.
double SeasonalTemperature(SeasonalProfile Which, double Height);
double SeasonalPressure(SeasonalProfile Which, double Height);
double SeasonalWaterVapourDensity(SeasonalProfile Which, double Height);

class SeasonalAtmosphere final : public AtmosphereProfile {
public:
    // Throws std::invalid_argument for a value that is not an enumerator.
    explicit SeasonalAtmosphere(SeasonalProfile Which);

    double Bottom() const override { return 0.0; }
    double Top() const override { return 100.0; }
    AtmosphereState At(double Height) const override;

    SeasonalProfile Profile() const { return FWhich; }

private:
    SeasonalProfile FWhich;
};
