// The path functions in a caller's floating-point environment: whatever
// rounding mode, traps, flush-to-zero or raised flags the caller has, a path
// gives the same result (or the same error) as in the default environment,
// no trap fires, and the caller's environment comes back unchanged.

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/fpfault.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/userprofile.h"

namespace {

struct CallerEnv {
    const char* Name;
    int Rounding;
    int Traps;
    int Raised;
    unsigned Mxcsr; // bits set on top: flush to zero (0x8000), denormals are zero (0x40)
};

const CallerEnv kEnvironments[] = {
    {"upward", FE_UPWARD, 0, 0, 0},
    {"downward", FE_DOWNWARD, 0, 0, 0},
    {"toward zero", FE_TOWARDZERO, 0, 0, 0},
    {"flush to zero", FE_TONEAREST, 0, 0, 0x8040},
    {"traps on invalid, division, overflow", FE_TONEAREST, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, 0, 0},
    {"trap on inexact", FE_TONEAREST, FE_INEXACT, 0, 0},
    {"flags raised", FE_TONEAREST, 0, FE_ALL_EXCEPT, 0},
};

struct EnvState {
    unsigned short Control, Flags;
    unsigned Mxcsr;
    bool operator==(const EnvState&) const = default;
};

EnvState Read()
{
    std::fenv_t e;
    std::fegetenv(&e);
    return {e.__control_word, static_cast<unsigned short>(e.__status_word & 0x3F), e.__mxcsr};
}

// What a call came to: the error's type name, or the bits of its numbers.
struct Outcome {
    std::string Error;
    std::vector<double> Values;
};

bool SameBits(const Outcome& a, const Outcome& b)
{
    return a.Error == b.Error && a.Values.size() == b.Values.size()
        && (a.Values.empty()
            || std::memcmp(a.Values.data(), b.Values.data(), a.Values.size() * sizeof(double)) == 0);
}

// Runs Call in Env (null: the default environment); Before and After get the
// environment around the call. Nothing computes in floating point between
// setting the environment up and the call.
Outcome RunIn(
    const CallerEnv* env, const std::function<std::vector<double>()>& call, EnvState& before, EnvState& after)
{
    Outcome o;
    std::fesetenv(FE_DFL_ENV);
    if (env) {
        std::fesetround(env->Rounding);
        std::feraiseexcept(env->Raised);
        feenableexcept(env->Traps);
        _mm_setcsr(_mm_getcsr() | env->Mxcsr);
    }
    before = Read();
    try {
        o.Values = call();
    } catch (const PathArgumentError&) {
        o.Error = "PathArgumentError";
    } catch (const FloatingPointError&) {
        o.Error = "FloatingPointError";
    } catch (const std::exception& e) {
        o.Error = e.what();
    }
    after = Read();
    std::fesetenv(FE_DFL_ENV);
    return o;
}

std::vector<double> Loss(const PathLoss& l, double bending = 0)
{
    return {l.Dry, l.Oxygen, l.Water, l.Total, bending};
}

TEST(PathEnvironment, TheCallersEnvironmentNeitherTrapsNorChangesTheResult)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ReferenceAtmosphere air;
    struct Call {
        const char* Name;
        std::function<std::vector<double>()> Run;
    };
    const Call calls[] = {
        {"slant path",
            [&] {
                const SlantPathResult r = SlantPath(Edition::P676_13, 22.0, {30.0, 0.0, 100.0}, air);
                return Loss(r.Loss, r.Bending);
            }},
        {"slant path from 2 to 10 km, with layers",
            [&] {
                const SlantPathResult r = SlantPath(Edition::P676_9, 60.0, {5.0, 2.0, 10.0}, air, true);
                return Loss(r.Loss, r.Bending);
            }},
        {"slant path at a NaN elevation",
            [&] {
                const SlantPathResult r = SlantPath(Edition::P676_9, 22.0, {nan, 0.0, 100.0}, air);
                return Loss(r.Loss, r.Bending);
            }},
        {"slant path to a NaN height",
            [&] {
                const SlantPathResult r = SlantPath(Edition::P676_9, 22.0, {45.0, 0.0, nan}, air);
                return Loss(r.Loss, r.Bending);
            }},
        {"slant path spectrum",
            [&] {
                const double f[] = {1.0, 22.235, 118.75};
                PathLoss out[3];
                const double bending = SlantPathSpectrum(Edition::P676_10, {10.0, 0.0, 100.0}, air, f, out);
                std::vector<double> v = Loss(out[0], bending);
                for (const PathLoss& l : out)
                    v.insert(v.end(), {l.Dry, l.Oxygen, l.Water, l.Total});
                return v;
            }},
        {"terrestrial path",
            [] { return Loss(TerrestrialPath(Edition::P676_9, 24.048, 1013, 15, 7.5, 3.7)); }},
        {"terrestrial path of a NaN distance",
            [&] { return Loss(TerrestrialPath(Edition::P676_9, 24.048, 1013, 15, 7.5, nan)); }},
    };
    for (const Call& c : calls) {
        EnvState before, after;
        const Outcome expected = RunIn(nullptr, c.Run, before, after);
        for (const CallerEnv& env : kEnvironments) {
            SCOPED_TRACE(std::string(c.Name) + ", " + env.Name);
            const Outcome got = RunIn(&env, c.Run, before, after);
            EXPECT_TRUE(after == before) << "the environment changed";
            EXPECT_TRUE(SameBits(got, expected))
                << (got.Error.empty() ? "a result" : got.Error) << " where "
                << (expected.Error.empty() ? "a result" : expected.Error) << " was expected";
        }
    }
}

