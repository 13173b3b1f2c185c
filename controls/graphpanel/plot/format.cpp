#include "controls/graphpanel/plot/format.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace qv::plot {

namespace {

// Enough for every text at the usual few digits.
constexpr std::size_t kShortText = 64;
// Enough for any number of digits: the general notation drops trailing
// zeros, and a double's exact decimal expansion has at most 767 significant
// digits (the fixed form of the largest value, 309 digits, is shorter).
constexpr std::size_t kLongestText = 1024;

} // namespace

std::string FormatG(double value, int significantDigits, char decimalSeparator)
{
    std::string text(kShortText, '\0');
    auto result = std::to_chars(
        text.data(), text.data() + text.size(), value, std::chars_format::general, significantDigits);
    if (result.ec != std::errc{}) {
        // More digits asked for than the short text holds: what to_chars
        // left in it is no number, so write it again with room for all.
        text.assign(kLongestText, '\0');
        result = std::to_chars(
            text.data(), text.data() + text.size(), value, std::chars_format::general, significantDigits);
    }
    text.resize(result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - text.data()) : 0);
    if (decimalSeparator != '.')
        std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

} // namespace qv::plot
