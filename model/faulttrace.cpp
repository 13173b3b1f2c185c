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

FloatingPointFault FirstFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity)
{
    StepTracer s;
    const double f = Frequency;
    const double T = s(Temperature + 273.15);
    const double e = s(s(WaterVapourDensity * T) / 216.7);
    const double p = s(Pressure - e);
    const double theta = s(300.0 / T);
    if (s.First() != FloatingPointFault::None)
        return s.First();

    const double continuum = Continuum(s, f, p, e, Temperature);
    if (s.First() != FloatingPointFault::None)
        return s.First();

    const double u = s(1.0 - theta);
    const double pe = s(p + e);
    double oxygen = 0.0;
    for (const SpectralLine& l : Tables.Oxygen) {
        const double theta3 = s(s(theta * theta) * theta);
        const double strength = s(s(s(s(l.C1 * 1e-7) * p) * theta3) * s(std::exp(s(l.C2 * u))));
        const double w0 = s(s(l.C3 * 1e-4) * s(s(p * Pow(s, theta, s(0.8 - l.C4))) + s(s(1.1 * e) * theta)));
        const double w = s(std::sqrt(s(s(w0 * w0) + 2.25e-6)));
        const double delta = s(s(s(s(l.C5 + s(l.C6 * theta)) * 1e-4) * pe) * Pow(s, theta, 0.8));
        const double u = s(1.0 / w);
        const double scale = s(s(s(2.0 * strength) * u) * s(1.0 / l.F0));
        const double u2 = s(u * u);
        const double g = s(s(delta * l.F0) * u);
        const LineTrace q = LineFrequencyTrace(s, f, l.F0);
        const double a = s(q.Sum * u2);
        const double b = s(q.Diff * u2);
        const double a1 = s(a + 1.0);
        const double numerator = s(a1 - s(g * s(b + 1.0)));
        const double denominator = s(s(b * b) + s(a1 + a));
        oxygen = s(oxygen + s(scale * s(numerator / denominator)));
        if (s.First() != FloatingPointFault::None)
            return s.First();
    }

    double water = 0.0;
    for (const SpectralLine& l : Tables.WaterVapour) {
        const double strength = s(s(s(s(l.C1 * 1e-1) * e) * Pow(s, theta, 3.5)) * s(std::exp(s(l.C2 * u))));
        const double w0
            = s(s(l.C3 * 1e-4) * s(s(p * Pow(s, theta, l.C4)) + s(s(l.C5 * e) * Pow(s, theta, l.C6))));
        const double w = s(s(0.535 * w0)
            + s(std::sqrt(s(s(0.217 * s(w0 * w0)) + s(s(2.1316e-12 * s(l.F0 * l.F0)) / theta)))));
        const double u = s(1.0 / w);
        const double scale = s(s(s(2.0 * strength) * u) * s(1.0 / l.F0));
        const double u2 = s(u * u);
        const LineTrace q = LineFrequencyTrace(s, f, l.F0);
        const double a = s(q.Sum * u2);
        const double b = s(q.Diff * u2);
        const double a1 = s(a + 1.0);
        const double denominator = s(s(b * b) + s(a1 + a));
        water = s(water + s(scale * s(a1 / denominator)));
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

} // namespace p676detail
