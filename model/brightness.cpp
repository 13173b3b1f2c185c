// The brightness temperature: the layers' transmittances and their blackbody
// emission at a frequency come from one batch of vector exponentials, so
// that the radiative sums cost little beside the layers' attenuation they
// ride on.

#include "model/brightness.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/fpenv.h"
#include "model/messagenumber.h"
#include "model/radiance.h"
#include "model/vexp.h"

namespace {

using p676detail::HeldEnvironment;

std::string Number(double v)
{
    return p676detail::GeneralNumber(v, 10);
}

// h / k per GHz, the constant of eq (26) with the recommendation's digits.
constexpr double kPlanck = 0.048; // K/GHz

// The blackbody brightness as T x / (exp(x) - 1) with x = h f / k T, which
// tends to T as x does to 0. Below 1e-3 the quotient comes from the series
// of exp(x) - 1: the difference of a rounded exponential and 1 would keep
// only about 1e-16 / x of the digits there, and at x = 0 (a frequency that
// underflows) it would be 0/0. Beyond 746 the exponential overflows, and the
// brightness, below 1e-320 of T, is 0.
constexpr double kSmall = 1e-3;
constexpr double kLarge = 746.0;

double PlanckFactor(double x, double ExpOfX)
{
    if (x < kSmall)
        return 1.0 / (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0)))));
    if (x >= kLarge)
        return 0.0;
    return x / (ExpOfX - 1.0);
}

// Eq (26) once the arguments are checked.
double Blackbody(double f, double T)
{
    const double x = kPlanck * f / T;
    return T * PlanckFactor(x, x < kLarge ? std::exp(x) : 0.0);
}

void CheckTemperature(PathArgument Which, const char* What, double T)
{
    if (!(T > 0.0 && std::isfinite(T)))
        throw PathArgumentError(
            Which, std::string(What) + " " + Number(T) + " K: it must be a finite number above 0 K");
}

} // namespace

namespace pathdetail {

void CheckRadiometerFrequency(double Frequency)
{
    if (!(Frequency > 0.0 && std::isfinite(Frequency)))
        throw PathArgumentError(PathArgument::Frequency,
            "frequency " + Number(Frequency)
                + " GHz: a brightness temperature needs a finite frequency above 0");
}

void CheckSurface(const SurfaceEmission& Surface)
{
    if (!(Surface.Emissivity >= 0.0 && Surface.Emissivity <= 1.0))
        throw PathArgumentError(
            PathArgument::Emissivity, "emissivity " + Number(Surface.Emissivity) + " is outside 0 to 1");
    CheckTemperature(PathArgument::SurfaceTemperature, "surface temperature", Surface.Temperature);
}

Radiance RadiativeTransfer(double Frequency, std::span<const double> Length, std::span<const double> Gamma,
    std::span<const double> Temperature, const SurfaceEmission& Surface)
{
    const std::size_t n = Length.size();
    const std::size_t padded = (2 * n + 7) / 8 * 8;
    // x[k]: the exponent of layer k's transmittance 10^(-a gamma / 10);
    // x[n + k]: h f / k T of its emission.
    std::vector<double> x(padded, 0.0), y(padded);
    const double c = kPlanck * Frequency;
    const double decibel = std::log(10.0) / 10.0;
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = -(Length[k] * Gamma[k]) * decibel;
        x[n + k] = c / Temperature[k];
    }
    p676detail::VectorExp(x.data(), y.data(), padded);
    const double* transmittance = y.data();
    double* emission = y.data() + n;
    for (std::size_t k = 0; k < n; ++k)
        emission[k] = Temperature[k] * PlanckFactor(x[n + k], emission[k]);
    // Down from the cosmic background at the top to the station, layer by
    // layer from the top. Up from the surface to the top: the surface emits
    // and reflects the sky, and each layer from the lowest on passes T L +
    // (1 - L) B. That is linear in where it starts, so it is the start times
    // the whole path's transmittance plus what the layers add from a start of
    // 0, and those two run beside the downward sum in one pass instead of
    // waiting for it: each step of a sum waits for the one before, and two
    // passes one after the other would cost twice the time.
    double down = Blackbody(Frequency, kCosmicBackgroundTemperature);
    double added = 0.0;
    double through = 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = n - 1 - k;
        down = down * transmittance[j] + (1.0 - transmittance[j]) * emission[j];
        added = added * transmittance[k] + (1.0 - transmittance[k]) * emission[k];
        through *= transmittance[k];
    }
    const double e = Surface.Emissivity;
    const double surface = e * Blackbody(Frequency, Surface.Temperature) + (1.0 - e) * down;
    return {down, surface * through + added};
}

} // namespace pathdetail

