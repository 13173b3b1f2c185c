// Naming the first fault. The exception flags only say which faults
// happened, not in which order, and an invalid operation is often just the
// consequence of an earlier infinity (inf - inf, 0 * inf). So a point whose
// fast computation raised a flag is computed once more in the order of the
// formulas, each step on its own and the flags tested after it; the first
// step that raises a flag names the fault. Within one step a division by
// zero or an overflow is taken to come before an invalid operation, since
// operations on a not-a-number raise nothing further.

#include <cfenv>
#include <cmath>

#include "model/faulttrace.h"
#include "model/fpenv.h"

namespace p676detail {
namespace {

class StepTracer {
public:
    StepTracer() { ClearFlags(); }

    // Passes the value of one step through, noting the first fault.
    double operator()(double v)
    {
        ForceEvaluated(v);
        if (FFirst == FloatingPointFault::None)
            FFirst = FaultFromFlags(TestFlags(kFaultFlags));
        return v;
    }
    FloatingPointFault First() const { return FFirst; }

private:
    FloatingPointFault FFirst = FloatingPointFault::None;
};

double Pow(StepTracer& s, double Theta, double x)
{
    return s(PowTheta(x, s(LogTheta(Theta))));
}

// The frequency's part of a line's shape (LineFrequencyOf), step by step.
struct LineTrace {
    double Sum, Diff;
};
LineTrace LineFrequencyTrace(StepTracer& s, double f, double f0)
{
    return {s(s(f0 * f0) + s(f * f)), s(s(f0 - f) * s(f0 + f))};
}

double Continuum(StepTracer& s, double f, double p, double e, double t)
{
    const double theta = s(300.0 / s(t + 273.15));
    const double pe = s(p + e);
    const double d = s(s(5.6e-4 * pe) * Pow(s, theta, 0.8));
    const double ratio = s(s(f * f) / s(d * d));
    const double d1 = s(6.14e-5 / s(d * s(1.0 + ratio)));
    const double f15 = s(f * s(std::sqrt(f)));
    const double d2 = s(s(s(1.4e-12 * p) * Pow(s, theta, 1.5)) / s(1.0 + s(1.9e-5 * f15)));
    return s(s(s(f * p) * s(theta * theta)) * s(d1 + d2));
}

} // namespace

FloatingPointFault FirstContinuumFault(double f, double p, double e, double t)
{
    StepTracer s;
    Continuum(s, f, p, e, t);
    return s.First();
}

namespace {

// What every line reads of the atmosphere, step by step.
struct AtmosphereTrace {
    double T, e, p, theta, OneMinusTheta, pe;
};

AtmosphereTrace TraceAtmosphere(StepTracer& s, double Pressure, double Temperature, double WaterVapourDensity)
{
    AtmosphereTrace a;
    a.T = s(Temperature + 273.15);
    a.e = s(s(WaterVapourDensity * a.T) / 216.7);
    a.p = s(Pressure - a.e);
    a.theta = s(300.0 / a.T);
    return a;
}

// The rest of it, the lines' shared factors, after the continuum.
void TraceLineFactors(StepTracer& s, AtmosphereTrace& a)
{
    a.OneMinusTheta = s(1.0 - a.theta);
    a.pe = s(a.p + a.e);
}

// One line's strength S and width terms (ComputeAtmosphereTerms).
struct LineTermsTrace {
    double Strength, InvWidth, InvWidthSquared, Interference;
};

LineTermsTrace TraceOxygenLine(StepTracer& s, const SpectralLine& l, const AtmosphereTrace& a)
{
    const double theta = a.theta;
    const double theta3 = s(s(theta * theta) * theta);
    const double strength = s(s(s(s(l.C1 * 1e-7) * a.p) * theta3) * s(std::exp(s(l.C2 * a.OneMinusTheta))));
    const double w0 = s(s(l.C3 * 1e-4) * s(s(a.p * Pow(s, theta, s(0.8 - l.C4))) + s(s(1.1 * a.e) * theta)));
    const double w = s(std::sqrt(s(s(w0 * w0) + 2.25e-6)));
    const double delta = s(s(s(s(l.C5 + s(l.C6 * theta)) * 1e-4) * a.pe) * Pow(s, theta, 0.8));
    const double inv = s(1.0 / w);
    return {strength, inv, s(inv * inv), s(s(delta * l.F0) * inv)};
}

LineTermsTrace TraceWaterLine(StepTracer& s, const SpectralLine& l, const AtmosphereTrace& a)
{
    const double theta = a.theta;
    const double strength
        = s(s(s(s(l.C1 * 1e-1) * a.e) * Pow(s, theta, 3.5)) * s(std::exp(s(l.C2 * a.OneMinusTheta))));
    const double w0
        = s(s(l.C3 * 1e-4) * s(s(a.p * Pow(s, theta, l.C4)) + s(s(l.C5 * a.e) * Pow(s, theta, l.C6))));
    const double w = s(
        s(0.535 * w0) + s(std::sqrt(s(s(0.217 * s(w0 * w0)) + s(s(2.1316e-12 * s(l.F0 * l.F0)) / theta)))));
    const double inv = s(1.0 / w);
    return {strength, inv, s(inv * inv), 0.0};
}

// A, B and the shared denominator of the one-division shapes (lineshapes.h).
struct ShapeTrace {
    double A, B, A1, Denominator;
};

ShapeTrace TraceShape(StepTracer& s, double f, double f0, double InvWidthSquared)
{
    const LineTrace q = LineFrequencyTrace(s, f, f0);
    ShapeTrace t;
    t.A = s(q.Sum * InvWidthSquared);
    t.B = s(q.Diff * InvWidthSquared);
    t.A1 = s(t.A + 1.0);
    t.Denominator = s(s(t.B * t.B) + s(t.A1 + t.A));
    return t;
}

} // namespace

FloatingPointFault FirstFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity)
{
    StepTracer s;
    const double f = Frequency;
    AtmosphereTrace atm = TraceAtmosphere(s, Pressure, Temperature, WaterVapourDensity);
    if (s.First() != FloatingPointFault::None)
        return s.First();

    const double continuum = Continuum(s, f, atm.p, atm.e, Temperature);
    if (s.First() != FloatingPointFault::None)
        return s.First();

    TraceLineFactors(s, atm);
    double oxygen = 0.0;
    for (const SpectralLine& l : Tables.Oxygen) {
        const LineTermsTrace t = TraceOxygenLine(s, l, atm);
        const double scale = s(s(s(2.0 * t.Strength) * t.InvWidth) * s(1.0 / l.F0));
        const ShapeTrace sh = TraceShape(s, f, l.F0, t.InvWidthSquared);
        const double numerator = s(sh.A1 - s(t.Interference * s(sh.B + 1.0)));
        oxygen = s(oxygen + s(scale * s(numerator / sh.Denominator)));
        if (s.First() != FloatingPointFault::None)
            return s.First();
    }

    double water = 0.0;
    for (const SpectralLine& l : Tables.WaterVapour) {
        const LineTermsTrace t = TraceWaterLine(s, l, atm);
        const double scale = s(s(s(2.0 * t.Strength) * t.InvWidth) * s(1.0 / l.F0));
        const ShapeTrace sh = TraceShape(s, f, l.F0, t.InvWidthSquared);
        water = s(water + s(scale * s(sh.A1 / sh.Denominator)));
        if (s.First() != FloatingPointFault::None)
            return s.First();
    }

    const double k = s(0.182 * f);
    const double oxygenLoss = s(f * oxygen);
    const double waterLoss = s(f * water);
    s(k * continuum);
    s(k * oxygenLoss);
    s(k * waterLoss);
    s(k * s(s(continuum + oxygenLoss) + waterLoss));
    return s.First();
}

