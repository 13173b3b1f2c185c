#include "plots/formulas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plots {

double WavelengthMetres(double FrequencyGHz)
{
    return kSpeedOfLight / (FrequencyGHz * 1e9);
}

double ApertureField(double ApertureWavelengths, double AngleDegrees)
{
    const double u
        = std::numbers::pi * ApertureWavelengths * std::sin(AngleDegrees * std::numbers::pi / 180.0);
    // Near boresight sin(u)/u loses all its digits to the division; its
    // series is exact there to far below a double's resolution.
    if (std::fabs(u) < 1e-4)
        return 1.0 - u * u / 6.0;
    return std::sin(u) / u;
}

double AperturePatternDb(double ApertureWavelengths, double AngleDegrees, double FloorDb)
{
    const double field = std::fabs(ApertureField(ApertureWavelengths, AngleDegrees));
    if (field == 0.0)
        return FloorDb;
    return std::max(20.0 * std::log10(field), FloorDb);
}

std::optional<Reflection> CurvedEarthReflection(
    double RangeKm, double TxHeightM, double RxHeightM, double EarthRadiusKm)
{
    if (!(RangeKm > 0.0) || !(EarthRadiusKm > 0.0))
        return std::nullopt;
    const double d = RangeKm;
    const double a = EarthRadiusKm;
    const double h1 = TxHeightM / 1000.0;
    const double h2 = RxHeightM / 1000.0;
    if (!(h1 > 0.0) || !(h2 > 0.0))
        return std::nullopt;
    // The reflection point solves 2 d1^3 - 3 d d1^2 + (d^2 - 2 a (h1 + h2)) d1
    // + 2 a h1 d = 0. With d1 = d/2 + x it is the depressed cubic
    // x^3 - (d^2/4 + a (h1 + h2)) x + a d (h1 - h2) / 2 = 0, whose three real
    // roots are p cos((phi - 2 pi m) / 3); the one between the antennas
    // (x = 0 for equal heights) is m = 1.
    const double p = 2.0 / std::sqrt(3.0) * std::sqrt(a * (h1 + h2) + d * d / 4.0);
    const double c = std::clamp(2.0 * a * d * (h2 - h1) / (p * p * p), -1.0, 1.0);
    const double phi = std::acos(c);
    const double d1 = d / 2.0 + p * std::cos((phi - 2.0 * std::numbers::pi) / 3.0);
    const double d2 = d - d1;
    if (d1 < 0.0 || d2 < 0.0)
        return std::nullopt;
    // Heights above the tangent plane at the reflection point: each end
    // drops below it by d_i^2 / 2a.
    const double e1 = (h1 - d1 * d1 / (2.0 * a)) * 1000.0;
    const double e2 = (h2 - d2 * d2 / (2.0 * a)) * 1000.0;
    if (!(e1 > 0.0) || !(e2 > 0.0))
        return std::nullopt;
    return Reflection{d1, d2, e1, e2};
}

std::optional<double> TwoRayFactorDb(
    double RangeKm, double TxHeightM, double RxHeightM, double FrequencyGHz, double KFactor, double FloorDb)
{
    const auto r = CurvedEarthReflection(RangeKm, TxHeightM, RxHeightM, KFactor * kEarthRadiusKm);
    if (!r)
        return std::nullopt;
    const double pathDifference = 2.0 * r->EffectiveTxM * r->EffectiveRxM / (RangeKm * 1000.0);
    // |1 - exp(-j delta)| = 2 |sin(delta / 2)| with delta = 2 pi dR / lambda.
    const double f
        = 2.0 * std::fabs(std::sin(std::numbers::pi * pathDifference / WavelengthMetres(FrequencyGHz)));
    if (f == 0.0)
        return FloorDb;
    return std::max(20.0 * std::log10(f), FloorDb);
}

namespace {

bool InSurfaceLayer(const DuctProfile& p, double h)
{
    return p.SurfaceHeight > 0.0 && h >= 0.0 && h < p.SurfaceHeight;
}

bool InElevatedLayer(const DuctProfile& p, double h)
{
    return p.ElevatedThickness > 0.0 && h >= p.ElevatedBase && h < p.ElevatedBase + p.ElevatedThickness;
}

} // namespace

double MGradient(const DuctProfile& Profile, double HeightM)
{
    if (InElevatedLayer(Profile, HeightM))
        return -Profile.ElevatedDeficit / Profile.ElevatedThickness;
    if (InSurfaceLayer(Profile, HeightM))
        return -Profile.SurfaceDeficit / Profile.SurfaceHeight;
    return kStandardMGradient;
}

std::vector<double> ProfileBreakpoints(const DuctProfile& Profile, double TopM)
{
    std::vector<double> h{0.0, TopM};
    for (double b :
        {Profile.SurfaceHeight, Profile.ElevatedBase, Profile.ElevatedBase + Profile.ElevatedThickness})
        if (b > 0.0 && b < TopM)
            h.push_back(b);
    std::sort(h.begin(), h.end());
    h.erase(std::unique(h.begin(), h.end()), h.end());
    return h;
}

double ModifiedRefractivity(const DuctProfile& Profile, double HeightM)
{
    // The gradient is constant between breakpoints: sum it piece by piece,
    // reading each piece's gradient at its lower end.
    const std::vector<double> b = ProfileBreakpoints(Profile, std::max(HeightM, 0.0));
    double m = Profile.SurfaceM;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        m += MGradient(Profile, b[i]) * (b[i + 1] - b[i]);
    return m;
}

std::vector<Duct> FindDucts(const DuctProfile& Profile, double TopM)
{
    // Every top of a layer where M falls with height traps; the duct reaches
    // down to where M is back at the value it has there.
    const std::vector<double> b = ProfileBreakpoints(Profile, TopM);
    std::vector<double> m;
    for (double h : b)
        m.push_back(ModifiedRefractivity(Profile, h));
    std::vector<Duct> ducts;
    for (std::size_t i = b.size() - 1; i >= 1; --i) {
        const bool topOfTrap = m[i - 1] > m[i] && (i + 1 == b.size() || m[i + 1] >= m[i]);
        if (!topOfTrap)
            continue;
        double bottom = 0.0;
        for (std::size_t j = i; j >= 1; --j) {
            if (m[j - 1] <= m[i]) {
                bottom = b[j - 1] + (b[j] - b[j - 1]) * (m[i] - m[j - 1]) / (m[j] - m[j - 1]);
                break;
            }
        }
        ducts.push_back({bottom, b[i]});
    }
    return ducts;
}

std::vector<double> LineRefinedFrequencies(
    double f0, double f1, int even, std::span<const double> centres, int density)
{
    std::vector<double> f;
    if (!(f1 > f0) || even < 2 || density < 1)
        return f;
    const int n = even * density;
    const double spacing = (f1 - f0) / (even - 1);
    for (int i = 0; i < n; ++i)
        f.push_back(f0 + (f1 - f0) * i / (n - 1));
    f.back() = f1;
    // The nearest offset: well inside the 1 % width of the narrowest cusp.
    constexpr double kNearestGHz = 1e-4;
    const double ratio = std::pow(2.0, 1.0 / density);
    for (double c : centres) {
        if (!(c >= f0 && c <= f1))
            continue;
        f.push_back(c);
        for (double d = kNearestGHz; d < spacing; d *= ratio)
            for (double g : {c - d, c + d})
                if (g > f0 && g < f1)
                    f.push_back(g);
    }
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return f;
}

} // namespace plots
