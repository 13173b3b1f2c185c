#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/dispersion.h"
#include "model/p676.h"
#include "reference.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

struct EditionCase {
    Edition Which;
    reference::Tables (*Tables)();
};

const EditionCase kEditions[] = {
    {Edition::P676_9, reference::TablesP676_9},
    {Edition::P676_10, reference::TablesP676_10},
    {Edition::P676_13, reference::TablesP676_13},
};

struct Air {
    double P, t, rho;
};

const Air kAirs[] = {{1013, 15, 7.5}, {1013, 15, 0}, {300, -50, 0.05}, {1050, 40, 30}, {10, -20, 0.05}};

// The formulas as printed, one quotient at a time, in every edition; the
// tolerance is relative to the size of the quotients, which cancel at low
// frequencies.
TEST(PhaseDispersion, AgreesWithPlainTranscriptionOfTheFormulas)
{
    for (const EditionCase& ed : kEditions) {
        SCOPED_TRACE(EditionName(ed.Which));
        const reference::Tables tables = ed.Tables();
        for (const Air& a : kAirs)
            for (double f = 0.1; f <= 1000; f *= 1.031) {
                const PhaseDispersion r = SpecificPhaseDispersion(ed.Which, f, a.P, a.t, a.rho);
                const reference::Dispersion ref = reference::ComputeDispersion(tables, f, a.P, a.t, a.rho);
                const double tol = 1e-13 * ref.Magnitude + 1e-300;
                EXPECT_NEAR(r.Dry, ref.Dry, tol) << f << " GHz, P " << a.P;
                EXPECT_NEAR(r.Oxygen, ref.Oxygen, tol) << f << " GHz, P " << a.P;
                EXPECT_NEAR(r.Water, ref.Water, tol) << f << " GHz, P " << a.P;
                EXPECT_NEAR(r.Total, ref.Total, tol) << f << " GHz, P " << a.P;
            }
    }
}

// The Debye term worked by hand: dry air at T = 300 K (theta = 1), p = 1013
// hPa, so d = 5.6e-4 * 1013 = 0.56728 GHz and
//   Phi_D = 1.2008 f * 6.14e-5 * 1013 * f^2 / (f^2 + d^2).
TEST(PhaseDispersion, DebyeTermWorkedByHand)
{
    struct Case {
        double f, phi;
    };
    // 10 GHz: 1.2008 * 10 * 0.0621982 * 100 / 100.321807 = 0.744480;
    // 0.5 GHz: 1.2008 * 0.5 * 0.0621982 * 0.25 / 0.571807 = 0.0163271.
    for (const Case c : {Case{10, 0.7444802}, Case{0.5, 0.01632711}}) {
        const PhaseDispersion r = SpecificPhaseDispersion(Edition::P676_13, c.f, 1013, 26.85, 0);
        EXPECT_NEAR(r.Dry, c.phi, 1e-7 * c.phi) << c.f;
        EXPECT_EQ(r.Water, 0.0);
    }
}

TEST(PhaseDispersion, LimitsAndParts)
{
    for (const EditionCase& ed : kEditions) {
        SCOPED_TRACE(EditionName(ed.Which));
        // No dispersion at f = 0: every quotient pair is equal there.
        const PhaseDispersion zero = SpecificPhaseDispersion(ed.Which, 0, 1013, 15, 7.5);
        EXPECT_EQ(zero.Dry, 0.0);
        EXPECT_EQ(zero.Oxygen, 0.0);
        EXPECT_EQ(zero.Water, 0.0);
        EXPECT_EQ(zero.Total, 0.0);
        // Far below every line and below the Debye width, N' grows as f^2,
        // so Phi as f^3.
        const double low = SpecificPhaseDispersion(ed.Which, 1e-3, 1013, 15, 7.5).Total;
        const double twice = SpecificPhaseDispersion(ed.Which, 2e-3, 1013, 15, 7.5).Total;
        EXPECT_NEAR(twice / low, 8.0, 1e-4);
        // Dry air has no water-vapour part; the total is summed from the
        // unrounded parts, so it equals their sum only to rounding.
        for (double f : {1.0, 22.0, 60.0, 118.0, 325.0, 900.0}) {
            const PhaseDispersion dry = SpecificPhaseDispersion(ed.Which, f, 1013, 15, 0);
            EXPECT_EQ(dry.Water, 0.0);
            const PhaseDispersion r = SpecificPhaseDispersion(ed.Which, f, 1013, 15, 7.5);
            const double size = std::fabs(r.Dry) + std::fabs(r.Oxygen) + std::fabs(r.Water);
            EXPECT_NEAR(r.Total, r.Dry + r.Oxygen + r.Water, 1e-14 * size) << f;
        }
    }
}