FloatingPointFault FirstDispersionFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity)
{
    StepTracer s;
    const double f = Frequency;
    AtmosphereTrace atm = TraceAtmosphere(s, Pressure, Temperature, WaterVapourDensity);
    if (s.First() != FloatingPointFault::None)
        return s.First();

    // The Debye term (DebyeDispersionAt), from the continuum's d and theta^2.
    const double d = s(s(5.6e-4 * s(atm.p + atm.e)) * Pow(s, atm.theta, 0.8));
    const double ff = s(f * f);
    const double debye = s(s(-s(s(s(6.14e-5 * atm.p) * s(atm.theta * atm.theta)) * ff)) / s(ff + s(d * d)));
    if (s.First() != FloatingPointFault::None)
        return s.First();

    TraceLineFactors(s, atm);
    double oxygen = 0.0;
    for (const SpectralLine& l : Tables.Oxygen) {
        const LineTermsTrace t = TraceOxygenLine(s, l, atm);
        const double scale = s(s(s(2.0 * t.Strength) * t.InvWidthSquared) * s(1.0 / l.F0));
        const ShapeTrace sh = TraceShape(s, f, l.F0, t.InvWidthSquared);
        const double numerator = s(s(sh.B - 1.0) + s(t.Interference + t.Interference));
        oxygen = s(oxygen + s(scale * s(numerator / sh.Denominator)));
        if (s.First() != FloatingPointFault::None)
            return s.First();
    }

    double water = 0.0;
    for (const SpectralLine& l : Tables.WaterVapour) {
        const LineTermsTrace t = TraceWaterLine(s, l, atm);
        const double scale = s(s(s(2.0 * t.Strength) * t.InvWidthSquared) * s(1.0 / l.F0));
        const ShapeTrace sh = TraceShape(s, f, l.F0, t.InvWidthSquared);
        water = s(water + s(scale * s(s(sh.B - 1.0) / sh.Denominator)));
        if (s.First() != FloatingPointFault::None)
            return s.First();
    }

    const double k = s(-1.2008 * f);
    const double oxygenPart = s(ff * oxygen);
    const double waterPart = s(ff * water);
    s(k * debye);
    s(k * oxygenPart);
    s(k * waterPart);
    s(k * s(s(debye + oxygenPart) + waterPart));
    return s.First();
}

namespace {

FloatingPointFault Resolve(FloatingPointFault First, int Flags, const PointResult& r)
{
    if (First != FloatingPointFault::None)
        return First;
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

} // namespace

FloatingPointFault ResolveFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho)
{
    return Resolve(FirstFault(Lines.Rows, f, P, t, rho), Flags, r);
}

FloatingPointFault ResolveDispersionFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho)
{
    return Resolve(FirstDispersionFault(Lines.Rows, f, P, t, rho), Flags, r);
}

} // namespace p676detail
