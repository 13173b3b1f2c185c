#pragma once
// Numbers as the panel writes them on its axes, legends and labels.

#include <string>

namespace qv::plot {

// value in the general notation with the given significant digits, exactly
// as printf's %.<significantDigits>g writes it in the C locale, whatever
// locale the process runs in, with decimalSeparator in place of the point.
std::string FormatG(double value, int significantDigits, char decimalSeparator);

} // namespace qv::plot
