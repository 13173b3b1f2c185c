#pragma once
// Everything of one atmosphere and one edition that does not depend on the
// frequency: the derived pressures and theta, the continuum's constant
// parts, and each line's strength, width and interference term. A single
// call, a spectrum and every layer of a path compute these once per
// atmosphere with exactly these expressions, so the same atmosphere gives the
// same terms, and the same results, to the last bit wherever it comes from.

#include <cmath>

#include "model/linetables.h"

namespace p676detail {

// theta^x as exp(x * log theta) with one logarithm per atmosphere. The
// logarithm of 0 would flag a division by zero where pow(0, x) for x > 0 is
// a plain 0, so that case is mapped to -inf without raising anything. A
// negative theta makes the logarithm an invalid operation, as the
// non-integral power is.
inline double LogTheta(double Theta)
{
    return Theta == 0.0 ? -HUGE_VAL : std::log(Theta);
}
inline double PowTheta(double x, double LogOfTheta)
{
    return std::exp(x * LogOfTheta);
}

// The frequency-independent parts of the dry-air continuum.
struct ContinuumTerms {
    double P;            // dry-air pressure
    double D;            // Debye width d
    double DSquared;     // d * d
    double PressureTerm; // 1.4e-12 * p * theta^1.5
    double ThetaSquared; // theta * theta
};

// Everything of one atmosphere that the line shapes need: each line's
// strength S, and the factors of the one-division shapes (lineshapes.h).
struct AtmosphereTerms {
    const LineColumns* Lines; // the edition's tables the terms were computed from
    ContinuumTerms Continuum;
    double OxStrength[kOxygenCount];
    double OxInvWidth[kOxygenCount];        // 1 / w
    double OxScale[kOxygenCount];           // 2 S / (w f0)
    double OxInvWidthSquared[kOxygenCount]; // 1 / w^2
    double OxInterference[kOxygenCount];    // delta f0 / w
    double WvStrength[kWaterCount];
    double WvInvWidth[kWaterCount];
    double WvScale[kWaterCount]; // 2 S / (w f0)
    double WvInvWidthSquared[kWaterCount];
};

// The continuum's terms for dry-air pressure p, water-vapour pressure e and
// temperature t (degrees C).
void ComputeContinuumTerms(double p, double e, double t, ContinuumTerms& c);

// The terms of one atmosphere with one edition's tables: Pressure is the
// total pressure (hPa), from which p = P - e is formed; a.Lines is set to
// &Lines. Faults raise the exception flags as the operations stand and are
// not reported here: the caller holds the environment (HeldEnvironment),
// clears the flags before and tests them after (fpenv.h).
void ComputeAtmosphereTerms(const LineColumns& Lines, double Pressure, double Temperature,
    double WaterVapourDensity, AtmosphereTerms& a);

} // namespace p676detail
