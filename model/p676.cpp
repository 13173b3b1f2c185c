// The attenuation model. Every call works in a held floating-point
// environment: the flags are cleared on entry, the whole fast computation
// runs, and one test of the flags (plus a check that the results are finite)
// decides whether anything may have faulted. Only then is the point
// recomputed step by step (faulttrace.cpp) with the scalar library
// functions, to name the fault that came first, because the flags alone do
// not tell their order, and to tell a real fault from a flag that only the
// vector exponential raised inside.

#include "model/p676.h"

#include <cfenv>
#include <cmath>

#include "model/lineterms.h"

namespace p676detail {
namespace {

// Slots of the exponential batch of one atmosphere: the strength
// exponentials a2 (1 - theta) and b2 (1 - theta), then the powers of theta.
constexpr int kOxStrengthExp = 0;
constexpr int kWvStrengthExp = kOxStrengthExp + kOxygenCount;
constexpr int kThetaPowers = kWvStrengthExp + kWaterCount;
constexpr int kBatchMax = (kThetaPowers + kThetaExponentMax + 7) / 8 * 8;

void ContinuumFromTheta(double p, double e, double Theta, double Theta08, double Theta15, ContinuumTerms& c)
{
    c.P = p;
    c.D = 5.6e-4 * (p + e) * Theta08;
    c.DSquared = c.D * c.D;
    c.PressureTerm = 1.4e-12 * p * Theta15;
    c.ThetaSquared = Theta * Theta;
}

} // namespace

void ComputeContinuumTerms(double p, double e, double t, ContinuumTerms& c)
{
    const double theta = 300.0 / (t + 273.15);
    const double logTheta = LogTheta(theta);
    alignas(64) double x[8] = {0.8 * logTheta, 1.5 * logTheta, 0, 0, 0, 0, 0, 0};
    alignas(64) double y[8];
    // The same vector exponential as the full model, so that the continuum
    // called alone equals the one inside GaseousAttenuation bit for bit.
    VectorExp(x, y, 8);
    ContinuumFromTheta(p, e, theta, y[0], y[1], c);
}

// The per-line loops below run across the lines, so they are built for
// several instruction sets and one is picked at run time; the operations
// are the same in every build (no contraction), so are the results.
__attribute__((target_clones("avx512f", "avx2", "default"))) void ComputeAtmosphereTerms(
    const LineColumns& lc, double Pressure, double Temperature, double WaterVapourDensity, AtmosphereTerms& a)
{
    a.Lines = &lc;
    const double T = Temperature + 273.15;
    const double e = WaterVapourDensity * T / 216.7;
    const double p = Pressure - e;
    const double theta = 300.0 / T;
    const double logTheta = LogTheta(theta);
    const double u = 1.0 - theta;

    alignas(64) double x[kBatchMax];
    alignas(64) double y[kBatchMax];
    for (int i = 0; i < kOxygenCount; ++i)
        x[kOxStrengthExp + i] = lc.OxC2[i] * u;
    for (int i = 0; i < kWaterCount; ++i)
        x[kWvStrengthExp + i] = lc.WvC2[i] * u;
    const int used = kThetaPowers + lc.ThetaExponentCount;
    const int batch = (used + 7) / 8 * 8;
    for (int k = 0; k < lc.ThetaExponentCount; ++k)
        x[kThetaPowers + k] = lc.ThetaExponents[k] * logTheta;
    for (int i = used; i < batch; ++i)
        x[i] = 0.0;
    VectorExp(x, y, static_cast<std::size_t>(batch));
    const double* powers = y + kThetaPowers;

    const double theta08 = powers[kTheta08];
    ContinuumFromTheta(p, e, theta, theta08, powers[kTheta15], a.Continuum);

    const double theta3 = theta * theta * theta;
    const double pe = p + e;
    for (int i = 0; i < kOxygenCount; ++i) {
        a.OxStrength[i] = lc.OxC1[i] * 1e-7 * p * theta3 * y[kOxStrengthExp + i];
        const double w0 = lc.OxC3[i] * 1e-4 * (p * powers[lc.OxWidthPow[i]] + 1.1 * e * theta);
        const double w = std::sqrt(w0 * w0 + 2.25e-6); // Zeeman splitting
        a.OxWidth[i] = w;
        a.OxWidthSquared[i] = w * w;
        a.OxDelta[i] = (lc.OxC5[i] + lc.OxC6[i] * theta) * 1e-4 * pe * theta08;
    }
    const double theta35 = powers[kTheta35];
    for (int i = 0; i < kWaterCount; ++i) {
        a.WvStrength[i] = lc.WvC1[i] * 1e-1 * e * theta35 * y[kWvStrengthExp + i];
        const double w0 = lc.WvC3[i] * 1e-4
            * (p * powers[lc.WvPressurePow[i]] + lc.WvC5[i] * e * powers[lc.WvVapourPow[i]]);
        // Doppler broadening, from the width before widening.
        const double w
            = 0.535 * w0 + std::sqrt(0.217 * (w0 * w0) + 2.1316e-12 * (lc.WvF0[i] * lc.WvF0[i]) / theta);
        a.WvWidth[i] = w;
        a.WvWidthSquared[i] = w * w;
    }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void PointFromTerms(
    const AtmosphereTerms& a, double f, PointResult& r)
{
    const LineColumns& lc = *a.Lines;
    alignas(64) double oxygenTerms[kOxygenCount];
    alignas(64) double waterTerms[kWaterCount];
    for (int i = 0; i < kOxygenCount; ++i)
        oxygenTerms[i]
            = a.OxStrength[i] * OxygenShape(f, lc.OxF0[i], a.OxWidth[i], a.OxWidthSquared[i], a.OxDelta[i]);
    for (int i = 0; i < kWaterCount; ++i)
        waterTerms[i] = a.WvStrength[i] * WaterShape(f, lc.WvF0[i], a.WvWidth[i], a.WvWidthSquared[i]);
    const double continuum = ContinuumAt(a.Continuum, f);
    // Summed in table order from 0, as the spectrum does per frequency.
    double oxygen = 0.0;
    for (int i = 0; i < kOxygenCount; ++i)
        oxygen += oxygenTerms[i];
    double water = 0.0;
    for (int i = 0; i < kWaterCount; ++i)
        water += waterTerms[i];
    CombineSums(f, continuum, oxygen, water, r);
}

FloatingPointFault ResolveFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho)
{
    const FloatingPointFault first = FirstFault(Lines.Rows, f, P, t, rho);
    if (first != FloatingPointFault::None)
        return first;
    // The formulas raise nothing here. The vector exponential may raise
    // overflow or invalid inside for arguments far below -700 (near 0 K, where
    // every strength underflows to 0), while its result is right: then the
    // fast result stands.
    if (AllFinite(r))
        return FloatingPointFault::None;
    // A not-a-number input, or an infinity that the vector exponential
    // returned without a flag: name it by what the fast path saw.
    if (const FloatingPointFault byFlags = FaultFromFlags(Flags); byFlags != FloatingPointFault::None)
        return byFlags;
    if (std::isinf(r.Dry) || std::isinf(r.Oxygen) || std::isinf(r.Water) || std::isinf(r.Total))
        return FloatingPointFault::Overflow;
    return FloatingPointFault::InvalidOperation;
}

FloatingPointFault EvaluatePoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r)
{
    // Nothing of the computation may start before the flags are cleared.
    ForceEvaluated(f);
    ForceEvaluated(P);
    ForceEvaluated(t);
    ForceEvaluated(rho);
    AtmosphereTerms a;
    ComputeAtmosphereTerms(Lines, P, t, rho, a);
    PointFromTerms(a, f, r);
    ForceEvaluated(r.Dry);
    ForceEvaluated(r.Oxygen);
    ForceEvaluated(r.Water);
    ForceEvaluated(r.Total);
    const int flags = TestFlags(kFaultFlags);
    if (flags == 0 && AllFinite(r))
        return FloatingPointFault::None;
    return ResolveFault(Lines, flags, r, f, P, t, rho);
}

} // namespace p676detail