double BlackbodyBrightness(double Frequency, double Temperature)
{
    HeldEnvironment held;
    pathdetail::CheckRadiometerFrequency(Frequency);
    CheckTemperature(PathArgument::Temperature, "temperature", Temperature);
    return Blackbody(Frequency, Temperature);
}

double MeanRadiatingTemperature(double SurfaceTemperature)
{
    HeldEnvironment held;
    CheckTemperature(PathArgument::SurfaceTemperature, "surface temperature", SurfaceTemperature);
    return 37.34 + 0.81 * SurfaceTemperature;
}

double SkyNoiseTemperature(double Attenuation, double MeanRadiatingTemperature)
{
    HeldEnvironment held;
    if (!(Attenuation >= 0.0))
        throw PathArgumentError(
            PathArgument::Attenuation, "attenuation " + Number(Attenuation) + " dB: it must be 0 or more");
    CheckTemperature(
        PathArgument::MeanRadiatingTemperature, "mean radiating temperature", MeanRadiatingTemperature);
    const double passed = std::pow(10.0, -Attenuation / 10.0);
    return MeanRadiatingTemperature * (1.0 - passed) + 2.7 * passed;
}

namespace {

void CheckSky(double Elevation, double StationHeight)
{
    if (std::isnan(Elevation) || Elevation < 0.0)
        throw PathArgumentError(PathArgument::Elevation,
            "elevation " + Number(Elevation)
                + " degrees: the brightness temperature is defined for rays that leave upward (0 to 90)");
    if (Elevation > 90.0)
        throw PathArgumentError(
            PathArgument::Elevation, "elevation " + Number(Elevation) + " degrees is above 90");
    if (!(StationHeight >= 0.0 && StationHeight < 100.0))
        throw PathArgumentError(PathArgument::LowerHeight,
            "lower height " + Number(StationHeight)
                + " km: the station of a brightness temperature is at 0 km or more and below 100 km");
}

} // namespace

BrightnessTemperatures BrightnessTemperature(Edition Which, double Frequency, double Elevation,
    double StationHeight, const AtmosphereProfile& Profile, const SurfaceEmission& Surface)
{
    HeldEnvironment held;
    pathdetail::CheckRadiometerFrequency(Frequency);
    CheckSky(Elevation, StationHeight);
    pathdetail::CheckSurface(Surface);
    const LayeredAtmosphere air(Which, Profile, StationHeight, 100.0, LayeredAtmosphere::Terms::OnTheFly);
    return air.Brightness(air.Trace(Elevation), Frequency, Surface);
}

void BrightnessTemperatureSpectrum(Edition Which, double Elevation, double StationHeight,
    const AtmosphereProfile& Profile, std::span<const double> Frequencies,
    std::span<BrightnessTemperatures> Out, const SurfaceEmission& Surface)
{
    HeldEnvironment held;
    if (Out.size() < Frequencies.size())
        throw std::invalid_argument("BrightnessTemperatureSpectrum: fewer outputs than frequencies");
    for (double f : Frequencies)
        pathdetail::CheckRadiometerFrequency(f);
    CheckSky(Elevation, StationHeight);
    pathdetail::CheckSurface(Surface);
    const LayeredAtmosphere air(Which, Profile, StationHeight, 100.0);
    const RayPath ray = air.Trace(Elevation);
    std::vector<BrightnessTemperatures> all(Frequencies.size());
    for (std::size_t k = 0; k < Frequencies.size(); ++k)
        all[k] = air.Brightness(ray, Frequencies[k], Surface);
    std::copy(all.begin(), all.end(), Out.begin());
}
