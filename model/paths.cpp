// Path attenuation. A slant path evaluates the line-by-line model in every
// one of up to 922 layers, so the work is arranged around the layers: what
// depends only on a layer's atmosphere (line strengths, widths, interference
// terms, continuum terms) is computed once, with the very expressions of a
// single GaseousAttenuation call, and kept line by line across the layers.
// At a frequency, each line's shape is then evaluated for many layers side
// by side, every layer's sums in table order, so that each layer's specific
// attenuation equals a single call's to the bit. A single path at one
// frequency reads each layer's terms only once, so it computes them layer by
// layer with the single call's own steps instead of keeping them.

#include "model/paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "model/atmosphereterms.h"
#include "model/brightness.h"
#include "model/fpenv.h"
#include "model/lineshapes.h"
#include "model/messagenumber.h"
#include "model/linetables.h"
#include "model/multiversion.h"
#include "model/point.h"
#include "model/p676.h"
#include "model/radiance.h"

namespace {

using namespace p676detail;

std::string Number(double v)
{
    return GeneralNumber(v, 10);
}

void CheckFrequency(double f)
{
    if (!(f >= 0.0 && std::isfinite(f)))
        throw PathArgumentError(PathArgument::Frequency,
            "frequency " + Number(f) + " GHz: it must be a finite number, 0 or more");
}

// The elevation of a slant path, which may leave below the horizon.
void CheckElevation(double elevation)
{
    if (std::isnan(elevation) || elevation < -90.0)
        throw PathArgumentError(
            PathArgument::Elevation, "elevation " + Number(elevation) + " degrees is below -90");
    if (elevation > 90.0)
        throw PathArgumentError(
            PathArgument::Elevation, "elevation " + Number(elevation) + " degrees is above 90");
}

// The elevation of one ray traced upward through one layering.
void CheckUpwardElevation(double elevation)
{
    CheckElevation(elevation);
    if (elevation < 0.0)
        throw PathArgumentError(PathArgument::Elevation,
            "elevation " + Number(elevation)
                + " degrees: a ray through one layering leaves upward (0 to 90); SlantPath composes one that"
                  " leaves below the horizon from two");
}

PathLoss Sum(const PathLoss& a, const PathLoss& b)
{
    return {a.Dry + b.Dry, a.Oxygen + b.Oxygen, a.Water + b.Water, a.Total + b.Total};
}

// What a ray traced through Layers from Lowest up to Upper does. Its
// elevation at the upper height follows from the law of sines in the last
// layer (eq 18b) at that height's radius: the standard layers from the
// ground reach past 100 km, and their last exit angle would be the one at
// 100.46 km.
SlantRay RayOf(const RayPath& Ray, const PathLayers& Layers, double Lowest, double Upper)
{
    SlantRay r;
    r.Bending = Ray.Bending;
    r.ExcessLength = Ray.ExcessLength;
    r.LowestHeight = Lowest;
    const double bottom = kEarthRadius + Layers.Bottom.back();
    const double exit
        = std::asin(std::min(1.0, bottom / (kEarthRadius + Upper) * std::sin(Ray.Entry.back())));
    r.ArrivalElevation = 90.0 - exit * (180.0 / std::numbers::pi);
    return r;
}

void CheckHeights(double lower, double upper, const AtmosphereProfile& profile)
{
    if (!(lower >= 0.0 && lower <= 100.0))
        throw PathArgumentError(
            PathArgument::LowerHeight, "lower height " + Number(lower) + " km is outside 0 to 100 km");
    if (!(upper >= 0.0 && upper <= 100.0))
        throw PathArgumentError(
            PathArgument::UpperHeight, "upper height " + Number(upper) + " km is outside 0 to 100 km");
    if (!(upper > lower))
        throw PathArgumentError(PathArgument::UpperHeight,
            "upper height " + Number(upper) + " km is not above the lower height " + Number(lower) + " km");
    if (lower < profile.Bottom())
        throw PathArgumentError(PathArgument::LowerHeight,
            "lower height " + Number(lower) + " km is below the atmosphere profile, which starts at "
                + Number(profile.Bottom()) + " km");
    if (upper > profile.Top())
        throw PathArgumentError(PathArgument::UpperHeight,
            "upper height " + Number(upper) + " km is above the atmosphere profile, which ends at "
                + Number(profile.Top()) + " km");
}

// Layers per block when many frequencies share the line terms: a block's
// terms (about 1.6 kB per layer) stay in the second-level cache while every
// frequency runs over them.
constexpr std::size_t kLayerBlock = 64;

struct LayerGammas {
    double* Dry;
    double* Oxygen;
    double* Water;
    double* Total;
};

// The atmosphere terms of all layers, one plane of Count values per line:
// element l * Count + k belongs to line l in layer k: the factors of the
// one-division line shapes (lineshapes.h). The squared Debye width is formed
// again where needed (the same product gives the same bits).
struct LayerTerms {
    const LineColumns* Lines = nullptr;
    std::size_t Count = 0;
    std::vector<double> OxScale, OxInvWidthSquared, OxInterference, WvScale, WvInvWidthSquared;
    std::vector<double> ContP, ContD, ContPressureTerm, ContThetaSquared;
};

} // namespace

