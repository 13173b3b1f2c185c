#pragma once
// The floating-point environment the model computes in, and its fault flags:
// the model holds the caller's environment for the length of a call, clears
// the flags, computes, and reads back which faults were raised.

#include <cfenv>

#include "model/fpfault.h"

namespace p676detail {

inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// The fault that raised flags name. When one step raises more than one, a
// division by zero or an overflow comes before the invalid operation that
// follows from its infinity.
inline FloatingPointFault FaultFromFlags(int Flags)
{
    if (Flags & FE_DIVBYZERO)
        return FloatingPointFault::DivisionByZero;
    if (Flags & FE_OVERFLOW)
        return FloatingPointFault::Overflow;
    if (Flags & FE_INVALID)
        return FloatingPointFault::InvalidOperation;
    return FloatingPointFault::None;
}

// Makes sure v has been computed at this point, so that a test of the
// exception flags that follows sees what computing v raised.
inline void ForceEvaluated(double& v)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("" : "+x"(v) : : "memory");
#else
    volatile double sink = v;
    v = sink;
#endif
}

// The exception flags and the environment. On x86-64 every double operation
// of the model runs on the SSE unit, whose whole state is the MXCSR register;
// saving and loading that one register costs a few nanoseconds, where the
// <cfenv> calls also save and reload the x87 unit's environment and cost
// some 200 ns per call, nearly half the budget of a call. Elsewhere the
// <cfenv> calls do the job.
#if defined(__x86_64__) && defined(__SSE2__)
inline constexpr unsigned kMxcsrFlags = 0x3F;      // IE DE ZE OE UE PE
inline constexpr unsigned kMxcsrMasks = 0x1F80;    // all exceptions masked
inline constexpr unsigned kMxcsrRounding = 0x6000; // 00: to nearest
inline constexpr unsigned kMxcsrFlushes = 0x8040;  // FZ and DAZ
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
    "the <cfenv> flags are the MXCSR status bits");

inline unsigned ReadMxcsr()
{
    return __builtin_ia32_stmxcsr();
}
inline void WriteMxcsr(unsigned v)
{
    __builtin_ia32_ldmxcsr(v);
}

inline void ClearFlags()
{
    WriteMxcsr(ReadMxcsr() & ~kMxcsrFlags);
}
inline int TestFlags(int Flags)
{
    return static_cast<int>(ReadMxcsr()) & Flags;
}

// Saves the caller's environment and runs the model in non-stop mode (no trap
// fires, whatever the caller enabled), rounding to nearest, without flushing
// subnormals, flags cleared; restores the saved environment when it goes out
// of scope, also while an exception passes.
class HeldEnvironment {
public:
    HeldEnvironment() : FSaved(ReadMxcsr())
    {
        WriteMxcsr((FSaved & ~(kMxcsrFlags | kMxcsrRounding | kMxcsrFlushes)) | kMxcsrMasks);
    }
    ~HeldEnvironment() { WriteMxcsr(FSaved); }
    HeldEnvironment(const HeldEnvironment&) = delete;
    HeldEnvironment& operator=(const HeldEnvironment&) = delete;

private:
    unsigned FSaved;
};
#else
inline void ClearFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}
inline int TestFlags(int Flags)
{
    return std::fetestexcept(Flags);
}

class HeldEnvironment {
public:
    HeldEnvironment()
    {
        std::feholdexcept(&FSaved);
        // The model is defined in round-to-nearest, whatever the caller uses.
        if (std::fegetround() != FE_TONEAREST)
            std::fesetround(FE_TONEAREST);
    }
    ~HeldEnvironment() { std::fesetenv(&FSaved); }
    HeldEnvironment(const HeldEnvironment&) = delete;
    HeldEnvironment& operator=(const HeldEnvironment&) = delete;

private:
    std::fenv_t FSaved;
};
#endif

} // namespace p676detail
