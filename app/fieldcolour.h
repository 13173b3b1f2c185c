#pragma once
// The colour of the input fields' text. The fields are designed with pure
// blue text on the usual white base; on a dark base pure blue is nearly
// unreadable (1.65:1 on #2b2b2b), so there the blue is lightened just enough
// to be legible.

#include <cstdint>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Relative luminance of an sRGB colour (0 for black, 1 for white), as the
// WCAG contrast rule defines it.
double RelativeLuminance(Rgb c);

// WCAG contrast ratio of two colours: (lighter + 0.05) / (darker + 0.05),
// from 1 (equal) to 21 (black on white); symmetric.
double ContrastRatio(Rgb a, Rgb b);

// The contrast legible text needs (WCAG AA for normal text).
inline constexpr double kLegibleContrast = 4.5;

// Pure blue on a light base. On a dark base (one that white text contrasts
// better with than black text) the darkest blue, pure blue mixed towards
// white, that reaches kLegibleContrast on it; such a blue always exists
// there, since white itself reaches it.
Rgb FieldTextColour(Rgb base);
