#include "fieldcolour.h"

#include <cmath>

namespace {

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(Rgb c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

Rgb FieldTextColour(Rgb base)
{
    constexpr Rgb blue{0, 0, 255};
    constexpr Rgb white{255, 255, 255};
    constexpr Rgb black{0, 0, 0};
    if (ContrastRatio(base, black) >= ContrastRatio(base, white))
        return blue;
    // Red and green rise together, which keeps the hue blue; the first step
    // that is legible is the one closest to the designed colour.
    for (int level = 0; level <= 255; ++level) {
        const auto l = static_cast<std::uint8_t>(level);
        const Rgb candidate{l, l, 255};
        if (ContrastRatio(candidate, base) >= kLegibleContrast)
            return candidate;
    }
    return white;
}
