#pragma once
// The number syntax and display format of TNumEdit, as pure functions.

#include <optional>
#include <string>
#include <string_view>

namespace Numedit {

// The whole text must be: blanks (spaces only), an optional sign, digits,
// optionally the separator and digits, optionally E/e with an optional sign
// and digits, blanks. The part before the exponent must not be empty (a lone
// separator reads as 0, a lone sign is not a number); an exponent letter
// without digits means exponent 0. std::nullopt when the text is not a
// number, including a number too large for long double.
std::optional<long double> ParseNumber(std::string_view text, char decimalSeparator);

// long double → double; throws std::overflow_error("Floating point overflow")
// when the value is finite but too large for a double.
double StoreAsDouble(long double v);

// The text a value is shown with for a number of decimals (0..15), before any
// integer-mode replacement. Rounding is half away from zero on the exact
// binary value; no "-0".
std::string FormatValue(double v, int decimals, char decimalSeparator);

// True when FormatValue uses scientific notation for v (the integer-mode
// replacement is then skipped).
bool UsesScientific(double v);

// v rounded half away from zero to an integer, without "-0".
std::string FormatInteger(double v);

// %g with up to 15 significant digits, trailing zeros removed.
std::string FormatGeneral15(double v, char decimalSeparator);

} // namespace Numedit
