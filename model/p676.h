#pragma once
// Specific attenuation of the atmospheric gases (Liebe's line-by-line model):
// 44 oxygen lines, 35 water-vapour lines and the non-resonant dry-air
// continuum, all in dB/km.

#include "model/fpfault.h"

// One row of a line table: the line frequency f0 in GHz and six coefficients
// (a1..a6 for oxygen, b1..b6 for water vapour).
struct SpectralLine {
    double F0;
    double C1;
    double C2;
    double C3;
    double C4;
    double C5;
    double C6;
};

// Read-only line tables; the order of the rows is the order of summation.
extern const SpectralLine OxygenLines[44];
extern const SpectralLine WaterVapourLines[35];

// Frequency in GHz, barometric pressure in hPa, temperature in degrees C,
// water-vapour density in g/m3. Returns the total attenuation and writes the
// dry-air continuum, oxygen and water-vapour losses (dB/km) once all sums are
// complete. A division by zero, invalid operation or overflow during the
// computation throws FloatingPointError (the first such fault in the order of
// computation); then no output is written. The caller's floating-point
// environment (flags and modes) is the same on return or throw as on entry.
double GaseousAttenuation(double Frequency, double Pressure, double Temperature, double WaterVapourDensity,
    double& DryLoss, double& OxygenLoss, double& WaterLoss);

// The dry-air continuum term N''D for frequency f (GHz), dry-air pressure p
// (hPa), water-vapour pressure e (hPa) and temperature t (degrees C);
// 0.182 * f * N''D is the continuum loss in dB/km. Faults as above.
double DryAirContinuum(double f, double p, double e, double t);
