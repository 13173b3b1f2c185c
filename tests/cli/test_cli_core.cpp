// The tool's arithmetic: number syntax, message echoes, input limits and
// the frequencies of a sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/cli_core.h"
#include "cli/messages.h"
#include "cli/options.h"

namespace {

using qvcli::ParseNumber;

// Blanks around the number, a tab or a carriage return included, do not count. Values are compared
// exactly, so the text must give the nearest double.
TEST(ParseNumber, AcceptsDecimalNumbers)
{
    const std::pair<const char*, double> cases[]
        = {{"1", 1}, {"-2.5", -2.5}, {"+3", 3}, {" 4 ", 4}, {"1e3", 1000}, {"1E-3", 1e-3}, {".5", 0.5},
            {"5.", 5}, {"0", 0}, {"-0.0083608", -0.0083608}, {"24.048", 24.048}, {"\t7.5\r", 7.5}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        // ASSERT ends the test here on an empty result, before the next line would dereference it.
        ASSERT_TRUE(ParseNumber(text).has_value());
        EXPECT_EQ(*ParseNumber(text), value);
    }
}

// Infinity, NaN and a number too large for a double (1e999) are refused, so a parsed value is
// finite. A decimal comma, hexadecimal and text after the number are refused as well.
TEST(ParseNumber, RejectsEverythingElse)
{
    for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "inf", "-inf", "nan", "0x10", "--1", "+-1",
             "++1", "1e", "1 2", "1e999", "12abc", "+"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseNumber(text).has_value());
    }
}

// This check is wider than ParseNumber: nan, inf and 1e999 count as numbers here though
// ParseNumber refuses them. Malformed texts such as "1e", "+-1" and "0x10" fail both.
TEST(LooksLikeNumber, NonFiniteNumbersAreNumbersNamesAreNot)
{
    // A first row "nan,..." is data (refused), never a header.
    for (const char* text : {"1", " -2.5 ", "nan", "NaN", "inf", "-Infinity", "1e999", "+3"})
        EXPECT_TRUE(qvcli::LooksLikeNumber(text)) << text;
    for (const char* text : {"", "f", "freq_GHz", "1,5", "nanometre", "1e", "+-1", "0x10", "P (hPa)"})
        EXPECT_FALSE(qvcli::LooksLikeNumber(text)) << text;
}

TEST(FormatNumber, WritesShortestRoundTripWithPoint)
{
    // 0.1 needs one digit to read back as itself, while its neighbour 0.30000000000000004 needs
    // all 17. Exponents have at least two digits, as in 1e-07.
    const std::pair<double, const char*> cases[]
        = {{0.1, "0.1"}, {24.048, "24.048"}, {1013, "1013"}, {-0.0083608, "-0.0083608"}, {1e-7, "1e-07"},
            {0, "0"}, {15, "15"}, {1e22, "1e+22"}, {0.30000000000000004, "0.30000000000000004"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qvcli::FormatNumber(value), text);

    // The fixed seed gives the same values on every run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        // The mantissa is scaled by a power of two from -300 to 300, which spreads the values over
        // magnitudes up to about 2e90, in both signs.
        const double v = std::ldexp(mantissa(random), exponent(random));
        const std::string text = qvcli::FormatNumber(v);
        // Comparing the optional itself with the double makes an unparsable text a failure rather
        // than a dereference of nothing.
        ASSERT_EQ(ParseNumber(text), v) << text;
    }
}

