// The scale rules: snapping a value to whole steps.

#include "controls/graphpanel/plot/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace qv::plot;

TEST(SnapToResolution, WholeStepsAndZeroWithinOneStep)
{
    struct Case {
        double v, step, want;
    };
    const Case cases[] = {
        {7.3, 0.5, 7.5},
        {7.2, 0.5, 7.0},
        {7.25, 0.5, 7.5},
        {-7.3, 0.5, -7.5},
        {-7.25, 0.5, -7.0},
        {0.3, 0.5, 0.0},
        {-0.49, 0.5, 0.0},
        {0.5, 0.5, 0.5},
        {13.3333, 0.05, 13.35},
        // No usable step: the value stays.
        {7.3, 0.0, 7.3},
        {7.3, -1.0, 7.3},
        {7.3, std::numeric_limits<double>::infinity(), 7.3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SnapToResolution(c.v, c.step), c.want) << c.v << " by " << c.step;
}

} // namespace
