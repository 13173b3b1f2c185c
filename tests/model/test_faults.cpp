/*
 * Feeds the attenuation model inputs whose arithmetic breaks down and checks that the first fault
 * comes back as a FloatingPointError while the output arguments keep their old values. One table
 * of cases drives three parameterized tests: the plain call, the call for three named editions,
 * and the caller's exception flags after the throw. Further tests cover successful calls, which
 * must respect the caller's flags, rounding mode and traps, and the continuum function alone.
 * Those settings belong to the thread and outlive a test, so tests that change them put them back
 * at their end.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "model/p676.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Preset for the output arguments, far from a plausible attenuation, so an exact comparison
// afterwards shows whether a call wrote to them.
constexpr double kUntouched = 12345.678;

struct FaultCase {
    const char* name;
    // Passed to the model in this order. The temperature is in degrees Celsius, so t = -273.15
    // gives T = 0.
    double f, P, t, rho;
    FloatingPointFault fault;
    const char* message;
};

// Expected first faults, worked through the formulas by hand.
const FaultCase kFaults[] = {
    // T = 0: theta = 300/0 divides by zero; later inf - inf is only a consequence.
    {"absolute zero", 24.048, 1013, -273.15, 7.5, FloatingPointFault::DivisionByZero,
        "Floating point division by zero"},
    {"absolute zero, dry", 60, 1013, -273.15, 0, FloatingPointFault::DivisionByZero,
        "Floating point division by zero"},
    // P = 0: p + e = 0 makes d = 0, and f^2/d^2 divides by zero.
    {"no pressure", 24.048, 0, 15, 7.5, FloatingPointFault::DivisionByZero,
        "Floating point division by zero"},
    {"no pressure, dry", 24.048, 0, 15, 0, FloatingPointFault::DivisionByZero,
        "Floating point division by zero"},
    // ... and at f = 0 that quotient is 0/0.
    {"no pressure, zero frequency", 0, 0, 15, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    // theta < 0: theta^0.8 of the continuum is undefined.
    {"below absolute zero", 24.048, 1013, -300, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    {"far below absolute zero", 10, 1013, -1e6, 0, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    // f < 0: f^1.5 of the continuum is undefined.
    {"negative frequency", -10, 1013, 15, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    {"slightly negative frequency", -1e-9, 1013, 15, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    // rho * T overflows while deriving e.
    {"huge density", 24.048, 1013, 15, 1e308, FloatingPointFault::Overflow, "Floating point overflow"},
    // p ~ 1e308: d is finite but d * d overflows.
    {"huge pressure", 24.048, 1e308, 15, 7.5, FloatingPointFault::Overflow, "Floating point overflow"},
    // f = inf: the continuum ends in inf * 0.
    {"infinite frequency", kInf, 1013, 15, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    // Not-a-number inputs raise no flag on their own, but must not come back
    // as not-a-number results.
    {"NaN frequency", kNaN, 1013, 15, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
    {"NaN temperature", 24.048, 1013, kNaN, 7.5, FloatingPointFault::InvalidOperation,
        "Invalid floating point operation"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it a failing case is printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class GaseousAttenuationFault : public testing::TestWithParam<FaultCase> {};

TEST_P(GaseousAttenuationFault, ThrowsFirstFaultAndWritesNothing)
{
    const FaultCase& c = GetParam();
    double dry = kUntouched, oxygen = kUntouched, water = kUntouched;
    try {
        GaseousAttenuation(c.f, c.P, c.t, c.rho, dry, oxygen, water);
        // FAIL returns from the test at once, so the checks of the outputs below run only after a
        // FloatingPointError was caught.
        FAIL() << "no fault raised";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.Fault(), c.fault);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(dry, kUntouched);
    EXPECT_EQ(oxygen, kUntouched);
    EXPECT_EQ(water, kUntouched);
}

TEST_P(GaseousAttenuationFault, SameFirstFaultInEveryEdition)
{
    // The faults come from the derived pressures, theta and the continuum,
    // which no line table changes.
    const FaultCase& c = GetParam();
    for (Edition edition : {Edition::P676_9, Edition::P676_10, Edition::P676_13}) {
        SCOPED_TRACE(EditionName(edition));
        double dry = kUntouched, oxygen = kUntouched, water = kUntouched;
        // Cleared for each edition, so that a flag found after the call can only come from that
        // call.
        std::feclearexcept(FE_ALL_EXCEPT);
        try {
            GaseousAttenuation(edition, c.f, c.P, c.t, c.rho, dry, oxygen, water);
            // Unlike FAIL this does not return, so the remaining editions still run.
            ADD_FAILURE() << "no fault raised";
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(error.Fault(), c.fault);
        }
        // The mask also covers inexact and underflow, so even ordinary rounding inside the model
        // must leave no trace.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        EXPECT_EQ(dry, kUntouched);
        EXPECT_EQ(water, kUntouched);
    }
}

// Two starting states are needed. From clear flags the test catches a call that leaks its own
// flags; with inexact raised it catches one that simply clears everything, which would pass the
// first half.
TEST_P(GaseousAttenuationFault, LeavesCallersFlagsAsTheyWere)
{
    const FaultCase& c = GetParam();
    double dry, oxygen, water;
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(GaseousAttenuation(c.f, c.P, c.t, c.rho, dry, oxygen, water), FloatingPointError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    std::feraiseexcept(FE_INEXACT);
    EXPECT_THROW(GaseousAttenuation(c.f, c.P, c.t, c.rho, dry, oxygen, water), FloatingPointError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaseousAttenuationFault, testing::ValuesIn(kFaults),
    [](const testing::TestParamInfo<FaultCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, and must stay unique after the
        // replacement: "absolute zero, dry" becomes "absolute_zero__dry". The cast is needed
        // because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(GaseousAttenuationFlags, SuccessLeavesCallersFlagsAndRoundingAsTheyWere)
{
    double dry, oxygen, water;
    // A call that drops the caller's flags fails on the raised sets; one that leaks its own
    // inexact flag fails on the first three, which do not contain it.
    for (int flags : {0, FE_DIVBYZERO, FE_INVALID | FE_OVERFLOW, FE_ALL_EXCEPT}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(flags);
        GaseousAttenuation(24.048, 1013, 15, 7.5, dry, oxygen, water);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags);
    }
    std::feclearexcept(FE_ALL_EXCEPT);

    const double nearest = GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water);
    // A nonzero return means the mode was not set, and the comparison below would then prove
    // nothing.
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    const double downward = GaseousAttenuation(60, 1013, 15, 7.5, dry, oxygen, water);
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    std::fesetround(FE_TONEAREST);
    // The model computes in round-to-nearest whatever mode the caller has set.
    EXPECT_EQ(downward, nearest);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(GaseousAttenuationFlags, EnabledTrapsDoNotFireInsideAndStayEnabled)
{
    double dry = kUntouched, oxygen, water;
    // On x87 an exception flag that is already raised fires at the next floating-point instruction
    // once its trap is enabled, so the flags are cleared first.
    std::feclearexcept(FE_ALL_EXCEPT);
    // This glibc call returns the previous mask, or -1 on failure. A trap that fires raises
    // SIGFPE, which ends the test program instead of failing one expectation.
    ASSERT_NE(feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), -1);
    EXPECT_THROW(GaseousAttenuation(24.048, 1013, -273.15, 7.5, dry, oxygen, water), FloatingPointError);
    EXPECT_NO_THROW(GaseousAttenuation(24.048, 1013, 15, 7.5, dry, oxygen, water));
    EXPECT_EQ(fegetexcept(), FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    fedisableexcept(FE_ALL_EXCEPT);
    // The value comes from the successful call and is given to seven decimals, so the tolerance is
    // half a unit of the last one. Had neither call written it, the preset would fail here.
    EXPECT_NEAR(dry, 0.0072841, 0.5e-7);
}

TEST(GaseousAttenuationFlags, UnderflowAndInexactAreNoFaults)
{
    // Near zero frequency the products underflow, which is no fault.
    double dry, oxygen, water;
    const double total = GaseousAttenuation(1e-300, 1013, 15, 7.5, dry, oxygen, water);
    EXPECT_GE(total, 0.0);
    // The bound leaves room for an exact zero: a square such as 1e-300 * 1e-300 = 1e-600 lies
    // below the smallest double and becomes 0.
    EXPECT_LT(total, 1e-290);
    EXPECT_NO_THROW(GaseousAttenuation(24.048, 1013, 15, 1e-300, dry, oxygen, water));
    // Nothing is cleared in this test, so it needs the tests before it to end with clear flags.
    EXPECT_EQ(std::fetestexcept(FE_UNDERFLOW), 0);
}

struct ContinuumFault {
    double f, p, e, t;
    const char* message;
};

TEST(DryAirContinuumFault, ThrowsWithPlatformMessage)
{
    // The continuum takes p and e directly, so the overflow while deriving e has no counterpart
    // here.
    const ContinuumFault cases[] = {
        {24.048, 1013, 10, -273.15, "Floating point division by zero"},
        {24.048, 0, 0, 15, "Floating point division by zero"},
        {0, 0, 0, 15, "Invalid floating point operation"},
        {24.048, 1013, 10, -280, "Invalid floating point operation"},
        {-1, 1013, 10, 15, "Invalid floating point operation"},
        {24.048, 1e308, 0, 15, "Floating point overflow"},
    };
    for (const ContinuumFault& c : cases) {
        SCOPED_TRACE(c.message);
        std::feclearexcept(FE_ALL_EXCEPT);
        try {
            DryAirContinuum(c.f, c.p, c.e, c.t);
            // Several cases share a message; t and p together with the trace tell which one
            // failed.
            ADD_FAILURE() << "no fault for t=" << c.t << " p=" << c.p;
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

TEST(FloatingPointError, IsARuntimeErrorCarryingItsKind)
{
    const FloatingPointError error(FloatingPointFault::Overflow);
    // Read through the base class, as a handler for std::runtime_error would see it.
    const std::runtime_error& base = error;
    EXPECT_EQ(std::string(base.what()), "Floating point overflow");
    EXPECT_EQ(error.Fault(), FloatingPointFault::Overflow);
    EXPECT_EQ(
        std::string(FaultMessage(FloatingPointFault::DivisionByZero)), "Floating point division by zero");
    EXPECT_EQ(
        std::string(FaultMessage(FloatingPointFault::InvalidOperation)), "Invalid floating point operation");
    EXPECT_EQ(std::string(FaultMessage(FloatingPointFault::None)), "");
}

} // namespace