TEST(Echo, ShortTextsWholeLongOnesCutOnACharacter)
{
    EXPECT_EQ(qvcli::Echo("abc"), "'abc'");
    // Forty bytes is the longest text shown whole.
    EXPECT_EQ(qvcli::Echo(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
    // The size in brackets is that of the whole text, while only its first 40 bytes are echoed, so
    // a huge field cannot flood the message.
    EXPECT_EQ(
        qvcli::Echo(std::string(20'000'000, '7')), "'" + std::string(40, '7') + "\u2026' (20000000 bytes)");
    // 39 ASCII bytes and then a two-byte character across the cut at 40.
    const std::string text = std::string(39, 'a') + "\u00B0" + std::string(10, 'b');
    // The degree sign takes bytes 40 and 41. Cutting at 40 would leave half a character, so the
    // echo stops after 39; the size is 39 + 2 + 10 = 51 bytes.
    EXPECT_EQ(qvcli::Echo(text), "'" + std::string(39, 'a') + "\u2026' (51 bytes)");
}

// A message is one line whatever a file's field holds: line ends and other
// control characters inside a quoted field are written as escapes.
TEST(Echo, ControlCharactersAreEscapedSoAMessageStaysOnOneLine)
{
    struct Case {
        std::string text, shown;
    };
    // The NUL case gives its length of 3, as a string built from the bare literal would end at the
    // NUL and lose the "l".
    const Case cases[] = {
        {"1\n2", "'1\\n2'"}, {"a\r\nb", "'a\\r\\nb'"}, {"\tx", "'\\tx'"},
        {std::string("n\0l", 3), "'n\\x00l'"}, {"\x1b[2J", "'\\x1B[2J'"}, {"\x7f", "'\\x7F'"},
        {"\u00B0C", "'\u00B0C'"}, // UTF-8 is text, not control
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvcli::Echo(c.text), c.shown);
    // A short plain name stands without quotes; one with a control character or of 41 bytes gets
    // the quotes, escapes and cut of Echo.
    EXPECT_EQ(qvcli::NameForMessage("pressure"), "pressure");
    EXPECT_EQ(qvcli::NameForMessage("press\nure"), "'press\\nure'");
    EXPECT_EQ(qvcli::NameForMessage(std::string(41, 'p')), "'" + std::string(40, 'p') + "\u2026' (41 bytes)");
}

// Zero is allowed for frequency and density but not for pressure, and absolute zero itself is
// outside the temperatures. The values sit close to each limit, so a change between "above" and
// "at least" shows up.
TEST(InRange, PhysicalLimitsOfTheInputs)
{
    using qvcli::Quantity;
    struct Case {
        Quantity q;
        double v;
        bool allowed;
    };
    const double inf = INFINITY, nan = NAN;
    const Case cases[] = {
        {Quantity::Frequency, 0, true},
        {Quantity::Frequency, 1000, true},
        {Quantity::Frequency, -1e-300, false},
        {Quantity::Frequency, inf, false},
        {Quantity::Frequency, nan, false},
        {Quantity::Pressure, 1e-300, true},
        {Quantity::Pressure, 0, false},
        {Quantity::Pressure, -5, false},
        {Quantity::Pressure, inf, false},
        {Quantity::Temperature, -273.14, true},
        {Quantity::Temperature, -273.15, false},
        {Quantity::Temperature, -300, false},
        {Quantity::Temperature, 60, true},
        {Quantity::Temperature, -inf, false},
        {Quantity::Density, 0, true},
        {Quantity::Density, -0.1, false},
        {Quantity::Density, nan, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvcli::InRange(c.q, c.v), c.allowed) << static_cast<int>(c.q) << " " << c.v;
    // CheckRange returns the message, headed by the name it is given, or nothing when the value is
    // allowed; the last check has a density exactly on its limit.
    EXPECT_EQ(qvcli::CheckRange("--pressure", Quantity::Pressure, -5),
        "--pressure: -5: out of range (allowed: above 0 hPa)");
    EXPECT_EQ(qvcli::CheckRange("t", Quantity::Temperature, -300),
        "t: -300: out of range (allowed: above -273.15 \u00B0C)");
    EXPECT_FALSE(qvcli::CheckRange("rho", Quantity::Density, 0).has_value());
}

// The braces of a request give from, to, step, points and the logarithmic flag, in that order. In
// these cases exactly one of step and points is set.
struct SweepCase {
    const char* name;
    qvcli::SweepRequest sweep;
    std::vector<double> expected;
};

// With a step, the end is included only when a step lands on it; with points, it always is.
TEST(SweepFrequencies, StepsAndCountsIncludeBothEnds)
{
    // In a logarithmic sweep the step is a factor: from 1 by 2 the next value after 8 would be 16,
    // past the end of 10, so 8 is the last. Three points from 1 to 100 have the ratio sqrt(100) =
    // 10.
    const SweepCase cases[] = {
        {"linear step", {1, 2, 0.25, std::nullopt, false}, {1, 1.25, 1.5, 1.75, 2}},
        {"single frequency by step", {5, 5, 1, std::nullopt, false}, {5}},
        {"linear points", {1, 2, std::nullopt, 5, false}, {1, 1.25, 1.5, 1.75, 2}},
        {"one point", {3, 3, std::nullopt, 1, false}, {3}},
        {"two points", {3, 7, std::nullopt, 2, false}, {3, 7}},
        {"log points", {1, 100, std::nullopt, 3, true}, {1, 10, 100}},
        {"log points per decade", {1, 1000, std::nullopt, 4, true}, {1, 10, 100, 1000}},
        {"log factor", {1, 1000, 10.0, std::nullopt, true}, {1, 10, 100, 1000}},
        {"log factor not reaching the end", {1, 10, 2.0, std::nullopt, true}, {1, 2, 4, 8}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> f = qvcli::SweepFrequencies(c.sweep);
        ASSERT_EQ(f.size(), c.expected.size());
        // Inner values may differ by a relative 1e-12, since logarithmic ones come from rounded
        // arithmetic; the ends are compared exactly below.
        for (std::size_t i = 0; i < f.size(); ++i)
            EXPECT_NEAR(f[i], c.expected[i], 1e-12 * std::fabs(c.expected[i])) << i;
        EXPECT_EQ(f.front(), c.expected.front());
        // The last value is held to the exact end for points, and for a step only when the list
        // reaches it. The factor 2 case stops at 8 and is left out.
        if (c.sweep.Points || c.expected.back() == c.sweep.To) {
            EXPECT_EQ(f.back(), c.expected.back());
        }
    }
}

// In plain doubles 3 * 0.1 is 0.30000000000000004, which is both the wrong frequency and past an
// end of 0.3, so the last point would be lost.
TEST(SweepFrequencies, DecimalStepsGiveTheDecimalFrequencies)
{
    // Each expected literal is the double nearest to its decimal: the
    // frequency printed is the frequency computed.
    const SweepCase cases[] = {
        {"tenths from zero", {0, 0.5, 0.1, std::nullopt, false}, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {"tenths from a tenth", {0.1, 1, 0.1, std::nullopt, false},
            {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {"end reached exactly", {0, 0.3, 0.1, std::nullopt, false}, {0, 0.1, 0.2, 0.3}},
        {"step not reaching the end", {1, 2, 0.3, std::nullopt, false}, {1, 1.3, 1.6, 1.9}},
        {"finer end than step", {0, 0.25, 0.1, std::nullopt, false}, {0, 0.1, 0.2}},
        {"thousandths", {24.048, 24.05, 0.001, std::nullopt, false}, {24.048, 24.049, 24.05}},
        {"small values", {1e-5, 3e-5, 1e-5, std::nullopt, false}, {1e-5, 2e-5, 3e-5}},
        {"step of 0.7", {57.2, 59.3, 0.7, std::nullopt, false}, {57.2, 57.9, 58.6, 59.3}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared without a tolerance, so one value off by its last bit fails.
        EXPECT_EQ(qvcli::SweepFrequencies(c.sweep), c.expected);
    }
    // 0.1 steps up to 350 GHz: frequency i is the decimal i/10, never
    // 0.30000000000000004.
    const std::vector<double> f = qvcli::SweepFrequencies({0, 350, 0.1, std::nullopt, false});
    // 350 / 0.1 = 3500 steps, and one more point for the start.
    ASSERT_EQ(f.size(), 3501u);
    for (std::size_t i = 0; i < f.size(); ++i) {
        // The expected text is built from integers alone: i = 3 gives "0.3", i = 10 gives "1" with
        // no point, i = 3500 gives "350".
        const std::string decimal = std::to_string(i / 10) + (i % 10 ? "." + std::to_string(i % 10) : "");
        ASSERT_EQ(qvcli::FormatNumber(f[i]), decimal) << i;
    }
}

TEST(SweepFrequencies, DecimalsBeyond63BitsFallBackToDoubles)
{
    // 0.5 to 1e18 needs 1e19 tenths, more than 63 bits hold.
    const qvcli::SweepPlan plan({0.5, 1e18, 3e10, std::nullopt, false});
    // (1e18 - 0.5) / 3e10 is 33,333,333.3, so 33,333,333 whole steps fit, and the start adds one.
    EXPECT_EQ(plan.Size(), 33'333'334u);
    EXPECT_EQ(plan[0], 0.5);
    // This sum is exact in a double, so equality holds even on the fallback path.
    EXPECT_EQ(plan[1], 30'000'000'000.5);
}

TEST(SweepFrequencies, ManyPointsAreEvenlySpacedAndEndExactly)
{
    const std::vector<double> f = qvcli::SweepFrequencies({1, 350, std::nullopt, 1'000'000, false});
    ASSERT_EQ(f.size(), 1'000'000u);
    EXPECT_EQ(f.front(), 1);
    EXPECT_EQ(f.back(), 350);
    // Neighbours are about 0.00035 apart. The pair in the middle is checked because errors from
    // repeated adding would have built up there.
    EXPECT_NEAR(f[500'000] - f[499'999], 349.0 / 999'999, 1e-9);
    // 10,001 points make 10,000 intervals over the four decades from 0.1 to 1000, hence 2,500 to a
    // decade: index 2,500 is 1 and index 7,500 is 100.
    const std::vector<double> g = qvcli::SweepFrequencies({0.1, 1000, std::nullopt, 10'001, true});
    EXPECT_EQ(g.back(), 1000);
    EXPECT_NEAR(g[2'500], 1.0, 1e-12); // a quarter of four decades
    EXPECT_NEAR(g[7'500], 100.0, 1e-10);
}

// The SweepPlan constructor itself refuses the request, so a plan that exists has been checked.
// The message must name the option to change.
TEST(SweepFrequencies, ImpossibleRequestsAreUsageErrorsNamingTheOption)
{
    struct Case {
        qvcli::SweepRequest sweep;
        const char* named;
    };
    // A logarithmic sweep cannot start at 0, and its factor must be above 1 or it would never
    // advance. From 1e-300 to 1e300 the ratio would be 1e600, beyond a double, so both ends are
    // named.
    const Case bad[] = {
        {{1, 2, 0.5, 3, false}, "--step or --points"},
        {{1, 2, std::nullopt, std::nullopt, false}, "--step or --points"},
        {{2, 1, 0.5, std::nullopt, false}, "--to"},
        {{1, 2, 0.0, std::nullopt, false}, "--step"},
        {{1, 2, -0.5, std::nullopt, false}, "--step"},
        {{1, 2, std::nullopt, 0, false}, "--points"},
        {{1, 2, std::nullopt, qvcli::kMaxSweepPoints + 1, false}, "--points"},
        {{1, 1e12, 1e-6, std::nullopt, false},
            "--step: 1e-06: the sweep would have more than 100000000 points"},
        {{0, 100, std::nullopt, 10, true}, "--log"},
        {{1, 100, 1.0, std::nullopt, true}, "--step"},
        {{1, 100, 0.5, std::nullopt, true}, "--step"},
        {{-1, 100, std::nullopt, 10, false}, "--from: -1: out of range (allowed: 0 GHz and above)"},
        {{-1e308, 1e308, std::nullopt, 3, false}, "--from"},
        {{0, 1e308, 1e-308, std::nullopt, false}, "more than 100000000 points"},
        // One point is --from: a different --to would be ignored.
        {{3, 7, std::nullopt, 1, false}, "--to: 7: not used: --points 1 is the one frequency --from 3"},
        {{1e-300, 1e300, std::nullopt, 3, true}, "--to / --from"},
        {{1e-300, 1e300, 2.0, std::nullopt, true}, "--to / --from"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(std::to_string(c.sweep.From) + ".." + std::to_string(c.sweep.To));
        try {
            qvcli::SweepPlan plan(c.sweep);
            // Reached only when the constructor did not throw; the size then tells what was
            // accepted.
            ADD_FAILURE() << "accepted, " << plan.Size() << " points";
        } catch (const qvcli::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

// These ranges lie near the limits of a double. With an end of 1.7e308, multiplying the span by an
// index of 2 before dividing would already overflow to infinity.
TEST(SweepFrequencies, EveryFrequencyIsFinite)
{
    // The ratio of the logarithmic case is 1e300, large but still finite, so it is accepted.
    const qvcli::SweepRequest wide[] = {
        {0, 1.7e308, std::nullopt, 1001, false},
        {1e-150, 1e150, 1e10, std::nullopt, true},
        {0, 1.7e308, 1e306, std::nullopt, false},
    };
    for (const qvcli::SweepRequest& sweep : wide) {
        const qvcli::SweepPlan plan(sweep);
        // Every point is also held to the end of the sweep, so rounding may not carry the last one
        // past it.
        for (std::size_t i = 0; i < plan.Size(); ++i)
            ASSERT_TRUE(std::isfinite(plan[i]) && plan[i] <= sweep.To) << i << " " << plan[i];
    }
}

} // namespace

namespace {

// Numbers 11 and 12 are accepted but give the edition of 13. In a label, case and extra blanks do
// not matter, but the "P." and the blank after "ITU-R" do.
TEST(ParseEdition, NumbersAndTheToolsOwnLabels)
{
    const struct {
        const char* text;
        std::optional<Edition> edition;
    } cases[] = {
        {"9", Edition::P676_9},
        {"10", Edition::P676_10},
        {"11", Edition::P676_13},
        {"12", Edition::P676_13},
        {"13", Edition::P676_13},
        {"P.676-13", Edition::P676_13},
        {"ITU-R P.676-13", Edition::P676_13},
        {"ITU-R  P.676-10", Edition::P676_10},
        {" p.676-9 ", Edition::P676_9},
        {"itu-r p.676-12", Edition::P676_13},
        {"8", std::nullopt},
        {"14", std::nullopt},
        {"P.676-14", std::nullopt},
        {"P.676-", std::nullopt},
        {"P676-13", std::nullopt},
        {"ITU-R 13", std::nullopt},
        {"ITU-RP.676-13", std::nullopt},
        {"ITU-R", std::nullopt},
        {"13x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvcli::ParseEdition(c.text), c.edition) << "'" << c.text << "'";
}

// The last extension decides, in either case of letters. A dot in a folder's name or at the start
// of the file's name does not begin an extension.
TEST(FormatOfFile, TheExtensionNamesTheForm)
{
    using qvcli::Format;
    const struct {
        const char* path;
        std::optional<Format> form;
    } cases[] = {
        {"out.csv", Format::Csv},
        {"out.json", Format::Json},
        {"out.ndjson", Format::Ndjson},
        {"out.txt", Format::Text},
        {"dir/OUT.JSON", Format::Json},
        {"archive.csv.json", Format::Json},
        {"out", std::nullopt},
        {"out.dat", std::nullopt},
        {".json", std::nullopt}, // a hidden file without extension
        {"dir.json/out", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvcli::FormatOfFile(c.path), c.form) << c.path;
}

// The digits are significant ones, not decimals, and trailing zeros are dropped: 15.017 with 3
// digits is "15". The exponent form starts once the power of ten reaches the digit count, so
// 1234.5 with 3 digits becomes 1.23e+03.
TEST(AppendNumber, SignificantDigitsAsPrintfG)
{
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {15.017491786331819, 3, "15"},
        {0.17446060189977566, 3, "0.174"},
        {0.0072840877421870365, 2, "0.0073"},
        {-0.008360803304343993, 1, "-0.008"},
        {28.896049193764476, 1, "3e+01"},
        {1234.5, 3, "1.23e+03"},
        {2.5e-7, 4, "2.5e-07"},
        {0.1, 17, "0.10000000000000001"},
    };
    for (const auto& c : cases) {
        // AppendNumber adds to the string it is given, so each case starts with an empty one.
        std::string s;
        qvcli::AppendNumber(s, c.v, c.digits);
        EXPECT_EQ(s, c.text) << c.v << " " << c.digits;
    }
}

// Commas separate all but the last pair, which is joined by "or" with no comma before it; a single
// choice stands alone.
TEST(ChoiceList, ReadsAsABOrC)
{
    EXPECT_EQ(qvcli::ChoiceList({"csv"}), "csv");
    EXPECT_EQ(qvcli::ChoiceList({"csv", "json"}), "csv or json");
    EXPECT_EQ(qvcli::ChoiceList({"text", "csv", "json", "ndjson"}), "text, csv, json or ndjson");
}

} // namespace
