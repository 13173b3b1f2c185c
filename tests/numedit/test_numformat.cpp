// Number syntax and display format of the numeric edit field.
#include "controls/numedit/numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Numedit::FormatGeneral15;
using Numedit::FormatInteger;
using Numedit::FormatValue;
using Numedit::ParseNumber;
using Numedit::StoreAsDouble;
using Numedit::UsesScientific;

// One row of the parser tables: the typed text, the decimal separator in force and the outcome.
// Rows for rejected text put 0 in the last field, which the test then never reads.
struct ParseCase {
    const char* text;
    char separator;
    bool valid;
    // Held as long double because the parser's range is wider than a double's: the row for 1e400
    // could not be written as a finite double.
    long double expected; // when valid
};

// GoogleTest finds this operator through the namespace of ParseCase and uses it to print the
// parameter of a failing row. Without it the report would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << "\"" << c.text << "\" with '" << c.separator << "'";
}

class NumFormatParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumFormatParse, AcceptsExactlyTheNumberSyntax)
{
    const ParseCase& c = GetParam();
    const auto result = ParseNumber(c.text, c.separator);
    if (!c.valid) {
        // The streamed part is evaluated only when the expectation fails, that is when a value is
        // present, so the empty result is never dereferenced here.
        EXPECT_FALSE(result.has_value()) << "parsed as " << static_cast<double>(*result);
        return;
    }
    // ASSERT rather than EXPECT: it leaves the test at once, so the next line cannot dereference
    // an empty result.
    ASSERT_TRUE(result.has_value());
    // Compared exactly, without a tolerance. For "1E-2" the parser must arrive at the very long
    // double the compiler makes of 0.01L, so scaling that adds a rounding error would fail here.
    EXPECT_EQ(*result, c.expected);
}

// At least one digit or a separator must come before the exponent letter, which is why "." and
// "-.e" are numbers but "-" and "e5" are not. Only spaces count as blanks, and only at the ends: a
// tab or an inner space rejects the text. The rows for 1e400 need a long double with a wider range
// than double.
INSTANTIATE_TEST_SUITE_P(PointSeparator, NumFormatParse,
    ::testing::Values(
        // Blanks around, sign, digits, separator, exponent.
        ParseCase{"  12.5  ", '.', true, 12.5L}, ParseCase{"12", '.', true, 12.0L},
        ParseCase{"-12.5", '.', true, -12.5L}, ParseCase{"+3", '.', true, 3.0L},
        ParseCase{"5.", '.', true, 5.0L}, ParseCase{".5", '.', true, 0.5L},
        ParseCase{"007.250", '.', true, 7.25L}, ParseCase{"1e3", '.', true, 1000.0L},
        ParseCase{"1E-2", '.', true, 0.01L}, ParseCase{"2e+2", '.', true, 200.0L},
        ParseCase{" -1.5E1 ", '.', true, -15.0L},
        // A lone separator reads 0; an exponent letter without digits is exponent 0.
        ParseCase{".", '.', true, 0.0L}, ParseCase{"1e", '.', true, 1.0L}, ParseCase{"1e-", '.', true, 1.0L},
        ParseCase{"-.e", '.', true, 0.0L}, ParseCase{"2.5E+", '.', true, 2.5L},
        // Fits the extended format although not a double; tiny values underflow.
        ParseCase{"1e400", '.', true, 1e400L}, ParseCase{"-1e400", '.', true, -1e400L},
        ParseCase{"1e-5000", '.', true, 0.0L},
        // Not numbers.
        ParseCase{"", '.', false, 0}, ParseCase{"   ", '.', false, 0}, ParseCase{"-", '.', false, 0},
        ParseCase{"+", '.', false, 0}, ParseCase{"e5", '.', false, 0}, ParseCase{"-e5", '.', false, 0},
        ParseCase{"--1", '.', false, 0}, ParseCase{"+-1", '.', false, 0}, ParseCase{"1-", '.', false, 0},
        ParseCase{"1.2.3", '.', false, 0}, ParseCase{"1..2", '.', false, 0},
        ParseCase{"1e2e3", '.', false, 0}, ParseCase{"1e2.5", '.', false, 0},
        ParseCase{"1e--2", '.', false, 0}, ParseCase{"1,5", '.', false, 0}, ParseCase{"1,000", '.', false, 0},
        ParseCase{"1 000", '.', false, 0}, ParseCase{"\t1", '.', false, 0}, ParseCase{"1\t", '.', false, 0},
        ParseCase{"0x10", '.', false, 0}, ParseCase{"inf", '.', false, 0}, ParseCase{"nan", '.', false, 0},
        ParseCase{"12a", '.', false, 0},
        // Too large even for the extended format.
        ParseCase{"1e5000", '.', false, 0}, ParseCase{"-1e5000", '.', false, 0}));

