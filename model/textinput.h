#pragma once
// What reading numbers from text and naming that text in a message need,
// for the model's readers and the command-line tool's alike.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace p676detail {

// For a number that from_chars finds out of range: whether it is too small
// for a double (it rounds to 0) rather than too large. Its magnitude is below
// 1 exactly when the first digit that is not 0 stands after the point, less
// places than the exponent moves it.
inline bool TinyMagnitude(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t mantissaEnd = std::min(text.find_first_of("eE", i), text.size());
    const std::size_t point = std::min(text.find('.', i), mantissaEnd);
    long long magnitude = 0;
    bool digit = false;
    for (std::size_t k = i; k < mantissaEnd; ++k) {
        if (text[k] >= '1' && text[k] <= '9') {
            magnitude
                = k < point ? static_cast<long long>(point - k) - 1 : -static_cast<long long>(k - point);
            digit = true;
            break;
        }
    }
    if (!digit)
        return false;
    long long exponent = 0;
    std::size_t k = mantissaEnd + 1;
    const bool negative = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        ++k;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
        exponent = std::min(exponent * 10 + (text[k] - '0'), 1'000'000'000LL);
    return magnitude + (negative ? -exponent : exponent) < 0;
}

// Control characters written as escapes: a message stays on one line, and
// the terminal is not driven by what a file holds.
inline std::string EscapeControls(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F)
            out.append("\\x").append(1, kHex[u >> 4]).append(1, kHex[u & 0xF]);
        else
            out += c;
    }
    return out;
}

} // namespace p676detail