// Phi is negative just below a line and positive just above it. At 10 hPa
// the lines are narrow (oxygen at 118.75 GHz about 0.016 GHz wide, water at
// 22.235 GHz about 0.003 GHz), so the nearest line dominates its own part.
TEST(PhaseDispersion, SignChangesAcrossALine)
{
    struct Case {
        const char* name;
        double f0, offset;
        double PhaseDispersion::*part;
    };
    const Case cases[] = {
        {"oxygen 118.75 GHz", 118.750334, 0.03, &PhaseDispersion::Oxygen},
        {"water 22.235 GHz", 22.23508, 0.01, &PhaseDispersion::Water},
        {"water 183.31 GHz", 183.310087, 0.01, &PhaseDispersion::Water},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PhaseDispersion below
            = SpecificPhaseDispersion(Edition::P676_13, c.f0 - c.offset, 10, -20, 0.05);
        const PhaseDispersion above
            = SpecificPhaseDispersion(Edition::P676_13, c.f0 + c.offset, 10, -20, 0.05);
        EXPECT_LT(below.*c.part, 0.0);
        EXPECT_GT(above.*c.part, 0.0);
    }
}

struct FaultCase {
    const char* name;
    double f, P, t, rho;
    FloatingPointFault fault;
};

// First faults, worked through the formulas by hand.
const FaultCase kFaults[] = {
    // theta = 300 / 0.
    {"absolute zero", 24.048, 1013, -273.15, 7.5, FloatingPointFault::DivisionByZero},
    // d = 0 and f = 0: N'D is 0 / 0. (At f > 0 no pressure is no fault here,
    // unlike the attenuation, whose continuum divides by d.)
    {"no pressure, zero frequency", 0, 0, 15, 0, FloatingPointFault::InvalidOperation},
    // theta < 0: theta^0.8 of d.
    {"below absolute zero", 24.048, 1013, -300, 7.5, FloatingPointFault::InvalidOperation},
    // rho * T overflows while deriving e.
    {"huge density", 24.048, 1013, 15, 1e308, FloatingPointFault::Overflow},
    {"NaN frequency", kNaN, 1013, 15, 7.5, FloatingPointFault::InvalidOperation},
};