// The separator passed in is the only one accepted: with a comma in force "1.5" is rejected, just
// as "1,5" is with a point. Neither character is ever skipped as a thousands mark.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, NumFormatParse,
    ::testing::Values(ParseCase{"1,5", ',', true, 1.5L}, ParseCase{",", ',', true, 0.0L},
        ParseCase{"  -2,25e1 ", ',', true, -22.5L}, ParseCase{",25", ',', true, 0.25L},
        ParseCase{"  12,5  ", ',', true, 12.5L}, ParseCase{"1e", ',', true, 1.0L},
        ParseCase{"1.5", ',', false, 0}, ParseCase{".", ',', false, 0}, ParseCase{"1,2,3", ',', false, 0},
        ParseCase{"-", ',', false, 0}, ParseCase{"", ',', false, 0}));

TEST(NumFormatStore, ValuesThatFitPassUnchanged)
{
    EXPECT_EQ(StoreAsDouble(12.5L), 12.5);
    EXPECT_EQ(StoreAsDouble(-0.25L), -0.25);
    EXPECT_EQ(StoreAsDouble(0.0L), 0.0);
    // Below the smallest double: underflows to zero, no error.
    EXPECT_EQ(StoreAsDouble(1e-400L), 0.0);
    // Widening the largest double to long double is exact, so this checks the limit itself: it
    // must still be stored and not reported as an overflow.
    const long double max = std::numeric_limits<double>::max();
    EXPECT_EQ(StoreAsDouble(max), std::numeric_limits<double>::max());
}

TEST(NumFormatStore, TooLargeForADoubleIsAnOverflow)
{
    // 1e309 lies just above the largest double, about 1.8e308, and the other two values check both
    // signs far outside. ADD_FAILURE does not end the test, so the remaining values still run.
    for (long double v : {1e400L, -1e400L, 1e309L}) {
        try {
            StoreAsDouble(v);
            ADD_FAILURE() << "no overflow";
        } catch (const std::overflow_error& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

// One display row: the same value and decimals formatted twice, with both texts written out in
// full so that nothing but the separator may differ between them.
struct FormatCase {
    double value;
    int decimals;
    const char* point; // with '.' as the separator
    const char* comma; // with ','
};

// The stream prints six significant digits by default, so a failing row for 9999999 is labelled
// 1e+07. Look at the expected text to tell close values apart.
std::ostream& operator<<(std::ostream& os, const FormatCase& c)
{
    return os << c.value << " with " << c.decimals << " decimals";
}

class NumFormatDisplay : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumFormatDisplay, FormatsWithTheLocaleSeparator)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatValue(c.value, c.decimals, '.'), c.point);
    EXPECT_EQ(FormatValue(c.value, c.decimals, ','), c.comma);
}