struct LayeredAtmosphere::Data {
    const LineColumns* Lines = nullptr;
    bool KeepsTerms = true;
    double LowerHeight = 0, UpperHeight = 0;
    double StationTemperature = 0; // K, the profile's at the lower height itself
    PathLayers Layers;
    std::vector<double> Middle, Temperature, Pressure, Density, DryPressure, Vapour, Index;
    std::vector<double> Celsius; // the temperature as the model takes it
    LayerTerms LineTerms;
    bool TermsFlagged = false;

    std::size_t Count() const { return Layers.Count(); }
    void GammasChecked(double f, std::size_t Begin, std::size_t End, const LayerGammas& Out) const;
};

namespace {

// The specific attenuation of layers [Begin, End) at f, line by line across
// the layers. Each line's terms are those of ComputeAtmosphereTerms, and the
// shapes and sums are InterferingLineTerm, NonInterferingLineTerm, ContinuumAt and CombineSums,
// the frequency-only parts (LineFrequencyOf) taken out of the layer loop:
// the same operations on the same values, in the same order.
P676_PER_INSTRUCTION_SET void EvaluateLayers(
    const LayerTerms& d, double f, std::size_t Begin, std::size_t End, const LayerGammas& Out)
{
    const std::size_t n = d.Count;
    const LineColumns& lc = *d.Lines;
    double* __restrict dry = Out.Dry;
    double* __restrict oxygen = Out.Oxygen;
    double* __restrict water = Out.Water;
    double* __restrict total = Out.Total;
    const std::size_t m = End - Begin;

    const double ff = f * f;
    const double pressureDenominator = 1.0 + 1.9e-5 * (f * std::sqrt(f));
    {
        const double* __restrict cp = d.ContP.data() + Begin;
        const double* __restrict cd = d.ContD.data() + Begin;
        const double* __restrict cpt = d.ContPressureTerm.data() + Begin;
        const double* __restrict ct2 = d.ContThetaSquared.data() + Begin;
        for (std::size_t k = 0; k < m; ++k) {
            const double d1 = 6.14e-5 / (cd[k] * (1.0 + ff / (cd[k] * cd[k])));
            const double d2 = cpt[k] / pressureDenominator;
            dry[k] = f * cp[k] * ct2[k] * (d1 + d2);
        }
    }
    // Apart from the loop above, which then has few enough arrays for the
    // compiler to check them for overlap and vectorise it.
    std::fill(oxygen, oxygen + m, 0.0);
    std::fill(water, water + m, 0.0);
    for (int l = 0; l < kOxygenCount; ++l) {
        const LineFrequency q = LineFrequencyOf(f, lc.OxF0[l]);
        const double* __restrict scale = d.OxScale.data() + l * n + Begin;
        const double* __restrict u2 = d.OxInvWidthSquared.data() + l * n + Begin;
        const double* __restrict g = d.OxInterference.data() + l * n + Begin;
        if (lc.OxInterferes[l])
            for (std::size_t k = 0; k < m; ++k)
                oxygen[k] += InterferingLineTerm(q, scale[k], u2[k], g[k]);
        else
            for (std::size_t k = 0; k < m; ++k)
                oxygen[k] += NonInterferingLineTerm(q, scale[k], u2[k]);
    }
    for (int l = 0; l < kWaterCount; ++l) {
        const LineFrequency q = LineFrequencyOf(f, lc.WvF0[l]);
        const double* __restrict scale = d.WvScale.data() + l * n + Begin;
        const double* __restrict u2 = d.WvInvWidthSquared.data() + l * n + Begin;
        for (std::size_t k = 0; k < m; ++k)
            water[k] += NonInterferingLineTerm(q, scale[k], u2[k]);
    }
    for (std::size_t k = 0; k < m; ++k) {
        PointResult r;
        CombineSums(f, dry[k], oxygen[k], water[k], r);
        dry[k] = r.Dry;
        oxygen[k] = r.Oxygen;
        water[k] = r.Water;
        total[k] = r.Total;
    }
}

// The path's attenuation from its layers' specific attenuations, summed from
// the lowest layer up.
PathLoss SumOverLayers(const RayPath& Ray, const LayerGammas& g, std::size_t n)
{
    PathLoss loss;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = Ray.Length[k];
        loss.Dry += a * g.Dry[k];
        loss.Oxygen += a * g.Oxygen[k];
        loss.Water += a * g.Water[k];
        loss.Total += a * g.Total[k];
    }
    return loss;
}

} // namespace