TEST(PhaseDispersion, FaultsAreNamedAndLeaveTheCallersFlags)
{
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(FE_INEXACT);
        try {
            SpecificPhaseDispersion(Edition::P676_13, c.f, c.P, c.t, c.rho);
            ADD_FAILURE() << "no fault raised";
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(error.Fault(), c.fault);
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    const PhaseDispersion none = SpecificPhaseDispersion(Edition::P676_13, 24.048, 0, 15, 0);
    EXPECT_EQ(none.Total, 0.0);
    EXPECT_THROW(SpecificPhaseDispersion(static_cast<Edition>(7), 24, 1013, 15, 7.5), std::invalid_argument);
}

struct Spectrum {
    explicit Spectrum(std::size_t n)
        : Dry(n, -1), Oxygen(n, -1), Water(n, -1), Total(n, -1), Status(n, FloatingPointFault::Overflow)
    {}
    SpectrumOutputs Outputs() { return {Dry, Oxygen, Water, Total, Status}; }
    std::vector<double> Dry, Oxygen, Water, Total;
    std::vector<FloatingPointFault> Status;
};

// Line centres, the ends of the range and a sweep that crosses several
// blocks of the spectrum.
std::vector<double> SweepFrequencies()
{
    std::vector<double> f = {0.0, 0.1, 1.0, 24.048, 60.0, 350.0, 1000.0};
    for (const SpectralLine& l : OxygenLinesP676_10)
        f.push_back(l.F0);
    for (const SpectralLine& l : WaterVapourLinesP676_11)
        f.push_back(l.F0);
    for (double x = 0.1; x < 1000; x *= 1.01)
        f.push_back(x);
    return f;
}

TEST(PhaseDispersionSpectrum, BitForBitWithThePointCalls)
{
    const std::vector<double> f = SweepFrequencies();
    const Air airs[] = {{1013, 15, 7.5}, {10, -20, 0.05}, {1013, -273, 7.5}};
    for (const EditionCase& ed : kEditions)
        for (const Air& a : airs)
            for (unsigned threads : {1u, 3u}) {
                SCOPED_TRACE(
                    std::string(EditionName(ed.Which)) + ", " + std::to_string(threads) + " threads");
                Spectrum s(f.size());
                const Atmosphere air{a.P, a.t, a.rho};
                const std::size_t faults = threads == 1
                    ? PhaseDispersionSpectrum(ed.Which, air, f, s.Outputs())
                    : PhaseDispersionSpectrumParallel(ed.Which, air, f, s.Outputs(), threads);
                EXPECT_EQ(faults, 0u);
                for (std::size_t i = 0; i < f.size(); ++i) {
                    const PhaseDispersion r = SpecificPhaseDispersion(ed.Which, f[i], a.P, a.t, a.rho);
                    ASSERT_EQ(s.Status[i], FloatingPointFault::None) << f[i];
                    EXPECT_EQ(Bits(s.Dry[i]), Bits(r.Dry)) << f[i];
                    EXPECT_EQ(Bits(s.Oxygen[i]), Bits(r.Oxygen)) << f[i];
                    EXPECT_EQ(Bits(s.Water[i]), Bits(r.Water)) << f[i];
                    EXPECT_EQ(Bits(s.Total[i]), Bits(r.Total)) << f[i];
                }
            }
}

TEST(PhaseDispersionSpectrum, FaultingPointsAreMarkedAndTheOthersIntact)
{
    // At no pressure only f = 0 faults (0 / 0 in N'D); a NaN frequency does too.
    const std::vector<double> f = {0.0, 10.0, kNaN, 60.0};
    Spectrum s(f.size());
    EXPECT_EQ(PhaseDispersionSpectrum(Edition::P676_13, {0, 15, 0}, f, s.Outputs()), 2u);
    EXPECT_EQ(s.Status[0], FloatingPointFault::InvalidOperation);
    EXPECT_EQ(s.Status[2], FloatingPointFault::InvalidOperation);
    EXPECT_EQ(s.Total[0], -1.0);
    EXPECT_EQ(s.Total[2], -1.0);
    EXPECT_EQ(s.Status[1], FloatingPointFault::None);
    EXPECT_EQ(s.Total[1], 0.0);
    EXPECT_EQ(s.Status[3], FloatingPointFault::None);

    // An atmosphere at which every point faults.
    Spectrum cold(3);
    EXPECT_EQ(
        PhaseDispersionSpectrum(Edition::P676_13, {1013, -273.15, 7.5}, {{1.0, 2.0, 3.0}}, cold.Outputs()),
        3u);
    for (FloatingPointFault st : cold.Status)
        EXPECT_EQ(st, FloatingPointFault::DivisionByZero);

    Spectrum shorter(2);
    EXPECT_THROW(PhaseDispersionSpectrum(Edition::P676_13, {}, f, shorter.Outputs()), std::invalid_argument);
}

} // namespace
