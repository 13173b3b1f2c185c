#pragma once
// The refracted ray through the layers of a slant path: its length in each
// layer and its bending, by Snell's law at every boundary between layers.

#include <span>
#include <vector>

#include "model/pathlayers.h"

// Radio refractive index n = 1 + N * 1e-6 (P.453) from the dry-air pressure
// and the water-vapour pressure (hPa) and the temperature (K).
inline double RefractiveIndex(double DryPressure, double VapourPressure, double Temperature)
{
    const double N = 77.6 * DryPressure / Temperature + 72.0 * VapourPressure / Temperature
        + 3.75e5 * VapourPressure / (Temperature * Temperature);
    return 1.0 + N * 1e-6;
}

struct RayPath {
    std::vector<double> Entry;  // rad from the local vertical where the ray enters each layer (beta)
    std::vector<double> Exit;   // rad from the local vertical where it leaves the layer's top (alpha)
    std::vector<double> Length; // km inside each layer (a)
    double Bending = 0;         // rad, the sum of the refraction at every internal boundary
    double ExcessLength = 0;    // m, the sum of Length times (n - 1), from the lowest layer up
};

// Follows the ray from the bottom of the lowest layer, leaving at apparent
// Elevation (degrees above the horizontal, 0 to 90, not checked here), with
// RefractiveIndex[k] in layer k. Throws RayTrappedError where the ray cannot
// pass into the next layer.
RayPath TraceRay(const PathLayers& Layers, std::span<const double> RefractiveIndex, double Elevation);