double GaseousAttenuation(Edition Which, double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double& DryLoss, double& OxygenLoss, double& WaterLoss)
{
    using namespace p676detail;
    const LineColumns& lines = Columns(Which);
    PointResult r;
    FloatingPointFault fault;
    {
        HeldEnvironment held;
        fault = EvaluatePoint(lines, Frequency, Pressure, Temperature, WaterVapourDensity, r);
    }
    if (fault != FloatingPointFault::None)
        throw FloatingPointError(fault);
    DryLoss = r.Dry;
    OxygenLoss = r.Oxygen;
    WaterLoss = r.Water;
    return r.Total;
}

double GaseousAttenuation(double Frequency, double Pressure, double Temperature, double WaterVapourDensity,
    double& DryLoss, double& OxygenLoss, double& WaterLoss)
{
    return GaseousAttenuation(Edition::P676_9, Frequency, Pressure, Temperature, WaterVapourDensity, DryLoss,
        OxygenLoss, WaterLoss);
}

double DryAirContinuum(double f, double p, double e, double t)
{
    using namespace p676detail;
    FloatingPointFault fault = FloatingPointFault::None;
    double n;
    {
        HeldEnvironment held;
        ForceEvaluated(f);
        ForceEvaluated(p);
        ForceEvaluated(e);
        ForceEvaluated(t);
        ContinuumTerms c;
        ComputeContinuumTerms(p, e, t, c);
        n = ContinuumAt(c, f);
        ForceEvaluated(n);
        const int flags = TestFlags(kFaultFlags);
        if (flags != 0 || !std::isfinite(n)) {
            fault = FirstContinuumFault(f, p, e, t);
            if (fault == FloatingPointFault::None && !std::isfinite(n)) {
                // An infinite continuum is named an overflow even where an
                // invalid operation was flagged on the way.
                fault = FaultFromFlags(flags & ~FE_INVALID);
                if (fault == FloatingPointFault::None)
                    fault = std::isinf(n) ? FloatingPointFault::Overflow : FloatingPointFault::InvalidOperation;
            }
        }
    }
    if (fault != FloatingPointFault::None)
        throw FloatingPointError(fault);
    return n;
}

const char* FaultMessage(FloatingPointFault Fault) noexcept
{
    switch (Fault) {
    case FloatingPointFault::DivisionByZero: return "Floating point division by zero";
    case FloatingPointFault::InvalidOperation: return "Invalid floating point operation";
    case FloatingPointFault::Overflow: return "Floating point overflow";
    case FloatingPointFault::None: break;
    }
    return "";
}

FloatingPointError::FloatingPointError(FloatingPointFault Fault)
    : std::runtime_error(FaultMessage(Fault)), FFault(Fault)
{}
