// One point: the terms of its atmosphere, its sums, and one test of the
// flags and of the results for any sign of a fault, which only then is
// named step by step (faulttrace.cpp).

#include "model/point.h"

#include "model/faulttrace.h"
#include "model/fpenv.h"

namespace p676detail {

namespace {

// The attenuation and the dispersion of a point share everything but their
// sums and the way a fault is named.
template <auto FromTerms, auto Resolve>
FloatingPointFault Evaluate(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r)
{
    // Nothing of the computation may start before the flags are cleared.
    ForceEvaluated(f);
    ForceEvaluated(P);
    ForceEvaluated(t);
    ForceEvaluated(rho);
    AtmosphereTerms a;
    ComputeAtmosphereTerms(Lines, P, t, rho, a);
    FromTerms(a, f, r);
    ForceEvaluated(r.Dry);
    ForceEvaluated(r.Oxygen);
    ForceEvaluated(r.Water);
    ForceEvaluated(r.Total);
    const int flags = TestFlags(kFaultFlags);
    if (flags == 0 && AllFinite(r))
        return FloatingPointFault::None;
    return Resolve(Lines, flags, r, f, P, t, rho);
}

} // namespace

FloatingPointFault EvaluatePoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r)
{
    return Evaluate<PointFromTerms, ResolveFault>(Lines, f, P, t, rho, r);
}

FloatingPointFault EvaluateDispersionPoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r)
{
    return Evaluate<DispersionFromTerms, ResolveDispersionFault>(Lines, f, P, t, rho, r);
}

} // namespace p676detail
