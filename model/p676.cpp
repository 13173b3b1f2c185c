// The attenuation model. Every call works in a held floating-point
// environment: the flags are cleared on entry, the whole fast computation
// runs, and one test of the flags (plus a check that the results are finite)
// decides whether anything may have faulted. Only then is the point
// recomputed step by step (faulttrace.cpp) with the scalar library
// functions, to name the fault that came first, because the flags alone do
// not tell their order, and to tell a real fault from a flag that only the
// vector exponential raised inside.

#include "model/p676.h"

#include <cmath>

#include "model/faulttrace.h"
#include "model/fpenv.h"
#include "model/lineshapes.h"
#include "model/linetables.h"
#include "model/point.h"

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
                    fault
                        = std::isinf(n) ? FloatingPointFault::Overflow : FloatingPointFault::InvalidOperation;
            }
        }
    }
    if (fault != FloatingPointFault::None)
        throw FloatingPointError(fault);
    return n;
}
