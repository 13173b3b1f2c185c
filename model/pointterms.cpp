// The intermediate quantities of one point. The attenuation call itself runs
// first, so that a point that faults is reported exactly as
// GaseousAttenuation reports it; then the terms are computed again, in the
// model's own floating-point environment, with the expressions the model sums
// (the sums to the bit as the model forms them).

#include "model/pointterms.h"

#include "model/atmosphereterms.h"
#include "model/fpenv.h"
#include "model/lineshapes.h"
#include "model/linetables.h"
#include "model/p676.h"

PointTerms AttenuationTerms(
    Edition Which, double Frequency, double Pressure, double Temperature, double WaterVapourDensity)
{
    using namespace p676detail;
    double dry, oxygen, water;
    GaseousAttenuation(Which, Frequency, Pressure, Temperature, WaterVapourDensity, dry, oxygen, water);

    const LineColumns& lc = Columns(Which);
    const double f = Frequency;
    PointTerms t;
    HeldEnvironment held;
    AtmosphereTerms a;
    ComputeAtmosphereTerms(lc, Pressure, Temperature, WaterVapourDensity, a);
    t.DryPressure = a.Continuum.P;
    const double T = Temperature + 273.15;
    t.VapourPressure = WaterVapourDensity * T / 216.7;
    t.DebyeWidth = a.Continuum.D;
    t.Continuum = ContinuumAt(a.Continuum, f);
    // The sums are the model's own (lineshapes.h), S F / f line by line and
    // f times their sum; each line's F is the same shape with 2 / (w f0)
    // in place of its 2 S / (w f0).
    double oxygenSum = 0.0;
    for (int i = 0; i < kOxygenCount; ++i) {
        const LineFrequency q = LineFrequencyOf(f, lc.OxF0[i]);
        const double u2 = a.OxInvWidthSquared[i];
        const double g = a.OxInterference[i];
        const double shape = f * InterferingLineTerm(q, 2.0 * a.OxInvWidth[i] * lc.OxInvF0[i], u2, g);
        t.OxygenLines[i] = {a.OxStrength[i], shape};
        oxygenSum += InterferingLineTerm(q, a.OxScale[i], u2, g);
    }
    t.Oxygen = f * oxygenSum;
    double waterSum = 0.0;
    for (int i = 0; i < kWaterCount; ++i) {
        const LineFrequency q = LineFrequencyOf(f, lc.WvF0[i]);
        const double u2 = a.WvInvWidthSquared[i];
        const double shape = f * NonInterferingLineTerm(q, 2.0 * a.WvInvWidth[i] * lc.WvInvF0[i], u2);
        t.WaterLines[i] = {a.WvStrength[i], shape};
        waterSum += NonInterferingLineTerm(q, a.WvScale[i], u2);
    }
    t.Water = f * waterSum;
    return t;
}
