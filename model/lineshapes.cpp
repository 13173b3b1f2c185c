// One frequency's sums over the lines of one atmosphere.

#include "model/lineshapes.h"
#include "model/multiversion.h"

namespace p676detail {

// Turns the precomputed terms of one atmosphere into the four results at f, for attenuation here
// and phase dispersion below. Each function stores every line's term before adding any, then
// applies the common frequency factors. Faults are not tested here; they remain as flags or
// non-finite values for the caller.
P676_PER_INSTRUCTION_SET void PointFromTerms(const AtmosphereTerms& a, double f, PointResult& r)
{
    const LineColumns& lc = *a.Lines;
    alignas(64) double oxygenTerms[kOxygenCount];
    alignas(64) double waterTerms[kWaterCount];
    for (int i = 0; i < kOxygenCount; ++i)
        oxygenTerms[i] = InterferingLineTerm(
            LineFrequencyOf(f, lc.OxF0[i]), a.OxScale[i], a.OxInvWidthSquared[i], a.OxInterference[i]);
    for (int i = 0; i < kWaterCount; ++i)
        waterTerms[i]
            = NonInterferingLineTerm(LineFrequencyOf(f, lc.WvF0[i]), a.WvScale[i], a.WvInvWidthSquared[i]);
    // Already carries its factor f, which the line sums still lack until CombineSums.
    const double continuum = ContinuumAt(a.Continuum, f);
    // Summed in table order from 0, as the spectrum does per frequency.
    double oxygen = 0.0;
    // Rounded addition depends on order, so reordering this loop could change the last bits.
    for (int i = 0; i < kOxygenCount; ++i)
        oxygen += oxygenTerms[i];
    double water = 0.0;
    for (int i = 0; i < kWaterCount; ++i)
        water += waterTerms[i];
    CombineSums(f, continuum, oxygen, water, r);
}

P676_PER_INSTRUCTION_SET void DispersionFromTerms(const AtmosphereTerms& a, double f, PointResult& r)
{
    const LineColumns& lc = *a.Lines;
    alignas(64) double oxygenTerms[kOxygenCount];
    alignas(64) double waterTerms[kWaterCount];
    // OxScale holds 1/w, but dispersion needs 1/w^2, so the scale is rebuilt from the strength. At
    // f = f0, B is 0 and, without interference, the numerator is -1.
    for (int i = 0; i < kOxygenCount; ++i)
        oxygenTerms[i] = InterferingLineDispersion(LineFrequencyOf(f, lc.OxF0[i]),
            DispersionScale(a.OxStrength[i], a.OxInvWidthSquared[i], lc.OxInvF0[i]), a.OxInvWidthSquared[i],
            a.OxInterference[i]);
    for (int i = 0; i < kWaterCount; ++i)
        waterTerms[i] = LineDispersion(LineFrequencyOf(f, lc.WvF0[i]),
            DispersionScale(a.WvStrength[i], a.WvInvWidthSquared[i], lc.WvInvF0[i]), a.WvInvWidthSquared[i]);
    // Includes its own f^2; CombineDispersion multiplies only the line sums by it.
    const double debye = DebyeDispersionAt(a.Continuum, f);
    double oxygen = 0.0;
    for (int i = 0; i < kOxygenCount; ++i)
        oxygen += oxygenTerms[i];
    double water = 0.0;
    for (int i = 0; i < kWaterCount; ++i)
        water += waterTerms[i];
    CombineDispersion(f, debye, oxygen, water, r);
}

} // namespace p676detail
