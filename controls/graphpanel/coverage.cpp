// CoverGraph: the coverage raster. Every value of the host's grid is put
// into a colour band by the levels and written as one byte of an 8-bit
// bottom-up palette picture, flat or lifted column by column over a curved
// earth; Paint then stretches that picture over the plot area.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/bands.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The level table holds the two sentinels of the band search around the
// most levels there may be.
static_assert(GraphPanel::kLevelSlots == qv::plot::kMaxLevels + 2);

// The host marks a cell without data with exactly this single-precision value.
constexpr float kNoData = 999.9f;

// Raster values with a fixed meaning (indices into the colour table).
constexpr unsigned char kNoDataValue = 19;     // grey
constexpr unsigned char kLineValue = 22;       // black: column edges, marker height
constexpr unsigned char kGridValue = 27;       // silver: curved grid lines
constexpr unsigned char kBackgroundValue = 35; // white: beyond the last level

} // namespace

void GraphPanel::CoverGraph()
{
    // A count beyond the level table would read past it; no levels at all
    // leaves every value outside the bands.
    FLevelCount = qv::plot::LevelCountOf(FLevelCount);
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
    std::int64_t bulge = FCurvature ? qv::plot::RowsFor(FCurvDrop, rows, yRange) : 0;
    bulge = std::max<std::int64_t>(bulge, 1 - std::int64_t(rows));
    const std::int64_t shownHeight = rows + bulge;
    const std::int64_t w = qv::plot::PaddedSize(columns);
    const std::int64_t h = qv::plot::PaddedSize(shownHeight);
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
    FLevel[0] = FLevelsDescending ? qv::plot::kBandSentinel : -qv::plot::kBandSentinel;
    FLevel[levels + 1] = FLevelsDescending ? -qv::plot::kBandSentinel : qv::plot::kBandSentinel;

    if (FMarkerY < FYMin)
        FMarkerY = FYMin;
    if (FMarkerY > FYMax)
        FMarkerY = FYMax;

    // Raster value of each band index, the index past the last level being
    // the background.
    unsigned char valueOf[qv::plot::kMaxLevels + 2];
    for (int b = 1; b <= levels; ++b)
        valueOf[b] = FLevelColor[b];
    valueOf[levels + 1] = kBackgroundValue;
    valueOf[0] = kBackgroundValue; // never found; keeps the table defined

    qv::plot::BandSearch band(FLevel, levels, FLevelsDescending);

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
                walk, [&](double c) { gridRows.push_back(qv::plot::RowsFor(c - FYMin, rows, yRange)); });
        }
        const std::int64_t markerRow = qv::plot::RowsFor(FMarkerY - FYMin, rows, yRange);

        // Column positions by repeated addition from XMin; a single column
        // stands at XMin (there is no spacing to speak of).
        const double dx = columns > 1 ? (FXMax - FXMin) / (columns - 1) : 0.0;
        double x = FXMin;
        for (int j = 0; j < columns; ++j, x += dx) {
            const double drop = qv::plot::DropAt(x, FXMin, FXMax, FCurvFactor);
            const std::int64_t lift = qv::plot::RowsFor(drop, rows, yRange);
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
