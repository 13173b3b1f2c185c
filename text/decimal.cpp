#include "decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qv::text {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void stripTrailingZeros(std::string& s)
{
    while (!s.empty() && s.back() == '0')
        s.pop_back();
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

Decimal ExactDecimal(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0)
        return d;
    // A double has at most 767 significant decimal digits; with 780 after the
    // point the scientific form is exact.
    std::array<char, 820> buf{};
    const auto res = std::to_chars(
        buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific, 780);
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

Decimal RoundDecimals(const Decimal& d, int decimals)
{
    return RoundSignificant(d, d.exp10 + 1 + decimals);
}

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

std::string ExponentText(const Decimal& d, char sep, ExponentStyle style)
{
    std::string out;
    if (d.negative)
        out += '-';
    std::string mantissa = d.digits;
    if (style.mantissaDigits > 0)
        mantissa.resize(static_cast<std::size_t>(style.mantissaDigits), '0');
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += sep;
        out.append(mantissa, 1);
    }
    out += 'E';
    if (d.exp10 < 0)
        out += '-';
    else if (style.plusSign)
        out += '+';
    std::string exponent = std::to_string(std::abs(d.exp10));
    if (static_cast<int>(exponent.size()) < style.exponentWidth)
        exponent.insert(0, static_cast<std::size_t>(style.exponentWidth) - exponent.size(), '0');
    out += exponent;
    return out;
}

} // namespace qv::text
