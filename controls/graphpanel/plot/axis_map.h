#pragma once
// The one mapping between data values and pixels, per axis. A plot area
// runs along each axis from its first pixel (the left column, the top row)
// for its length; x columns grow with the data, y rows against it, and a
// reversed axis turns that round. A logarithmic axis is the same map over
// log10 of the values: its scale counts pixels per decade, and a value
// with no logarithm (<= 0) lies infinitely far below the range.
//
// Forward conversions add 0.5 and drop the fraction (toward zero), without
// clamping to the plot; the result stays within reach of the picture
// (ClampPixel). Backward conversions snap to the axis resolution and clamp
// into the range. The order of every floating-point operation is fixed:
// pictures are compared pixel for pixel.

#include "controls/graphpanel/plot/log_scale.h"
#include "controls/graphpanel/plot/pixels.h"
#include "controls/graphpanel/plot/scale.h"

#include <cmath>
#include <cstdint>

namespace qv::plot {

struct AxisMap {
    double Min = 0.0, Max = 1.0;
    double Scale = 0.0;      // pixels per data unit
    double Resolution = 1.0; // snap step of the backward conversion
    int Start = 0;           // first pixel of the plot area along the axis
    int Length = 0;          // pixels of the plot area along the axis
    bool Reversed = false;
    bool Log = false; // the axis runs over log10 of the values
};

// Where v lies along the axis from the range's start, in data units (in
// decades on a logarithmic axis).
inline double FromStart(const AxisMap& m, double v)
{
    if (m.Log)
        return (OnLogAxis(v) ? std::log10(v) : -HUGE_VAL) - std::log10(m.Min);
    return v - m.Min;
}

// A logarithmic axis as the linear axis over the logarithms that it is:
// its range's ends become their logarithms. A linear axis stays as it is.
inline AxisMap OverLogarithms(const AxisMap& m)
{
    if (!m.Log)
        return m;
    AxisMap linear = m;
    linear.Min = std::log10(m.Min);
    linear.Max = std::log10(m.Max);
    linear.Log = false;
    return linear;
}

// x: the column before truncation, the margin added first.
inline double RawColumn(const AxisMap& m, double x)
{
    return m.Reversed ? m.Start + 0.5 + m.Length - FromStart(m, x) * m.Scale
                      : FromStart(m, x) * m.Scale + 0.5 + m.Start;
}

inline int ToColumn(const AxisMap& m, double x)
{
    return PixelOf(RawColumn(m, x));
}

// y: the offset from the range's bottom, before truncation; the row is then
// counted from the plot's bottom (or, reversed, its top) in whole pixels.
inline double RawRowOffset(const AxisMap& m, double y)
{
    return FromStart(m, y) * m.Scale + 0.5;
}

inline int RowOfOffset(const AxisMap& m, std::int64_t offset)
{
    return ClampPixel(
        m.Reversed ? std::int64_t(m.Start) + offset : std::int64_t(m.Start) + m.Length - offset);
}

inline int ToRow(const AxisMap& m, double y)
{
    return RowOfOffset(m, PixelOf(RawRowOffset(m, y)));
}

// Where x and y lie in pixels before any rounding: ToColumn and ToRow give
// the pixel nearest to these (for values the pixel range can hold). A
// drawing that keeps exact positions (a vector file) draws here.
inline double ExactColumn(const AxisMap& m, double x)
{
    return m.Reversed ? m.Start + m.Length - FromStart(m, x) * m.Scale : m.Start + FromStart(m, x) * m.Scale;
}

inline double ExactRow(const AxisMap& m, double y)
{
    return m.Reversed ? m.Start + FromStart(m, y) * m.Scale : m.Start + m.Length - FromStart(m, y) * m.Scale;
}

inline double ClampToRange(double v, double lo, double hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

// A value picked on a logarithmic axis from its logarithm u: snapped in the
// logarithm (the resolution is a step in decades) and kept in the range,
// the upper end tested first.
inline double LogValueInRange(const AxisMap& m, double u)
{
    const double v = SnapInLogarithm(std::pow(10.0, u), m.Resolution);
    return v > m.Max ? m.Max : (v < m.Min ? m.Min : v);
}

// x of a column. Without a scale every column stands for the range's start.
inline double ColumnToData(const AxisMap& m, int px)
{
    const std::int64_t pixels
        = m.Reversed ? std::int64_t(m.Start) + m.Length - px : std::int64_t(px) - m.Start;
    if (m.Log)
        return LogValueInRange(
            m, std::log10(m.Min) + (m.Scale != 0.0 ? static_cast<double>(pixels) / m.Scale : 0.0));
    const double v = m.Scale != 0.0 ? m.Min + static_cast<double>(pixels) / m.Scale : m.Min;
    return ClampToRange(SnapToResolution(v, m.Resolution), m.Min, m.Max);
}

// y of a row: counted from the range's top at the plot's top edge (from its
// bottom when reversed).
inline double RowToData(const AxisMap& m, int py)
{
    const double pixels = static_cast<double>(std::int64_t(py) - m.Start);
    if (m.Log) {
        const double step = m.Scale != 0.0 ? pixels / m.Scale : 0.0;
        return LogValueInRange(m, m.Reversed ? std::log10(m.Min) + step : std::log10(m.Max) - step);
    }
    double v;
    if (m.Scale == 0.0)
        v = m.Reversed ? m.Min : m.Max;
    else
        v = m.Reversed ? m.Min + pixels / m.Scale : m.Max - pixels / m.Scale;
    return ClampToRange(SnapToResolution(v, m.Resolution), m.Min, m.Max);
}

// The fast test: every value inside the range maps to a pixel well inside
// the int range and short of kFarPixel, so a plain truncation gives what
// ToColumn (ToRow) gives; the conversions are monotonic, so the two ends of
// the range decide. False for an undefined scale.
inline bool FarInside(double v)
{
    return std::fabs(v) < kFarPixel / 2;
}

inline bool PlainColumns(const AxisMap& m)
{
    return FarInside(RawColumn(m, m.Min)) && FarInside(RawColumn(m, m.Max));
}

inline bool PlainRows(const AxisMap& m)
{
    return FarInside(RawRowOffset(m, m.Min)) && FarInside(RawRowOffset(m, m.Max))
        && FarInside(static_cast<double>(m.Start) + m.Length);
}

} // namespace qv::plot
