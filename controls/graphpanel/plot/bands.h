#pragma once
// Bands of values: the coverage raster's levels (which band a value falls
// in, how many levels there may be, how grid rows and raster sizes are
// counted) and the ducts of a vertical profile.

#include "controls/graphpanel/plot/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv::plot {

// The most levels a coverage raster has (and its legend shows): one raster
// value each, from the palette's values 10 to 244.
inline constexpr int kMaxLevels = 235;

// A level count as the raster and its legend take it: no more levels than
// there may be, and none for a negative count.
inline int LevelCountOf(int count)
{
    return std::clamp(count, 0, kMaxLevels);
}

// Below and above every value a grid may hold; they end the band search.
inline constexpr double kBandSentinel = 10000000.0;

// The band of a value among thresholds t[1..levels], with t[0] and
// t[levels + 1] holding the sentinels. The index stays where the last value
// left it, so a smooth field costs a comparison or two per value instead of
// a search through all levels. The index never leaves 1 .. levels + 1, so a
// value beyond a sentinel (or unsorted levels) still ends the search inside
// the table.
class BandSearch {
public:
    BandSearch(const double* thresholds, int levels, bool descending)
        : FThresholds(thresholds), FOutside(levels + 1), FDescending(descending)
    {}

    // 1 .. levels, or levels + 1 for a value that belongs to no band.
    int Find(double a)
    {
        const double* t = FThresholds;
        if (FDescending) {
            while (FBand < FOutside && a < t[FBand])
                ++FBand;
            while (FBand > 1 && a >= t[FBand - 1])
                --FBand;
        } else {
            while (FBand < FOutside && a > t[FBand])
                ++FBand;
            while (FBand > 1 && a <= t[FBand - 1])
                --FBand;
        }
        return FBand;
    }

private:
    const double* FThresholds;
    int FOutside;
    bool FDescending;
    int FBand = 1;
};

// Rows of a grid of the given rows that a height of yUnits above the range's
// bottom takes: the grid's rows span the y range. Without a y range there
// are no rows to count in.
inline std::int64_t RowsFor(double yUnits, int rows, double yRange)
{
    const double r = rows * yUnits / yRange + 0.5;
    if (!(yRange > 0.0) || !std::isfinite(r))
        return 0;
    return TruncToInt(r);
}

// Bitmap rows are whole multiples of 4 bytes, and at least one byte larger
// than the shown part.
inline std::int64_t PaddedSize(std::int64_t shown)
{
    return (shown / 4 + 1) * 4;
}

// One duct of a vertical profile, by its heights.
struct DuctBand {
    double Top = 0.0;
    double Bottom = 0.0;
};

// The ducts of a profile of n points, x values against rising heights y,
// from the top down. A duct starts where x decreases with height and
// reaches down to where the profile comes back to the value at its top
// (between two points, by straight interpolation), or to the bottom of the
// profile.
std::vector<DuctBand> DuctBands(const double* x, const double* y, std::int64_t n);

} // namespace qv::plot
