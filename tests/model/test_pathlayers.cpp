#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "model/pathlayers.h"

namespace {

// Worked from the thickness and bottom-height formulas: the thickness is
// 0.1 m times e^((i-1)/100), the bottom the geometric series below it.
struct StandardCase {
    int Index;
    double Thickness;
    double Bottom;
};

TEST(StandardLayers, ThicknessAndBottomOfSampleLayers)
{
    const PathLayers layers = StandardLayers();
    ASSERT_EQ(layers.Count(), 922u);
    EXPECT_EQ(layers.FirstIndex, 1);
    const StandardCase cases[] = {
        {1, 1e-4, 0.0},
        {2, 1.0100501670841679e-4, 1e-4},
        {101, 2.718281828459045e-4, 0.017097047383081408},
        {463, 1.0149403212954563e-2, 0.9999239941777098},
        {922, 0.9996596859437876, 99.45702171642462},
    };
    for (const StandardCase& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_NEAR(layers.Thickness[c.Index - 1], c.Thickness, 1e-14 * c.Thickness);
        EXPECT_NEAR(layers.Bottom[c.Index - 1], c.Bottom, 1e-13 * std::max(c.Bottom, 1.0));
    }
}

TEST(StandardLayers, StackWithoutGapsAndEndNear100_46Km)
{
    const PathLayers layers = StandardLayers();
    for (std::size_t k = 0; k + 1 < layers.Count(); ++k)
        ASSERT_NEAR(layers.Bottom[k + 1], layers.TopOf(k), 1e-12) << "layer " << k + 1;
    // 1e-4 (e^9.22 - 1) / (e^0.01 - 1)
    EXPECT_NEAR(layers.TopOf(921), 100.45668140236839, 1e-11);
    const double sum = std::accumulate(layers.Thickness.begin(), layers.Thickness.end(), 0.0);
    EXPECT_NEAR(sum, 100.45668140236839, 1e-11);
    // The last layer is kept whole, but its mid-point stays inside 100 km.
    EXPECT_LT(layers.Bottom[921] + layers.Thickness[921] / 2, 100.0);
}

// The first index is the standard layer that contains the lower height, the
// last the one that contains the upper height: 100 ln(1e4 h (e^0.01 - 1) + 1)
// + 1, rounded down and up.
struct BetweenCase {
    double Lower, Upper;
    int FirstIndex;
    std::size_t Count;
};

TEST(LayersBetween, IndicesAndThicknessesFillTheRange)
{
    const BetweenCase cases[] = {
        {1.0, 10.0, 463, 230},    // positions 463.0075 and 692.375
        {0.5, 100.0, 394, 529},   // 394.673 and 922.544
        {0.0, 20.0, 1, 761},      // 1 and 761.640
        {2.5, 7.25, 554, 107},    // 554.044 and 660.255
        {5e-5, 0.3, 1, 344},      // 1.50125 and 344.883
        {12.345, 12.346, 713, 1}, // both inside layer 713
        {0.0, 100.0, 1, 922},     // 1 and 922.544, rescaled to end at 100 km
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lower << " to " << c.Upper << " km");
        const PathLayers layers = LayersBetween(c.Lower, c.Upper);
        EXPECT_EQ(layers.FirstIndex, c.FirstIndex);
        ASSERT_EQ(layers.Count(), c.Count);
        EXPECT_EQ(layers.Bottom.front(), c.Lower);
        const double sum = std::accumulate(layers.Thickness.begin(), layers.Thickness.end(), 0.0);
        EXPECT_NEAR(sum, c.Upper - c.Lower, 1e-13 * c.Upper);
        EXPECT_NEAR(layers.TopOf(layers.Count() - 1), c.Upper, 1e-13 * c.Upper);
        for (std::size_t k = 0; k + 1 < layers.Count(); ++k) {
            ASSERT_NEAR(layers.Bottom[k + 1], layers.TopOf(k), 1e-13 * c.Upper) << "layer " << k;
            // Rescaled standard layers keep their growth from one to the next.
            ASSERT_NEAR(layers.Thickness[k + 1] / layers.Thickness[k], std::exp(0.01), 1e-14);
        }
    }
}

TEST(LayersForPath, GroundToTopKeepsTheStandardLayers)
{
    const PathLayers whole = LayersForPath(0.0, 100.0);
    const PathLayers standard = StandardLayers();
    EXPECT_EQ(whole.Thickness, standard.Thickness);
    EXPECT_EQ(whole.Bottom, standard.Bottom);
    // Any other range is rescaled, also a station just above the ground.
    const PathLayers raised = LayersForPath(1e-6, 100.0);
    EXPECT_NEAR(raised.TopOf(raised.Count() - 1), 100.0, 1e-11);
    const PathLayers lower = LayersForPath(0.0, 99.0);
    EXPECT_NEAR(lower.TopOf(lower.Count() - 1), 99.0, 1e-11);
}

} // namespace
