// Exact decimal expansion, rounding half away from zero and the fixed and
// exponent texts, worked out by hand.
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <iomanip>
#include <limits>
#include <ostream>

namespace {

using qv::text::Decimal;
using qv::text::ExactDecimal;
using qv::text::ExponentStyle;
using qv::text::ExponentText;
using qv::text::FixedText;
using qv::text::RoundDecimals;
using qv::text::RoundSignificant;

struct ExactCase {
    double value;
    const char* Digits;
    int Exp10;
    bool Negative;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter. Seventeen
// significant digits are enough to tell any two doubles apart.
void PrintTo(const ExactCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value;
}

class Expansion : public ::testing::TestWithParam<ExactCase> {};

TEST_P(Expansion, IsTheExactValueOfTheDouble)
{
    const Decimal d = ExactDecimal(GetParam().value);
    EXPECT_EQ(d.Digits, GetParam().Digits);
    EXPECT_EQ(d.Exp10, GetParam().Exp10);
    EXPECT_EQ(d.Negative, GetParam().Negative);
}

// The last two rows differ only in the sign flag, so they pin that negative zero keeps its sign
// although it has no digits.
INSTANTIATE_TEST_SUITE_P(Doubles, Expansion,
    ::testing::Values(ExactCase{0.5, "5", -1, false}, ExactCase{2.5, "25", 0, false},
        ExactCase{-0.125, "125", -1, true}, ExactCase{1234567.0, "1234567", 6, false},
        ExactCase{1e22, "1", 22, false},
        // 0.1 is the double 3602879701896397 / 2^55.
        ExactCase{0.1, "1000000000000000055511151231257827021181583404541015625", -1, false},
        ExactCase{0.0, "", 0, false}, ExactCase{-0.0, "", 0, true}));

TEST(Expansion, OfTheExtremeDoublesIsComplete)
{
    // 2^-1074 = 5^1074 * 10^-1074: 5^1074 has floor(1074 log10 5) + 1 = 751
    // digits and ends in 5.
    const Decimal tiny = ExactDecimal(std::numeric_limits<double>::denorm_min());
    // The length and the last digit check the far end of the expansion, which the 17-digit prefix
    // can't reach.
    EXPECT_EQ(tiny.Digits.size(), 751u);
    EXPECT_EQ(tiny.Digits.substr(0, 17), "49406564584124654");
    EXPECT_EQ(tiny.Digits.back(), '5');
    // The leading digit stands at 10^-324 and 750 more follow, so the last one falls at 10^-1074,
    // as the power of two demands.
    EXPECT_EQ(tiny.Exp10, -324);
    // DBL_MAX = (2^53 - 1) * 2^971 is an integer of 309 digits, even, with no
    // factor 5, so no trailing zero.
    const Decimal huge = ExactDecimal(DBL_MAX);
    EXPECT_EQ(huge.Digits.size(), 309u);
    EXPECT_EQ(huge.Digits.substr(0, 17), "17976931348623157");
    EXPECT_EQ(huge.Exp10, 308);
}

// Here count is the number of significant digits kept, not of decimals, and Exp10 is the expected
// exponent after any carry.
struct RoundCase {
    double value;
    int count;
    const char* Digits;
    int Exp10;
};

void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value << " to " << c.count;
}

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, KeepsTheSignificantDigitsHalfAwayFromZero)
{
    const RoundCase& c = GetParam();
    const Decimal r = RoundSignificant(ExactDecimal(c.value), c.count);
    EXPECT_EQ(r.Digits, c.Digits);
    // A zero has no place of its own.
    if (!r.IsZero()) {
        // Rounding to nothing clears the digits but leaves the old exponent: 0.4 at count 0 still
        // carries -1, where its row says 0.
        EXPECT_EQ(r.Exp10, c.Exp10);
    }
    EXPECT_EQ(r.Negative, c.value < 0);
}

