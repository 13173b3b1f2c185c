#pragma once
// The intermediate quantities of the line-by-line model at one point, as the
// recommendation writes its worked examples out: every line's strength S and
// shape factor F, the Debye width d of the dry-air continuum, and the
// imaginary parts N'' of the refractivity, of which the losses are
// 0.182 f N''. They let a user check the model step by step against
// published intermediate values; GaseousAttenuation computes the same terms
// with the same expressions.

#include "model/edition.h"

struct LineTerm {
    double Strength; // S, in the units of the line table's first coefficient
    double Shape;    // F, GHz^-1, with the factor f / f0 (and, for oxygen, the interference term)
};

struct PointTerms {
    double DryPressure;       // p = P - e, hPa
    double VapourPressure;    // e = rho T / 216.7, hPa
    double DebyeWidth;        // d, GHz
    double Continuum;         // N''_D of the dry-air continuum
    double Oxygen;            // N''_Oxygen: the oxygen lines' S F summed in table order
    double Water;             // N''_Water: the same for the water-vapour lines
    LineTerm OxygenLines[44]; // in the order of the edition's table
    LineTerm WaterLines[35];
};

// The same inputs as GaseousAttenuation (total pressure P in hPa, temperature
// in degrees C, water-vapour density in g/m3) and the same faults: throws
// FloatingPointError where GaseousAttenuation would, std::invalid_argument
// for an Edition that is not one of the enumerators. The caller's
// floating-point environment is the same on return or throw as on entry.
PointTerms AttenuationTerms(
    Edition Which, double Frequency, double Pressure, double Temperature, double WaterVapourDensity);
