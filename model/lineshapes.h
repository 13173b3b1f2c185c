#pragma once
// What depends on the frequency: the continuum at f, the line shapes, and
// the sums that turn the terms of one atmosphere into the four losses. The
// single call and the spectrum evaluate exactly these expressions, so a
// spectrum point and a single call agree to the last bit.

#include <cmath>

#include "model/atmosphereterms.h"

namespace p676detail {

inline double ContinuumAt(const ContinuumTerms& c, double f)
{
    const double d1 = 6.14e-5 / (c.D * (1.0 + (f * f) / c.DSquared));
    const double d2 = c.PressureTerm / (1.0 + 1.9e-5 * (f * std::sqrt(f)));
    return f * c.P * c.ThetaSquared * (d1 + d2);
}

// The line shapes, in a form with one division per line. With b = f0 - f
// and a = f0 + f, a line's shape
//   F = (f / f0) [(w - delta b) / (b^2 + w^2) + (w - delta a) / (a^2 + w^2)]
// is put over the common denominator (b^2 + w^2)(a^2 + w^2), and numerator
// and denominator are divided by w^4:
//   F = (f / f0) (2 / w) [(A + 1) - g (B + 1)] / [B^2 + 2 A + 1]
// with A = (f0^2 + f^2) / w^2, B = (f0^2 - f^2) / w^2 and g = delta f0 / w.
// The denominator is a sum of terms that are never negative. What depends
// on the atmosphere alone (1/w^2, g, and 2 S / (w f0), the factor of S F
// without its f) comes from ComputeAtmosphereTerms; what depends on the
// frequency alone from LineFrequencyOf. The f of f / f0 is the same for
// every line and is applied once to the sum (CombineSums). A single call, a
// spectrum and the layers of a path all evaluate these very functions, so
// they agree to the last bit.
struct LineFrequency {
    double Sum;  // f0^2 + f^2
    double Diff; // (f0 - f)(f0 + f): free of the cancellation of f0^2 - f^2
};

inline LineFrequency LineFrequencyOf(double f, double f0)
{
    return {f0 * f0 + f * f, (f0 - f) * (f0 + f)};
}

// S F / f of a line with an interference term: Scale = 2 S / (w f0),
// InvWidthSquared = 1 / w^2, Interference = delta f0 / w.
inline double InterferingLineTerm(
    const LineFrequency& q, double Scale, double InvWidthSquared, double Interference)
{
    const double a = q.Sum * InvWidthSquared;
    const double b = q.Diff * InvWidthSquared;
    const double a1 = a + 1.0;
    const double numerator = a1 - Interference * (b + 1.0);
    const double denominator = b * b + (a1 + a);
    return Scale * (numerator / denominator);
}

// S F / f of a line without one (water vapour, and the oxygen lines whose
// interference coefficients are both 0, for which the form above gives the
// same bits: g = 0 leaves A + 1 as it is).
inline double NonInterferingLineTerm(const LineFrequency& q, double Scale, double InvWidthSquared)
{
    const double a = q.Sum * InvWidthSquared;
    const double b = q.Diff * InvWidthSquared;
    const double a1 = a + 1.0;
    const double denominator = b * b + (a1 + a);
    return Scale * (a1 / denominator);
}

// The phase dispersion's line shape (P.676-13 Annex 1, eq 25c),
//   F' = (f / f0) [(b + delta w) / (b^2 + w^2) - (a + delta w) / (a^2 + w^2)],
// over the same common denominator. The difference of the two quotients is
// worked out before it is rounded, so that it does not cancel at low
// frequencies:
//   F' = (f / f0) (2 f / w^2) [(B - 1) + 2 g] / [B^2 + 2 A + 1],
// with A, B and g as above. Scale = 2 S / (w^2 f0); the f^2 is applied to
// the sum (CombineDispersion).
inline double DispersionScale(double Strength, double InvWidthSquared, double InvF0)
{
    return 2.0 * Strength * InvWidthSquared * InvF0;
}

inline double InterferingLineDispersion(
    const LineFrequency& q, double Scale, double InvWidthSquared, double Interference)
{
    const double a = q.Sum * InvWidthSquared;
    const double b = q.Diff * InvWidthSquared;
    const double a1 = a + 1.0;
    const double numerator = (b - 1.0) + (Interference + Interference);
    const double denominator = b * b + (a1 + a);
    return Scale * (numerator / denominator);
}

inline double LineDispersion(const LineFrequency& q, double Scale, double InvWidthSquared)
{
    const double a = q.Sum * InvWidthSquared;
    const double b = q.Diff * InvWidthSquared;
    const double a1 = a + 1.0;
    const double denominator = b * b + (a1 + a);
    return Scale * ((b - 1.0) / denominator);
}

// The dry air's dispersive refractivity N'D (eq 25d): the Debye term alone,
// for the pressure-induced nitrogen absorption has no dispersive part.
inline double DebyeDispersionAt(const ContinuumTerms& c, double f)
{
    const double ff = f * f;
    return -(6.14e-5 * c.P * c.ThetaSquared * ff) / (ff + c.DSquared);
}

struct PointResult {
    double Dry;
    double Oxygen;
    double Water;
    double Total;
};

// OxygenSum and WaterSum are the sums of the line terms above, S F / f.
inline void CombineSums(double f, double Continuum, double OxygenSum, double WaterSum, PointResult& r)
{
    const double k = 0.182 * f;
    const double oxygen = f * OxygenSum;
    const double water = f * WaterSum;
    r.Dry = k * Continuum;
    r.Oxygen = k * oxygen;
    r.Water = k * water;
    // From the unrounded terms, in this order, not the sum of the components.
    r.Total = k * ((Continuum + oxygen) + water);
}

// The phase dispersion in deg/km (eq 24), Phi = -1.2008 f N', from N'D and
// the sums of the line terms above (N' / f^2): Dry is the Debye term's part,
// Oxygen and Water the lines'.
inline void CombineDispersion(double f, double Debye, double OxygenSum, double WaterSum, PointResult& r)
{
    const double k = -1.2008 * f;
    const double ff = f * f;
    const double oxygen = ff * OxygenSum;
    const double water = ff * WaterSum;
    r.Dry = k * Debye;
    r.Oxygen = k * oxygen;
    r.Water = k * water;
    r.Total = k * ((Debye + oxygen) + water);
}

// The model's sums: every line's term S * F computed on its own (vectorised
// over the lines), then added from 0 in table order.
void PointFromTerms(const AtmosphereTerms& a, double f, PointResult& r);
// The same for the phase dispersion.
void DispersionFromTerms(const AtmosphereTerms& a, double f, PointResult& r);

inline bool AllFinite(const PointResult& r)
{
    return std::isfinite(r.Dry) && std::isfinite(r.Oxygen) && std::isfinite(r.Water)
        && std::isfinite(r.Total);
}

} // namespace p676detail
