/*
 * Turns cursor positions, wheel turns and drags into data positions, new ranges, legend places and
 * readout places. Zooming and panning share one scheme: a range end is taken to the axis's own
 * coordinate, scaled or shifted there, and brought back through a power of ten on a logarithmic
 * axis. A result that cannot be shown gives back the old range. Only the view history keeps state
 * between calls.
 */
#include "controls/graphpanel/plot/interaction.h"

#include "controls/graphpanel/plot/bands.h"
#include "controls/graphpanel/plot/gap.h"
#include "controls/graphpanel/plot/log_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv::plot {

namespace {

// The axis coordinate of a range end: its logarithm on a log axis.
double CoordinateOf(const AxisMap& m, double v)
{
    return m.Log ? std::log10(v) : v;
}

// The gap marker is itself a finite number, so it needs its own test beside the one for
// finiteness.
bool Plottable(const AxisMap& m, double v)
{
    if (v == kGapMarker || !std::isfinite(v))
        return false;
    return !m.Log || OnLogAxis(v);
}

} // namespace

// Plain division, so fractions of a pixel survive. With Start 10, Length 100, Scale 2 and a range
// from 0, column 30 gives 20 / 2 = 10, or (110 - 30) / 2 = 40 when reversed.
double AxisCoordinateAt(const AxisMap& m, double pixel, bool xAxis)
{
    const double lo = CoordinateOf(m, m.Min), hi = CoordinateOf(m, m.Max);
    if (m.Scale == 0.0 || !std::isfinite(m.Scale))
        return lo;
    if (xAxis) {
        // Columns count from the left edge (from the right edge reversed).
        const double pixels = m.Reversed ? m.Start + m.Length - pixel : pixel - m.Start;
        return lo + pixels / m.Scale;
    }
    // Rows count down from the top edge, where the range ends (where it
    // starts, reversed).
    const double pixels = pixel - m.Start;
    return m.Reversed ? lo + pixels / m.Scale : hi - pixels / m.Scale;
}

double ValueOfCoordinate(const AxisMap& m, double u)
{
    return m.Log ? std::pow(10.0, u) : u;
}

// Distance is taken between whole pixels as drawn, so the axes' different units do not distort it.
// Last is an inclusive index; a negative one means no points.
NearestPoint FindNearestPoint(std::span<const SeriesView> curves, std::span<const bool> visible,
    const AxisMap& x, const AxisMap& y, int cursorColumn, int cursorRow)
{
    NearestPoint best;
    best.Distance2 = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < curves.size(); ++c) {
        if (c < visible.size() && !visible[c])
            continue;
        const SeriesView& s = curves[c];
        if (s.X == nullptr || s.Y == nullptr)
            continue;
        for (int i = 0; i <= s.Last; ++i) {
            const double vx = s.X[i], vy = s.Y[i];
            if (!Plottable(x, vx) || !Plottable(y, vy))
                continue;
            if (vx < x.Min || vx > x.Max || vy < y.Min || vy > y.Max)
                continue;
            const int column = ToColumn(x, vx), row = ToRow(y, vy);
            const double dx = static_cast<double>(column) - cursorColumn;
            const double dy = static_cast<double>(row) - cursorRow;
            const double d2 = dx * dx + dy * dy;
            if (d2 < best.Distance2) {
                best = {static_cast<int>(c), i, column, row, d2};
            }
        }
    }
    // With no candidate, the infinity used as the starting distance must not reach the caller.
    if (best.Curve < 0)
        best.Distance2 = 0.0;
    return best;
}

double WheelZoomFactor(int angleDelta)
{
    return std::pow(0.8, static_cast<double>(angleDelta) / 120.0);
}

Range ZoomAbout(Range r, double anchor, double factor, bool log)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return r;
    if (log && !(OnLogAxis(r.Min) && OnLogAxis(r.Max) && OnLogAxis(anchor)))
        return r;
    const double lo = log ? std::log10(r.Min) : r.Min;
    const double hi = log ? std::log10(r.Max) : r.Max;
    const double a = log ? std::log10(anchor) : anchor;
    const double nlo = a - (a - lo) * factor;
    const double nhi = a + (hi - a) * factor;
    Range out{log ? std::pow(10.0, nlo) : nlo, log ? std::pow(10.0, nhi) : nhi};
    if (!std::isfinite(out.Min) || !std::isfinite(out.Max) || !(out.Max > out.Min))
        return r;
    // A power of ten can underflow to zero, which is finite and in order but has no logarithm.
    if (log && !(OnLogAxis(out.Min) && OnLogAxis(out.Max)))
        return r;
    return out;
}

// With 0 to 50 at Scale 2, dragging 20 columns to the right on an axis that is not reversed shifts
// by -10 and shows -10 to 40.
Range PanRange(const AxisMap& m, double from, double to, bool xAxis)
{
    if (m.Log && !(OnLogAxis(m.Min) && OnLogAxis(m.Max)))
        return {m.Min, m.Max};
    const double shift = AxisCoordinateAt(m, from, xAxis) - AxisCoordinateAt(m, to, xAxis);
    const Range out{ValueOfCoordinate(m, CoordinateOf(m, m.Min) + shift),
        ValueOfCoordinate(m, CoordinateOf(m, m.Max) + shift)};
    if (!std::isfinite(out.Min) || !std::isfinite(out.Max) || !(out.Max > out.Min))
        return {m.Min, m.Max};
    return out;
}