// As Gammas, inside a held environment; a flag raised on the way (or by the
// terms) sends every layer of the range through the single-call path, which
// names the lowest faulting layer or, where the flag was only the vector
// exponential's, gives the same values.
void LayeredAtmosphere::Data::GammasChecked(
    double f, std::size_t Begin, std::size_t End, const LayerGammas& Out) const
{
    ClearFlags();
    if (KeepsTerms) {
        EvaluateLayers(LineTerms, f, Begin, End, Out);
    } else {
        // The single call's own steps, layer by layer.
        for (std::size_t i = Begin; i < End; ++i) {
            AtmosphereTerms a;
            ComputeAtmosphereTerms(*Lines, Pressure[i], Celsius[i], Density[i], a);
            PointResult r;
            PointFromTerms(a, f, r);
            const std::size_t k = i - Begin;
            Out.Dry[k] = r.Dry;
            Out.Oxygen[k] = r.Oxygen;
            Out.Water[k] = r.Water;
            Out.Total[k] = r.Total;
        }
    }
    // With no flag raised, the totals tell for all four: a part that is not
    // finite makes its total infinite or not a number (an infinity times 0
    // included), and a finite part whose product overflows raises the
    // overflow flag.
    bool sound = !TermsFlagged && TestFlags(kFaultFlags) == 0;
    if (sound) {
        bool finite = true;
        for (std::size_t k = 0; k < End - Begin; ++k)
            finite &= std::fabs(Out.Total[k]) <= std::numeric_limits<double>::max();
        sound = finite;
    }
    if (sound)
        return;
    for (std::size_t i = Begin; i < End; ++i) {
        PointResult r;
        ClearFlags();
        const FloatingPointFault fault = EvaluatePoint(*Lines, f, Pressure[i], Celsius[i], Density[i], r);
        if (fault != FloatingPointFault::None)
            throw LayerFaultError(fault, Layers.FirstIndex + static_cast<int>(i), Middle[i]);
        const std::size_t k = i - Begin;
        Out.Dry[k] = r.Dry;
        Out.Oxygen[k] = r.Oxygen;
        Out.Water[k] = r.Water;
        Out.Total[k] = r.Total;
    }
}

LayeredAtmosphere::LayeredAtmosphere(
    Edition Which, const AtmosphereProfile& Profile, double LowerHeight, double UpperHeight)
    : LayeredAtmosphere(Which, Profile, LowerHeight, UpperHeight, Terms::Kept)
{}

