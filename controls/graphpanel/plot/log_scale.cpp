/*
 * Places ticks and snaps values by working on log10 and raising ten to the result. Each function
 * first passes its values through OnLogAxis, because log10 of zero or less is not finite; a
 * refused value comes back as a gap, an empty list or unchanged. Whole decades are found by
 * rounding with a small slack, so that rounding error in log10 neither loses a decade nor adds
 * one.
 */
#include "controls/graphpanel/plot/log_scale.h"

#include "controls/graphpanel/plot/gap.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cmath>

namespace qv::plot {

namespace {

// Decade exponents are compared with this much slack, so that log10 of a
// value written as 1000 or 0.001 still counts as a whole decade.
constexpr double kDecadeSlack = 1e-9;
// The 2 and 5 marks need this many pixels between 1 and 2 to stand apart.
constexpr double kMinorRoom = 6.0;

double Decade(long long k)
{
    return std::pow(10.0, static_cast<double>(k));
}

} // namespace

bool OnLogAxis(double v)
{
    return v > 0.0 && std::isfinite(v);
}

double LogOrGap(double v)
{
    return OnLogAxis(v) ? std::log10(v) : kGapMarker;
}

std::vector<LogTick> LogTicks(double min, double max, double pixelsPerDecade, int minSpacing)
{
    std::vector<LogTick> ticks;
    if (!OnLogAxis(min) || !OnLogAxis(max) || !(max > min) || !(pixelsPerDecade > 0.0)
        || !std::isfinite(pixelsPerDecade))
        return ticks;
    const double lo = std::log10(min);
    const double hi = std::log10(max);
    // Decades per labelled tick: 1, 2, 5, 10, 20, 50 ... with room enough.
    long long step = 1;
    // At 12 pixels per decade and a spacing of 50, steps 1 and 2 give 12 and 24 pixels, so step 5
    // with 60 is taken.
    for (long long base = 1; base < 1000000; base *= 10) {
        step = base;
        if (base * pixelsPerDecade >= minSpacing)
            break;
        step = 2 * base;
        if (2 * base * pixelsPerDecade >= minSpacing)
            break;
        step = 5 * base;
        if (5 * base * pixelsPerDecade >= minSpacing)
            break;
    }
    const long long first = static_cast<long long>(std::ceil(lo - kDecadeSlack));
    const long long last = static_cast<long long>(std::floor(hi + kDecadeSlack));
    int majors = 0;
    for (long long k = first; k <= last; ++k)
        if (((k % step) + step) % step == 0)
            ++majors;

    // Minor marks need every decade ticked; 1 to 2 is the gap measured, at about 0.301 of a
    // decade.
    const bool minors = step == 1 && pixelsPerDecade * std::log10(2.0) >= kMinorRoom;
    const bool labelMinors = minors && majors < 2 && pixelsPerDecade * std::log10(2.0) >= minSpacing;
    // Starts at the decade below min, whose 2 and 5 may still be in range: for 3 to 40, decade 0
    // adds only 5, then decade 1 adds 10 and 20.
    const long long from = static_cast<long long>(std::floor(lo + kDecadeSlack));
    for (long long k = std::min(from, first); k <= last && ticks.size() < kMaxTicks; ++k) {
        if (k >= first && ((k % step) + step) % step == 0)
            ticks.push_back({Decade(k), true, true});
        if (!minors)
            continue;
        for (double f : {2.0, 5.0}) {
            const double u = static_cast<double>(k) + std::log10(f);
            if (u >= lo - kDecadeSlack && u <= hi + kDecadeSlack && ticks.size() < kMaxTicks)
                ticks.push_back({f * Decade(k), false, labelMinors});
        }
    }
    return ticks;
}

void SnapOutwardToDecades(double& min, double& max)
{
    if (!OnLogAxis(min) || !OnLogAxis(max) || max < min)
        return;
    const double lo = std::floor(std::log10(min) + kDecadeSlack);
    double hi = std::ceil(std::log10(max) - kDecadeSlack);
    // Both ends on the same decade would leave an empty range, so 100 to 100 becomes 100 to 1000.
    if (hi <= lo)
        hi = lo + 1;
    min = std::pow(10.0, lo);
    max = std::pow(10.0, hi);
}

double SnapInLogarithm(double v, double stepInDecades)
{
    if (!OnLogAxis(v) || !(stepInDecades > 0.0) || !std::isfinite(stepInDecades))
        return v;
    // Adding 0.5 before floor picks the nearest step, halves going up: 40 with a step of 0.5 has
    // logarithm 1.602, snaps to 1.5 and returns about 31.6.
    const double u = std::floor(std::log10(v) / stepInDecades + 0.5) * stepInDecades;
    return std::pow(10.0, u);
}

} // namespace qv::plot
