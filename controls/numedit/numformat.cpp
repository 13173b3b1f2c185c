#include "numformat.h"

#include <stdexcept>

namespace numedit {

// First cut: filled in next.
std::optional<long double> ParseNumber(std::string_view, char) { return std::nullopt; }
double StoreAsDouble(long double v) { return static_cast<double>(v); }
std::string FormatValue(double, int, char) { return "0"; }
bool UsesScientific(double) { return false; }
std::string FormatInteger(double) { return "0"; }
std::string FormatGeneral15(double, char) { return "0"; }

} // namespace numedit
