#pragma once
// Internals shared by the per-call model and the spectrum: the parts of the
// computation that depend only on the atmosphere, and the line shapes that
// depend on the frequency. Both entry points use exactly these expressions,
// so a spectrum point and a single call agree to the last bit.

#include <cfenv>
#include <cmath>
#include <cstddef>

#include "model/fpfault.h"
#include "model/p676.h"

namespace p676detail {

inline constexpr int kOxygenCount = 44;
inline constexpr int kWaterCount = 35;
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

// theta^x as exp(x * log theta) with one logarithm per atmosphere. The
// logarithm of 0 would flag a division by zero where pow(0, x) for x > 0 is
// a plain 0, so that case is mapped to -inf without raising anything. A
// negative theta makes the logarithm an invalid operation, as the
// non-integral power is.
inline double LogTheta(double Theta)
{
    return Theta == 0.0 ? -HUGE_VAL : std::log(Theta);
}
inline double PowTheta(double x, double LogOfTheta)
{
    return std::exp(x * LogOfTheta);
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

inline constexpr int kThetaExponentMax = 3 + kOxygenCount + 2 * kWaterCount;

// The line tables of one edition column by column, for loops that run over
// the lines. Built once per edition, at compile time, and never changed.
// Every member but Rows has a default, so that the columns can be built from
// {Tables} at compile time.
struct LineColumns {
    EditionTables Rows; // the tables these columns were taken from
    double OxF0[kOxygenCount]{}, OxC1[kOxygenCount]{}, OxC2[kOxygenCount]{}, OxC3[kOxygenCount]{},
        OxC4[kOxygenCount]{}, OxC5[kOxygenCount]{}, OxC6[kOxygenCount]{};
    double WvF0[kWaterCount]{}, WvC1[kWaterCount]{}, WvC2[kWaterCount]{}, WvC3[kWaterCount]{},
        WvC4[kWaterCount]{}, WvC5[kWaterCount]{}, WvC6[kWaterCount]{};
    // The distinct exponents of theta the model needs (0.8, 3.5 and 1.5,
    // then every distinct 0.8 - a4, b4 and b6), and where each line finds
    // its power of theta among them: one exponential per exponent.
    double ThetaExponents[kThetaExponentMax]{};
    int ThetaExponentCount = 0;
    int OxWidthPow[kOxygenCount]{};
    int WvPressurePow[kWaterCount]{};
    int WvVapourPow[kWaterCount]{};
};
inline constexpr int kTheta08 = 0; // positions among ThetaExponents
inline constexpr int kTheta35 = 1;
inline constexpr int kTheta15 = 2;

// The columns of an edition; throws std::invalid_argument for a value that
// is not one of the enumerators.
const LineColumns& Columns(Edition Which);

// The frequency-independent parts of the dry-air continuum.
struct ContinuumTerms {
    double P;            // dry-air pressure
    double D;            // Debye width d
    double DSquared;     // d * d
    double PressureTerm; // 1.4e-12 * p * theta^1.5
    double ThetaSquared; // theta * theta
};

// Everything of one atmosphere that the line shapes need.
struct AtmosphereTerms {
    const LineColumns* Lines; // the edition's tables the terms were computed from
    ContinuumTerms Continuum;
    double OxStrength[kOxygenCount];
    double OxWidth[kOxygenCount];
    double OxWidthSquared[kOxygenCount];
    double OxDelta[kOxygenCount];
    double WvStrength[kWaterCount];
    double WvWidth[kWaterCount];
    double WvWidthSquared[kWaterCount];
};

void ComputeContinuumTerms(double p, double e, double t, ContinuumTerms& c);
void ComputeAtmosphereTerms(const LineColumns& Lines, double Pressure, double Temperature,
    double WaterVapourDensity, AtmosphereTerms& a);

inline double ContinuumAt(const ContinuumTerms& c, double f)
{
    const double d1 = 6.14e-5 / (c.D * (1.0 + (f * f) / c.DSquared));
    const double d2 = c.PressureTerm / (1.0 + 1.9e-5 * (f * std::sqrt(f)));
    return f * c.P * c.ThetaSquared * (d1 + d2);
}

inline double OxygenShape(double f, double f0, double Width, double WidthSquared, double Delta)
{
    const double below = f0 - f;
    const double above = f0 + f;
    return (f / f0)
        * ((Width - Delta * below) / (below * below + WidthSquared)
            + (Width - Delta * above) / (above * above + WidthSquared));
}

inline double WaterShape(double f, double f0, double Width, double WidthSquared)
{
    const double below = f0 - f;
    const double above = f0 + f;
    return (f / f0) * (Width / (below * below + WidthSquared) + Width / (above * above + WidthSquared));
}

struct PointResult {
    double Dry;
    double Oxygen;
    double Water;
    double Total;
};

inline void CombineSums(double f, double Continuum, double OxygenSum, double WaterSum, PointResult& r)
{
    const double k = 0.182 * f;
    r.Dry = k * Continuum;
    r.Oxygen = k * OxygenSum;
    r.Water = k * WaterSum;
    // From the unrounded terms, in this order, not the sum of the components.
    r.Total = k * ((Continuum + OxygenSum) + WaterSum);
}

// The model's sums: every line's term S * F computed on its own (vectorised
// over the lines), then added from 0 in table order.
void PointFromTerms(const AtmosphereTerms& a, double f, PointResult& r);

inline bool AllFinite(const PointResult& r)
{
    return std::isfinite(r.Dry) && std::isfinite(r.Oxygen) && std::isfinite(r.Water)
        && std::isfinite(r.Total);
}

// Recomputes one point in the order of the formulas, testing the flags after
// every step, and returns the first fault (None if nothing faults). Used only
// after the fast path has seen a flag, to name the fault that came first.
FloatingPointFault FirstFault(const EditionTables& Tables, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity);
FloatingPointFault FirstContinuumFault(double f, double p, double e, double t);

// Fault of a point whose fast path raised Flags or gave a non-finite result;
// None if the formulas themselves raise nothing and r is finite.
FloatingPointFault ResolveFault(
    const LineColumns& Lines, int Flags, const PointResult& r, double f, double P, double t, double rho);

// Computes one point on the fast path; the caller holds the floating-point
// environment and has cleared the flags. Returns None and fills r, or the fault.
FloatingPointFault EvaluatePoint(
    const LineColumns& Lines, double f, double P, double t, double rho, PointResult& r);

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

// Vectorised exponential of n arguments (n a multiple of 8), on the widest
// instruction set this processor offers, chosen once at run time.
void VectorExp(const double* x, double* y, std::size_t n);

} // namespace p676detail
