/*
 * Turns a double into its exact decimal digits, rounds that digit string with a hand-made carry
 * and writes it as text. A value goes from ExactDecimal through one of the rounding functions to
 * FixedText or ExponentText, which don't round: digits they have no room for are cut. Trailing
 * zeros are stripped after expansion and after a carry, so an empty digit string is the one form
 * of zero.
 */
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
    // For 1234.5, digits "12345" with Exp10 3, p = 0 gives index 3, the '4'. Places outside the
    // stored digits read as zero.
    const int idx = d.Exp10 - p;
    if (idx < 0 || idx >= static_cast<int>(d.Digits.size()))
        return '0';
    return d.Digits[static_cast<std::size_t>(idx)];
}

} // namespace

Decimal ExactDecimal(double v)
{
    Decimal d;
    // signbit also sees the sign of -0.0, which v < 0 would miss.
    d.Negative = std::signbit(v);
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
            d.Digits += s[i];
    // from_chars accepts a minus but no plus, so the plus of "e+22" is skipped.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.Exp10);
    stripTrailingZeros(d.Digits);
    return d;
}

Decimal RoundSignificant(Decimal d, int count)
{
    // Past this check count is below the number of digits, so the first dropped digit exists.
    if (d.IsZero() || static_cast<int>(d.Digits.size()) <= count)
        return d;
    if (count <= 0) {
        // Only at count 0 can the value reach half a unit of the kept place.
        if (count == 0 && d.Digits[0] >= '5') {
            d.Digits = "1";
            d.Exp10 += 1;
        } else {
            d.Digits.clear();
        }
        return d;
    }
    // The digits are exact, so "the dropped part is at least half" is just
    // "the first dropped digit is 5 or more".
    const bool up = d.Digits[static_cast<std::size_t>(count)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(count));
    if (up) {
        // 99.5 to two digits: "99" turns into "00", the index runs off the front, and the inserted
        // 1 makes "100" with Exp10 2, stripped to "1".
        int i = count - 1;
        while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9')
            d.Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.Digits[static_cast<std::size_t>(i)];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            d.Exp10 += 1;
        }
    }
    stripTrailingZeros(d.Digits);
    return d;
}

Decimal RoundDecimals(const Decimal& d, int decimals)
{
    // Exp10 + 1 digits stand before the point; for 0.05 with one decimal the count is -2 + 1 + 1 =
    // 0.
    return RoundSignificant(d, d.Exp10 + 1 + decimals);
}

std::string FixedText(const Decimal& d, int decimals, char sep)
{
    std::string out;
    if (d.Negative && !d.IsZero())
        out += '-';
    // Starting no lower than place 0 gives values below one their leading "0". A zero's exponent
    // is ignored, as it may be left from before rounding.
    for (int p = std::max(d.IsZero() ? 0 : d.Exp10, 0); p >= 0; --p)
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
    if (d.Negative)
        out += '-';
    std::string mantissa = d.Digits;
    if (style.MantissaDigits > 0)
        mantissa.resize(static_cast<std::size_t>(style.MantissaDigits), '0');
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += sep;
        out.append(mantissa, 1);
    }
    out += 'E';
    if (d.Exp10 < 0)
        out += '-';
    else if (style.PlusSign)
        out += '+';
    std::string exponent = std::to_string(std::abs(d.Exp10));
    // The sign is already written, so the width counts digits only.
    if (static_cast<int>(exponent.size()) < style.ExponentWidth)
        exponent.insert(0, static_cast<std::size_t>(style.ExponentWidth) - exponent.size(), '0');
    out += exponent;
    return out;
}

} // namespace qv::text
