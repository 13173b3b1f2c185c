// CoverGraph: the coverage raster. Every value of the host's grid is put
// into a colour band by the levels and written as one byte of an 8-bit
// bottom-up palette picture, flat or lifted column by column over a curved
// earth; Paint then stretches that picture over the plot area.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMaxLevels = 235;
// Below and above every value the grid may hold; they end the band search.
constexpr double kSentinel = 10000000.0;
// The host marks a cell without data with exactly this single-precision value.
constexpr float kNoData = 999.9f;

// Raster values with a fixed meaning (indices into the colour table).
constexpr unsigned char kNoDataValue = 19;     // grey
constexpr unsigned char kLineValue = 22;       // black: column edges, marker height
constexpr unsigned char kGridValue = 27;       // silver: curved grid lines
constexpr unsigned char kBackgroundValue = 35; // white: beyond the last level

// The band of a value among thresholds t[1..levels], with t[0] and
// t[levels + 1] holding the sentinels. The index stays where the last value
// left it, so a smooth field costs a comparison or two per value instead of
// a search through all levels. The index never leaves 1 .. levels + 1, so a
// value beyond a sentinel (or unsorted levels) still ends the search inside
// the table.
class BandSearch {
public:
    BandSearch(const double* thresholds, int levels, bool descending)
        : t_(thresholds), outside_(levels + 1), descending_(descending)
    {}

    // 1 .. levels, or levels + 1 for a value that belongs to no band.
    int Find(double a)
    {
        if (descending_) {
            while (b_ < outside_ && a < t_[b_])
                ++b_;
            while (b_ > 1 && a >= t_[b_ - 1])
                --b_;
        } else {
            while (b_ < outside_ && a > t_[b_])
                ++b_;
            while (b_ > 1 && a <= t_[b_ - 1])
                --b_;
        }
        return b_;
    }

private:
    const double* t_;
    int outside_;
    bool descending_;
    int b_ = 1;
};

// Rows of the grid that a height of yUnits above YMin takes: the grid's rows
// span the y range. Without a y range there are no rows to count in.
std::int64_t RowsFor(double yUnits, int rows, double yRange)
{
    const double r = rows * yUnits / yRange + 0.5;
    if (!(yRange > 0.0) || !std::isfinite(r))
        return 0;
    return qv::TruncToInt(r);
}

// Bitmap rows are whole multiples of 4 bytes, and at least one byte larger
// than the shown part.
std::int64_t PaddedSize(std::int64_t shown)
{
    return (shown / 4 + 1) * 4;
}

} // namespace

