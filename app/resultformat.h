#pragma once

#include <string>

// The number of a result line: fixed-point with exactly three decimals,
// rounded half away from zero to at most seven significant digits or to
// three decimals, whichever keeps fewer digits (places beyond the seventh
// significant digit are written as zeros). Anything that rounds to zero
// reads "0.000", without a sign. From 10^7 on (after rounding) the value is
// written as a mantissa of up to seven significant digits without trailing
// zeros, 'E' and the exponent: 12345678 gives "1.234568E7", 10^7 gives
// "1E7". No digit grouping; sep is the locale's decimal separator.
std::string FormatResult(double v, char sep);
