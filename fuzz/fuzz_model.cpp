// The attenuation model under whatever floating-point environment its caller
// has set up.
//
// Each input gives a caller environment (rounding mode, exception flags
// already raised, traps enabled, flush-to-zero and denormals-are-zero), an
// edition (each of the three, none, meaning the P.676-9 overloads, or a value
// that is no edition), an atmosphere and a list of frequencies. Properties
// (the run aborts when one breaks):
//  1. GaseousAttenuation either returns with the total and the three outputs
//     finite, or throws exactly one FloatingPointError naming a fault; on a
//     throw the outputs are untouched. No trap fires.
//  2. The caller's environment (x87 control word and exception flags, MXCSR)
//     is the same after the call, returned or thrown, as before it.
//  3. The result (or the fault) is the same, bit for bit, as in the default
//     environment: the caller's modes do not leak into the model.
//  4. A value that is no edition throws std::invalid_argument and writes
//     nothing; the overloads without an edition give what P.676-9 gives.
//  5. AttenuationSpectrum and AttenuationSpectrumParallel give every point
//     exactly what GaseousAttenuation gives for its frequency, bit for bit,
//     or the fault it throws, with that point's outputs untouched; they
//     return the number of faulting points and restore the environment.

#include <fuzzer/FuzzedDataProvider.h>

#include <xmmintrin.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "fuzz/callerenv.h"
#include "fuzz/check.h"
#include "model/edition.h"
#include "model/p676.h"
#include "model/spectrum.h"

namespace {

using namespace fuzzenv;

// Which overload a call takes.
struct Choice {
    enum Kind { Given, Default, NotAnEdition } How = Default;
    Edition Which = Edition::P676_9;
};

Choice ConsumeChoice(FuzzedDataProvider& in)
{
    const int k = in.ConsumeIntegralInRange(0, 7);
    if (k < 3)
        return {Choice::Given, static_cast<Edition>(k)};
    if (k < 6)
        return {Choice::Default, Edition::P676_9};
    return {Choice::NotAnEdition, static_cast<Edition>(3 + in.ConsumeIntegral<std::uint8_t>())};
}

struct PointOutcome {
    FloatingPointFault Fault = FloatingPointFault::None;
    bool Refused = false; // std::invalid_argument
    std::uint64_t Total = kUntouchedBits, Dry = kUntouchedBits, Oxygen = kUntouchedBits,
                  Water = kUntouchedBits;

