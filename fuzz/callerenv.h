#pragma once
// What the model's fuzz targets share: a caller's floating-point environment
// decoded from the input and set up around a call, values near the edges of
// the formulas, and marks that show whether an output place was written.

#include <fuzzer/FuzzedDataProvider.h>

#include <xmmintrin.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace fuzzenv {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values near the edges of the model's formulas and of the double range.
inline const double kInteresting[] = {0.0, -0.0, 1.0, -1.0, 24.048, 60.0, 118.750334, 183.310087, 325.152919,
    1000.0, 1013.25, 1013.0, 0.001, 1e-300, 5e-324, -5e-324, 2.2250738585072014e-308, 1e300, -1e300, DBL_MAX,
    -DBL_MAX, kInf, -kInf, kNaN, -kNaN, -273.15, -273.14999999999998, -273.15000000000003, -273.16, 15.0, 7.5,
    1e6, 216.7, -216.7, 1e-10, 1e10, 350.0, 0.5, 100.0, -100.0};

inline double ConsumeValue(FuzzedDataProvider& in)
{
    const std::uint8_t how = in.ConsumeIntegral<std::uint8_t>();
    if (how < 160)
        return kInteresting[how % std::size(kInteresting)];
    if (how < 200)
        return in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Marks output places so that a write to them shows, whatever the value.
constexpr std::uint64_t kUntouchedBits = 0x7ff4deadbeef0001ull;
inline double Untouched()
{
    double v;
    std::memcpy(&v, &kUntouchedBits, sizeof v);
    return v;
}

// The state a caller's environment consists of on x86-64.
struct EnvState {
    unsigned short X87Control;
    unsigned short X87Flags;
    unsigned Mxcsr;

    bool operator==(const EnvState&) const = default;
};

inline EnvState ReadEnv()
{
    std::fenv_t env;
    std::fegetenv(&env); // does not change the environment (glibc reloads it)
    return {env.__control_word, static_cast<unsigned short>(env.__status_word & 0x3F), env.__mxcsr};
}

struct CallerEnv {
    int Rounding;
    int Raised;
    int Traps;
    unsigned MxcsrBits; // FTZ, DAZ, denormal flag
};

inline CallerEnv ConsumeEnv(FuzzedDataProvider& in)
{
    static const int kModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    CallerEnv e;
    e.Rounding = kModes[in.ConsumeIntegralInRange(0, 3)];
    e.Raised = in.ConsumeIntegral<std::uint8_t>() & FE_ALL_EXCEPT;
    e.Traps = in.ConsumeIntegral<std::uint8_t>() & FE_ALL_EXCEPT;
    const std::uint8_t m = in.ConsumeIntegral<std::uint8_t>();
    e.MxcsrBits = ((m & 1) ? 0x8000u : 0u) | ((m & 2) ? 0x0040u : 0u) | ((m & 4) ? 0x0002u : 0u);
    return e;
}

// Sets the environment up; nothing may compute in floating point between
// this and the call under test, since traps may be on.
inline void Enter(const CallerEnv& e)
{
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(e.Rounding);
    // A flag raised through the x87 unit and then unmasked there is a trap
    // pending in the caller's own state, which fires at its next x87
    // instruction whatever the model does; flags of trapped exceptions are
    // raised on the SSE unit only, where a raised flag stays a flag.
    std::feraiseexcept(e.Raised & ~e.Traps);
    feenableexcept(e.Traps);
    _mm_setcsr(_mm_getcsr() | static_cast<unsigned>(e.Raised & e.Traps) | e.MxcsrBits);
}

inline void Leave()
{
    std::fesetenv(FE_DFL_ENV);
}

} // namespace fuzzenv
