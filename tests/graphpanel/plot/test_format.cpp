// The panel's numbers: printf's %.Ng in the C locale, with the decimal
// separator put in for the point.

#include "controls/graphpanel/plot/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using qv::plot::FormatG;

// Expected texts by the rules of %g: with P significant digits and X the
// decimal exponent of the rounded value, the fixed form if P > X >= -4,
// else the exponent form (at least two exponent digits); trailing zeros and
// a trailing point go.
TEST(FormatG, GeneralNotationAsPrintfWritesIt)
{
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0.1, 7, "0.1"},
        {1234567.0, 7, "1234567"},
        {12345678.0, 7, "1.234568e+07"}, // X = 7 is not below P = 7
        {0.0001, 5, "0.0001"},           // X = -4: still fixed
        {0.00001, 5, "1e-05"},
        {-2.5, 5, "-2.5"},
        {0.0, 5, "0"},
        {1.0 / 3.0, 5, "0.33333"},
        {2.0 / 3.0, 3, "0.667"},
        {99999.5, 5, "1e+05"}, // rounds up into the next decade
        {100.0, 1, "1e+02"},
        {0.5, 0, "0.5"}, // no digits asked means one
        {std::numeric_limits<double>::infinity(), 5, "inf"},
        {-std::numeric_limits<double>::infinity(), 5, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 5, "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatG(c.v, c.digits, '.'), c.text) << c.text;
}

TEST(FormatG, TheSeparatorReplacesThePoint)
{
    struct Case {
        double v;
        int digits;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {2.5, 5, ',', "2,5"},
        {1.5e-7, 7, ',', "1,5e-07"},
        {1234.0, 5, ',', "1234"}, // no point, nothing to replace
        {-0.25, 5, ',', "-0,25"},
        {2.5, 5, '.', "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatG(c.v, c.digits, c.separator), c.text) << c.text;
}

// 2^-100 is exactly 5^100 / 10^100, and 5^100 has 70 digits: asked for 80,
// the text is all of them with the exponent, longer than the usual room.
TEST(FormatG, ManyDigitsAreWrittenInFull)
{
    const double v = std::ldexp(1.0, -100);
    const std::string exact = "7888609052210118054117285652827862296732064351090230047702789306640625";
    EXPECT_EQ(FormatG(v, 80, '.'), "7." + exact.substr(1) + "e-31");
    EXPECT_EQ(FormatG(v, 80, ','), "7," + exact.substr(1) + "e-31");
    // 17 digits: ...1180|5411... rounds up.
    EXPECT_EQ(FormatG(v, 17, '.'), "7.8886090522101181e-31");
}

} // namespace
