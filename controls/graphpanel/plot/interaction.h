#pragma once
// The arithmetic of the panel's optional interactions: the point of the
// curves nearest the cursor, zooming about a point, panning, the stack of
// views to step back through, the rows of the series legend, and where a
// readout box goes so that it never covers the point it describes. Pixels
// here are the panel's own (columns right, rows down).

#include "controls/graphpanel/plot/axis_map.h"
#include "controls/graphpanel/plot/scale.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv::plot {

// --- positions along an axis, unsnapped -------------------------------------------

// Where a pixel lies along an axis, in the axis's own coordinate (the value
// on a linear axis, its logarithm on a logarithmic one), neither snapped
// nor clamped: the zoom and the pan need the exact place under the cursor.
// xAxis: pixel is a column; otherwise a row. Without a scale, the range's
// start.
double AxisCoordinateAt(const AxisMap& m, double pixel, bool xAxis);

// The value of an axis coordinate (10^u on a logarithmic axis).
double ValueOfCoordinate(const AxisMap& m, double u);

// --- the nearest point --------------------------------------------------------------

// A point of a curve by its curve and index, with the pixel it is drawn
// at and its squared distance in pixels from the cursor.
struct NearestPoint {
    int Curve = -1; // -1: none
    int Index = -1;
    int Column = 0;
    int Row = 0;
    double Distance2 = 0.0;
};

// The point nearest the cursor (in pixels) among the shown curves' points
// that lie within both ranges; gap markers, values that are not finite and,
// on a logarithmic axis, values that have no logarithm are skipped. visible
// has one flag per curve (a shorter span counts the rest as visible). On a
// tie the earlier curve and the earlier point win.
NearestPoint FindNearestPoint(std::span<const SeriesView> curves, std::span<const bool> visible,
    const AxisMap& x, const AxisMap& y, int cursorColumn, int cursorRow);

// --- zoom about a point, pan -------------------------------------------------------------

// The factor a wheel turn scales the shown range by: 0.8 per notch (120
// units of angle) towards the user's zoom-in direction (positive delta), its
// inverse the other way; any fraction of a notch in proportion.
double WheelZoomFactor(int angleDelta);

// The range [lo, hi] scaled by factor about the value at anchor, which
// keeps its place: on a logarithmic axis the logarithms are scaled. The
// result is ordered like the input. Without a usable result (a range that
// is not finite, not above zero on a log axis, or an empty one) the range
// stays as it is.
Range ZoomAbout(Range r, double anchor, double factor, bool log);

// The range an axis shows after the view was dragged from pixel `from` to
// pixel `to` along it: the value that was under the cursor stays under it.
// The map is the one of the view when the drag began.
Range PanRange(const AxisMap& m, double from, double to, bool xAxis);

// --- the views to step back through ---------------------------------------------------

struct View {
    double XMin = 0.0, XMax = 1.0, YMin = 0.0, YMax = 1.0;
    bool XAuto = false, YAuto = false;
    friend bool operator==(const View&, const View&) = default;
};

// The views before each change, the latest on top. A view equal to the one
// on top is not kept twice; beyond the capacity the oldest goes.
class ViewHistory {
public:
    static constexpr std::size_t kCapacity = 100;

    void Push(const View& v);
    std::optional<View> Pop();
    void Clear() { FViews.clear(); }
    std::size_t Size() const { return FViews.size(); }
    bool Empty() const { return FViews.empty(); }

private:
    std::vector<View> FViews;
};

// --- the series legend in rows ---------------------------------------------------------

// Where each entry of the series legend goes: its row (0 the top one) and
// the column its sample line starts at. An entry is a 35-pixel sample, 5
// pixels, its name and 20 pixels before the next; the first of a row starts
// at column 3. An entry that would end past the panel's right edge starts
// a further row, unless it is the first of its row (a name wider than the
// panel has a row of its own). All entries fit one row exactly when the
// legend is as it was drawn before rows existed.
struct LegendSlot {
    int Row = 0;
    int Column = 0;
};

std::vector<LegendSlot> LegendSlots(std::span<const int> nameWidths, int panelWidth);

// The rows the entries take (1 with no entries: the legend's line is kept).
int LegendRowCount(std::span<const LegendSlot> slots);

// --- the readout box -----------------------------------------------------------------------

struct Box {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Covers(int column, int row) const
    {
        return column >= Left && column < Left + Width && row >= Top && row < Top + Height;
    }
};

// Where a readout box of the given size goes for the point at (column,
// row): beside it, above right first, then below right, above left, below
// left, the first that lies wholly inside the area (the plot area); when
// none does, the one with the most of it inside, moved into the area as far
// as that leaves the point uncovered. The box never covers the point.
Box PlaceReadout(int column, int row, int width, int height, const Box& area);

// --- texts -------------------------------------------------------------------------------------

// The unit an axis label names: the text in its last parentheses ("Range
// (km)" -> "km"), or a label of one word as a whole ("dB/km"); otherwise
// none.
std::string UnitOfLabel(const std::string& label);

// The band of a coverage value among thresholds t[1 .. levels] (t[0] and
// t[levels + 1] are not read): 1 .. levels, or levels + 1 beyond the last.
// Ascending thresholds put a value v in band b when t[b-1] < v <= t[b];
// descending ones when t[b-1] > v >= t[b].
int BandOfValue(const double* thresholds, int levels, bool descending, double v);

// The cell of a grid of `cells` stretched over `pixels` pixels that the
// pixel at offset (from the first pixel) shows: the one under the pixel's
// centre, as the panel's raster stretch takes it, clamped into the grid.
int StretchedCell(std::int64_t offset, int pixels, int cells);

} // namespace qv::plot
