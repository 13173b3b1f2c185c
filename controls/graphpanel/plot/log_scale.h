#pragma once
// The scale rules of a logarithmic axis, as pure functions: where its ticks
// fall, how an automatic range snaps out to whole decades, and how a value
// picked with the mouse snaps in the logarithm. A logarithmic axis is a
// linear axis over log10 of the values, so the panel's mapping, clipping
// and zoom work on log10 values; only values above zero have a place on it.

#include <vector>

namespace qv::plot {

// Whether v has a place on a logarithmic axis (a value <= 0 is a gap).
bool OnLogAxis(double v);

// A curve's coordinate as it is drawn along a logarithmic axis: its
// logarithm, or, without one, the gap marker, so the curve breaks there (a
// gap marker stays a gap).
double LogOrGap(double v);

struct LogTick {
    double Value = 0.0;
    bool Major = false;    // a decade, drawn with a full tick mark (and grid)
    bool Labelled = false; // carries its number
    friend bool operator==(const LogTick&, const LogTick&) = default;
};

// Ticks of the axis min .. max (0 < min < max) drawn pixelsPerDecade wide:
// decades, every one or every 2nd, 5th, 10th ... so that labelled ticks are
// at least minSpacing pixels apart; where one decade has room, the 2 and 5
// of each decade as minor marks, which are labelled too when the range
// holds fewer than two decades. In rising order, at most 100; empty for a
// range a logarithmic axis cannot show.
std::vector<LogTick> LogTicks(double min, double max, double pixelsPerDecade, int minSpacing);

// Widens 0 < min <= max outward to whole decades; a range inside one decade
// value (min == max == 10^k) becomes that decade and the next.
void SnapOutwardToDecades(double& min, double& max);

// v > 0 moved to the nearest whole step of the logarithm (a step in
// decades); other values and steps are returned as they are.
double SnapInLogarithm(double v, double stepInDecades);

} // namespace qv::plot
