// Bands of values: the level count, the band search of the coverage raster,
// its row and size arithmetic, and the ducts of a vertical profile.

#include "controls/graphpanel/plot/bands.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace qv::plot;

constexpr double S = kBandSentinel;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LevelCountOf, KeepsACountWithinTheLevelsThereMayBe)
{
    struct Case {
        int count, want;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {5, 5}, {235, 235}, {236, 235}, {INT_MAX, 235}, {INT_MIN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelCountOf(c.count), c.want) << c.count;
}

// Ascending levels 10, 20, 30: band b holds t[b - 1] < a <= t[b], band 4 is
// beyond the last level. Descending 30, 20, 10: band b holds
// t[b] <= a < t[b - 1]. The values run up and down, so the index carried
// from one value to the next is checked both ways; each answer must also be
// what a fresh search gives.
TEST(BandSearch, FindsTheBandWhereverTheLastValueLeftIt)
{
    struct Case {
        double a;
        int ascending, descending;
    };
    const Case cases[] = {
        {5.0, 1, 4},
        {10.0, 1, 3}, // on a level: the lower band ascending, the upper descending
        {10.5, 2, 3},
        {31.0, 4, 1},
        {30.0, 3, 1},
        {20.0, 2, 2},
        {25.0, 3, 2},
        {15.0, 2, 3},
        {1e9, 4, 1}, // beyond the sentinels the search still ends inside the table
        {-1e9, 1, 4},
        {35.0, 4, 1},
    };
    const double up[] = {-S, 10.0, 20.0, 30.0, S};
    const double down[] = {S, 30.0, 20.0, 10.0, -S};
    BandSearch ascending(up, 3, false);
    BandSearch descending(down, 3, true);
    for (const Case& c : cases) {
        EXPECT_EQ(ascending.Find(c.a), c.ascending) << c.a;
        EXPECT_EQ(descending.Find(c.a), c.descending) << c.a;
        EXPECT_EQ(BandSearch(up, 3, false).Find(c.a), c.ascending) << c.a;
        EXPECT_EQ(BandSearch(down, 3, true).Find(c.a), c.descending) << c.a;
    }
}

TEST(BandSearch, StaysInsideTheTableWithoutOrWithUnsortedLevels)
{
    const double none[] = {-S, S};
    BandSearch empty(none, 0, false);
    EXPECT_EQ(empty.Find(0.0), 1); // no levels: every value is beyond them
    EXPECT_EQ(empty.Find(1e9), 1);

    const double unsorted[] = {-S, 30.0, 10.0, S};
    BandSearch b(unsorted, 2, false);
    EXPECT_EQ(b.Find(20.0), 1); // 20 <= 30: stops at the first level
    EXPECT_EQ(b.Find(40.0), 3); // above both: beyond the last
    EXPECT_EQ(b.Find(-1e9), 1); // back down past both
}

// rows * yUnits / yRange + 0.5, the fraction dropped toward zero.
TEST(RowsFor, CountsRowsOfTheYRange)
{
    struct Case {
        double yUnits;
        int rows;
        double yRange;
        std::int64_t want;
    };
    const Case cases[] = {
        {10.0, 100, 50.0, 20},   // 20.5
        {0.25, 100, 50.0, 1},    // 0.5 + 0.5: half a row rounds up
        {0.2, 100, 50.0, 0},     // 0.4 + 0.5
        {-10.0, 100, 50.0, -19}, // -19.5 toward zero
        {10.0, 100, 0.0, 0},     // no y range, no rows
        {10.0, 100, -50.0, 0}, {10.0, 100, kNaN, 0}, {kInf, 100, 50.0, 0},
        {1e300, 100, 1.0, INT_MAX}, // far beyond: saturated
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsFor(c.yUnits, c.rows, c.yRange), c.want) << c.yUnits << " of " << c.yRange;
}

TEST(PaddedSize, WholeMultiplesOfFourAtLeastOneLarger)
{
    struct Case {
        std::int64_t shown, want;
    };
    const Case cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 8}, {7, 8}, {8, 12}, {1001, 1004}};
    for (const Case& c : cases)
        EXPECT_EQ(PaddedSize(c.shown), c.want) << c.shown;
}

struct Profile {
    std::vector<double> x, y;
    std::vector<DuctBand> ducts;
};

// Heights rise with the index; a duct's top is the height where x first
// decreases going down, its bottom where x comes back to the value there.
TEST(DuctBands, FindsEachDuctFromTheTopDown)
{
    const Profile cases[] = {
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {}}, // x rises throughout: no duct
        // 12 > 11 at height 2; back to 11 halfway from 10 (height 0) to 12 (height 1).
        {{10, 12, 11, 13, 14}, {0, 1, 2, 3, 4}, {{2.0, 0.5}}},
        // Never back to 11 below: the duct reaches the profile's bottom.
        {{14, 12, 11, 13}, {0, 10, 20, 30}, {{20.0, 0.0}}},
        // Two ducts: from 5 to 3 + (7 - 6)/(8 - 6) = 3.5, and from 2 to 3/5.
        {{0, 5, 3, 6, 8, 7, 9}, {0, 1, 2, 3, 4, 5, 6}, {{5.0, 3.5}, {2.0, 0.6}}},
        {{5, 3}, {0, 1}, {{1.0, 0.0}}},       // two points
        {{5, 5, 4}, {0, 1, 2}, {{2.0, 0.0}}}, // a level stretch does not end a duct
    };
    for (const Profile& p : cases) {
        const std::vector<DuctBand> got = DuctBands(p.x.data(), p.y.data(), std::int64_t(p.x.size()));
        ASSERT_EQ(got.size(), p.ducts.size()) << p.x.size() << " points";
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Top, p.ducts[i].Top) << i;
            EXPECT_EQ(got[i].Bottom, p.ducts[i].Bottom) << i;
        }
    }
    const double one = 1.0;
    EXPECT_TRUE(DuctBands(&one, &one, 1).empty());
    EXPECT_TRUE(DuctBands(nullptr, nullptr, 0).empty());
}

} // namespace
