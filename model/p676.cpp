// The attenuation model. Every call works in a held floating-point
// environment: the flags are cleared on entry, the whole fast computation
// runs, and one test of the flags (plus a check that the results are finite)
// decides whether anything faulted. Only then is the point recomputed step
// by step (faulttrace.cpp) to name the fault that came first, because the
// flags alone do not tell their order.

#include "model/p676.h"

#include <cfenv>
#include <cmath>

#include "model/lineterms.h"

namespace p676detail {
namespace {

// Slots of the exponential batch of one atmosphere.
constexpr int kOxStrengthExp = 0;                                  // a2 (1 - theta)
constexpr int kWvStrengthExp = kOxStrengthExp + kOxygenCount;      // b2 (1 - theta)
constexpr int kWvPressurePow = kWvStrengthExp + kWaterCount;       // theta^b4
constexpr int kWvVapourPow = kWvPressurePow + kWaterCount;         // theta^b6
constexpr int kTheta08 = kWvVapourPow + kWaterCount;               // theta^0.8
constexpr int kTheta02 = kTheta08 + 1;                             // theta^(0.8 - 0.6)
constexpr int kTheta35 = kTheta02 + 1;                             // theta^3.5
constexpr int kTheta15 = kTheta35 + 1;                             // theta^1.5
constexpr int kBatchUsed = kTheta15 + 1;
constexpr int kBatch = (kBatchUsed + 7) / 8 * 8;

// The oxygen widths use theta^(0.8 - a4); the table holds a4 = 0 or 0.6.
constexpr double kHighOxygenA4 = 0.6;

void ContinuumFromTheta(double p, double e, double Theta, double Theta08,
                        double Theta15, ContinuumTerms& c) {
  c.P = p;
  c.D = 5.6e-4 * (p + e) * Theta08;
  c.DSquared = c.D * c.D;
  c.PressureTerm = 1.4e-12 * p * Theta15;
  c.ThetaSquared = Theta * Theta;
}

}  // namespace

void ComputeContinuumTerms(double p, double e, double t, ContinuumTerms& c) {
  const double theta = 300.0 / (t + 273.15);
  const double logTheta = LogTheta(theta);
  alignas(64) double x[8] = {0.8 * logTheta, 1.5 * logTheta, 0, 0, 0, 0, 0, 0};
  alignas(64) double y[8];
  // The same vector exponential as the full model, so that the continuum
  // called alone equals the one inside GaseousAttenuation bit for bit.
  VectorExp(x, y, 8);
  ContinuumFromTheta(p, e, theta, y[0], y[1], c);
}

void ComputeAtmosphereTerms(double Pressure, double Temperature,
                            double WaterVapourDensity, AtmosphereTerms& a) {
  const double T = Temperature + 273.15;
  const double e = WaterVapourDensity * T / 216.7;
  const double p = Pressure - e;
  const double theta = 300.0 / T;
  const double logTheta = LogTheta(theta);
  const double u = 1.0 - theta;

  alignas(64) double x[kBatch];
  alignas(64) double y[kBatch];
  for (int i = 0; i < kOxygenCount; ++i)
    x[kOxStrengthExp + i] = OxygenLines[i].C2 * u;
  for (int i = 0; i < kWaterCount; ++i) {
    x[kWvStrengthExp + i] = WaterVapourLines[i].C2 * u;
    x[kWvPressurePow + i] = WaterVapourLines[i].C4 * logTheta;
    x[kWvVapourPow + i] = WaterVapourLines[i].C6 * logTheta;
  }
  x[kTheta08] = 0.8 * logTheta;
  x[kTheta02] = (0.8 - kHighOxygenA4) * logTheta;
  x[kTheta35] = 3.5 * logTheta;
  x[kTheta15] = 1.5 * logTheta;
  for (int i = kBatchUsed; i < kBatch; ++i) x[i] = 0.0;
  VectorExp(x, y, kBatch);

  const double theta08 = y[kTheta08];
  ContinuumFromTheta(p, e, theta, theta08, y[kTheta15], a.Continuum);

  const double theta3 = theta * theta * theta;
  const double pe = p + e;
  for (int i = 0; i < kOxygenCount; ++i) {
    const SpectralLine& l = OxygenLines[i];
    a.OxStrength[i] = l.C1 * 1e-7 * p * theta3 * y[kOxStrengthExp + i];
    const double thetaWidth = l.C4 == 0.0 ? theta08 : y[kTheta02];
    const double w0 = l.C3 * 1e-4 * (p * thetaWidth + 1.1 * e * theta);
    const double w = std::sqrt(w0 * w0 + 2.25e-6);  // Zeeman splitting
    a.OxWidth[i] = w;
    a.OxWidthSquared[i] = w * w;
    a.OxDelta[i] = (l.C5 + l.C6 * theta) * 1e-4 * pe * theta08;
  }
  const double theta35 = y[kTheta35];
  for (int i = 0; i < kWaterCount; ++i) {
    const SpectralLine& l = WaterVapourLines[i];
    a.WvStrength[i] = l.C1 * 1e-1 * e * theta35 * y[kWvStrengthExp + i];
    const double w0 = l.C3 * 1e-4 *
                      (p * y[kWvPressurePow + i] + l.C5 * e * y[kWvVapourPow + i]);
    // Doppler broadening, from the width before widening.
    const double w = 0.535 * w0 +
                     std::sqrt(0.217 * (w0 * w0) + 2.1316e-12 * (l.F0 * l.F0) / theta);
    a.WvWidth[i] = w;
    a.WvWidthSquared[i] = w * w;
  }
}

FloatingPointFault ResolveFault(int Flags, const PointResult& r, double f,
                                double P, double t, double rho) {
  const FloatingPointFault first = FirstFault(f, P, t, rho);
  if (first != FloatingPointFault::None) return first;
  // The step-by-step replay found nothing (a not-a-number input, or an
  // infinity that the vector exponential returned without a flag): name it
  // by what the fast path saw.
  if (Flags & FE_DIVBYZERO) return FloatingPointFault::DivisionByZero;
  if (Flags & FE_OVERFLOW) return FloatingPointFault::Overflow;
  if (Flags & FE_INVALID) return FloatingPointFault::InvalidOperation;
  if (std::isinf(r.Dry) || std::isinf(r.Oxygen) || std::isinf(r.Water) ||
      std::isinf(r.Total))
    return FloatingPointFault::Overflow;
  return FloatingPointFault::InvalidOperation;
}

FloatingPointFault EvaluatePoint(double f, double P, double t, double rho,
                                 PointResult& r) {
  std::feclearexcept(FE_ALL_EXCEPT);
  AtmosphereTerms a;
  ComputeAtmosphereTerms(P, t, rho, a);
  PointFromTerms(a, f, r);
  ForceEvaluated(r.Dry);
  ForceEvaluated(r.Oxygen);
  ForceEvaluated(r.Water);
  ForceEvaluated(r.Total);
  const int flags = std::fetestexcept(kFaultFlags);
  if (flags == 0 && AllFinite(r)) return FloatingPointFault::None;
  return ResolveFault(flags, r, f, P, t, rho);
}

}  // namespace p676detail