void GraphPanel::CoverGraph()
{
    // A count beyond the level table would read past it; no levels at all
    // leaves every value outside the bands.
    if (FLevelCount > kMaxLevels)
        FLevelCount = kMaxLevels;
    if (FLevelCount < 0)
        FLevelCount = 0;
    if (FCoverColumns <= 0 || FCoverRows <= 0 || FCoverData == nullptr)
        return;

    // The ranges, scales and the largest drop follow cover mode before the
    // raster is sized from them: on entering cover mode, and after a zoom or
    // a double-click, which change the ranges but leave the drop and the
    // scales of the last paint behind.
    FCoverMode = true;
    SetScale();
    SetScale();

    const int columns = FCoverColumns;
    const int rows = FCoverRows;
    const double yRange = FYMax - FYMin;

    // The shown part: the grid, plus the rows the largest drop lifts the
    // middle of a curved earth by (an earth curving the other way lowers
    // the middle, down to one row of the grid left).
    std::int64_t bulge = FCurvature ? RowsFor(FCurvDrop, rows, yRange) : 0;
    bulge = std::max<std::int64_t>(bulge, 1 - std::int64_t(rows));
    const std::int64_t shownHeight = rows + bulge;
    const std::int64_t w = PaddedSize(columns);
    const std::int64_t h = PaddedSize(shownHeight);
    // The raster is as large as the arc needs, up to the limit; beyond it no
    // part of it is drawn (a cut arc would show a wrong picture), and Paint
    // says why the plot area is empty.
    FRasterTooLarge = w * h > static_cast<std::int64_t>(kMaxRasterBytes);
    if (FRasterTooLarge) {
        FRasterBitmap.reset();
        FRasterBits = nullptr;
        FRasterWidth = 0;
        FRasterHeight = 0;
        FCoverMode = true;
        if (!FNoPaint)
            Paint();
        return;
    }
    FRasterWidth = columns;
    FRasterHeight = static_cast<int>(shownHeight);
    if (FBitmapInfo) {
        FBitmapInfo->bmiHeader.biWidth = static_cast<std::int32_t>(w);
        FBitmapInfo->bmiHeader.biHeight = static_cast<std::int32_t>(h);
    }
    const std::size_t pixelCount = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    FRasterBitmap = std::make_unique_for_overwrite<unsigned char[]>(pixelCount);
    FRasterBits = FRasterBitmap.get();
    unsigned char* const bits = FRasterBits;

    // Sentinels around the levels for the band search; the slot above the
    // last level is the host's and is given back afterwards.
    const int levels = FLevelCount;
    const double saved = FLevel[levels + 1];
    FLevel[0] = FLevelsDescending ? kSentinel : -kSentinel;
    FLevel[levels + 1] = FLevelsDescending ? -kSentinel : kSentinel;

    if (FMarkerY < FYMin)
        FMarkerY = FYMin;
    if (FMarkerY > FYMax)
        FMarkerY = FYMax;

    // Raster value of each band index, the index past the last level being
    // the background.
    unsigned char valueOf[kMaxLevels + 2];
    for (int b = 1; b <= levels; ++b)
        valueOf[b] = FLevelColor[b];
    valueOf[levels + 1] = kBackgroundValue;
    valueOf[0] = kBackgroundValue; // never found; keeps the table defined

    BandSearch band(FLevel, levels, FLevelsDescending);

    if (!FCurvature) {
        std::fill_n(bits, pixelCount, static_cast<unsigned char>(0));
        // Columns in order, rows from the bottom up: the band index carries
        // from each value to the next in this order.
        for (int j = 0; j < columns; ++j) {
            const float* column = FCoverData[j];
            unsigned char* out = bits + j;
            for (int k = 0; k < rows; ++k, out += w) {
                const float a = column[k];
                *out = a == kNoData ? kNoDataValue : valueOf[band.Find(a)];
            }
        }
    } else {
        std::fill_n(bits, pixelCount, kBackgroundValue);
        auto put = [bits, w, h](int j, std::int64_t row, unsigned char value) {
            if (row >= 0 && row < h)
                bits[j + row * w] = value;
        };

        // Grid heights and the marker height, in rows above the column's
        // lifted bottom; the same for every column.
        std::vector<std::int64_t> gridRows;
        if (FYNumbers && FGrid) {
            const qv::plot::TickWalk walk{
                FYMin, FYMax, FYTick, qv::plot::TickFirst::AboveMin, qv::plot::TickLast::BelowMax};
            qv::plot::ForEachTick(
                walk, [&](double c) { gridRows.push_back(RowsFor(c - FYMin, rows, yRange)); });
        }
        const std::int64_t markerRow = RowsFor(FMarkerY - FYMin, rows, yRange);

        // Column positions by repeated addition from XMin; a single column
        // stands at XMin (there is no spacing to speak of).
        const double dx = columns > 1 ? (FXMax - FXMin) / (columns - 1) : 0.0;
        double x = FXMin;
        for (int j = 0; j < columns; ++j, x += dx) {
            const double drop = qv::plot::DropAt(x, FXMin, FXMax, FCurvFactor);
            const std::int64_t lift = RowsFor(drop, rows, yRange);
            const float* column = FCoverData[j];
            for (int k = 0; k < rows; ++k) {
                const float a = column[k];
                if (a == kNoData) {
                    put(j, k + lift, kNoDataValue);
                    continue;
                }
                const int b = band.Find(a);
                if (b != levels + 1)
                    put(j, k + lift, valueOf[b]);
            }
            for (std::int64_t r : gridRows)
                put(j, r + lift, kGridValue);
            if (FShowMarker)
                put(j, markerRow + lift, kLineValue);
            put(j, lift, kLineValue);
            put(j, lift + rows - 1, kLineValue);
        }
    }

    FLevel[levels + 1] = saved;

    FCoverMode = true;
    if (!FNoPaint)
        Paint();
}
