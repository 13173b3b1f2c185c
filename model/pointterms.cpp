// The intermediate quantities of one point. The attenuation call itself runs
// first, so that a point that faults is reported exactly as
// GaseousAttenuation reports it; then the terms are computed again, in the
// model's own floating-point environment, with the expressions the model sums.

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
    t.Oxygen = 0.0;
    for (int i = 0; i < kOxygenCount; ++i) {
        const double shape = OxygenShape(f, lc.OxF0[i], a.OxWidth[i], a.OxWidthSquared[i], a.OxDelta[i]);
        t.OxygenLines[i] = {a.OxStrength[i], shape};
        t.Oxygen += a.OxStrength[i] * shape;
    }
    t.Water = 0.0;
    for (int i = 0; i < kWaterCount; ++i) {
        const double shape = WaterShape(f, lc.WvF0[i], a.WvWidth[i], a.WvWidthSquared[i]);
        t.WaterLines[i] = {a.WvStrength[i], shape};
        t.Water += a.WvStrength[i] * shape;
    }
    return t;
}
