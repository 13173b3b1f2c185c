// The fields' text colour: the WCAG contrast rule worked out by hand, and the
// blue chosen for light and dark bases.
#include "app/fieldcolour.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

namespace {

struct ContrastCase {
    Rgb a, b;
    double ratio;
};

void PrintTo(const ContrastCase& c, std::ostream* os)
{
    PrintTo(c.a, os);
    *os << " on ";
    PrintTo(c.b, os);
}

class Contrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, FollowsTheLuminanceRule)
{
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.0005);
    EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.0005);
}

// Luminances: white 1, black 0, pure red 0.2126, pure green 0.7152, pure blue
// 0.0722; grey 0x77 linearises to ((119/255 + 0.055) / 1.055)^2.4 = 0.18447.
INSTANTIATE_TEST_SUITE_P(HandWorked, Contrast,
    ::testing::Values(ContrastCase{{0, 0, 0}, {255, 255, 255}, 1.05 / 0.05},
        ContrastCase{{0, 0, 255}, {255, 255, 255}, 1.05 / 0.1222},
        ContrastCase{{255, 0, 0}, {255, 255, 255}, 1.05 / 0.2626},
        ContrastCase{{0, 255, 0}, {0, 0, 0}, 0.7652 / 0.05},
        ContrastCase{{0x77, 0x77, 0x77}, {255, 255, 255}, 1.05 / 0.23447},
        ContrastCase{{0x40, 0x80, 0xc0}, {0x40, 0x80, 0xc0}, 1.0}));

struct BaseCase {
    const char* name;
    Rgb base;
};

void PrintTo(const BaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LightBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(LightBase, KeepsPureBlue)
{
    EXPECT_EQ(FieldTextColour(GetParam().base), (Rgb{0, 0, 255}));
}

// Mid grey (luminance 0.216) still contrasts better with black than with
// white, so it counts as light.
INSTANTIATE_TEST_SUITE_P(Bases, LightBase,
    ::testing::Values(BaseCase{"white", {255, 255, 255}}, BaseCase{"button face", {0xf0, 0xf0, 0xf0}},
        BaseCase{"light yellow", {0xff, 0xff, 0xe0}}, BaseCase{"mid grey", {0x80, 0x80, 0x80}}));

class DarkBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(DarkBase, TakesTheDarkestLegibleBlue)
{
    const Rgb base = GetParam().base;
    const Rgb c = FieldTextColour(base);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, c.g);
    EXPECT_GE(ContrastRatio(c, base), 4.5);
    // One step closer to pure blue is no longer legible.
    ASSERT_GT(c.r, 0);
    const Rgb darker{static_cast<std::uint8_t>(c.r - 1), static_cast<std::uint8_t>(c.g - 1), 255};
    EXPECT_LT(ContrastRatio(darker, base), 4.5);
}

INSTANTIATE_TEST_SUITE_P(Bases, DarkBase,
    ::testing::Values(BaseCase{"black", {0, 0, 0}}, BaseCase{"dark grey 1e", {0x1e, 0x1e, 0x1e}},
        BaseCase{"dark grey 2b", {0x2b, 0x2b, 0x2b}}, BaseCase{"navy", {0, 0, 0x40}},
        BaseCase{"darkest light-text grey", {0x75, 0x75, 0x75}}));

TEST(FieldTextColour, OnBlackIsTheBlueWorkedOutByHand)
{
    // Legible on black needs luminance 0.175: 0.9278 * lin(x) + 0.0722 >= 0.175
    // gives lin(x) >= 0.1108, x >= 93.6, so 94: luminance 0.17605, 4.52:1
    // (93 gives 4.48:1).
    EXPECT_EQ(FieldTextColour({0, 0, 0}), (Rgb{94, 94, 255}));
}

} // namespace
