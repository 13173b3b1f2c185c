#pragma once
// The panel's stored curves as the plot arithmetic's scans read them.

#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/scale.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace qv {

// The curves 0 .. FGraphCount - 1, hidden ones too.
struct SeriesViews {
    plot::SeriesView View[GraphPanel::kMaxGraphs] = {};
    int Count = 0;

    std::span<const plot::SeriesView> All() const { return {View, static_cast<std::size_t>(Count)}; }
};

inline SeriesViews SeriesOf(const GraphPanel& p)
{
    SeriesViews s;
    s.Count = std::clamp(p.FGraphCount, 0, GraphPanel::kMaxGraphs);
    for (int i = 0; i < s.Count; ++i)
        s.View[i] = {p.FXData[i], p.FYData[i], p.FLastIndex[i]};
    return s;
}

} // namespace qv