// With 0 or 1 decimals the text is fixed point and keeps its zeros, so 0.0 gives "0.0" at one
// decimal. From 2 decimals on, general notation takes over and the same zero gives "0". Example:
// 24.048 with D = 2 gets 4 significant digits, hence 24.05. The exponent here has neither a plus
// sign nor padding, as in 1E6.
INSTANTIATE_TEST_SUITE_P(FixedAndGeneral, NumFormatDisplay,
    ::testing::Values(FormatCase{24.048, 0, "24", "24"}, FormatCase{24.048, 1, "24.0", "24,0"},
        FormatCase{24.048, 2, "24.05", "24,05"}, FormatCase{24.048, 3, "24.048", "24,048"},
        FormatCase{0.0, 0, "0", "0"}, FormatCase{0.0, 1, "0.0", "0,0"}, FormatCase{0.0, 2, "0", "0"},
        FormatCase{0.0, 7, "0", "0"}, FormatCase{0.0, 15, "0", "0"}, FormatCase{1013, 0, "1013", "1013"},
        FormatCase{15, 1, "15.0", "15,0"}, FormatCase{7.5, 1, "7.5", "7,5"}, FormatCase{3, 1, "3.0", "3,0"},
        FormatCase{123.456, 1, "123.5", "123,5"}, FormatCase{999.96, 1, "1000.0", "1000,0"},
        // General notation: D + 2 significant digits, trailing zeros removed.
        FormatCase{100, 2, "100", "100"}, FormatCase{1.5, 2, "1.5", "1,5"}, FormatCase{0.1, 2, "0.1", "0,1"},
        FormatCase{1234, 2, "1234", "1234"}, FormatCase{12345, 3, "12345", "12345"},
        FormatCase{0.0001, 2, "0.0001", "0,0001"}, FormatCase{0.00012344, 2, "0.0001234", "0,0001234"},
        // ...and its exponent form: more integer digits than D + 2, or below 1e-4.
        FormatCase{123456, 2, "1.235E5", "1,235E5"}, FormatCase{100000, 2, "1E5", "1E5"},
        FormatCase{1e6, 2, "1E6", "1E6"}, FormatCase{0.00009876, 2, "9.876E-5", "9,876E-5"},
        FormatCase{-0.00009876, 2, "-9.876E-5", "-9,876E-5"}, FormatCase{1e-6, 2, "1E-6", "1E-6"},
        // At exactly 1e6 and 1e-6 the scientific rule does not apply yet.
        FormatCase{1e6, 0, "1000000", "1000000"}, FormatCase{1e-6, 0, "0", "0"},
        FormatCase{1e-6, 1, "0.0", "0,0"}));

// Above 1e6 or below 1e-6 in magnitude, the mantissa gets D + 1 decimals and keeps its trailing
// zeros: 1234567 with D = 2 gives 1.235. The exponent always shows its sign and is padded to two
// digits for D = 2 and three for D = 3, but not for the other D tested: E+06, E+006, then E+6
// again at D = 4.
INSTANTIATE_TEST_SUITE_P(Scientific, NumFormatDisplay,
    ::testing::Values(FormatCase{1234567, 2, "1.235E+06", "1,235E+06"},
        FormatCase{5e-7, 1, "5.00E-7", "5,00E-7"}, FormatCase{-5e-7, 1, "-5.00E-7", "-5,00E-7"},
        FormatCase{1234567, 0, "1.2E+6", "1,2E+6"}, FormatCase{1234567, 1, "1.23E+6", "1,23E+6"},
        FormatCase{1234567, 3, "1.2346E+006", "1,2346E+006"},
        FormatCase{1234567, 4, "1.23457E+6", "1,23457E+6"},
        FormatCase{1234567, 15, "1.2345670000000000E+6", "1,2345670000000000E+6"},
        FormatCase{1e-7, 2, "1.000E-07", "1,000E-07"}, FormatCase{1e300, 1, "1.00E+300", "1,00E+300"},
        FormatCase{2.5e-10, 3, "2.5000E-010", "2,5000E-010"},
        // Rounding carries into the exponent.
        FormatCase{9999999, 0, "1.0E+7", "1,0E+7"}, FormatCase{1000001, 2, "1.000E+06", "1,000E+06"}));

