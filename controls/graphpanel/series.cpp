// The series store: ten slots of curve copies. Pen style, width, colour and
// visibility belong to the slot number, the data, point count and name to
// the series.

#include "controls/graphpanel/graphpanel.h"

#include <climits>
#include <functional>
#include <vector>

namespace {

// Values that mean "keep the slot's current setting".
constexpr int kKeepStyle = -1;
constexpr int kKeepWidth = -1;

// The store reads x[first .. last] and y[first .. last] of the caller's
// arrays; last = first - 1 is an empty series. Anything else would read
// outside those arrays, and such a call leaves the panel alone.
bool ValidSource(const double* x, const double* y, int first, int last)
{
    if (first < 0 || last < first - 1 || last == INT_MAX)
        return false;
    return last < first || (x != nullptr && y != nullptr);
}

// True when p points into the n values from base on.
bool PointsInto(const double* p, const double* base, int n)
{
    if (p == nullptr || base == nullptr || n <= 0)
        return false;
    return std::greater_equal<const double*>()(p, base) && std::less<const double*>()(p, base + n);
}

// Keeps the caller's values while the slot's old arrays are freed: a host
// may pass the panel's own arrays back (for example to shorten a series).
struct SourceCopy {
    std::vector<double> x, y;
    const double* px;
    const double* py;
    int first, last;

    SourceCopy(const GraphPanel& p, int slot, const double* xs, const double* ys, int f, int l)
        : px(xs), py(ys), first(f), last(l)
    {
        const int n = p.FLastIndex[slot] + 1;
        const bool aliased = last >= first
            && (PointsInto(xs + first, p.FXData[slot], n) || PointsInto(ys + first, p.FYData[slot], n)
                || PointsInto(xs + last, p.FXData[slot], n) || PointsInto(ys + last, p.FYData[slot], n));
        if (aliased) {
            x.assign(xs + first, xs + last + 1);
            y.assign(ys + first, ys + last + 1);
            px = x.data();
            py = y.data();
            first = 0;
            last = static_cast<int>(x.size()) - 1;
        }
    }
};

} // namespace

void GraphPanel::AddGraph(double* x, double* y, int first, int last, int style, int width, TColor color)
{
    if (FGraphCount == kMaxGraphs || !ValidSource(x, y, first, last))
        return;
    const int i = FGraphCount;
    FGraphCount += 1;
    if (style != kKeepStyle)
        FPenStyle[i] = style;
    if (width != kKeepWidth)
        FPenWidth[i] = width;
    if (color != qv::clBtnFace)
        FGraphColor[i] = color;
    StoreCurveCopy(i, x, y, first, last);
    FCoverMode = false;
    Paint();
}

void GraphPanel::UpdateGraph(
    int index, double* x, double* y, int first, int last, int style, int width, TColor color)
{
    if (index < 0 || !ValidSource(x, y, first, last))
        return;
    if (index > FGraphCount - 1) {
        // An update of a slot that does not exist appends.
        if (FGraphCount == kMaxGraphs)
            return;
        FGraphCount += 1;
        index = FGraphCount - 1;
    }
    const SourceCopy src(*this, index, x, y, first, last);
    StoreCurveCopy(index, src.px, src.py, src.first, src.last);
    if (style != kKeepStyle)
        FPenStyle[index] = style;
    if (width != kKeepWidth)
        FPenWidth[index] = width;
    if (color != qv::clBtnFace)
        FGraphColor[index] = color;
    FCoverMode = false;
    Paint();
}

void GraphPanel::UpdateGraphOnly(int index, double* x, double* y, int first, int last)
{
    if (index < 0 || index > FGraphCount - 1 || !ValidSource(x, y, first, last))
        return;
    // Uses the scale of the last paint: no rescale, no full repaint, and
    // neither visibility nor FNoPaint are consulted.
    PlotArray(FXData[index], FYData[index], 0, FLastIndex[index], FPenStyle[index], FPenWidth[index], FColor);
    const SourceCopy src(*this, index, x, y, first, last);
    StoreCurveCopy(index, src.px, src.py, src.first, src.last);
    PlotArray(FXData[index], FYData[index], 0, FLastIndex[index], FPenStyle[index], FPenWidth[index],
        FGraphColor[index]);
    update();
}

void GraphPanel::DelGraph(int index)
{
    if (index < 0 || index > FGraphCount - 1)
        return;
    // The following series move down with their data, point count and name;
    // pens, colours and visibility stay with the slots.
    for (int j = index; j < FGraphCount - 1; ++j) {
        MoveCurve(j + 1, j);
        FGraphName[j] = FGraphName[j + 1];
    }
    FreeCurve(FGraphCount - 1);
    FGraphCount -= 1;
    Paint();
}

void GraphPanel::ResetGraph(int index)
{
    if (index < 0 || index > FGraphCount - 1)
        return;
    double* dependent = FYIndependent ? FXData[index] : FYData[index];
    if (dependent != nullptr) {
        for (int j = 0; j <= FLastIndex[index]; ++j)
            dependent[j] = 0.0;
    }
    Paint();
}

void GraphPanel::DelAllGraphs()
{
    for (int i = 0; i < FGraphCount; ++i)
        FreeCurve(i);
    FGraphCount = 0;
    Paint();
}
