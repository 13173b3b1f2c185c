#pragma once
// The layering of a slant path: thin spherical shells, concentric with the
// Earth, whose thickness grows exponentially with height (0.1 m at the
// ground, about 1 km at the top of the atmosphere), so that the ray is
// followed finely where the atmosphere changes fastest.

#include <cstddef>
#include <vector>

inline constexpr double kEarthRadius = 6371.0;       // km, of the path geometry
inline constexpr int kStandardLayerCount = 922;      // from the ground to the top
inline constexpr double kFirstLayerThickness = 1e-4; // km

struct PathLayers {
    int FirstIndex = 1;            // index of the first layer in the standard numbering
    std::vector<double> Thickness; // km, lowest layer first
    std::vector<double> Bottom;    // km above mean sea level

    std::size_t Count() const { return Thickness.size(); }
    // The top of layer k (k counted from 0 here).
    double TopOf(std::size_t k) const { return Bottom[k] + Thickness[k]; }
};

// The 922 standard layers from 0 km; the last one is kept whole and ends
// near 100.46 km.
PathLayers StandardLayers();

// The standard layers that contain LowerHeight to UpperHeight, rescaled so
// that they start at LowerHeight and add up to UpperHeight - LowerHeight
// exactly. Needs 0 <= LowerHeight < UpperHeight <= 100 (not checked here).
PathLayers LayersBetween(double LowerHeight, double UpperHeight);

// The layering a path between the two heights uses: the standard layers from
// the ground to the top of the atmosphere (0 to 100 km), LayersBetween in
// every other case.
PathLayers LayersForPath(double LowerHeight, double UpperHeight);
