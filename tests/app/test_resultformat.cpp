// The number of a result line, worked out by hand from the rounding rule.
#include "app/resultformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <limits>

namespace {

struct Case {
    double value;
    const char* point; // with '.' as separator
    const char* comma; // with ','
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value << " -> " << c.point;
}

class ResultFormat : public ::testing::TestWithParam<Case> {};

TEST_P(ResultFormat, WritesTheValueAsTheResultLineShowsIt)
{
    EXPECT_EQ(FormatResult(GetParam().value, '.'), GetParam().point);
    EXPECT_EQ(FormatResult(GetParam().value, ','), GetParam().comma);
}

INSTANTIATE_TEST_SUITE_P(Values, ResultFormat,
    ::testing::Values(
        // The default atmosphere's results.
        Case{0.0072841, "0.007", "0,007"}, Case{0.0073333, "0.007", "0,007"}, Case{0.16349, "0.163", "0,163"},
        Case{0.17811, "0.178", "0,178"}, Case{-0.0083608, "-0.008", "-0,008"},
        Case{14.8349, "14.835", "14,835"}, Case{28.896, "28.896", "28,896"},
        // Zero and what rounds to it carry no sign.
        Case{0.0, "0.000", "0,000"}, Case{-0.0, "0.000", "0,000"}, Case{0.0004, "0.000", "0,000"},
        Case{-0.0004, "0.000", "0,000"}, Case{0.00049999, "0.000", "0,000"}, Case{1e-300, "0.000", "0,000"},
        Case{std::numeric_limits<double>::denorm_min(), "0.000", "0,000"},
        // The smallest values that round away from zero.
        Case{0.0005, "0.001", "0,001"}, Case{-0.0005, "-0.001", "-0,001"}, Case{0.00095, "0.001", "0,001"},
        // Exact binary ties go away from zero (0.0625 = 1/16).
        Case{0.0625, "0.063", "0,063"}, Case{-0.0625, "-0.063", "-0,063"}, Case{1.0625, "1.063", "1,063"},
        Case{2.5, "2.500", "2,500"},
        // Written ties are decided by the stored value: 1234.5675 and 2.0005
        // are stored a little above the tie, 1234.5665 and 1.0005 a little below.
        Case{1234.5675, "1234.568", "1234,568"}, Case{2.0005, "2.001", "2,001"},
        Case{1234.5665, "1234.566", "1234,566"}, Case{1.0005, "1.000", "1,000"},
        Case{1234.5676, "1234.568", "1234,568"}, Case{-1234.5676, "-1234.568", "-1234,568"},
        // Seven significant digits leave fewer than three decimals: zeros follow.
        Case{12345.6789, "12345.680", "12345,680"}, Case{123456.789, "123456.800", "123456,800"},
        Case{123456.25, "123456.300", "123456,300"}, // exact tie, away from zero
        Case{1234567.89, "1234568.000", "1234568,000"},
        Case{1234566.5, "1234567.000", "1234567,000"}, // exact tie, away from zero
        Case{-1234567.4, "-1234567.000", "-1234567,000"}, Case{9999999.4, "9999999.000", "9999999,000"},
        // Carries into the next power of ten.
        Case{999.9996, "1000.000", "1000,000"}, Case{0.9999996, "1.000", "1,000"},
        Case{9999.99951, "10000.000", "10000,000"},
        // No digit grouping.
        Case{1000000.0, "1000000.000", "1000000,000"},
        // From 10^7 on, after rounding: mantissa without trailing zeros, E, exponent.
        Case{12345678.0, "1.234568E7", "1,234568E7"}, Case{-12345678.0, "-1.234568E7", "-1,234568E7"},
        Case{1e7, "1E7", "1E7"}, Case{-1e7, "-1E7", "-1E7"}, Case{10000001.0, "1E7", "1E7"},
        Case{12000000.0, "1.2E7", "1,2E7"}, Case{9999999.9996, "1E7", "1E7"}, Case{9999999.5, "1E7", "1E7"},
        Case{123456789012.0, "1.234568E11", "1,234568E11"}, Case{1e300, "1E300", "1E300"},
        Case{std::numeric_limits<double>::max(), "1.797693E308", "1,797693E308"}));

TEST(ResultFormatNonFinite, WritesAWordRatherThanDigits)
{
    EXPECT_EQ(FormatResult(std::numeric_limits<double>::infinity(), '.'), "INF");
    EXPECT_EQ(FormatResult(-std::numeric_limits<double>::infinity(), '.'), "-INF");
    EXPECT_EQ(FormatResult(std::nan(""), '.'), "NAN");
}

} // namespace
