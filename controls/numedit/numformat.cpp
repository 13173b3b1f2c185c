#include "numformat.h"

#include "text/decimal.h"
#include "text/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>

namespace Numedit {

// ---------------------------------------------------------------------------
// Number syntax

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// strtold follows LC_NUMERIC, which the application sets from the user's
// environment; the normalised text always uses '.', so parse it in "C".
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace

std::optional<long double> ParseNumber(std::string_view text, char decimalSeparator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };

    skipBlanks();
    std::string normal; // "[-]digits.digits[e[-]digits]", what strtold reads
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    std::string intDigits;
    while (i < n && isDigit(text[i]))
        intDigits += text[i++];
    bool haveSeparator = false;
    std::string fracDigits;
    if (i < n && text[i] == decimalSeparator) {
        haveSeparator = true;
        ++i;
        while (i < n && isDigit(text[i]))
            fracDigits += text[i++];
    }
    // A lone separator is a number (0); a lone sign is not.
    if (intDigits.empty() && !haveSeparator)
        return std::nullopt;
    normal += intDigits.empty() ? "0" : intDigits;
    normal += '.';
    normal += fracDigits.empty() ? "0" : fracDigits;

    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-')
                exponent += '-';
            ++i;
        }
        std::string expDigits;
        while (i < n && isDigit(text[i]))
            expDigits += text[i++];
        // An exponent letter without digits stands for exponent 0.
        if (!expDigits.empty())
            normal += 'e' + exponent + expDigits;
    }
    skipBlanks();
    if (i != n)
        return std::nullopt;

    const long double v = strtold_l(normal.c_str(), nullptr, cLocale());
    // Too large for the extended format: not a number. A value too small for
    // it underflows towards zero and stays a number.
    if (std::isinf(v))
        return std::nullopt;
    return v;
}

double StoreAsDouble(long double v)
{
    const double d = static_cast<double>(v);
    if (std::isinf(d) && !std::isinf(v))
        throw std::overflow_error(qv::text::kOverflow);
    return d;
}

// ---------------------------------------------------------------------------
// Display format
//
// All rounding works on the exact decimal expansion of the double, so "half
// away from zero" means what it says: a tie is a double that lies exactly
// half-way (2.5, 0.125), and it goes away from zero. A double such as 24.045
// lies slightly off the half-way point and rounds to the side it lies on.
// printf cannot be used for this: it rounds exact ties to even.

using qv::text::Decimal;
using qv::text::ExactDecimal;
using qv::text::FixedText;
using qv::text::RoundDecimals;
using qv::text::RoundSignificant;

namespace {

std::optional<std::string> nonFiniteText(double v)
{
    if (std::isnan(v))
        return std::string("NAN");
    if (std::isinf(v))
        return std::string(v < 0 ? "-INF" : "INF");
    return std::nullopt;
}

// General notation with `precision` significant digits: trailing zeros and
// a trailing separator removed; fixed-point while the rounded value has at
// most `precision` integer digits and is at least 1e-4, else one integer
// digit, "E" and the exponent (minus sign only, no padding).
std::string generalText(double v, int precision, char sep)
{
    if (auto t = nonFiniteText(v))
        return *t;
    const Decimal d = RoundSignificant(ExactDecimal(v), precision);
    if (d.IsZero())
        return "0";
    const int e = d.Exp10;
    if (e + 1 <= precision && e >= -4)
        return FixedText(d, std::max(0, static_cast<int>(d.Digits.size()) - 1 - e), sep);
    return qv::text::ExponentText(d, sep);
}

} // namespace

bool UsesScientific(double v)
{
    const double a = std::fabs(v);
    return v != 0 && (a < 1e-6 || a > 1e6);
}

std::string FormatInteger(double v)
{
    if (auto t = nonFiniteText(v))
        return *t;
    return FixedText(RoundDecimals(ExactDecimal(v), 0), 0, '.');
}

std::string FormatValue(double v, int decimals, char decimalSeparator)
{
    if (auto t = nonFiniteText(v))
        return *t;
    const int d = std::clamp(decimals, 0, 15);
    if (UsesScientific(v)) {
        const int significant = d + 2;
        // Always signed; the exponent padded to D digits for D = 1 to 3.
        const Decimal r = RoundSignificant(ExactDecimal(v), significant);
        return qv::text::ExponentText(r, decimalSeparator, {significant, true, d >= 1 && d <= 3 ? d : 0});
    }
    switch (d) {
    case 0: return FormatInteger(v);
    case 1: return FixedText(RoundDecimals(ExactDecimal(v), 1), 1, decimalSeparator);
    default: return generalText(v, d + 2, decimalSeparator);
    }
}

std::string FormatGeneral15(double v, char decimalSeparator)
{
    return generalText(v, 15, decimalSeparator);
}

} // namespace Numedit
