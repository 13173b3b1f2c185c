#pragma once
// Exact decimal rounding of doubles and the texts built on it, shared by the
// numeric edit field and the estimator's result lines. No Qt: the decimal
// separator is passed in.

#include <string>

namespace qv::text {

// The exact decimal expansion of a double: |v| = D[0].D[1]D[2]... * 10^Exp10,
// without trailing zeros; no digits means zero. Rounding on it is exact, so
// "half away from zero" means what it says: a tie is a double that lies
// exactly half-way (2.5, 0.125). printf cannot do this: it rounds exact ties
// to even.
struct Decimal {
    std::string Digits;
    int Exp10 = 0;
    bool Negative = false;

    bool IsZero() const { return Digits.empty(); }
};

Decimal ExactDecimal(double v); // v finite

// Keeps count significant digits, rounding half away from zero; count may be
// zero or negative (rounding at a place above the leading digit).
Decimal RoundSignificant(Decimal d, int count);

// Keeps `decimals` places after the point, rounding half away from zero.
Decimal RoundDecimals(const Decimal& d, int decimals);

// Fixed-point text of an already rounded value with exactly `decimals`
// decimals; a value that rounded to zero gets no minus sign.
std::string FixedText(const Decimal& d, int decimals, char sep);

// How ExponentText writes the mantissa and the exponent.
struct ExponentStyle {
    // Significant digits of the mantissa, padded with zeros; 0 writes the
    // digits the value has (a lone digit then has no separator).
    int MantissaDigits = 0;
    // "+" before a positive exponent (a negative one always has "-").
    bool PlusSign = false;
    // The exponent's digits padded with leading zeros to this width.
    int ExponentWidth = 0;
};

// An already rounded, non-zero value as one integer digit, the separator and
// the further digits, "E" and the exponent: 1234567 rounded to four digits is
// "1.235E6", or "1.235E+06" with {4, true, 2}.
std::string ExponentText(const Decimal& d, char sep, ExponentStyle style = {});

} // namespace qv::text