void ViewHistory::Push(const View& v)
{
    if (!FViews.empty() && FViews.back() == v)
        return;
    if (FViews.size() >= kCapacity)
        FViews.erase(FViews.begin());
    FViews.push_back(v);
}

std::optional<View> ViewHistory::Pop()
{
    if (FViews.empty())
        return std::nullopt;
    const View v = FViews.back();
    FViews.pop_back();
    return v;
}

std::vector<LegendSlot> LegendSlots(std::span<const int> nameWidths, int panelWidth)
{
    constexpr int kFirst = 3, kSample = 40, kAfter = 20;
    std::vector<LegendSlot> slots;
    slots.reserve(nameWidths.size());
    std::int64_t x = kFirst;
    int row = 0;
    bool rowEmpty = true;
    for (int w : nameWidths) {
        // The gap after a name does not count towards fitting. With two names of width 100 in a
        // 300-pixel panel, the first ends at 143; the second would run from 163 to 303, so it goes
        // to row 1, column 3.
        const std::int64_t end = x + kSample + std::max(w, 0);
        if (!rowEmpty && end > panelWidth) {
            ++row;
            x = kFirst;
        }
        slots.push_back({row, SaturateToInt(x)});
        x += kSample + std::int64_t(std::max(w, 0)) + kAfter;
        rowEmpty = false;
    }
    return slots;
}

// Rows never decrease along the slots, so the last slot holds the highest.
int LegendRowCount(std::span<const LegendSlot> slots)
{
    return slots.empty() ? 1 : slots.back().Row + 1;
}

Box PlaceReadout(int column, int row, int width, int height, const Box& area)
{
    constexpr int kOffset = 8;
    const Box candidates[4] = {
        {column + kOffset, row - kOffset - height, width, height},
        {column + kOffset, row + kOffset, width, height},
        {column - kOffset - width, row - kOffset - height, width, height},
        {column - kOffset - width, row + kOffset, width, height},
    };
    // The area of a box that lies within the plot area. Each side is held at zero before
    // multiplying, since two negative sides would make a positive area.
    auto inside = [&](const Box& b) {
        const std::int64_t l = std::max<std::int64_t>(b.Left, area.Left);
        const std::int64_t t = std::max<std::int64_t>(b.Top, area.Top);
        const std::int64_t r
            = std::min<std::int64_t>(std::int64_t(b.Left) + b.Width, std::int64_t(area.Left) + area.Width);
        const std::int64_t d
            = std::min<std::int64_t>(std::int64_t(b.Top) + b.Height, std::int64_t(area.Top) + area.Height);
        return std::max<std::int64_t>(r - l, 0) * std::max<std::int64_t>(d - t, 0);
    };
    const std::int64_t whole = std::int64_t(std::max(width, 0)) * std::max(height, 0);
    std::size_t best = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (inside(candidates[i]) == whole)
            return candidates[i];
        if (inside(candidates[i]) > inside(candidates[best]))
            best = i;
    }
    // Moved into the area along each axis as far as the point stays clear:
    // a box beside the point horizontally may slide vertically over its row,
    // and the other way round, but not both.
    const Box b = candidates[best];
    // The lower limit is applied last, so a box larger than the area lines up with its left or top
    // edge.
    auto slide = [](int pos, int size, int lo, int hi) {
        if (pos + size > hi)
            pos = hi - size;
        if (pos < lo)
            pos = lo;
        return pos;
    };
    Box moved = b;
    moved.Top = slide(b.Top, height, area.Top, area.Top + area.Height);
    if (moved.Covers(column, row))
        moved.Top = b.Top;
    const Box vertical = moved;
    // The vertical slide may have brought the box level with the point's row, so a sideways slide
    // that reaches its column is taken back.
    moved.Left = slide(b.Left, width, area.Left, area.Left + area.Width);
    if (moved.Covers(column, row))
        moved.Left = vertical.Left;
    return moved;
}

std::string UnitOfLabel(const std::string& label)
{
    const std::size_t close = label.rfind(')');
    if (close != std::string::npos) {
        const std::size_t open = label.rfind('(', close);
        if (open != std::string::npos && close > open + 1)
            return label.substr(open + 1, close - open - 1);
    }
    if (!label.empty() && label.find(' ') == std::string::npos)
        return label;
    return {};
}

// The first threshold that holds v wins: 10, 20, 30 ascending put 20 in band 2 and 31 in band 4.
// NaN fails every comparison and lands beyond the last level.
int BandOfValue(const double* thresholds, int levels, bool descending, double v)
{
    const int n = LevelCountOf(levels);
    for (int b = 1; b <= n; ++b) {
        if (descending ? v >= thresholds[b] : v <= thresholds[b])
            return b;
    }
    return n + 1;
}

int StretchedCell(std::int64_t offset, int pixels, int cells)
{
    if (pixels <= 0 || cells <= 0)
        return 0;
    // The cell under the pixel's centre, as the raster is stretched.
    const std::int64_t num = (2 * offset + 1) * cells, den = 2 * std::int64_t(pixels);
    // Division truncates towards zero, so a negative remainder takes one off to give the floor.
    // With 10 pixels over 4 cells, offset 2 gives 20 / 20 = cell 1; offset -1 gives -4 / 20,
    // floored to -1 and clamped to 0.
    const std::int64_t cell = num / den - (num < 0 && num % den != 0);
    return static_cast<int>(std::clamp<std::int64_t>(cell, 0, cells - 1));
}

} // namespace qv::plot
