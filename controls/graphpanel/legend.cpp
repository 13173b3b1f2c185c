// DrawLegend: the coverage legend (colour boxes, level numbers and title beside the raster).
//
// NOT BUILT YET. Paint already calls DrawLegend at its place in the drawing order;
// until the feature is written this definition draws nothing, so a panel in
// that mode shows only what the rest of Paint draws.

#include "controls/graphpanel/graphpanel.h"

void GraphPanel::DrawLegend() {}