// The ties 2.5 and 0.125 tell this rule from ties-to-even, which would give 2 and 0.12; 3.5 gives
// 4 under both. The row for -2.5 shows that a tie grows in magnitude whatever its sign.
INSTANTIATE_TEST_SUITE_P(Places, Rounding,
    ::testing::Values(RoundCase{2.5, 1, "3", 0}, RoundCase{-2.5, 1, "3", 0}, RoundCase{3.5, 1, "4", 0},
        RoundCase{0.125, 2, "13", -1}, RoundCase{1234567, 4, "1235", 6},
        // 9.96 is a little above 9.96: up, and the carry adds a digit.
        RoundCase{9.96, 2, "1", 1}, RoundCase{99.5, 2, "1", 2},
        // Trailing zeros of the result go.
        RoundCase{1.04, 2, "1", 0},
        // At count 0 only half a unit of the next place rounds up.
        RoundCase{0.5, 0, "1", 0}, RoundCase{0.4, 0, "", 0}, RoundCase{0.9, -1, "", 0},
        // Fewer digits than asked for: unchanged.
        RoundCase{2.5, 5, "25", 0}));

struct FixedCase {
    double value;
    int decimals;
    char sep;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value << " with " << c.decimals;
}

class Fixed : public ::testing::TestWithParam<FixedCase> {};

TEST_P(Fixed, WritesExactlyTheDecimals)
{
    const FixedCase& c = GetParam();
    // Both calls need the same number of decimals, because FixedText only cuts: unrounded, 2.5
    // with no decimals would come out as "2".
    EXPECT_EQ(FixedText(RoundDecimals(ExactDecimal(c.value), c.decimals), c.decimals, c.sep), c.text);
}

// 999.96 with one decimal keeps four digits, all nines, so the carry leaves a lone "1" at 10^3 and
// the writer must fill in the zeros of "1000.0". 0.05 with one decimal keeps no digits at all and
// still rounds up to 0.1.
INSTANTIATE_TEST_SUITE_P(Values, Fixed,
    ::testing::Values(FixedCase{2.5, 0, '.', "3"}, FixedCase{-2.5, 0, '.', "-3"},
        FixedCase{-0.4, 0, '.', "0"}, FixedCase{-0.0004, 3, '.', "0.000"}, FixedCase{0.125, 2, '.', "0.13"},
        FixedCase{0.0625, 3, '.', "0.063"}, FixedCase{1234.5, 3, ',', "1234,500"},
        FixedCase{0.05, 1, '.', "0.1"}, FixedCase{999.96, 1, '.', "1000.0"}, FixedCase{0.0, 2, '.', "0.00"}));

// The rounding count and the style's mantissa width are separate: significant decides the value,
// the style only how it is padded.
struct ExponentCase {
    double value;
    int significant;
    ExponentStyle style;
    char sep;
    const char* text;
};

void PrintTo(const ExponentCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value << " as " << c.text;
}

class Exponent : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(Exponent, WritesMantissaAndExponent)
{
    const ExponentCase& c = GetParam();
    EXPECT_EQ(ExponentText(RoundSignificant(ExactDecimal(c.value), c.significant), c.sep, c.style), c.text);
}

// Rounding 1e7 to seven digits adds no zeros under the default style, while 7e5 is padded to the
// four digits its style names. The row for 2.5e-300 shows that an exponent width of 2 is a minimum
// and doesn't shorten 300.
INSTANTIATE_TEST_SUITE_P(Styles, Exponent,
    ::testing::Values(ExponentCase{1234567, 4, {}, '.', "1.235E6"},
        ExponentCase{1234567, 4, {4, true, 2}, '.', "1.235E+06"},
        ExponentCase{12345678, 7, {}, '.', "1.234568E7"}, ExponentCase{1e7, 7, {}, '.', "1E7"},
        ExponentCase{5e-7, 3, {3, true, 1}, '.', "5.00E-7"}, ExponentCase{-0.00012, 2, {}, ',', "-1,2E-4"},
        ExponentCase{1e20, 2, {2, false, 0}, '.', "1.0E20"},
        ExponentCase{2.5e-300, 3, {3, true, 2}, '.', "2.50E-300"},
        ExponentCase{7e5, 4, {4, true, 3}, '.', "7.000E+005"}));

} // namespace