LayeredAtmosphere::LayeredAtmosphere(
    Edition Which, const AtmosphereProfile& Profile, double LowerHeight, double UpperHeight, Terms Keep)
    : FData(std::make_unique<Data>())
{
    // Everything here, the checks and the profile's reading included, runs in
    // the model's own environment: a caller's trap must not fire on a NaN
    // height, nor its rounding mode change the layers' atmosphere.
    HeldEnvironment outer;
    CheckHeights(LowerHeight, UpperHeight, Profile);
    Data& d = *FData;
    LayerTerms& t = d.LineTerms;
    d.Lines = &Columns(Which);
    d.KeepsTerms = Keep == Terms::Kept;
    t.Lines = d.Lines;
    d.Layers = LayersForPath(LowerHeight, UpperHeight);
    d.LowerHeight = LowerHeight;
    d.UpperHeight = UpperHeight;
    d.StationTemperature = Profile.At(LowerHeight).Temperature;
    const std::size_t n = d.Count();
    t.Count = n;
    for (auto* v :
        {&d.Middle, &d.Temperature, &d.Pressure, &d.Density, &d.DryPressure, &d.Vapour, &d.Index, &d.Celsius})
        v->resize(n);

    for (std::size_t k = 0; k < n; ++k) {
        const double middle = d.Layers.Bottom[k] + d.Layers.Thickness[k] / 2.0;
        // The last standard layer reaches past 100 km; its mid-point does not,
        // but a profile that ends below the top of the path must not be read
        // above its own top by rounding.
        const AtmosphereState s = Profile.At(std::min(middle, Profile.Top()));
        const double e = VapourPressure(s.WaterVapourDensity, s.Temperature);
        if (!(s.Temperature > 0.0 && s.Pressure > 0.0 && s.WaterVapourDensity >= 0.0 && e < s.Pressure
                && std::isfinite(s.Temperature) && std::isfinite(s.Pressure)
                && std::isfinite(s.WaterVapourDensity)))
            throw std::domain_error("the atmosphere at " + Number(middle)
                + " km is not physical (it needs a temperature and a pressure above 0 and a water-vapour"
                  " pressure below the pressure)");
        d.Middle[k] = middle;
        d.Temperature[k] = s.Temperature;
        d.Pressure[k] = s.Pressure;
        d.Density[k] = s.WaterVapourDensity;
        d.Vapour[k] = e;
        d.DryPressure[k] = s.Pressure - e;
        d.Index[k] = ::RefractiveIndex(d.DryPressure[k], e, s.Temperature);
        d.Celsius[k] = s.Temperature - 273.15;
    }

    if (!d.KeepsTerms)
        return;
    for (auto* v : {&t.ContP, &t.ContD, &t.ContPressureTerm, &t.ContThetaSquared})
        v->resize(n);
    for (auto* v : {&t.OxScale, &t.OxInvWidthSquared, &t.OxInterference})
        v->resize(kOxygenCount * n);
    for (auto* v : {&t.WvScale, &t.WvInvWidthSquared})
        v->resize(kWaterCount * n);
    HeldEnvironment held;
    ClearFlags();
    // The terms of a few layers at a time, then written plane by plane, so
    // that the writes to each plane land side by side.
    constexpr std::size_t kTermsBlock = 16;
    std::vector<AtmosphereTerms> block(kTermsBlock);
    for (std::size_t begin = 0; begin < n; begin += kTermsBlock) {
        const std::size_t m = std::min(kTermsBlock, n - begin);
        for (std::size_t j = 0; j < m; ++j)
            ComputeAtmosphereTerms(
                *t.Lines, d.Pressure[begin + j], d.Celsius[begin + j], d.Density[begin + j], block[j]);
        for (int l = 0; l < kOxygenCount; ++l)
            for (std::size_t j = 0; j < m; ++j) {
                t.OxScale[l * n + begin + j] = block[j].OxScale[l];
                t.OxInvWidthSquared[l * n + begin + j] = block[j].OxInvWidthSquared[l];
                t.OxInterference[l * n + begin + j] = block[j].OxInterference[l];
            }
        for (int l = 0; l < kWaterCount; ++l)
            for (std::size_t j = 0; j < m; ++j) {
                t.WvScale[l * n + begin + j] = block[j].WvScale[l];
                t.WvInvWidthSquared[l * n + begin + j] = block[j].WvInvWidthSquared[l];
            }
        for (std::size_t j = 0; j < m; ++j) {
            const ContinuumTerms& c = block[j].Continuum;
            t.ContP[begin + j] = c.P;
            t.ContD[begin + j] = c.D;
            t.ContPressureTerm[begin + j] = c.PressureTerm;
            t.ContThetaSquared[begin + j] = c.ThetaSquared;
        }
    }
    d.TermsFlagged = TestFlags(kFaultFlags) != 0;
}

