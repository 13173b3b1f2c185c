/*
 * Works out temperature, pressure and water-vapour density at a height for one of five fixed
 * profiles. Of turns the enumerator into a row of coefficients, CheckHeight bounds the height, and
 * the row then feeds its own temperature function, PressureAt and DensityAt. The free functions
 * and SeasonalAtmosphere::At share these helpers, so both give the same values. The helpers do no
 * range check themselves and rely on CheckHeight having run. SeasonalProfileFor is a separate step
 * that chooses the enumerator from latitude and season.
 */
#include "model/seasonalatmosphere.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "model/messagenumber.h"

namespace {

// The condition is written as a negated "inside" test so that NaN, which fails every comparison,
// is rejected too. Both 0 and 100 km pass.
void CheckHeight(double h)
{
    if (!(h >= 0.0 && h <= 100.0)) {
        throw std::out_of_range(
            "seasonal atmosphere: height " + p676detail::GeneralNumber(h, 10) + " km is outside 0 to 100 km");
    }
}

// P.835-6 Annex 1, sections 2, 3.1, 3.2, 4.1 and 4.2, the temperature of
// each profile segment by segment, every segment from its lower bound.
double LowLatitudeTemperature(double h)
{
    // The tests run upward, so each one needs only its upper bound. Just below 17 km the quadratic
    // gives 194.117 K, while 17 km itself takes the next segment and gives 194.0 K.
    if (h < 17.0)
        return 300.4222 - 6.3533 * h + 0.005886 * (h * h);
    if (h < 47.0)
        return 194.0 + (h - 17.0) * 2.533;
    if (h < 52.0)
        return 270.0;
    if (h < 80.0)
        return 270.0 - (h - 52.0) * 3.0714;
    return 184.0;
}

double MidLatitudeSummerTemperature(double h)
{
    // The segments must stay in ascending order, as each relies on the earlier tests having
    // failed.
    if (h < 13.0)
        return 294.9838 - 5.2159 * h - 0.07109 * (h * h);
    if (h < 17.0)
        return 215.15;
    if (h < 47.0)
        return 215.15 * std::exp((h - 17.0) * 0.008128);
    if (h < 53.0)
        return 275.0;
    // The exponential is subtracted, so the cooling speeds up with height. Towards 80 km this
    // reaches 275 + 20 * (1 - 5.053) = 193.9 K, and at 80 km the value steps to 175 K.
    if (h < 80.0)
        return 275.0 + 20.0 * (1.0 - std::exp((h - 53.0) * 0.06));
    return 175.0;
}

double MidLatitudeWinterTemperature(double h)
{
    if (h < 10.0)
        return 272.7241 - 3.6217 * h - 0.1759 * (h * h);
    if (h < 33.0)
        return 218.0;
    if (h < 47.0)
        return 218.0 + (h - 33.0) * 3.3571;
    if (h < 53.0)
        return 265.0;
    // At 80 km the line arrives at 265 - 27 * 2.0370 = 210.001 K, so it meets the constant above
    // almost exactly.
    if (h < 80.0)
        return 265.0 - (h - 53.0) * 2.0370;
    return 210.0;
}

double HighLatitudeSummerTemperature(double h)
{
    if (h < 10.0)
        return 286.8374 - 4.7805 * h - 0.1402 * (h * h);
    if (h < 23.0)
        return 225.0;
    if (h < 48.0)
        return 225.0 * std::exp((h - 23.0) * 0.008317);
    if (h < 53.0)
        return 277.0;
    // This segment ends at 79 km, not at 80 as in the three profiles above.
    if (h < 79.0)
        return 277.0 - (h - 53.0) * 4.0769;
    return 171.0;
}

double HighLatitudeWinterTemperature(double h)
{
    // The positive linear term makes the air warm at first: 257.43 K at the ground, about 258.37 K
    // at 0.8 km, then falling.
    if (h < 8.5)
        return 257.4345 + 2.3474 * h - 1.5479 * (h * h) + 0.08473 * (h * h * h);
    if (h < 30.0)
        return 217.5;
    if (h < 50.0)
        return 217.5 + (h - 30.0) * 2.125;
    if (h < 54.0)
        return 260.0;
    // There is no constant top segment here: the line runs on to 100 km, where it gives 260 - 46 *
    // 1.667 = 183.3 K.
    return 260.0 - (h - 54.0) * 1.667;
}

// The pressure: a quadratic up to 10 km, then exponential with one rate to
// 72 km and another above. The values at 10 and 72 km that start the
// exponentials are worked out from the formulas below them, so the pressure
// joins at both bounds (rounded start values would move it by up to 1e-7).
// The water vapour: c0 exp(c1 h + c2 h^2 + c3 h^3 + c4 h^4) up to its top.
struct Coefficients {
    // A function rather than coefficients, since the number and the shape of the segments differ
    // between profiles.
    double (*Temperature)(double);
    double P0, P1, P2; // hPa, hPa/km, hPa/km^2
    double Rate10;     // 1/km, from 10 to 72 km
    double Rate72;     // 1/km, above 72 km
    double VapourTop;  // km
    double V0;         // g/m3
    // Factors of h, h^2, h^3 and h^4 in the exponent; V4 is 0 except at low latitude.
    double V1, V2, V3, V4;
};

// The reference points to a function-local static, so callers may keep it.
const Coefficients& Of(SeasonalProfile Which)
{
    // The values fill the fields by position. Nearly all are doubles, so a swapped pair would
    // still compile.
    static const Coefficients kLow{LowLatitudeTemperature, 1012.0306, -109.0338, 3.6316, 0.147, 0.165, 15.0,
        19.6542, -0.2313, -0.1122, 0.01351, -0.0005923};
    static const Coefficients kMidSummer{MidLatitudeSummerTemperature, 1012.8186, -111.5569, 3.8646, 0.147,
        0.165, 15.0, 14.3542, -0.4174, -0.02290, 0.001007, 0.0};
    static const Coefficients kMidWinter{MidLatitudeWinterTemperature, 1018.8627, -124.2954, 4.8307, 0.147,
        0.155, 10.0, 3.4742, -0.2697, -0.03604, 0.0004489, 0.0};
    static const Coefficients kHighSummer{HighLatitudeSummerTemperature, 1008.0278, -113.2494, 3.9408, 0.140,
        0.165, 15.0, 8.988, -0.3614, -0.005402, -0.001955, 0.0};
    static const Coefficients kHighWinter{HighLatitudeWinterTemperature, 1010.8828, -122.2411, 4.554, 0.147,
        0.150, 10.0, 1.2319, 0.07481, -0.0981, 0.00281, 0.0};
    switch (Which) {
    case SeasonalProfile::LowLatitude: return kLow;
    case SeasonalProfile::MidLatitudeSummer: return kMidSummer;
    case SeasonalProfile::MidLatitudeWinter: return kMidWinter;
    case SeasonalProfile::HighLatitudeSummer: return kHighSummer;
    case SeasonalProfile::HighLatitudeWinter: return kHighWinter;
    }
    // Reached when a cast has produced a value that is no enumerator.
    throw std::invalid_argument("not a seasonal reference atmosphere");
}

double Quadratic(const Coefficients& c, double h)
{
    return c.P0 + c.P1 * h + c.P2 * (h * h);
}

// Low latitude as an example: the quadratic gives 284.85 hPa at 10 km, and 62 km (72 - 10) of
// decay at 0.147 per km leaves about 0.0314 hPa at 72 km, where the second rate takes over.
double PressureAt(const Coefficients& c, double h)
{
    if (h <= 10.0)
        return Quadratic(c, h);
    const double p10 = Quadratic(c, 10.0);
    if (h <= 72.0)
        return p10 * std::exp(-c.Rate10 * (h - 10.0));
    const double p72 = p10 * std::exp(-c.Rate10 * 62.0);
    return p72 * std::exp(-c.Rate72 * (h - 72.0));
}

double DensityAt(const Coefficients& c, double h)
{
    // The top itself still has vapour; the density is 0 only above it.
    if (h > c.VapourTop)
        return 0.0;
    // Nested form of the polynomial. At h = 0 the exponent is 0 and the result is V0.
    return c.V0 * std::exp(h * (c.V1 + h * (c.V2 + h * (c.V3 + h * c.V4))));
}

} // namespace

