#pragma once
// Specific attenuation of the atmospheric gases (Liebe's line-by-line model):
// 44 oxygen lines, 35 water-vapour lines and the non-resonant dry-air
// continuum, all in dB/km, with the line tables of a chosen edition.
//
// Pressure: every function here that takes a barometric pressure takes the
// TOTAL pressure P (dry air plus water vapour), in hPa, whatever the edition,
// and forms the dry-air pressure p = P - e itself, with the water-vapour
// pressure e = rho * T / 216.7. The recommendation writes its formulas, and
// gives its worked examples, in the dry-air pressure p: to reproduce such an
// example, pass P = p + e.

#include <span>

#include "model/edition.h"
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
// The P.676-9 tables:
extern const SpectralLine OxygenLines[44];
extern const SpectralLine WaterVapourLines[35];
// The oxygen table that P.676-10 introduced (and -11 to -13 keep) and the
// water-vapour table that P.676-11 introduced (and -12 and -13 keep):
extern const SpectralLine OxygenLinesP676_10[44];
extern const SpectralLine WaterVapourLinesP676_11[35];

// The two tables an edition computes with.
struct EditionTables {
    std::span<const SpectralLine, 44> Oxygen;
    std::span<const SpectralLine, 35> WaterVapour;
};
// Throws std::invalid_argument for a value that is not one of the editions.
EditionTables LineTablesOf(Edition Which);

// Frequency in GHz, total barometric pressure in hPa (see above), temperature
// in degrees C, water-vapour density in g/m3. Returns the total attenuation
// and writes the dry-air continuum, oxygen and water-vapour losses (dB/km)
// once all sums are complete. A division by zero, invalid operation or
// overflow during the computation throws FloatingPointError (the first such
// fault in the order of computation); then no output is written. The
// caller's floating-point environment (flags and modes) is the same on
// return or throw as on entry. An Edition that is not one of the
// enumerators throws std::invalid_argument.
double GaseousAttenuation(Edition Which, double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double& DryLoss, double& OxygenLoss, double& WaterLoss);

// The same with the P.676-9 tables.
double GaseousAttenuation(double Frequency, double Pressure, double Temperature, double WaterVapourDensity,
    double& DryLoss, double& OxygenLoss, double& WaterLoss);

// The dry-air continuum term N''D for frequency f (GHz), dry-air pressure p
// (hPa), water-vapour pressure e (hPa) and temperature t (degrees C);
// 0.182 * f * N''D is the continuum loss in dB/km. It uses no line table, so
// it is the same in every edition. Faults as above.
double DryAirContinuum(double f, double p, double e, double t);
