#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "model/patherrors.h"
#include "model/raypath.h"
#include "model/referenceatmosphere.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

std::vector<double> ReferenceIndex(const PathLayers& layers)
{
    std::vector<double> n(layers.Count());
    for (std::size_t k = 0; k < n.size(); ++k) {
        const AtmosphereState s = ReferenceAtmosphere().At(layers.Bottom[k] + layers.Thickness[k] / 2);
        const double e = VapourPressure(s.WaterVapourDensity, s.Temperature);
        n[k] = RefractiveIndex(s.Pressure - e, e, s.Temperature);
    }
    return n;
}

TEST(RefractiveIndex, DryWetAndVapourTerms)
{
    // 77.6 * 1000 / 290 + 72 * 10 / 290 + 3.75e5 * 10 / 290^2 = 314.65874 N
    EXPECT_NEAR(RefractiveIndex(1000, 10, 290), 1.0003146587395957, 1e-15);
    EXPECT_EQ(RefractiveIndex(0, 0, 250), 1.0);
}

TEST(TraceRay, GoesStraightUpWithoutBendingAtTheZenith)
{
    for (const PathLayers& layers : {StandardLayers(), LayersBetween(1.5, 30.0)}) {
        const RayPath ray = TraceRay(layers, ReferenceIndex(layers), 90.0);
        EXPECT_EQ(ray.Bending, 0.0);
        for (std::size_t k = 0; k < layers.Count(); ++k) {
            ASSERT_EQ(ray.Entry[k], 0.0) << k;
            ASSERT_EQ(ray.Exit[k], 0.0) << k;
            // The length in each layer is its thickness to rounding, also in
            // the 0.1 m layers at the ground.
            ASSERT_NEAR(ray.Length[k], layers.Thickness[k], 4e-16 * layers.Thickness[k]) << k;
        }
    }
}

TEST(TraceRay, UniformIndexGivesTheStraightLine)
{
    const PathLayers layers = StandardLayers();
    const std::vector<double> n(layers.Count(), 1.0003);
    // sqrt(r_top^2 - r^2 sin^2 beta) - r cos beta with r = 6371 km and r_top =
    // 6371 + 100.45668 km, for beta = 90 deg - elevation.
    const struct {
        double Elevation, Length;
    } cases[] = {{0.0, 1135.830347924967}, {5.0, 709.0228592980174}, {30.0, 196.44039410326604},
        {89.0, 100.47174617968449}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Elevation);
        const RayPath ray = TraceRay(layers, n, c.Elevation);
        EXPECT_NEAR(std::accumulate(ray.Length.begin(), ray.Length.end(), 0.0), c.Length, 1e-9 * c.Length);
        // Zero but for the rounding of the radii, which the horizontal ray
        // near the ground feels most.
        EXPECT_NEAR(ray.Bending, 0.0, 1e-11);
    }
}

TEST(TraceRay, SnellsLawAtABoundaryWorkedByHand)
{
    PathLayers layers;
    layers.FirstIndex = 7;
    layers.Thickness = {1.0, 1.0};
    layers.Bottom = {0.0, 1.0};
    const RayPath ray = TraceRay(layers, std::vector<double>{1.0003, 1.0001}, 30.0);
    EXPECT_NEAR(ray.Entry[0], 60 * kDegree, 1e-15);
    EXPECT_NEAR(ray.Exit[0], 1.0469257929907776, 1e-14);  // asin(6371 / 6372 sin 60 deg)
    EXPECT_NEAR(ray.Entry[1], 1.0472720550081458, 1e-14); // asin(1.0003 / 1.0001 sin alpha)
    EXPECT_NEAR(ray.Exit[1], 1.047000292699219, 1e-14);   // asin(6372 / 6373 sin beta)
    EXPECT_NEAR(ray.Length[0], 1.9995294117297817, 1e-11);
    EXPECT_NEAR(ray.Length[1], 1.999787390552683, 1e-11);
    // Only the internal boundary bends the ray.
    EXPECT_NEAR(ray.Bending, 0.00034626201736820406, 1e-14);
}

TEST(TraceRay, KeepsNTimesRTimesSinBetaThroughTheReferenceAtmosphere)
{
    const PathLayers layers = LayersBetween(0.25, 100.0);
    const std::vector<double> n = ReferenceIndex(layers);
    double lowerBending = 1.0;
    for (double elevation : {0.0, 1.0, 10.0, 45.0}) {
        SCOPED_TRACE(elevation);
        const RayPath ray = TraceRay(layers, n, elevation);
        const double invariant = n[0] * (kEarthRadius + layers.Bottom[0]) * std::sin(ray.Entry[0]);
        for (std::size_t k = 1; k < layers.Count(); ++k)
            ASSERT_NEAR(n[k] * (kEarthRadius + layers.Bottom[k]) * std::sin(ray.Entry[k]), invariant,
                1e-12 * invariant)
                << k;
        // The index falls with height, so the ray bends towards the ground,
        // and the less the steeper it leaves.
        EXPECT_GT(ray.Bending, 0.0);
        EXPECT_LT(ray.Bending, lowerBending);
        lowerBending = ray.Bending;
    }
}

TEST(TraceRay, ADuctTrapsTheRayAtItsBoundary)
{
    PathLayers layers;
    layers.FirstIndex = 100;
    layers.Thickness = {1e-3, 1e-3, 1e-3};
    layers.Bottom = {0.0, 1e-3, 2e-3};
    // A fall of 1000 N-units per km: at the horizon the first boundary
    // already needs sin(beta) = 1.000001 * 6371 / 6371.001 > 1.
    const std::vector<double> n = {1.000300, 1.000299, 1.000298};
    try {
        TraceRay(layers, n, 0.0);
        ADD_FAILURE() << "the ray passed";
    } catch (const RayTrappedError& e) {
        EXPECT_EQ(e.Layer(), 101);
        EXPECT_EQ(e.Height(), 1e-3);
    }
    // Steeply up the same duct lets the ray through.
    EXPECT_NO_THROW(TraceRay(layers, n, 10.0));
}

} // namespace