double GaseousAttenuation(double Frequency, double Pressure, double Temperature,
                          double WaterVapourDensity, double& DryLoss,
                          double& OxygenLoss, double& WaterLoss) {
  using namespace p676detail;
  PointResult r;
  FloatingPointFault fault;
  {
    HeldEnvironment held;
    fault = EvaluatePoint(Frequency, Pressure, Temperature, WaterVapourDensity, r);
  }
  if (fault != FloatingPointFault::None) throw FloatingPointError(fault);
  DryLoss = r.Dry;
  OxygenLoss = r.Oxygen;
  WaterLoss = r.Water;
  return r.Total;
}

double DryAirContinuum(double f, double p, double e, double t) {
  using namespace p676detail;
  FloatingPointFault fault = FloatingPointFault::None;
  double n;
  {
    HeldEnvironment held;
    ContinuumTerms c;
    ComputeContinuumTerms(p, e, t, c);
    n = ContinuumAt(c, f);
    ForceEvaluated(n);
    const int flags = std::fetestexcept(kFaultFlags);
    if (flags != 0 || !std::isfinite(n)) {
      fault = FirstContinuumFault(f, p, e, t);
      if (fault == FloatingPointFault::None)
        fault = (flags & FE_DIVBYZERO)  ? FloatingPointFault::DivisionByZero
                : (flags & FE_OVERFLOW) ? FloatingPointFault::Overflow
                : std::isinf(n)         ? FloatingPointFault::Overflow
                                        : FloatingPointFault::InvalidOperation;
    }
  }
  if (fault != FloatingPointFault::None) throw FloatingPointError(fault);
  return n;
}

const char* FaultMessage(FloatingPointFault Fault) noexcept {
  switch (Fault) {
    case FloatingPointFault::DivisionByZero:
      return "Floating point division by zero";
    case FloatingPointFault::InvalidOperation:
      return "Invalid floating point operation";
    case FloatingPointFault::Overflow:
      return "Floating point overflow";
    case FloatingPointFault::None:
      break;
  }
  return "";
}

FloatingPointError::FloatingPointError(FloatingPointFault Fault)
    : std::runtime_error(FaultMessage(Fault)), FFault(Fault) {}
