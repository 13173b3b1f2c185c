#include "model/slantgeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "model/fpenv.h"
#include "model/linetables.h"
#include "model/messagenumber.h"
#include "model/pathlayers.h"
#include "model/raypath.h"

namespace {

using p676detail::HeldEnvironment;

std::string Number(double v)
{
    return p676detail::GeneralNumber(v, 10);
}

constexpr double kTopOfAtmosphere = 100.0; // km
constexpr double kDegree = std::numbers::pi / 180.0;
// Steps of the downward search for the grazing height (km) and the width
// (km) to which the bracket found is then narrowed.
constexpr double kSearchStep = 0.1;
constexpr double kGrazingTolerance = 1e-12;

void CheckEdition(Edition Which)
{
    p676detail::Columns(Which);
}

// The refractive index at a height, in an environment its caller holds
// already: the grazing search reads it some twenty times in one call, and
// holding the environment afresh for every reading is work thrown away.
double HeldRefractiveIndexAt(const AtmosphereProfile& Profile, double Height)
{
    if (Height > kTopOfAtmosphere)
        return 1.0;
    if (!(Height >= 0.0) || Height < Profile.Bottom() || Height > Profile.Top())
        throw std::out_of_range("height " + Number(Height)
            + " km is outside the atmosphere profile, which covers " + Number(Profile.Bottom()) + " to "
            + Number(Profile.Top()) + " km");
    const AtmosphereState s = Profile.At(Height);
    const double e = VapourPressure(s.WaterVapourDensity, s.Temperature);
    if (!(s.Temperature > 0.0 && s.Pressure > 0.0 && s.WaterVapourDensity >= 0.0 && e < s.Pressure
            && std::isfinite(s.Temperature) && std::isfinite(s.Pressure)
            && std::isfinite(s.WaterVapourDensity)))
        throw std::domain_error("the atmosphere at " + Number(Height)
            + " km is not physical (it needs a temperature and a pressure above 0 and a water-vapour"
              " pressure below the pressure)");
    return RefractiveIndex(s.Pressure - e, e, s.Temperature);
}

// n r at a single height: the invariant's own quantity. Every caller holds
// the model's environment.
double IndexRadius(const AtmosphereProfile& Profile, double h)
{
    return HeldRefractiveIndexAt(Profile, h) * (kEarthRadius + h);
}

double ToDegrees(double Radians)
{
    return Radians / kDegree;
}

void CheckStationHeight(PathArgument Which, const char* What, double h, const AtmosphereProfile& Profile)
{
    if (!(h >= 0.0 && h <= kTopOfAtmosphere))
        throw PathArgumentError(Which, std::string(What) + " " + Number(h) + " km is outside 0 to 100 km");
    if (h < Profile.Bottom() || h > Profile.Top())
        throw PathArgumentError(Which,
            std::string(What) + " " + Number(h) + " km is outside the atmosphere profile, which covers "
                + Number(Profile.Bottom()) + " to " + Number(Profile.Top()) + " km");
}

void CheckEarthSpaceHeights(double EarthHeight, double SpaceHeight, const AtmosphereProfile& Profile)
{
    CheckStationHeight(PathArgument::EarthHeight, "earth height", EarthHeight, Profile);
    if (!(EarthHeight < kTopOfAtmosphere))
        throw PathArgumentError(
            PathArgument::EarthHeight, "earth height " + Number(EarthHeight) + " km is not below 100 km");
    if (!(SpaceHeight > EarthHeight && std::isfinite(SpaceHeight)))
        throw PathArgumentError(PathArgument::SpaceHeight,
            "space height " + Number(SpaceHeight) + " km is not above the earth height " + Number(EarthHeight)
                + " km");
    if (SpaceHeight <= kTopOfAtmosphere && SpaceHeight > Profile.Top())
        throw PathArgumentError(PathArgument::SpaceHeight,
            "space height " + Number(SpaceHeight)
                + " km is inside the atmosphere but above the profile, which ends at " + Number(Profile.Top())
                + " km");
}

// The root of F in [Lo, Hi], where F(Lo) < 0 < F(Hi), to kGrazingTolerance:
// false position with the Illinois halving, which takes a handful of steps
// where F is smooth, and plain halving where it is not (a profile's jumps)
// or the steps stall. Returns the upper end of the last bracket, where the
// ray still passes, or a point where F is 0.
template <typename Function> double Root(const Function& F, double Lo, double AtLo, double Hi, double AtHi)
{
    int side = 0;
    for (int step = 0; Hi - Lo > kGrazingTolerance; ++step) {
        double mid = (Lo * AtHi - Hi * AtLo) / (AtHi - AtLo);
        if (step >= 60 || !(mid > Lo && mid < Hi))
            mid = Lo + (Hi - Lo) / 2.0;
        if (!(mid > Lo && mid < Hi))
            break;
        const double atMid = F(mid);
        if (atMid == 0.0)
            return mid;
        if (atMid < 0.0) {
            Lo = mid;
            AtLo = atMid;
            if (side < 0)
                AtHi /= 2.0;
            side = -1;
        } else {
            Hi = mid;
            AtHi = atMid;
            if (side > 0)
                AtLo /= 2.0;
            side = 1;
        }
    }
    return Hi;
}

} // namespace