LayeredAtmosphere::~LayeredAtmosphere() = default;
LayeredAtmosphere::LayeredAtmosphere(LayeredAtmosphere&&) noexcept = default;
LayeredAtmosphere& LayeredAtmosphere::operator=(LayeredAtmosphere&&) noexcept = default;

const PathLayers& LayeredAtmosphere::Layers() const
{
    return FData->Layers;
}

std::span<const double> LayeredAtmosphere::RefractiveIndex() const
{
    return FData->Index;
}

RayPath LayeredAtmosphere::Trace(double Elevation) const
{
    HeldEnvironment outer;
    CheckUpwardElevation(Elevation);
    // The vector arcsine may raise flags of its own; the caller's stay as
    // they were.
    HeldEnvironment held;
    return TraceRay(FData->Layers, FData->Index, Elevation);
}

PathLoss LayeredAtmosphere::Attenuation(
    const RayPath& Ray, double Frequency, std::vector<SlantLayer>* Layers) const
{
    // The sums below, too, are the model's: round to nearest, whatever the
    // caller uses.
    HeldEnvironment outer;
    CheckFrequency(Frequency);
    const Data& d = *FData;
    const std::size_t n = d.Count();
    if (Ray.Length.size() != n)
        throw std::invalid_argument(
            "LayeredAtmosphere::Attenuation: the ray was traced through other layers");
    // Scratch that every layer overwrites: no need to clear it first.
    const auto gammas = std::make_unique_for_overwrite<double[]>(4 * n);
    const LayerGammas g{gammas.get(), gammas.get() + n, gammas.get() + 2 * n, gammas.get() + 3 * n};
    {
        HeldEnvironment held;
        d.GammasChecked(Frequency, 0, n, g);
    }
    const PathLoss loss = SumOverLayers(Ray, g, n);
    if (Layers) {
        Layers->resize(n);
        for (std::size_t k = 0; k < n; ++k)
            (*Layers)[k] = {d.Layers.FirstIndex + static_cast<int>(k), d.Layers.Thickness[k],
                kEarthRadius + d.Layers.Bottom[k], d.Layers.Bottom[k], d.Middle[k], d.Pressure[k],
                d.Temperature[k], d.Density[k], d.DryPressure[k], d.Vapour[k], d.Index[k], Ray.Entry[k],
                Ray.Exit[k], Ray.Length[k], g.Dry[k], g.Oxygen[k], g.Water[k], g.Total[k]};
    }
    return loss;
}

void LayeredAtmosphere::Attenuation(
    const RayPath& Ray, std::span<const double> Frequencies, std::span<PathLoss> Out) const
{
    HeldEnvironment outer;
    if (Out.size() < Frequencies.size())
        throw std::invalid_argument("LayeredAtmosphere::Attenuation: fewer outputs than frequencies");
    for (double f : Frequencies)
        CheckFrequency(f);
    const Data& d = *FData;
    const std::size_t n = d.Count();
    if (Ray.Length.size() != n)
        throw std::invalid_argument(
            "LayeredAtmosphere::Attenuation: the ray was traced through other layers");
    std::vector<PathLoss> sums(Frequencies.size());
    double block[4][kLayerBlock];
    const LayerGammas g{block[0], block[1], block[2], block[3]};
    {
        HeldEnvironment held;
        // Block of layers outside, frequencies inside: the block's terms are
        // read from cache by every frequency, and each frequency still adds
        // its layers from the lowest up.
        for (std::size_t begin = 0; begin < n; begin += kLayerBlock) {
            const std::size_t end = std::min(n, begin + kLayerBlock);
            for (std::size_t j = 0; j < Frequencies.size(); ++j) {
                d.GammasChecked(Frequencies[j], begin, end, g);
                PathLoss& loss = sums[j];
                for (std::size_t k = begin; k < end; ++k) {
                    const double a = Ray.Length[k];
                    loss.Dry += a * g.Dry[k - begin];
                    loss.Oxygen += a * g.Oxygen[k - begin];
                    loss.Water += a * g.Water[k - begin];
                    loss.Total += a * g.Total[k - begin];
                }
            }
        }
    }
    std::copy(sums.begin(), sums.end(), Out.begin());
}

