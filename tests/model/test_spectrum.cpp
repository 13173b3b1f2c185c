/*
 * Checks that the spectrum functions, which fill arrays for a list of frequencies, give bit for
 * bit what one GaseousAttenuation call per frequency gives, across several atmospheres, editions
 * and thread counts. A test sizes a Spectrum to its frequency list, passes views of its vectors
 * through Outputs() and compares the arrays with single calls. The vectors start with marker
 * values, so a point left unwritten can be told from a computed one. The later tests cover points
 * that fault, which are marked in Status and counted in the return value, and output arrays of the
 * wrong size.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/p676.h"
#include "model/spectrum.h"

namespace {

// Values start at -1 and states at Overflow. A point that the call skips therefore still shows -1,
// and a state that was never written fails a comparison with None.
struct Spectrum {
    explicit Spectrum(std::size_t n)
        : Dry(n, -1), Oxygen(n, -1), Water(n, -1), Total(n, -1), Status(n, FloatingPointFault::Overflow)
    {}
    // The views refer to this object's own vectors, so the object must outlive the call and the
    // vectors must keep their size while it runs.
    SpectrumOutputs Outputs() { return {Dry, Oxygen, Water, Total, Status}; }
    std::vector<double> Dry, Oxygen, Water, Total;
    std::vector<FloatingPointFault> Status;
};

// Comparing bit patterns is stricter than comparing doubles: it tells +0 from -0, and it lets two
// identical NaNs match, which == would not.
std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// Line centres of both tables, the ends of the range and points between.
std::vector<double> TestFrequencies()
{
    std::vector<double> f = {0.0, 0.1, 1.0, 24.048, 60.0, 350.0, 999.999, 1000.0};
    for (const SpectralLine& l : OxygenLines)
        f.push_back(l.F0);
    for (const SpectralLine& l : WaterVapourLines)
        f.push_back(l.F0);
    // Geometric steps of 1.3 % give about 178 points per decade (ln 10 / ln 1.013), so the low
    // frequencies are covered as densely as the high ones.
    for (double x = 0.1; x < 1000; x *= 1.013)
        f.push_back(x);
    return f;
}

struct Air {
    const char* name;
    Atmosphere air;
};

// Pressure, temperature in degrees Celsius and water-vapour density, in that order. The edition
// test picks entries 0, 2 and 5 by index, so reordering this table changes what it covers.
const Air kAtmospheres[] = {
    {"default", {1013, 15, 7.5}},
    {"dry", {1013, 15, 0}},
    {"cold thin", {250, -55, 0.01}},
    {"hot humid", {1030, 45, 40}},
    {"low pressure", {1e-3, 0, 1e-6}},
    {"near absolute zero", {1013, -273, 7.5}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Air.
// Failures then show the name instead of raw bytes.
void PrintTo(const Air& a, std::ostream* os)
{
    *os << a.name;
}

class SpectrumMatchesCalls : public testing::TestWithParam<Air> {};

// Expects s to be filled already for the same air and f. The state is asserted before the values,
// because a faulting point has no values to compare; a failed assertion leaves this helper but not
// the test that called it.
void ExpectBitIdentical(const Atmosphere& air, const std::vector<double>& f, Spectrum& s)
{
    for (std::size_t i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(f[i]);
        double dry, oxygen, water;
        const double total = GaseousAttenuation(
            f[i], air.Pressure, air.Temperature, air.WaterVapourDensity, dry, oxygen, water);
        ASSERT_EQ(s.Status[i], FloatingPointFault::None);
        EXPECT_EQ(Bits(s.Dry[i]), Bits(dry));
        EXPECT_EQ(Bits(s.Oxygen[i]), Bits(oxygen));
        EXPECT_EQ(Bits(s.Water[i]), Bits(water));
        EXPECT_EQ(Bits(s.Total[i]), Bits(total));
    }
}

TEST_P(SpectrumMatchesCalls, BitForBitOnOneThread)
{
    const Atmosphere air = GetParam().air;
    const std::vector<double> f = TestFrequencies();
    Spectrum s(f.size());
    EXPECT_EQ(AttenuationSpectrum(air, f, s.Outputs()), 0u);
    ExpectBitIdentical(air, f, s);
}

TEST_P(SpectrumMatchesCalls, BitForBitOnManyThreads)
{
    const Atmosphere air = GetParam().air;
    std::vector<double> f;
    // Evenly spaced points: i = 0 gives 0.1 and i = 69999 gives 1000 to rounding, a step of about
    // 0.0143.
    for (int i = 0; i < 70000; ++i)
        f.push_back(0.1 + i * (1000.0 - 0.1) / 69999);
    Spectrum s(f.size());
    EXPECT_EQ(AttenuationSpectrumParallel(air, f, s.Outputs(), 4), 0u);
    ExpectBitIdentical(air, f, s);
}

INSTANTIATE_TEST_SUITE_P(Atmospheres, SpectrumMatchesCalls, testing::ValuesIn(kAtmospheres),
    [](const testing::TestParamInfo<Air>& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
        // test, so "cold thin" becomes "cold_thin".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Every edition's spectrum equals its single calls, at its own line centres
// too, on one thread and on several.
TEST(AttenuationSpectrumEditions, BitForBitWithTheEditionsCalls)
{
    std::vector<double> f = TestFrequencies();
    for (const SpectralLine& l : OxygenLinesP676_10)
        f.push_back(l.F0);
    for (const SpectralLine& l : WaterVapourLinesP676_11)
        f.push_back(l.F0);
    std::vector<double> many;
    for (int i = 0; i < 50000; ++i)
        many.push_back(0.1 + i * (1000.0 - 0.1) / 49999);
    for (Edition edition : {Edition::P676_9, Edition::P676_10, Edition::P676_13})
        for (const Atmosphere& air : {kAtmospheres[0].air, kAtmospheres[2].air, kAtmospheres[5].air}) {
            SCOPED_TRACE(testing::Message() << EditionName(edition) << " P=" << air.Pressure);
            // The pairs hold pointers, so neither list is copied. The thread count also picks the
            // function: 1 takes the single-threaded call, 3 the parallel one.
            for (const auto& [freqs, threads] : {std::pair{&f, 1u}, std::pair{&many, 3u}}) {
                Spectrum s(freqs->size());
                const std::size_t faults = threads == 1
                    ? AttenuationSpectrum(edition, air, *freqs, s.Outputs())
                    : AttenuationSpectrumParallel(edition, air, *freqs, s.Outputs(), threads);
                EXPECT_EQ(faults, 0u);
                for (std::size_t i = 0; i < freqs->size(); ++i) {
                    const double fi = (*freqs)[i];
                    double dry, oxygen, water;
                    const double total = GaseousAttenuation(edition, fi, air.Pressure, air.Temperature,
                        air.WaterVapourDensity, dry, oxygen, water);
                    ASSERT_EQ(s.Status[i], FloatingPointFault::None) << fi;
                    ASSERT_EQ(Bits(s.Dry[i]), Bits(dry)) << fi;
                    ASSERT_EQ(Bits(s.Oxygen[i]), Bits(oxygen)) << fi;
                    ASSERT_EQ(Bits(s.Water[i]), Bits(water)) << fi;
                    ASSERT_EQ(Bits(s.Total[i]), Bits(total)) << fi;
                }
            }
        }
}

// A call that names no edition has to keep meaning P676_9, on one thread and on two; a changed
// default would show here as differing bits.
TEST(AttenuationSpectrumEditions, TodaysSignaturesAreP676_9)
{
    const std::vector<double> f = TestFrequencies();
    Spectrum legacy(f.size()), ninth(f.size()), parallel(f.size());
    AttenuationSpectrum(Atmosphere{}, f, legacy.Outputs());
    AttenuationSpectrum(Edition::P676_9, Atmosphere{}, f, ninth.Outputs());
    AttenuationSpectrumParallel(Atmosphere{}, f, parallel.Outputs(), 2);
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(Bits(legacy.Total[i]), Bits(ninth.Total[i])) << f[i];
        EXPECT_EQ(Bits(legacy.Water[i]), Bits(ninth.Water[i])) << f[i];
        EXPECT_EQ(Bits(parallel.Total[i]), Bits(ninth.Total[i])) << f[i];
    }
}

TEST(AttenuationSpectrum, FaultingAtmosphereMarksEveryPointAndWritesNone)
{
    struct Case {
        Atmosphere air;
        std::vector<FloatingPointFault> expected; // for f = 0, 24.048, 60
    };
    using F = FloatingPointFault;
    // -273.15 C is 0 K and -300 C lies below it. The first ends in a division by zero and the
    // second in an invalid operation, whatever the frequency.
    const Case cases[] = {
        {{1013, -273.15, 7.5}, {F::DivisionByZero, F::DivisionByZero, F::DivisionByZero}},
        {{1013, -300, 7.5}, {F::InvalidOperation, F::InvalidOperation, F::InvalidOperation}},
        // d = 0: 0/0 at f = 0, a division by zero elsewhere.
        {{0, 15, 7.5}, {F::InvalidOperation, F::DivisionByZero, F::DivisionByZero}},
    };
    const std::vector<double> f = {0, 24.048, 60};
    for (const Case& c : cases) {
        Spectrum s(f.size());
        // Cleared first so that the test after the call sees just what the call left behind:
        // faults are to be reported through Status, not through raised floating-point flags.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(AttenuationSpectrum(c.air, f, s.Outputs()), 3u);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        EXPECT_EQ(s.Status, c.expected);
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(s.Dry[i], -1);
            EXPECT_EQ(s.Total[i], -1);
        }
    }
}

TEST(AttenuationSpectrum, FaultingFrequenciesLeaveTheOthersIntact)
{
    // Negative frequencies amid good ones, in several blocks and on threads.
    std::vector<double> f;
    // The entries at i = 3, 1000, 1997 and so on are negative (-4, -1001, -1998), 41 of the 40000;
    // the rest run from 0.1 up to about 400.
    for (int i = 0; i < 40000; ++i)
        f.push_back(i % 997 == 3 ? -1.0 - i : 0.1 + i * 0.01);
    for (unsigned threads : {1u, 3u}) {
        Spectrum s(f.size());
        const std::size_t faults = AttenuationSpectrumParallel(Atmosphere{}, f, s.Outputs(), threads);
        std::size_t expected_faults = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            // The expected count comes from the input itself, so the return value is checked
            // independently of Status.
            if (f[i] < 0) {
                ++expected_faults;
                EXPECT_EQ(s.Status[i], FloatingPointFault::InvalidOperation);
                EXPECT_EQ(s.Total[i], -1);
                continue;
            }
            double dry, oxygen, water;
            const double total = GaseousAttenuation(f[i], 1013, 15, 7.5, dry, oxygen, water);
            ASSERT_EQ(s.Status[i], FloatingPointFault::None) << i;
            ASSERT_EQ(Bits(s.Total[i]), Bits(total)) << i;
            ASSERT_EQ(Bits(s.Oxygen[i]), Bits(oxygen)) << i;
        }
        EXPECT_EQ(faults, expected_faults);
    }
}

TEST(AttenuationSpectrum, EmptySpectrumAndMismatchedOutputs)
{
    Spectrum none(0);
    EXPECT_EQ(AttenuationSpectrum(Atmosphere{}, {}, none.Outputs()), 0u);
    EXPECT_EQ(AttenuationSpectrumParallel(Atmosphere{}, {}, none.Outputs()), 0u);
    const std::vector<double> f = {1, 2, 3};
    Spectrum shorter(2);
    EXPECT_THROW(AttenuationSpectrum(Atmosphere{}, f, shorter.Outputs()), std::invalid_argument);
    Spectrum s(3);
    // Only the view of the states is shortened here; the four value arrays still fit. The size
    // check must therefore include Status as well.
    SpectrumOutputs out = s.Outputs();
    out.Status = out.Status.first(2);
    EXPECT_THROW(AttenuationSpectrumParallel(Atmosphere{}, f, out), std::invalid_argument);
}

// The fault test above compares Atmosphere{} with single calls that spell out 1013, 15 and 7.5, so
// these defaults and those literals have to change together.
TEST(AttenuationSpectrum, DefaultAtmosphereIsTheEstimators)
{
    const Atmosphere air;
    EXPECT_EQ(air.Pressure, 1013);
    EXPECT_EQ(air.Temperature, 15);
    EXPECT_EQ(air.WaterVapourDensity, 7.5);
    const std::vector<double> f = {24.048};
    Spectrum s(1);
    AttenuationSpectrum(air, f, s.Outputs());
    // The tolerance is half a unit in the fifth decimal place of the expected value.
    EXPECT_NEAR(s.Total[0], 0.17811, 0.5e-5);
}

} // namespace
