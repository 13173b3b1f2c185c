#include "numformat.h"

#include <algorithm>
#include <array>
#include <charconv>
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
        throw std::overflow_error("Floating point overflow");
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

namespace {

void stripTrailingZeros(std::string& s)
{
    while (!s.empty() && s.back() == '0')
        s.pop_back();
}

} // namespace

Decimal ExactDecimal(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0)
        return d;
    // A double has at most 767 significant decimal digits; with 780 after the
    // point the scientific form is exact.
    std::array<char, 820> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                   std::chars_format::scientific, 780);
    const std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (isDigit(s[i]))
            d.digits += s[i];
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exp10);
    stripTrailingZeros(d.digits);
    return d;
}

Decimal RoundSignificant(Decimal d, int count)
{
    if (d.isZero() || static_cast<int>(d.digits.size()) <= count)
        return d;
    if (count <= 0) {
        // Only at count 0 can the value reach half a unit of the kept place.
        if (count == 0 && d.digits[0] >= '5') {
            d.digits = "1";
            d.exp10 += 1;
        } else {
            d.digits.clear();
        }
        return d;
    }
    // The digits are exact, so "the dropped part is at least half" is just
    // "the first dropped digit is 5 or more".
    const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
    d.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10 += 1;
        }
    }
    stripTrailingZeros(d.digits);
    return d;
}

namespace {

Decimal roundDecimals(const Decimal& d, int decimals)
{
    return RoundSignificant(d, d.exp10 + 1 + decimals);
}

// The digit for the power of ten p.
char digitAt(const Decimal& d, int p)
{
    const int idx = d.exp10 - p;
    if (idx < 0 || idx >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(idx)];
}

} // namespace

std::string FixedText(const Decimal& d, int decimals, char sep)
{
    std::string out;
    if (d.negative && !d.isZero())
        out += '-';
    for (int p = std::max(d.isZero() ? 0 : d.exp10, 0); p >= 0; --p)
        out += digitAt(d, p);
    if (decimals > 0) {
        out += sep;
        for (int p = -1; p >= -decimals; --p)
            out += digitAt(d, p);
    }
    return out;
}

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
    if (d.isZero())
        return "0";
    const int e = d.exp10;
    if (e + 1 <= precision && e >= -4)
        return FixedText(d, std::max(0, static_cast<int>(d.digits.size()) - 1 - e), sep);
    std::string out;
    if (d.negative)
        out += '-';
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += sep;
        out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(e);
    return out;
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
    return FixedText(roundDecimals(ExactDecimal(v), 0), 0, '.');
}

std::string FormatValue(double v, int decimals, char decimalSeparator)
{
    if (auto t = nonFiniteText(v))
        return *t;
    const int d = std::clamp(decimals, 0, 15);
    if (UsesScientific(v)) {
        const int significant = d + 2;
        const Decimal r = RoundSignificant(ExactDecimal(v), significant);
        std::string out;
        if (r.negative)
            out += '-';
        std::string mantissa = r.digits;
        mantissa.resize(static_cast<std::size_t>(significant), '0');
        out += mantissa[0];
        out += decimalSeparator;
        out.append(mantissa, 1);
        out += 'E';
        out += r.exp10 < 0 ? '-' : '+';
        std::string exponent = std::to_string(std::abs(r.exp10));
        if (d >= 1 && d <= 3 && static_cast<int>(exponent.size()) < d)
            exponent.insert(0, static_cast<std::size_t>(d) - exponent.size(), '0');
        out += exponent;
        return out;
    }
    switch (d) {
    case 0: return FormatInteger(v);
    case 1: return FixedText(roundDecimals(ExactDecimal(v), 1), 1, decimalSeparator);
    default: return generalText(v, d + 2, decimalSeparator);
    }
}

std::string FormatGeneral15(double v, char decimalSeparator)
{
    return generalText(v, 15, decimalSeparator);
}

} // namespace Numedit
