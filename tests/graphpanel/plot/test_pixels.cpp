// Doubles and wide integers to pixels: truncation toward zero, saturation
// at the int range, and the one clamp to the far pixel.

#include "controls/graphpanel/plot/pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace {

using namespace qv::plot;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A cast from double to int is undefined for NaN and for values whose whole part does not fit, so
// those rows need an answer chosen before any cast. 2147483646.5 has an exact double and still
// truncates to one below INT_MAX.
TEST(TruncToInt, DropsTheFractionAndSaturates)
{
    struct Case {
        double v;
        int want;
    };
    const Case cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.7, 0},
        {2147483646.5, 2147483646},
        {2147483647.0, INT_MAX},
        {3e9, INT_MAX},
        {kInf, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-3e9, INT_MIN},
        {-kInf, INT_MIN},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncToInt(c.v), c.want) << c.v;
}

TEST(SaturateToInt, KeepsIntsAndCutsWiderValues)
{
    struct Case {
        std::int64_t v;
        int want;
    };
    // The casts widen before the sum, since INT_MAX + 1 would overflow as an int. Plain narrowing
    // would keep the low 32 bits and turn INT64_MAX into -1.
    const Case cases[] = {
        {0, 0},
        {-5, -5},
        {INT_MAX, INT_MAX},
        {std::int64_t(INT_MAX) + 1, INT_MAX},
        {std::int64_t(INT_MIN) - 7, INT_MIN},
        {INT64_MAX, INT_MAX},
        {INT64_MIN, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturateToInt(c.v), c.want) << c.v;
}

TEST(ClampPixel, StopsAtTheFarPixelBothWays)
{
    // 1 << 22 = 4194304.
    struct Case {
        std::int64_t v;
        int want;
    };
    // The limit itself is kept and one beyond it is cut, alike on both sides. INT64_MIN has no
    // positive counterpart, so a clamp through the absolute value would overflow.
    const Case cases[] = {
        {0, 0},
        {440, 440},
        {-39, -39},
        {4194304, 4194304},
        {4194305, 4194304},
        {-4194305, -4194304},
        {INT64_MAX, 4194304},
        {INT64_MIN, -4194304},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampPixel(c.v), c.want) << c.v;
}

TEST(PixelOf, TruncatesThenClamps)
{
    struct Case {
        double v;
        int want;
    };
    // 1e300 saturates to INT_MAX, then drops to 4194304. -39.5 gives -39, where rounding down
    // would give -40.
    const Case cases[] = {
        {90.1, 90},
        {-39.5, -39},
        {1e300, 4194304},
        {-1e300, -4194304},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelOf(c.v), c.want) << c.v;
}

} // namespace
