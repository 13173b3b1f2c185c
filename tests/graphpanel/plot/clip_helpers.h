#pragma once
// The pre-clip's work points collected into a list, for tests that compare
// them with a hand-worked list or draw them one by one.

#include "controls/graphpanel/plot/curveclip.h"

#include <vector>

namespace qvtest {

// One point of the work list as the pre-clip leaves it: a gap carries the
// marker in y.
struct WorkPoint {
    double x, y;
    friend bool operator==(const WorkPoint&, const WorkPoint&) = default;
};

inline std::vector<WorkPoint> PreClipList(
    const double* x, const double* y, int first, int last, const qv::plot::PlotRange& r)
{
    std::vector<WorkPoint> out;
    qv::plot::PreClip(x, y, first, last, r, qv::plot::PointSink{[&](double px, double py, bool gap) {
        out.push_back({px, gap ? qv::plot::kGapMarker : py});
    }});
    return out;
}

} // namespace qvtest
