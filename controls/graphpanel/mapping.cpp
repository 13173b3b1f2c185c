// Data values to pixels and back, over the axis maps of the last scaling
// (logarithmic axes included). Forward conversions round by adding 0.5 and
// dropping the fraction; backward ones snap to the axis resolution and
// clamp into the range.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/curved_earth.h"

#include <cstdint>

int GraphPanel::ToGraphX(double x) const
{
    return qv::plot::ToColumn(qv::XAxisOf(*this), x);
}

int GraphPanel::ToGraphY(double y) const
{
    return qv::plot::ToRow(qv::YAxisOf(*this), y);
}

double GraphPanel::ToDataX(int px) const
{
    return qv::plot::ColumnToData(qv::XAxisOf(*this), px);
}

double GraphPanel::ToDataY(int py) const
{
    return qv::plot::RowToData(qv::YAxisOf(*this), py);
}

double GraphPanel::ToDataYCurv(int px, int py) const
{
    const double x = ToDataX(px);
    const int n = qv::TruncToInt(qv::plot::RawLift(FYScale, qv::plot::DropAt(x, FXMin, FXMax, FCurvFactor)));
    return ToDataY(qv::plot::SaturateToInt(std::int64_t(py) + n));
}
