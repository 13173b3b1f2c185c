#pragma once
// One point on the fast path, with its fault check: what GaseousAttenuation
// and a spectrum's single points compute.

#include "model/fpfault.h"
#include "model/lineshapes.h"

namespace p676detail {

// Computes one point on the fast path; the caller holds the floating-point
// environment and has cleared the flags. Returns None and fills r, or the fault.
FloatingPointFault EvaluatePoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r);

// The same for the phase dispersion (DispersionFromTerms).
FloatingPointFault EvaluateDispersionPoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r);

} // namespace p676detail
