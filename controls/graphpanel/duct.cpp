// PlotDuctGraph: the duct bands.
//
// NOT BUILT YET. Paint already calls PlotDuctGraph at its place in the drawing order;
// until the feature is written this definition draws nothing, so a panel in
// that mode shows only what the rest of Paint draws.

#include "controls/graphpanel/graphpanel.h"

void GraphPanel::PlotDuctGraph() {}
