#include "model/raypath.h"

#include <cmath>
#include <numbers>

#include "model/multiversion.h"
#include "model/patherrors.h"
#include "model/vasin.h"

// Snell's law between the layers, (n_i / n_i+1) sin(alpha_i), together with
// the law of sines inside each layer, sin(alpha_i) = r_i / (r_i + delta_i)
// sin(beta_i), keeps n r sin(beta) the same all along the ray. The sine of
// every entry angle therefore follows from the start directly, with one
// rounding instead of the 922 of the step-by-step recursion, and the arcsines
// of all layers can then be taken side by side. The layer loops are built
// per instruction set, so that their divisions and square roots run side by
// side too; the operations are the same in every build, so is the ray.
P676_PER_INSTRUCTION_SET RayPath TraceRay(
    const PathLayers& Layers, std::span<const double> RefractiveIndex, double Elevation)
{
    const std::size_t count = Layers.Count();
    const std::size_t padded = (count + 7) / 8 * 8;
    RayPath ray;
    ray.Entry.resize(padded, 0.0);
    ray.Exit.resize(padded, 0.0);
    ray.Length.resize(count);
    std::vector<double> sinEntry(padded, 0.0), sinExit(padded, 0.0), cosEntry(count);

    const double start = (90.0 - Elevation) * (std::numbers::pi / 180.0);
    const double invariant = RefractiveIndex[0] * (kEarthRadius + Layers.Bottom[0]) * std::sin(start);
    sinEntry[0] = std::sin(start);
    cosEntry[0] = std::cos(start);
    for (std::size_t k = 1; k < count; ++k) {
        const double s = invariant / (RefractiveIndex[k] * (kEarthRadius + Layers.Bottom[k]));
        sinEntry[k] = s;
        cosEntry[k] = std::sqrt((1.0 - s) * (1.0 + s));
    }
    for (std::size_t k = 1; k < count; ++k)
        // Past 1 the ray would have to bend below the boundary: it is turned
        // back there, and clamping the sine would invent a path.
        if (!(sinEntry[k] <= 1.0))
            throw RayTrappedError(Layers.FirstIndex + static_cast<int>(k), Layers.Bottom[k]);
    for (std::size_t k = 0; k < count; ++k) {
        const double r = kEarthRadius + Layers.Bottom[k];
        const double delta = Layers.Thickness[k];
        sinExit[k] = r / (r + delta) * sinEntry[k];
        const double rc = r * cosEntry[k];
        // The length by the law of cosines, in the form without cancellation:
        // near the ground r cos(beta) is thousands of km while the length is a
        // fraction of a metre, and the textbook root loses half the digits.
        const double chord = 2.0 * r * delta + delta * delta;
        ray.Length[k] = chord / (rc + std::sqrt(rc * rc + chord));
    }
    pathdetail::VectorAsin(sinEntry.data(), ray.Entry.data(), padded);
    pathdetail::VectorAsin(sinExit.data(), ray.Exit.data(), padded);
    ray.Entry.resize(count);
    ray.Exit.resize(count);
    ray.Entry[0] = start;
    double bending = 0.0;
    for (std::size_t k = 0; k + 1 < count; ++k)
        bending += ray.Entry[k + 1] - ray.Exit[k];
    ray.Bending = bending;
    // The excess path length, in km as the lengths, then in m.
    double excess = 0.0;
    for (std::size_t k = 0; k < count; ++k)
        excess += ray.Length[k] * (RefractiveIndex[k] - 1.0);
    ray.ExcessLength = excess * 1000.0;
    return ray;
}