const char* SeasonalProfileName(SeasonalProfile Which)
{
    switch (Which) {
    case SeasonalProfile::LowLatitude: return "low latitude";
    case SeasonalProfile::MidLatitudeSummer: return "mid-latitude summer";
    case SeasonalProfile::MidLatitudeWinter: return "mid-latitude winter";
    case SeasonalProfile::HighLatitudeSummer: return "high latitude summer";
    case SeasonalProfile::HighLatitudeWinter: return "high latitude winter";
    }
    throw std::invalid_argument("not a seasonal reference atmosphere");
}

SeasonalProfile SeasonalProfileFor(double Latitude, Season Which)
{
    if (!(Latitude >= -90.0 && Latitude <= 90.0)) {
        throw std::invalid_argument(
            "latitude " + p676detail::GeneralNumber(Latitude, 10) + " degrees is outside -90 to 90");
    }
    // Tested ahead of the latitude bands, because the low-latitude answer never looks at the
    // season. Past this point "not Summer" can only mean Winter.
    if (Which != Season::Summer && Which != Season::Winter)
        throw std::invalid_argument("season: neither summer nor winter");
    // Dropping the sign treats both hemispheres alike. Seasons are not swapped for the south, so
    // the caller passes the station's own season.
    const double a = std::abs(Latitude);
    if (a < 22.0)
        return SeasonalProfile::LowLatitude;
    if (a < 45.0)
        return Which == Season::Summer ? SeasonalProfile::MidLatitudeSummer
                                       : SeasonalProfile::MidLatitudeWinter;
    return Which == Season::Summer ? SeasonalProfile::HighLatitudeSummer
                                   : SeasonalProfile::HighLatitudeWinter;
}

double SeasonalTemperature(SeasonalProfile Which, double Height)
{
    // The profile is looked up before the height is checked, so if both are bad the profile error
    // is the one thrown.
    const Coefficients& c = Of(Which);
    CheckHeight(Height);
    return c.Temperature(Height);
}

double SeasonalPressure(SeasonalProfile Which, double Height)
{
    const Coefficients& c = Of(Which);
    CheckHeight(Height);
    return PressureAt(c, Height);
}

double SeasonalWaterVapourDensity(SeasonalProfile Which, double Height)
{
    const Coefficients& c = Of(Which);
    CheckHeight(Height);
    return DensityAt(c, Height);
}

SeasonalAtmosphere::SeasonalAtmosphere(SeasonalProfile Which) : FWhich(Which)
{
    // Called for its exception alone. It keeps an object with an invalid profile from existing, so
    // the lookup in At succeeds.
    Of(Which);
}

AtmosphereState SeasonalAtmosphere::At(double Height) const
{
    const Coefficients& c = Of(FWhich);
    CheckHeight(Height);
    return {c.Temperature(Height), PressureAt(c, Height), DensityAt(c, Height)};
}
