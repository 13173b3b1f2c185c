#pragma once
// The layout of a plot: the margins around the plot area from the sizes of
// the labels that go there, the plot area itself, and the scales that map
// the ranges onto it. The panel measures its texts; only the numbers come
// here.

#include "controls/graphpanel/plot/scale.h"

namespace qv::plot {

// Pixels per unit of a range over so many pixels. A zero or undefined range
// has no scale: everything on that axis maps to the plot area's edge, and
// nothing divides by zero.
double ScaleOf(int pixels, double lo, double hi);

// Numbers whose printed widths size a layout, at most four.
struct LabelValues {
    double Value[4];
    int Count;
};

// The x tick numbers that size the automatic x ticks, at the tick spacing
// of the previous run: the multiple of the tick at or above the top, the
// one below it, and the one at or above the bottom. A zero or undefined
// spacing has no tick numbers to measure.
LabelValues XTickLabels(Range x, double tick);

// The y numbers that size the left margin: both ends, and the numbers one
// tick inside them.
LabelValues YNumberLabels(Range y, double tick);

struct LayoutInput {
    int Width;
    int Height;
    Range X;
    Range Y;

    // Margins as set, used when AutoMargins is off (the top margin is then
    // FixedTopMargin).
    int LeftMargin;
    int RightMargin;
    int FixedTopMargin;
    int BottomMargin;
    bool AutoMargins;

    // Label sizes in pixels, as measured where the labels are drawn; read
    // only with AutoMargins.
    int LineHeight;   // one line of text
    int YNumberWidth; // the widest y tick number
    int XNumberWidth; // the x number at the right end
    int LevelWidth;   // the widest level of the coverage colour scale

    // What is drawn around the plot area.
    bool XNumbers;
    bool YNumbers;
    bool HasXLabel;
    bool HasYLabel;
    bool HasCaption;
    bool ShowLegend;
    bool CoverMode;
    bool DuctMode;

    // A plot area of a size fixed by the host.
    bool LockPlotWidth;
    int LockedPlotWidth;
    bool LockPlotHeight;
    int LockedPlotHeight;

    bool EqualAspect;
    // A curved earth with its largest drop in y units.
    bool Curvature;
    double CurvDrop;

    // Rows of the series legend (plot/interaction.h, LegendSlots); one
    // unless its entries need more.
    int LegendRows = 1;
};

struct Layout {
    int LeftMargin;
    int RightMargin;
    int TopMargin;
    int BottomMargin;
    int PlotWidth;
    int PlotHeight;
    double XScale;
    double YScale;
};

// Margins from the label sizes (or as set), the plot area (its width a
// multiple of four pixels, at least 4 x 1), the scales, equal aspect in
// pixels and the room above the range for a curved earth's drop. The
// margins are worked out wide, so that margins the host sets to anything
// cannot overflow; every result is saturated to int.
Layout LayOut(const LayoutInput& in);

// The columns of a layout along x.
struct Columns {
    int LeftMargin;
    int PlotWidth;
    int RightMargin;
};

// A layout's columns made room for a left label measured after the layout
// (the numbers of a logarithmic y axis, whose ticks depend on the plot
// height): the left margin grows to labelWidth + 20 at the plot area's
// expense, the plot width staying a multiple of four pixels and at least 4.
// A margin already wide enough, and a plot width the host fixed, stay.
Columns WidenLeftMargin(Columns c, int panelWidth, int labelWidth, bool lockPlotWidth);

} // namespace qv::plot