SlantRay LayeredAtmosphere::RayGeometry(const RayPath& Ray) const
{
    const Data& d = *FData;
    if (Ray.Entry.size() != d.Count())
        throw std::invalid_argument(
            "LayeredAtmosphere::RayGeometry: the ray was traced through other layers");
    HeldEnvironment held;
    return RayOf(Ray, d.Layers, d.LowerHeight, d.UpperHeight);
}

BrightnessTemperatures LayeredAtmosphere::Brightness(
    const RayPath& Ray, double Frequency, const SurfaceEmission& Surface) const
{
    HeldEnvironment outer;
    pathdetail::CheckRadiometerFrequency(Frequency);
    pathdetail::CheckSurface(Surface);
    const Data& d = *FData;
    // The cosmic background shines in at the top of the atmosphere; layers
    // that end below it would leave out the air above.
    if (d.UpperHeight != 100.0)
        throw PathArgumentError(PathArgument::UpperHeight,
            "upper height " + Number(d.UpperHeight)
                + " km: the brightness temperature needs the layers up to the top of the atmosphere, 100 km");
    const std::size_t n = d.Count();
    if (Ray.Length.size() != n)
        throw std::invalid_argument("LayeredAtmosphere::Brightness: the ray was traced through other layers");
    std::vector<double> gammas(4 * n);
    const LayerGammas g{gammas.data(), gammas.data() + n, gammas.data() + 2 * n, gammas.data() + 3 * n};
    BrightnessTemperatures t;
    {
        HeldEnvironment held;
        d.GammasChecked(Frequency, 0, n, g);
        t.Loss = SumOverLayers(Ray, g, n);
        const pathdetail::Radiance r = pathdetail::RadiativeTransfer(
            Frequency, Ray.Length, std::span<const double>(g.Total, n), d.Temperature, Surface);
        t.Downwelling = r.Down;
        t.Upwelling = r.Up;
    }
    t.SkyNoise = SkyNoiseTemperature(t.Loss.Total, MeanRadiatingTemperature(d.StationTemperature));
    return t;
}

PathLoss TerrestrialPath(Edition Which, double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double Distance)
{
    // The check and the products in the model's environment, as the
    // specific attenuation itself.
    HeldEnvironment held;
    if (!(Distance >= 0.0 && std::isfinite(Distance)))
        throw PathArgumentError(PathArgument::Distance,
            "distance " + Number(Distance) + " km: it must be a finite number, 0 or more");
    double dry, oxygen, water;
    const double total
        = GaseousAttenuation(Which, Frequency, Pressure, Temperature, WaterVapourDensity, dry, oxygen, water);
    const PathLoss loss{dry * Distance, oxygen * Distance, water * Distance, total * Distance};
    // A finite attenuation over a long enough path still overflows: that is
    // the model's overflow fault, never an infinite loss.
    if (!(std::isfinite(loss.Dry) && std::isfinite(loss.Oxygen) && std::isfinite(loss.Water)
            && std::isfinite(loss.Total)))
        throw FloatingPointError(FloatingPointFault::Overflow);
    return loss;
}

