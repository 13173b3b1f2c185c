/*
 * Turns the numbers of a failed path computation into one sentence of message text and keeps the
 * raw values beside it for the accessors. Each constructor finishes its text first, because the
 * standard exception base takes it at construction. Heights are formatted with precision 6 and
 * angles with 10.
 */
#include "model/patherrors.h"

#include "model/messagenumber.h"

namespace {

std::string Km(double h)
{
    return p676detail::GeneralNumber(h, 6);
}

} // namespace

const char* PathArgumentName(PathArgument Which) noexcept
{
    switch (Which) {
    case PathArgument::Frequency: return "frequency";
    case PathArgument::Distance: return "distance";
    case PathArgument::Elevation: return "elevation";
    case PathArgument::LowerHeight: return "lower height";
    case PathArgument::UpperHeight: return "upper height";
    case PathArgument::SpaceElevation: return "space elevation";
    case PathArgument::EarthHeight: return "earth height";
    case PathArgument::SpaceHeight: return "space height";
    case PathArgument::Emissivity: return "emissivity";
    case PathArgument::SurfaceTemperature: return "surface temperature";
    case PathArgument::Temperature: return "temperature";
    case PathArgument::Attenuation: return "attenuation";
    case PathArgument::MeanRadiatingTemperature: return "mean radiating temperature";
    }
    // Reached only by a value that is not an enumerator, since the switch covers them all and has
    // no default.
    return "";
}

namespace {

std::string Degrees(double v)
{
    // Negative zero equals 0.0, so it is replaced and never shows a minus sign; a NaN fails the
    // comparison and passes through.
    return p676detail::GeneralNumber(v == 0.0 ? 0.0 : v, 10);
}

std::string MeetsEarthText(double Elevation, double StationHeight, double Limit)
{
    std::string s = "elevation " + Degrees(Elevation) + " degrees from " + Km(StationHeight)
        + " km: the ray meets the Earth before it turns upward";
    // A limit of exactly 0 takes the ground wording; -1.5 names that angle instead.
    if (Limit < 0.0)
        s += " (from this height rays down to " + Degrees(Limit) + " degrees clear it)";
    else
        s += " (from the ground no ray below the horizon clears it)";
    return s;
}

} // namespace

RayMeetsEarthError::RayMeetsEarthError(double Elevation, double StationHeight, double LimitElevation)
    : PathArgumentError(PathArgument::Elevation, MeetsEarthText(Elevation, StationHeight, LimitElevation)),
      FLimit(LimitElevation)
{}

// Steeper means more negative: with a limit of -20, a ray at -25 arrives and one at -15 misses.
RayMissesEarthError::RayMissesEarthError(double SpaceElevation, double EarthHeight, double LimitElevation)
    : PathArgumentError(PathArgument::SpaceElevation,
        "space elevation " + Degrees(SpaceElevation) + " degrees: the ray turns above the earth station at "
            + Km(EarthHeight) + " km and misses it (rays sent at " + Degrees(LimitElevation)
            + " degrees or steeper down reach it)"),
      FLimit(LimitElevation)
{}

RayTrappedError::RayTrappedError(int Layer, double Height)
    : std::runtime_error("the ray is trapped at " + Km(Height)
        + " km (a ducting layer turns it back before it reaches the upper height)"),
      FLayer(Layer),
      FHeight(Height)
{}

// The layer index stays out of the text; GammasChecked passes it in the standard numbering,
// FirstIndex plus the offset.
LayerFaultError::LayerFaultError(FloatingPointFault Fault, int Layer, double Height)
    : std::runtime_error(std::string(FaultMessage(Fault)) + " in the layer at " + Km(Height) + " km"),
      FFault(Fault),
      FLayer(Layer),
      FHeight(Height)
{}
