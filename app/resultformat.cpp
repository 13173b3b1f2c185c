#include "resultformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Enough fraction digits in scientific form to write any double exactly
// (767 significant digits), so that rounding below works on the true value
// and a tie is only ever a true tie.
constexpr int ExactDigits = 766;

// Decimal digits of |v| (v finite and not 0) and the power of ten of the
// first one: |v| = 0.d0 d1 d2 ... x 10^(exponent + 1).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal exactDecimal(double v)
{
    char buf[ExactDigits + 16];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                   ExactDigits);
    Decimal d;
    const char* p = buf;
    d.digits.push_back(*p++);
    if (*p == '.')
        ++p;
    while (p < res.ptr && *p != 'e')
        d.digits.push_back(*p++);
    // The buffer is not terminated after res.ptr: parse the exponent within
    // its bounds only.
    if (p < res.ptr) {
        const char* q = p + 1;
        if (q < res.ptr && *q == '+')
            ++q;
        std::from_chars(q, res.ptr, d.exponent);
    }
    return d;
}

// Keeps the first count digits, rounding half away from zero: on the
// magnitude that means up exactly when the first dropped digit is 5 or more.
// Returns an empty digit string when the value rounds to zero.
Decimal roundToDigits(const Decimal& d, int count)
{
    Decimal r;
    r.exponent = d.exponent;
    if (count < 0)
        return r;
    const bool up = static_cast<std::size_t>(count) < d.digits.size() && d.digits[count] >= '5';
    r.digits = d.digits.substr(0, static_cast<std::size_t>(count));
    if (!up)
        return r;
    int i = count - 1;
    while (i >= 0 && r.digits[i] == '9')
        r.digits[i--] = '0';
    if (i >= 0) {
        ++r.digits[i];
    } else {
        // All nines (or nothing kept): the carry makes it the next power of ten.
        r.digits.assign(static_cast<std::size_t>(std::max(count, 1)), '0');
        r.digits[0] = '1';
        ++r.exponent;
    }
    return r;
}

} // namespace

std::string FormatResult(double v, char sep)
{
    const std::string zero = std::string("0") + sep + "000";
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    if (v == 0)
        return zero;

    const Decimal exact = exactDecimal(v);
    // Digits up to the third decimal, but never more than seven.
    const int keep = std::min(7, exact.exponent + 4);
    const Decimal r = roundToDigits(exact, keep);
    if (r.digits.empty() || r.digits.find_first_not_of('0') == std::string::npos)
        return zero;

    std::string out;
    if (v < 0)
        out.push_back('-');

    if (r.exponent >= 7) {
        std::string mantissa = r.digits;
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
        out.push_back(mantissa[0]);
        if (mantissa.size() > 1) {
            out.push_back(sep);
            out.append(mantissa, 1, std::string::npos);
        }
        out.push_back('E');
        out += std::to_string(r.exponent);
        return out;
    }

    // Digit i of r stands for 10^(exponent - i); places not kept are zeros.
    auto digitAt = [&](int power) {
        const int i = r.exponent - power;
        return i >= 0 && static_cast<std::size_t>(i) < r.digits.size() ? r.digits[i] : '0';
    };
    for (int power = std::max(r.exponent, 0); power >= 0; --power)
        out.push_back(digitAt(power));
    out.push_back(sep);
    for (int power = -1; power >= -3; --power)
        out.push_back(digitAt(power));
    return out;
}
