/*
 * Checks that each edition computes with its own pair of line tables, and that an unknown edition
 * is refused. Expected values come from the reference formulas, fed for the newer tables from CSV
 * files, so a wrong cell in the model's copy is not repeated in the expectation. Other tests
 * compare editions with one another bit by bit: parts that use the same table must be identical,
 * and parts that use different ones must differ. The overload without an edition is tied to
 * P.676-9 in the same way.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/edition.h"
#include "model/p676.h"
#include "model/spectrum.h"
#include "reference.h"

namespace {

// The tests that loop over all editions take them from here, so a new edition is covered only once
// it is added. It also needs a case in ReferenceTables, which throws otherwise.
constexpr Edition kEditions[] = {Edition::P676_9, Edition::P676_10, Edition::P676_13};

struct Losses {
    double Dry, Oxygen, Water, Total;
};

Losses Attenuation(Edition e, double f, double P = 1013, double t = 15, double rho = 7.5)
{
    Losses r{};
    r.Total = GaseousAttenuation(e, f, P, t, rho, r.Dry, r.Oxygen, r.Water);
    return r;
}

// Comparing bit patterns is stricter than ==, which treats 0.0 and -0.0 as equal, and it lets
// identical NaNs match.
std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

reference::Tables ReferenceTables(Edition e)
{
    switch (e) {
    case Edition::P676_9: return reference::TablesP676_9();
    case Edition::P676_10: return reference::TablesP676_10();
    case Edition::P676_13: return reference::TablesP676_13();
    }
    // Reached only by a value that matches no case, since each case returns.
    throw std::logic_error("no such edition");
}

// A log sweep over 0.1 to 1000 GHz plus the line centres of all four tables.
std::vector<double> SweepAndLineCentres()
{
    std::vector<double> f;
    for (double x = 0.1; x <= 1000; x *= 1.07)
        f.push_back(x);
    // These two editions hold all four tables between them; P.676-10 pairs the oxygen table of one
    // with the water table of the other. At a line centre f0 - f is 0, where the result depends
    // most sharply on that row's width.
    for (Edition e : {Edition::P676_9, Edition::P676_13}) {
        const reference::Tables t = ReferenceTables(e);
        for (const SpectralLine& l : t.Oxygen)
            f.push_back(l.F0);
        for (const SpectralLine& l : t.Water)
            f.push_back(l.F0);
    }
    return f;
}

TEST(Edition, NamesAndNumbers)
{
    EXPECT_STREQ(EditionName(Edition::P676_9), "P.676-9");
    EXPECT_STREQ(EditionName(Edition::P676_10), "P.676-10");
    EXPECT_STREQ(EditionName(Edition::P676_13), "P.676-13");

    struct Case {
        int number;
        std::optional<Edition> edition;
    };
    // Numbers 11 and 12 lead to the P.676-13 entry, so a number does not always come back as the
    // name of the same edition. Numbers outside 9 to 13 give an empty optional.
    const Case cases[] = {
        {9, Edition::P676_9},
        {10, Edition::P676_10},
        {11, Edition::P676_13},
        {12, Edition::P676_13},
        {13, Edition::P676_13},
        {8, std::nullopt},
        {14, std::nullopt},
        {0, std::nullopt},
        {-9, std::nullopt},
        {676, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(EditionFromNumber(c.number), c.edition);
    }
}

void ExpectSameRows(std::span<const SpectralLine> held, const std::vector<SpectralLine>& csv)
{
    // A fatal failure here leaves this function, so the loop cannot index past the shorter table.
    // The calling test still goes on to its next check.
    ASSERT_EQ(held.size(), csv.size());
    for (std::size_t i = 0; i < csv.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(held[i].F0, csv[i].F0);
        EXPECT_EQ(held[i].C1, csv[i].C1);
        EXPECT_EQ(held[i].C2, csv[i].C2);
        EXPECT_EQ(held[i].C3, csv[i].C3);
        EXPECT_EQ(held[i].C4, csv[i].C4);
        EXPECT_EQ(held[i].C5, csv[i].C5);
        EXPECT_EQ(held[i].C6, csv[i].C6);
    }
}

TEST(EditionTables, NewTablesHoldTheCsvFilesCellByCell)
{
    ExpectSameRows(OxygenLinesP676_10, reference::ReadTable(reference::DataFile("oxygen_p676-10.csv")));
    ExpectSameRows(
        WaterVapourLinesP676_11, reference::ReadTable(reference::DataFile("water_vapour_p676-11.csv")));
    // Spot checks against the printed tables, in case a file went wrong too.
    EXPECT_EQ(OxygenLinesP676_10[37].F0, 118.750334);
    EXPECT_EQ(WaterVapourLinesP676_11[34].C1, 17506);
    // With C4 zero in every row, the width's temperature exponent stays at 0.8, unlike the last
    // six rows of the P.676-9 oxygen table.
    for (const SpectralLine& l : OxygenLinesP676_10)
        EXPECT_EQ(l.C4, 0.0);
}

TEST(EditionTables, EachEditionComputesWithItsPair)
{
    struct Case {
        Edition edition;
        const SpectralLine* oxygen;
        const SpectralLine* water;
    };
    const Case cases[] = {
        {Edition::P676_9, OxygenLines, WaterVapourLines},
        {Edition::P676_10, OxygenLinesP676_10, WaterVapourLines},
        {Edition::P676_13, OxygenLinesP676_10, WaterVapourLinesP676_11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EditionName(c.edition));
        const EditionTables t = LineTablesOf(c.edition);
        // Addresses are compared, not contents, so a span over a copy with equal values would
        // fail.
        EXPECT_EQ(t.Oxygen.data(), c.oxygen);
        EXPECT_EQ(t.WaterVapour.data(), c.water);
    }
}

TEST(EditionTables, AValueOutsideTheEditionsIsRejected)
{
    const auto bad = static_cast<Edition>(3);
    // The nonzero start values make a write visible: dry must still be 1 after the throw, so the
    // edition has to be checked before that output is touched.
    double dry = 1, oxygen = 2, water = 3;
    EXPECT_THROW(LineTablesOf(bad), std::invalid_argument);
    EXPECT_THROW(GaseousAttenuation(bad, 24.048, 1013, 15, 7.5, dry, oxygen, water), std::invalid_argument);
    EXPECT_EQ(dry, 1);
    // Each buffer has one element, like the frequency list, so a mismatch of sizes cannot be what
    // causes the exceptions.
    std::vector<double> f = {24.048}, d(1), o(1), w(1), tot(1);
    std::vector<FloatingPointFault> s(1);
    const SpectrumOutputs out{d, o, w, tot, s};
    EXPECT_THROW(AttenuationSpectrum(bad, Atmosphere{}, f, out), std::invalid_argument);
    EXPECT_THROW(AttenuationSpectrumParallel(bad, Atmosphere{}, f, out), std::invalid_argument);
}

struct Air {
    double P, t, rho;
};
// Each atmosphere leaves a positive dry pressure. The most humid has e = 30 * 313.15 / 216.7,
// about 43.4, which leaves p near 1006.6; the second has no vapour at all.
const Air kAtmospheres[]
    = {{1013, 15, 7.5}, {1013, 15, 0}, {300, -50, 0.05}, {1050, 40, 30}, {1013, -80, 0.5}, {5, -20, 1e-3}};

TEST(GaseousAttenuationEditions, EveryEditionAgreesWithPlainTranscription)
{
    const std::vector<double> freqs = SweepAndLineCentres();
    for (Edition e : kEditions) {
        SCOPED_TRACE(EditionName(e));
        // Fetched once per edition, because building the tables for the newer editions reads CSV
        // files.
        const reference::Tables tables = ReferenceTables(e);
        for (const Air& a : kAtmospheres) {
            SCOPED_TRACE(testing::Message() << "P=" << a.P << " t=" << a.t << " rho=" << a.rho);
            for (double f : freqs) {
                const Losses r = Attenuation(e, f, a.P, a.t, a.rho);
                const reference::Losses ref = reference::Compute(tables, f, a.P, a.t, a.rho);
                // The oxygen term is added because a negative oxygen loss can shrink the total
                // well below the size of its parts.
                const double scale = std::fabs(ref.Total) + std::fabs(ref.Oxygen) + 1e-300;
                EXPECT_NEAR(r.Dry, ref.Dry, 1e-12 * scale) << f;
                EXPECT_NEAR(r.Oxygen, ref.Oxygen, 1e-11 * scale) << f;
                EXPECT_NEAR(r.Water, ref.Water, 1e-11 * scale) << f;
                EXPECT_NEAR(r.Total, ref.Total, 1e-11 * scale) << f;
            }
        }
    }
}

TEST(GaseousAttenuationEditions, TodaysSignatureIsP676_9ToTheBit)
{
    for (const Air& a : kAtmospheres)
        for (double f : SweepAndLineCentres()) {
            double dry, oxygen, water;
            const double total = GaseousAttenuation(f, a.P, a.t, a.rho, dry, oxygen, water);
            const Losses r = Attenuation(Edition::P676_9, f, a.P, a.t, a.rho);
            // The fatal form stops at the first differing bit pattern instead of reporting every
            // frequency after it.
            ASSERT_EQ(Bits(r.Total), Bits(total)) << f;
            ASSERT_EQ(Bits(r.Dry), Bits(dry)) << f;
            ASSERT_EQ(Bits(r.Oxygen), Bits(oxygen)) << f;
            ASSERT_EQ(Bits(r.Water), Bits(water)) << f;
        }
}

// Which components two editions share: the continuum uses no table, the
// water-vapour loss only the water table and the oxygen loss only the oxygen
// table, so equal tables give equal bits and different tables differ.
TEST(GaseousAttenuationEditions, EditionsDifferExactlyWhereTheirTablesDiffer)
{
    struct Case {
        Edition a, b;
        bool sameOxygen, sameWater;
    };
    const Case cases[] = {
        {Edition::P676_9, Edition::P676_10, false, true},
        {Edition::P676_10, Edition::P676_13, true, false},
        {Edition::P676_9, Edition::P676_13, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EditionName(c.a) << " vs " << EditionName(c.b));
        // All three atmospheres hold vapour. In dry air the water loss would be exactly 0 in both
        // editions, and the cases that expect it to differ would fail.
        for (const Air& air : {Air{1013, 15, 7.5}, Air{300, -50, 0.05}, Air{1050, 40, 30}})
            for (double f = 0.5; f <= 1000; f *= 1.3) {
                SCOPED_TRACE(f);
                const Losses x = Attenuation(c.a, f, air.P, air.t, air.rho);
                const Losses y = Attenuation(c.b, f, air.P, air.t, air.rho);
                EXPECT_EQ(Bits(x.Dry), Bits(y.Dry));
                // Comparing the equality with the flag tests both directions: a shared table must
                // give equal bits, and separate tables must give different ones.
                EXPECT_EQ(Bits(x.Oxygen) == Bits(y.Oxygen), c.sameOxygen);
                EXPECT_EQ(Bits(x.Water) == Bits(y.Water), c.sameWater);
                // In each pair at least one table differs, so the totals have to differ too.
                EXPECT_NE(Bits(x.Total), Bits(y.Total));
            }
    }
}

TEST(GaseousAttenuationEditions, WithoutWaterVapourP676_10AndP676_13Agree)
{
    // With rho = 0 the water lines have no strength, which removes the only table these two
    // editions do not share. P.676-9 is left out because its oxygen table is different.
    for (const Air& air : {Air{1013, 15, 0}, Air{300, -50, 0}, Air{1050, 40, 0}})
        for (double f : SweepAndLineCentres()) {
            const Losses x = Attenuation(Edition::P676_10, f, air.P, air.t, air.rho);
            const Losses y = Attenuation(Edition::P676_13, f, air.P, air.t, air.rho);
            EXPECT_EQ(x.Water, 0.0);
            EXPECT_EQ(y.Water, 0.0);
            EXPECT_EQ(Bits(x.Total), Bits(y.Total)) << f;
            EXPECT_EQ(Bits(x.Oxygen), Bits(y.Oxygen)) << f;
        }
}

TEST(GaseousAttenuationEditions, PressureIsTotalInEveryEdition)
{
    // With the total pressure equal to the water-vapour pressure e, the dry-air
    // pressure p = P - e is 0: no oxygen strength and no continuum remain,
    // while the water lines still absorb. Were P taken as the dry pressure,
    // oxygen would absorb here.
    for (Edition ed : kEditions) {
        SCOPED_TRACE(EditionName(ed));
        // The zero in the P field is never used; the call below passes e as the total pressure
        // instead.
        for (const Air& air : {Air{0, 15, 7.5}, Air{0, -20, 1}, Air{0, 35, 30}}) {
            // This must round exactly as the model's own e does, or P - e would leave a tiny
            // remainder and the exact zeros below would fail. For 15 C and rho 7.5 it is about
            // 9.973.
            const double e = air.rho * (air.t + 273.15) / 216.7;
            for (double f : {1.0, 22.23508, 60.0, 118.75, 183.31, 557.0}) {
                const Losses r = Attenuation(ed, f, e, air.t, air.rho);
                EXPECT_EQ(r.Oxygen, 0.0) << f;
                EXPECT_EQ(r.Dry, 0.0) << f;
                EXPECT_GT(r.Water, 0.0) << f;
            }
        }
    }
}

TEST(GaseousAttenuationEditions, TotalAt60GHzFallsByAbout2Point4PercentFromP676_9ToP676_13)
{
    const double before = Attenuation(Edition::P676_9, 60).Total;
    const double after = Attenuation(Edition::P676_13, 60).Total;
    // The drop is signed, so a rise would fail. With the P.676-9 total of about 15.0175, the later
    // one must lie between roughly 14.650 and 14.665.
    EXPECT_NEAR((before - after) / before, 0.024, 0.0005);
}

} // namespace
