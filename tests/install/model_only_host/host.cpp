// The model without Qt: one point, and the same point in a short spectrum.
#include "model/p676.h"
#include "model/spectrum.h"
#include "model/version.h"

#include <cmath>
#include <cstdio>
#include <vector>

int main()
{
    double dry = 0, oxygen = 0, water = 0;
    const double total = GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water);
    std::printf("Quorvane %s model: total gas loss at 60 GHz %.6f dB/km\n", QuorvaneVersion(), total);
    // In the oxygen band the oxygen lines carry almost all of the loss.
    bool ok = oxygen > 0.9 * total && dry > 0 && water > 0;

    const std::vector<double> f{50, 60, 70};
    std::vector<double> d(3), o(3), w(3), t(3);
    std::vector<FloatingPointFault> status(3);
    const std::size_t faults = AttenuationSpectrum(Atmosphere{}, f, {d, o, w, t, status});
    ok = ok && faults == 0 && std::fabs(t[1] - total) <= 1e-12 * total && t[0] < total && t[2] < total;

    std::puts(ok ? "host OK" : "host FAILED");
    return ok ? 0 : 1;
}