    bool operator==(const PointOutcome&) const = default;
};

// One call; Env null means the default environment.
PointOutcome Point(const Choice& c, double f, const Atmosphere& air, const CallerEnv* env)
{
    bool refused = false;
    double dry = Untouched(), oxygen = Untouched(), water = Untouched();
    double total = Untouched();
    FloatingPointFault fault = FloatingPointFault::None;
    bool otherException = false;
    EnvState before{}, after{};
    if (env)
        Enter(*env);
    before = ReadEnv();
    try {
        if (c.How == Choice::Default)
            total = GaseousAttenuation(
                f, air.Pressure, air.Temperature, air.WaterVapourDensity, dry, oxygen, water);
        else
            total = GaseousAttenuation(
                c.Which, f, air.Pressure, air.Temperature, air.WaterVapourDensity, dry, oxygen, water);
    } catch (const FloatingPointError& error) {
        fault = error.Fault();
    } catch (const std::invalid_argument&) {
        refused = true;
    } catch (...) {
        otherException = true;
    }
    after = ReadEnv();
    Leave();

    FUZZ_REQUIRE(!otherException, "GaseousAttenuation(%a, %a, %a, %a) threw something else", f, air.Pressure,
        air.Temperature, air.WaterVapourDensity);
    FUZZ_REQUIRE(before == after, "environment changed: control %#x->%#x flags %#x->%#x mxcsr %#x->%#x",
        before.X87Control, after.X87Control, before.X87Flags, after.X87Flags, before.Mxcsr, after.Mxcsr);
    PointOutcome out{fault, refused, Bits(total), Bits(dry), Bits(oxygen), Bits(water)};
    FUZZ_REQUIRE(refused == (c.How == Choice::NotAnEdition), "edition %d %s", static_cast<int>(c.Which),
        refused ? "refused" : "taken");
    const bool untouched = out.Total == kUntouchedBits && out.Dry == kUntouchedBits
        && out.Oxygen == kUntouchedBits && out.Water == kUntouchedBits;
    if (refused) {
        FUZZ_REQUIRE(untouched, "outputs written for edition %d", static_cast<int>(c.Which));
    } else if (fault == FloatingPointFault::None) {
        FUZZ_REQUIRE(
            std::isfinite(total) && std::isfinite(dry) && std::isfinite(oxygen) && std::isfinite(water),
            "GaseousAttenuation(%a, %a, %a, %a) returned %a (%a %a %a)", f, air.Pressure, air.Temperature,
            air.WaterVapourDensity, total, dry, oxygen, water);
    } else {
        FUZZ_REQUIRE(fault == FloatingPointFault::DivisionByZero
                || fault == FloatingPointFault::InvalidOperation || fault == FloatingPointFault::Overflow,
            "a FloatingPointError without a fault (%d)", static_cast<int>(fault));
        FUZZ_REQUIRE(untouched, "outputs written on a fault at (%a, %a, %a, %a)", f, air.Pressure,
            air.Temperature, air.WaterVapourDensity);
    }
    return out;
}

void CheckSpectrum(const Choice& c, const Atmosphere& air, const std::vector<double>& f,
    const std::vector<PointOutcome>& single, const CallerEnv& env, bool parallel, unsigned threads)
{
    const std::size_t n = f.size();
    std::vector<double> dry(n, Untouched()), oxygen(n, Untouched()), water(n, Untouched()),
        total(n, Untouched());
    std::vector<FloatingPointFault> status(n, static_cast<FloatingPointFault>(0x5A));
    const SpectrumOutputs out{dry, oxygen, water, total, status};
    std::size_t faults = 0;
    bool threw = false, refused = false;
    Enter(env);
    const EnvState before = ReadEnv();
    try {
        if (c.How == Choice::Default)
            faults = parallel ? AttenuationSpectrumParallel(air, f, out, threads)
                              : AttenuationSpectrum(air, f, out);
        else
            faults = parallel ? AttenuationSpectrumParallel(c.Which, air, f, out, threads)
                              : AttenuationSpectrum(c.Which, air, f, out);
    } catch (const std::invalid_argument&) {
        refused = true;
    } catch (...) {
        threw = true;
    }
    const EnvState after = ReadEnv();
    Leave();
    FUZZ_REQUIRE(!threw, "the spectrum threw");
    FUZZ_REQUIRE(before == after,
        "spectrum changed the environment: control %#x->%#x flags %#x->%#x mxcsr %#x->%#x", before.X87Control,
        after.X87Control, before.X87Flags, after.X87Flags, before.Mxcsr, after.Mxcsr);
    FUZZ_REQUIRE(refused == (c.How == Choice::NotAnEdition), "spectrum: edition %d %s",
        static_cast<int>(c.Which), refused ? "refused" : "taken");
    std::size_t expectedFaults = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (refused) {
            FUZZ_REQUIRE(Bits(total[i]) == kUntouchedBits && Bits(dry[i]) == kUntouchedBits
                    && static_cast<int>(status[i]) == 0x5A,
                "spectrum point %zu written for edition %d", i, static_cast<int>(c.Which));
            continue;
        }
        const PointOutcome got{
            status[i], false, Bits(total[i]), Bits(dry[i]), Bits(oxygen[i]), Bits(water[i])};
        expectedFaults += single[i].Fault != FloatingPointFault::None;
        FUZZ_REQUIRE(got == single[i],
            "spectrum point %zu (f=%a) differs from the single call: fault %d/%d total %a/%a", i, f[i],
            static_cast<int>(got.Fault), static_cast<int>(single[i].Fault), total[i],
            std::bit_cast<double>(single[i].Total));
    }
    FUZZ_REQUIRE(
        faults == expectedFaults, "spectrum counted %zu faults, the points show %zu", faults, expectedFaults);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const CallerEnv env = ConsumeEnv(in);
    const Choice choice = ConsumeChoice(in);
    const unsigned threads = in.ConsumeIntegralInRange(0u, 4u);
    Atmosphere air;
    air.Pressure = ConsumeValue(in);
    air.Temperature = ConsumeValue(in);
    air.WaterVapourDensity = ConsumeValue(in);
    std::vector<double> f;
    // Mostly short lists; now and then one that crosses the spectrum's
    // first block boundary (256 points).
    const std::size_t count = in.ConsumeIntegralInRange(0, 15) == 0
        ? in.ConsumeIntegralInRange<std::size_t>(250, 300)
        : in.ConsumeIntegralInRange<std::size_t>(1, 16);
    while (f.size() < count && in.remaining_bytes() > 0)
        f.push_back(ConsumeValue(in));
    if (f.empty())
        f.push_back(24.048);
    // Long lists repeat what the bytes gave, to reach a second block.
    for (std::size_t i = f.size(); i < count; ++i)
        f.push_back(f[i % f.size()]);

    std::vector<PointOutcome> single;
    single.reserve(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        const PointOutcome clean = Point(choice, f[i], air, nullptr);
        if (i < 8) {
            if (choice.How == Choice::Default) {
                const PointOutcome ninth = Point({Choice::Given, Edition::P676_9}, f[i], air, nullptr);
                FUZZ_REQUIRE(
                    ninth == clean, "the call without an edition differs from P.676-9 at f=%a", f[i]);
            }
            const PointOutcome hostile = Point(choice, f[i], air, &env);
            FUZZ_REQUIRE(hostile == clean,
                "the caller's environment changed the result at (%a, %a, %a, %a): fault %d/%d, total "
                "%a/%a",
                f[i], air.Pressure, air.Temperature, air.WaterVapourDensity, static_cast<int>(hostile.Fault),
                static_cast<int>(clean.Fault), std::bit_cast<double>(hostile.Total),
                std::bit_cast<double>(clean.Total));
        }
        single.push_back(clean);
    }
    CheckSpectrum(choice, air, f, single, env, false, 0);
    CheckSpectrum(choice, air, f, single, env, true, threads);
    return 0;
}