// A ray that leaves below the horizon is the two rays that leave its grazing
// height horizontally: first the one up to the station (which the ray
// crosses downward), then the one up to the far end. Their attenuations,
// bending and excess lengths add, in that order, in SlantPath and in
// SlantPathSpectrum alike. A grazing height that rounds to the station's
// own leaves out the first.
SlantPathResult SlantPath(Edition Which, double Frequency, const SlantPathGeometry& Geometry,
    const AtmosphereProfile& Profile, bool WithLayers)
{
    HeldEnvironment held;
    CheckFrequency(Frequency);
    CheckElevation(Geometry.Elevation);
    constexpr auto kOnTheFly = LayeredAtmosphere::Terms::OnTheFly;
    SlantPathResult result;
    if (Geometry.Elevation >= 0.0) {
        const LayeredAtmosphere air(Which, Profile, Geometry.LowerHeight, Geometry.UpperHeight, kOnTheFly);
        const RayPath ray = air.Trace(Geometry.Elevation);
        result.Loss = air.Attenuation(ray, Frequency, WithLayers ? &result.Layers : nullptr);
        static_cast<SlantRay&>(result) = RayOf(ray, air.Layers(), Geometry.LowerHeight, Geometry.UpperHeight);
        return result;
    }
    CheckHeights(Geometry.LowerHeight, Geometry.UpperHeight, Profile);
    const double grazing = GrazingHeight(Which, Geometry.Elevation, Geometry.LowerHeight, Profile);
    PathLoss near;
    RayPath back;
    if (grazing < Geometry.LowerHeight) {
        const LayeredAtmosphere descent(Which, Profile, grazing, Geometry.LowerHeight, kOnTheFly);
        back = descent.Trace(0.0);
        near = descent.Attenuation(back, Frequency, WithLayers ? &result.DescentLayers : nullptr);
    }
    const LayeredAtmosphere rise(Which, Profile, grazing, Geometry.UpperHeight, kOnTheFly);
    const RayPath up = rise.Trace(0.0);
    const PathLoss far = rise.Attenuation(up, Frequency, WithLayers ? &result.Layers : nullptr);
    static_cast<SlantRay&>(result) = RayOf(up, rise.Layers(), grazing, Geometry.UpperHeight);
    if (grazing < Geometry.LowerHeight) {
        result.Loss = Sum(near, far);
        result.Bending = back.Bending + up.Bending;
        result.ExcessLength = back.ExcessLength + up.ExcessLength;
    } else {
        result.Loss = far;
    }
    return result;
}

double SlantPathSpectrum(Edition Which, const SlantPathGeometry& Geometry, const AtmosphereProfile& Profile,
    std::span<const double> Frequencies, std::span<PathLoss> Out, SlantRay* Ray)
{
    HeldEnvironment held;
    if (Out.size() < Frequencies.size())
        throw std::invalid_argument("SlantPathSpectrum: fewer outputs than frequencies");
    for (double f : Frequencies)
        CheckFrequency(f);
    CheckElevation(Geometry.Elevation);
    if (Geometry.Elevation >= 0.0) {
        const LayeredAtmosphere air(Which, Profile, Geometry.LowerHeight, Geometry.UpperHeight);
        const RayPath ray = air.Trace(Geometry.Elevation);
        air.Attenuation(ray, Frequencies, Out);
        if (Ray)
            *Ray = RayOf(ray, air.Layers(), Geometry.LowerHeight, Geometry.UpperHeight);
        return ray.Bending;
    }
    CheckHeights(Geometry.LowerHeight, Geometry.UpperHeight, Profile);
    const double grazing = GrazingHeight(Which, Geometry.Elevation, Geometry.LowerHeight, Profile);
    const std::size_t count = Frequencies.size();
    std::vector<PathLoss> near(count);
    RayPath back;
    if (grazing < Geometry.LowerHeight) {
        const LayeredAtmosphere descent(Which, Profile, grazing, Geometry.LowerHeight);
        back = descent.Trace(0.0);
        descent.Attenuation(back, Frequencies, near);
    }
    const LayeredAtmosphere rise(Which, Profile, grazing, Geometry.UpperHeight);
    const RayPath up = rise.Trace(0.0);
    std::vector<PathLoss> far(count);
    rise.Attenuation(up, Frequencies, far);
    SlantRay ray = RayOf(up, rise.Layers(), grazing, Geometry.UpperHeight);
    if (grazing < Geometry.LowerHeight) {
        for (std::size_t k = 0; k < count; ++k)
            far[k] = Sum(near[k], far[k]);
        ray.Bending = back.Bending + up.Bending;
        ray.ExcessLength = back.ExcessLength + up.ExcessLength;
    }
    std::copy(far.begin(), far.end(), Out.begin());
    if (Ray)
        *Ray = ray;
    return ray.Bending;
}

SpaceEarthPathResult SpaceToEarthPath(Edition Which, double Frequency, const SpaceEarthGeometry& Geometry,
    const AtmosphereProfile& Profile, bool WithLayers)
{
    HeldEnvironment held;
    CheckFrequency(Frequency);
    SpaceEarthPathResult result;
    result.EarthElevation = EarthElevationFromSpace(Which, Geometry, Profile);
    const SlantPathGeometry up{
        result.EarthElevation, Geometry.EarthHeight, std::min(Geometry.SpaceHeight, 100.0)};
    result.Path = SlantPath(Which, Frequency, up, Profile, WithLayers);
    return result;
}
