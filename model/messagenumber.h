#pragma once
// Numbers in the model's messages. printf and the streams round their
// decimal digits in the caller's rounding mode (glibc reads the x87 control
// word, which the model's environment does not set), so the same height
// could be "0.2010404807" for one caller and "0.2010404808" for another.
// std::to_chars rounds to nearest whatever the environment: a message is
// the same for every caller, as the numbers in it are.

#include <charconv>
#include <string>

namespace p676detail {

// Up to Digits significant digits, as printf's "%.*g" writes them in the
// default rounding mode.
inline std::string GeneralNumber(double v, int Digits)
{
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, Digits);
    return std::string(text, r.ptr);
}

// Digits decimals, as printf's "%.*f" writes them in the default rounding
// mode; a value too large for the buffer in the general form.
inline std::string FixedNumber(double v, int Digits)
{
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, Digits);
    if (r.ec != std::errc())
        return GeneralNumber(v, 17);
    return std::string(text, r.ptr);
}

} // namespace p676detail
