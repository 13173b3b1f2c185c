// The phase dispersion of one point, in the model's held environment as the
// attenuation (p676.cpp); its spectra are in spectrum.cpp.

#include "model/dispersion.h"

#include "model/fpenv.h"
#include "model/linetables.h"
#include "model/point.h"

PhaseDispersion SpecificPhaseDispersion(
    Edition Which, double Frequency, double Pressure, double Temperature, double WaterVapourDensity)
{
    using namespace p676detail;
    const LineColumns& lines = Columns(Which);
    PointResult r;
    FloatingPointFault fault;
    {
        HeldEnvironment held;
        fault = EvaluateDispersionPoint(lines, Frequency, Pressure, Temperature, WaterVapourDensity, r);
    }
    if (fault != FloatingPointFault::None)
        throw FloatingPointError(fault);
    return {r.Dry, r.Oxygen, r.Water, r.Total};
}
