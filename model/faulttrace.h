#pragma once
// Naming the first fault of a point whose fast computation raised a flag or
// gave a non-finite result (see faulttrace.cpp).

#include "model/fpfault.h"
#include "model/lineshapes.h"
#include "model/p676.h"

namespace p676detail {

// Recomputes one point in the order of the formulas, testing the flags after
// every step, and returns the first fault (None if nothing faults). Used only
// after the fast path has seen a flag, to name the fault that came first.
FloatingPointFault FirstFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity);
FloatingPointFault FirstContinuumFault(double f, double p, double e, double t);
// The same for the phase dispersion of one point.
FloatingPointFault FirstDispersionFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity);

// Fault of a point whose fast path raised Flags or gave a non-finite result;
// None if the formulas themselves raise nothing and r is finite.
FloatingPointFault ResolveFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho);

// The same for a point of the phase dispersion.
FloatingPointFault ResolveDispersionFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho);

} // namespace p676detail