// The tie rule holds in all three notations: 2.5 is fixed, 12345 with 2 decimals is general and
// 1250000 is scientific. The notation is chosen before rounding, so 999999.5 stays fixed although
// it rounds up to 1000000. 0.125 at one decimal is no tie, as it lies nearer to 0.1 than to 0.2.
INSTANTIATE_TEST_SUITE_P(HalfAwayFromZero, NumFormatDisplay,
    ::testing::Values(
        // Exact binary ties go away from zero (printf would give 2, 0, 2, 0.2...).
        FormatCase{2.5, 0, "3", "3"}, FormatCase{-2.5, 0, "-3", "-3"}, FormatCase{0.5, 0, "1", "1"},
        FormatCase{1.5, 0, "2", "2"}, FormatCase{-0.5, 0, "-1", "-1"},
        FormatCase{999999.5, 0, "1000000", "1000000"}, FormatCase{0.25, 1, "0.3", "0,3"},
        FormatCase{-0.25, 1, "-0.3", "-0,3"}, FormatCase{1.0625, 2, "1.063", "1,063"},
        FormatCase{12345, 2, "1.235E4", "1,235E4"}, FormatCase{1250000, 0, "1.3E+6", "1,3E+6"},
        // 1.0005 is stored as 1.000499999...: it is below the half and rounds down.
        FormatCase{1.0005, 2, "1", "1"}, FormatCase{0.125, 1, "0.1", "0,1"},
        // Values that round to zero carry no minus sign.
        FormatCase{-0.4, 0, "0", "0"}, FormatCase{-0.04, 1, "0.0", "0,0"}, FormatCase{-0.0, 0, "0", "0"},
        FormatCase{-0.0, 1, "0.0", "0,0"}, FormatCase{-0.0, 2, "0", "0"},
        FormatCase{-24.048, 3, "-24.048", "-24,048"}));

TEST(NumFormatDisplayEdges, DecimalsOutsideTheRangeAreClamped)
{
    // A negative count acts as 0. A count of 40 acts as 15, which gives 15 + 2 = 17 significant
    // digits and so exposes the final 1 of the stored third.
    EXPECT_EQ(FormatValue(24.048, -3, '.'), "24");
    EXPECT_EQ(FormatValue(1.0 / 3.0, 40, '.'), "0.33333333333333331");
}

// The number of decimals has no influence on these texts, and only infinity shows a sign.
TEST(NumFormatDisplayEdges, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::quiet_NaN(), 2, '.'), "NAN");
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::infinity(), 2, '.'), "INF");
    EXPECT_EQ(FormatValue(-std::numeric_limits<double>::infinity(), 0, '.'), "-INF");
}

TEST(NumFormatScientificRule, OnlyNonZeroValuesBeyondTheLimits)
{
    // Both limits are exclusive and apply to the magnitude, so 1e6 and 1e-6 themselves stay out.
    // Zero is below the lower limit but is exempt.
    struct {
        double v;
        bool expected;
    } cases[] = {{0.0, false}, {1e6, false}, {-1e6, false}, {1000001, true}, {-2e6, true}, {1e-6, false},
        {9.9e-7, true}, {-9.9e-7, true}, {24.048, false}};
    for (const auto& c : cases)
        EXPECT_EQ(UsesScientific(c.v), c.expected) << c.v;
}

TEST(NumFormatInteger, RoundsHalfAwayFromZeroWithoutMinusZero)
{
    // 0.49999999999999994 is the largest double below one half. Adding 0.5 to it rounds to 1.0 in
    // double arithmetic, so an implementation that takes the floor of v + 0.5 would wrongly print
    // "1".
    struct {
        double v;
        const char* expected;
    } cases[] = {{24.048, "24"}, {2.5, "3"}, {-2.5, "-3"}, {-0.4, "0"}, {0.49999999999999994, "0"},
        {-0.0, "0"}, {1013, "1013"}, {999999.5, "1000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatInteger(c.v), c.expected) << c.v;
}

TEST(NumFormatGeneral15, FifteenSignificantDigitsTrailingZerosRemoved)
{
    // The limit of 1e6 plays no part here: fifteen integer digits are still written out, and the
    // exponent form starts at 1e15, which would need sixteen. At the small end 0.0001 is the last
    // power of ten in plain form. Two thirds ends in 7 because the fifteenth digit is rounded, not
    // cut off.
    struct {
        double v;
        const char* point;
        const char* comma;
    } cases[] = {{0.0, "0", "0"}, {0.1, "0.1", "0,1"}, {350, "350", "350"}, {-100, "-100", "-100"},
        {10, "10", "10"}, {24.048, "24.048", "24,048"}, {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {123456789012345, "123456789012345", "123456789012345"}, {1e15, "1E15", "1E15"},
        {0.0001, "0.0001", "0,0001"}, {1e-5, "1E-5", "1E-5"}, {-2.5e-7, "-2.5E-7", "-2,5E-7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral15(c.v, '.'), c.point) << c.v;
        EXPECT_EQ(FormatGeneral15(c.v, ','), c.comma) << c.v;
    }
}

} // namespace