// A finite specific attenuation over a long enough distance overflows: that
// is the model's overflow fault, never an infinite loss.
TEST(PathEnvironment, ATerrestrialLossThatOverflowsIsAnOverflowFault)
{
    struct Case {
        double Frequency, Distance;
        bool Overflows;
    };
    // About 15 dB/km at 60 GHz: 1e308 km overflows; about 0.005 dB/km at
    // 1 GHz: 1e300 km gives some 5e297 dB, finite.
    const Case cases[] = {{60.0, 1e308, true}, {60.0, 1.7976931348623157e308, true}, {1.0, 1e300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Distance);
        try {
            const PathLoss l = TerrestrialPath(Edition::P676_9, c.Frequency, 1013, 15, 7.5, c.Distance);
            EXPECT_FALSE(c.Overflows) << "a loss of " << l.Total << " dB";
            EXPECT_TRUE(std::isfinite(l.Total) && std::isfinite(l.Dry) && std::isfinite(l.Oxygen)
                && std::isfinite(l.Water));
        } catch (const FloatingPointError& e) {
            EXPECT_TRUE(c.Overflows);
            EXPECT_EQ(e.Fault(), FloatingPointFault::Overflow);
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

// The numbers in the path functions' messages are written in the model's own
// rounding, as the results are: a caller's rounding mode changes no digit of
// a message (glibc's printf rounds its digits in the caller's x87 mode).
TEST(PathEnvironment, MessagesAreTheSameInEveryRoundingMode)
{
    const ReferenceAtmosphere air;
    // Far too much water vapour high up, where it is cold: not physical at
    // some layer whose height has ten digits in the message.
    const ReferenceAtmosphere humid(7.5, 15.0);
    // The pressure climbs to 1e300 hPa: the model faults in a layer.
    const UserProfile crushing({{0, 1000, 290, 1}, {5, 1000, 290, 1}, {6, 1e300, 290, 1}});
    const UserProfile duct({{0, 1013, 293, 20}, {0.1, 1001, 292, 2}, {10, 260, 223, 0.05}});
    struct Call {
        const char* Name;
        std::function<void()> Run;
        const char* Expected; // written by hand where the value is a plain decimal; null: as by default
    };
    const Call calls[] = {
        {"upper height",
            [&] {
                SlantPath(Edition::P676_9, 22.0, {30.0, 0.1, 100.3}, air);
            },
            "upper height 100.3 km is outside 0 to 100 km"},
        {"elevation",
            [&] {
                SlantPath(Edition::P676_9, 22.0, {90.3, 0.0, 100.0}, air);
            },
            "elevation 90.3 degrees is above 90"},
        {"frequency",
            [&] {
                SlantPath(Edition::P676_9, -0.3, {30.0, 0.0, 100.0}, air);
            },
            "frequency -0.3 GHz: it must be a finite number, 0 or more"},
        {"distance", [] { TerrestrialPath(Edition::P676_9, 22.0, 1013, 15, 7.5, -0.3); },
            "distance -0.3 km: it must be a finite number, 0 or more"},
        {"profile rows",
            [] {
                UserProfile({{0.1, 1000, 290, 1}, {0.1, 900, 280, 1}});
            },
            "row 2: height 0.1 km is not above the previous row's 0.1 km"},
        {"reference height", [] { ReferenceTemperature(100.3); },
            "reference atmosphere: height 100.300000 km is outside 0 to 100 km"},
        {"not physical",
            [&] {
                SlantPath(Edition::P676_9, 22.0, {30.0, 0.0, 100.0}, humid);
            },
            nullptr},
        {"layer fault",
            [&] {
                SlantPath(Edition::P676_10, 50.0, {45.0, 0.0, 6.0}, crushing);
            },
            nullptr},
        {"trapped ray",
            [&] {
                SlantPath(Edition::P676_13, 20.0, {0.0, 0.0, 10.0}, duct);
            },
            nullptr},
    };
    const auto messageOf = [](const Call& c) -> std::string {
        try {
            c.Run();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.Name);
        std::fesetenv(FE_DFL_ENV);
        const std::string expected = c.Expected ? c.Expected : messageOf(c);
        EXPECT_NE(expected, "no error");
        for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            std::fesetround(mode);
            const std::string got = messageOf(c);
            std::fesetenv(FE_DFL_ENV);
            EXPECT_EQ(got, expected) << "rounding mode " << mode;
        }
    }
}

} // namespace
