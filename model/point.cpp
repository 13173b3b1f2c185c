// One point: the terms of its atmosphere, its sums, and one test of the
// flags and of the results for any sign of a fault, which only then is
// named step by step (faulttrace.cpp).

#include "model/point.h"

#include "model/faulttrace.h"
#include "model/fpenv.h"

namespace p676detail {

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

FloatingPointFault EvaluateDispersionPoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r)
{
    ForceEvaluated(f);
    ForceEvaluated(P);
    ForceEvaluated(t);
    ForceEvaluated(rho);
    AtmosphereTerms a;
    ComputeAtmosphereTerms(Lines, P, t, rho, a);
    DispersionFromTerms(a, f, r);
    ForceEvaluated(r.Dry);
    ForceEvaluated(r.Oxygen);
    ForceEvaluated(r.Water);
    ForceEvaluated(r.Total);
    const int flags = TestFlags(kFaultFlags);
    if (flags == 0 && AllFinite(r))
        return FloatingPointFault::None;
    return ResolveDispersionFault(Lines, flags, r, f, P, t, rho);
}

} // namespace p676detail
