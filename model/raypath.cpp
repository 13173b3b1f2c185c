#include "model/raypath.h"

#include <cmath>
#include <numbers>

#include "model/patherrors.h"

RayPath TraceRay(const PathLayers& Layers, std::span<const double> RefractiveIndex, double Elevation)
{
    const std::size_t count = Layers.Count();
    RayPath ray;
    ray.Entry.resize(count);
    ray.Exit.resize(count);
    ray.Length.resize(count);
    double beta = (90.0 - Elevation) * (std::numbers::pi / 180.0);
    double bending = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double r = kEarthRadius + Layers.Bottom[k];
        const double delta = Layers.Thickness[k];
        const double rc = r * std::cos(beta);
        // The length by the law of cosines, in the form without cancellation:
        // near the ground r cos(beta) is thousands of km while the length is
        // a fraction of a metre, and the textbook root loses half the digits.
        const double chord = 2.0 * r * delta + delta * delta;
        const double a = chord / (rc + std::sqrt(rc * rc + chord));
        const double alpha = std::asin(r / (r + delta) * std::sin(beta));
        ray.Entry[k] = beta;
        ray.Exit[k] = alpha;
        ray.Length[k] = a;
        if (k + 1 == count)
            break;
        const double s = RefractiveIndex[k] / RefractiveIndex[k + 1] * std::sin(alpha);
        // Past 1 the refracted ray would need to bend below the boundary:
        // the ray is turned back, and clamping would invent a path.
        if (!(s <= 1.0))
            throw RayTrappedError(Layers.FirstIndex + static_cast<int>(k) + 1, Layers.Bottom[k + 1]);
        const double next = std::asin(s);
        bending += next - alpha;
        beta = next;
    }
    ray.Bending = bending;
    return ray;
}