double RefractiveIndexAt(const AtmosphereProfile& Profile, double Height)
{
    HeldEnvironment held;
    return HeldRefractiveIndexAt(Profile, Height);
}

double GrazingHeight(Edition Which, double Elevation, double StationHeight, const AtmosphereProfile& Profile)
{
    HeldEnvironment held;
    CheckEdition(Which);
    if (!(Elevation >= -90.0 && Elevation <= 90.0))
        throw PathArgumentError(
            PathArgument::Elevation, "elevation " + Number(Elevation) + " degrees is outside -90 to 90");
    CheckStationHeight(PathArgument::LowerHeight, "lower height", StationHeight, Profile);
    if (Elevation >= 0.0)
        return StationHeight;
    // From the ground every ray below the horizon goes into the Earth, also
    // one so close to level that its cosine rounds to 1.
    if (StationHeight == 0.0)
        throw RayMeetsEarthError(Elevation, StationHeight, 0.0);

    const double atStation = IndexRadius(Profile, StationHeight);
    const double invariant = atStation * std::cos(Elevation * kDegree);
    // F(h) = n(h) (R + h) - invariant is above 0 where the ray passes and 0
    // where it turns. It is above 0 at the station for any elevation below 0,
    // unless the cosine rounds to 1: then the ray turns at the station.
    // Every reading of the profile costs more than the rest of a step, so
    // each value of F is read once and carried along: at the station from
    // the invariant's own n r, at the top of a step from the step above.
    const auto excess = [&](double h) { return IndexRadius(Profile, h) - invariant; };
    double hi = StationHeight;
    double atHi = atStation - invariant;
    if (!(atHi > 0.0))
        return hi;
    // Down from the station in steps, so that the turn found is the first
    // one the descending ray meets, also where the profile's n r is not
    // monotonic (a duct); a bisection over the whole range could settle on
    // a lower root or miss the ground altogether.
    const double bottom = Profile.Bottom();
    for (;;) {
        const double lo = std::max(bottom, hi - kSearchStep);
        const double atLo = excess(lo);
        if (atLo == 0.0)
            return lo;
        if (atLo < 0.0)
            return Root(excess, lo, atLo, hi, atHi);
        if (lo == bottom)
            break;
        hi = lo;
        atHi = atLo;
    }
    if (bottom > 0.0)
        throw PathArgumentError(PathArgument::Elevation,
            "elevation " + Number(Elevation) + " degrees from " + Number(StationHeight)
                + " km: the ray descends below the atmosphere profile, which starts at " + Number(bottom)
                + " km");
    // The elevation whose ray just grazes the ground: cos = n(0) R / (n(h1) r1).
    const double ratio = IndexRadius(Profile, 0.0) / IndexRadius(Profile, StationHeight);
    const double limit = ratio < 1.0 ? -ToDegrees(std::acos(ratio)) : 0.0;
    throw RayMeetsEarthError(Elevation, StationHeight, limit);
}

double EarthElevationFromSpace(
    Edition Which, const SpaceEarthGeometry& Geometry, const AtmosphereProfile& Profile)
{
    HeldEnvironment held;
    CheckEdition(Which);
    const double phi = Geometry.SpaceElevation;
    if (!(phi >= -90.0 && phi < 0.0))
        throw PathArgumentError(PathArgument::SpaceElevation,
            "space elevation " + Number(phi)
                + " degrees: a ray from the space station to the Earth leaves below its horizontal (-90 to "
                  "below 0)");
    CheckEarthSpaceHeights(Geometry.EarthHeight, Geometry.SpaceHeight, Profile);
    const double space = IndexRadius(Profile, Geometry.SpaceHeight);
    const double earth = IndexRadius(Profile, Geometry.EarthHeight);
    const double x = space / earth * std::cos(phi * kDegree);
    if (x > 1.0)
        throw RayMissesEarthError(phi, Geometry.EarthHeight, -ToDegrees(std::acos(earth / space)));
    return std::min(90.0, ToDegrees(std::acos(x)));
}

double SpaceElevationFromEarth(Edition Which, double EarthElevation, double EarthHeight, double SpaceHeight,
    const AtmosphereProfile& Profile)
{
    HeldEnvironment held;
    CheckEdition(Which);
    if (!(EarthElevation >= 0.0 && EarthElevation <= 90.0))
        throw PathArgumentError(
            PathArgument::Elevation, "elevation " + Number(EarthElevation) + " degrees is outside 0 to 90");
    CheckEarthSpaceHeights(EarthHeight, SpaceHeight, Profile);
    const double space = IndexRadius(Profile, SpaceHeight);
    const double earth = IndexRadius(Profile, EarthHeight);
    const double x = earth / space * std::cos(EarthElevation * kDegree);
    // n r grows with height in any atmosphere that does not duct; where it
    // does not, the ray can turn back before it reaches the space station.
    if (x > 1.0)
        throw RayTrappedError(0, EarthHeight);
    return std::max(-90.0, -ToDegrees(std::acos(x)));
}
