/*
 * Computes attenuation or phase-dispersion spectra in blocks of 256 frequencies, testing the
 * floating-point flags once per block instead of once per point. Compute works out the
 * frequency-independent terms, runs the blocks and sends doubtful points through PointAlone, which
 * settles the status of each. ComputeParallel splits the frequencies into contiguous shares and
 * runs Compute on every share. A Kind type supplies the quantity to be computed. Flags stay set
 * until cleared, so each stage clears them before the work whose flags it tests. The result is the
 * number of points that faulted.
 */
#include "model/spectrum.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/dispersion.h"
#include "model/faulttrace.h"
#include "model/fpenv.h"
#include "model/lineshapes.h"
#include "model/multiversion.h"
#include "model/linetables.h"
#include "model/point.h"

namespace {

using namespace p676detail;

// Frequencies per block: the sums of a block stay in the first-level cache.
constexpr std::size_t kBlock = 256;
// Below this many points per thread, starting a thread costs more than it saves.
constexpr std::size_t kMinPointsPerThread = 16384;

// Four columns of 256 doubles, 8 KiB in all. A short last block fills just the front, and what
// lies behind it is left over and must not be read.
struct Block {
    double Dry[kBlock];
    double Oxygen[kBlock];
    double Water[kBlock];
    double Total[kBlock];
};

// Line by line over the block, each frequency's sums running in table order
// exactly as in PointFromTerms; the inner loops over frequencies are what the
// compiler vectorises, once per instruction set, picked at run time.
P676_PER_INSTRUCTION_SET void EvaluateBlock(
    const AtmosphereTerms& a, const double* f, std::size_t n, Block& out)
{
    // These arrays hold kBlock entries, so n must not exceed that; Compute cuts its blocks
    // accordingly.
    double continuum[kBlock];
    double oxygen[kBlock];
    double water[kBlock];
    for (std::size_t i = 0; i < n; ++i) {
        continuum[i] = ContinuumAt(a.Continuum, f[i]);
        oxygen[i] = 0.0;
        water[i] = 0.0;
    }
    const LineColumns& lc = *a.Lines;
    // Lines run in the outer loop, so a line's constants are loaded once for the whole block,
    // while each frequency still adds its lines in table order. Changing that order could change
    // the rounding of the sums.
    for (int l = 0; l < kOxygenCount; ++l) {
        const double f0 = lc.OxF0[l];
        const double scale = a.OxScale[l];
        const double u2 = a.OxInvWidthSquared[l];
        const double g = a.OxInterference[l];
        // The choice depends on the line alone, so it is made outside the loops over frequency.
        if (lc.OxInterferes[l])
            for (std::size_t i = 0; i < n; ++i)
                oxygen[i] += InterferingLineTerm(LineFrequencyOf(f[i], f0), scale, u2, g);
        else
            for (std::size_t i = 0; i < n; ++i)
                oxygen[i] += NonInterferingLineTerm(LineFrequencyOf(f[i], f0), scale, u2);
    }
    // The water lines have no interference variant.
    for (int l = 0; l < kWaterCount; ++l) {
        const double f0 = lc.WvF0[l];
        const double scale = a.WvScale[l];
        const double u2 = a.WvInvWidthSquared[l];
        for (std::size_t i = 0; i < n; ++i)
            water[i] += NonInterferingLineTerm(LineFrequencyOf(f[i], f0), scale, u2);
    }
    for (std::size_t i = 0; i < n; ++i) {
        PointResult r;
        // The summed parts of one frequency are combined in a PointResult and then spread over the
        // output columns.
        CombineSums(f[i], continuum[i], oxygen[i], water[i], r);
        out.Dry[i] = r.Dry;
        out.Oxygen[i] = r.Oxygen;
        out.Water[i] = r.Water;
        out.Total[i] = r.Total;
    }
}

// The same for the phase dispersion.
P676_PER_INSTRUCTION_SET void EvaluateDispersionBlock(
    const AtmosphereTerms& a, const double* f, std::size_t n, Block& out)
{
    // The Debye part takes the place that the continuum has in EvaluateBlock.
    double debye[kBlock];
    double oxygen[kBlock];
    double water[kBlock];
    for (std::size_t i = 0; i < n; ++i) {
        debye[i] = DebyeDispersionAt(a.Continuum, f[i]);
        oxygen[i] = 0.0;
        water[i] = 0.0;
    }
    const LineColumns& lc = *a.Lines;
    for (int l = 0; l < kOxygenCount; ++l) {
        const double f0 = lc.OxF0[l];
        const double u2 = a.OxInvWidthSquared[l];
        // Unlike the attenuation, which reads a ready scale from the terms, the dispersion derives
        // its scale here from the strength, the width and the reciprocal line frequency, once per
        // line and block.
        const double scale = DispersionScale(a.OxStrength[l], u2, lc.OxInvF0[l]);
        const double g = a.OxInterference[l];
        if (lc.OxInterferes[l])
            for (std::size_t i = 0; i < n; ++i)
                oxygen[i] += InterferingLineDispersion(LineFrequencyOf(f[i], f0), scale, u2, g);
        else
            for (std::size_t i = 0; i < n; ++i)
                oxygen[i] += LineDispersion(LineFrequencyOf(f[i], f0), scale, u2);
    }
    for (int l = 0; l < kWaterCount; ++l) {
        const double f0 = lc.WvF0[l];
        const double u2 = a.WvInvWidthSquared[l];
        const double scale = DispersionScale(a.WvStrength[l], u2, lc.WvInvF0[l]);
        for (std::size_t i = 0; i < n; ++i)
            water[i] += LineDispersion(LineFrequencyOf(f[i], f0), scale, u2);
    }
    for (std::size_t i = 0; i < n; ++i) {
        PointResult r;
        CombineDispersion(f[i], debye[i], oxygen[i], water[i], r);
        out.Dry[i] = r.Dry;
        out.Oxygen[i] = r.Oxygen;
        out.Water[i] = r.Water;
        out.Total[i] = r.Total;
    }
}

// What a spectrum computes: the attenuation or the phase dispersion, each
// with its block, its single point and its step-by-step fault replay.
struct AttenuationKind {
    // The function's name hides the struct inside this type, hence the qualified ::Block for the
    // parameter.
    static void Block(const AtmosphereTerms& a, const double* f, std::size_t n, ::Block& out)
    {
        EvaluateBlock(a, f, n, out);
    }
    static FloatingPointFault Point(
        const LineColumns& lines, double f, double P, double t, double rho, PointResult& r)
    {
        return EvaluatePoint(lines, f, P, t, rho, r);
    }
    // Takes the edition's rows, not the columns that Point uses; Compute passes lines.Rows.
    static FloatingPointFault Replay(const EditionTables& tables, double f, double P, double t, double rho)
    {
        return FirstFault(tables, f, P, t, rho);
    }
};

// Has the same three static functions with the same signatures as AttenuationKind, which is all
// that Compute and PointAlone ask of a Kind. A further quantity would need all three.
struct DispersionKind {
    static void Block(const AtmosphereTerms& a, const double* f, std::size_t n, ::Block& out)
    {
        EvaluateDispersionBlock(a, f, n, out);
    }
    static FloatingPointFault Point(
        const LineColumns& lines, double f, double P, double t, double rho, PointResult& r)
    {
        return EvaluateDispersionPoint(lines, f, P, t, rho, r);
    }
    static FloatingPointFault Replay(const EditionTables& tables, double f, double P, double t, double rho)
    {
        return FirstDispersionFault(tables, f, P, t, rho);
    }
};

void Store(const SpectrumOutputs& out, std::size_t i, const PointResult& r)
{
    out.Dry[i] = r.Dry;
    out.Oxygen[i] = r.Oxygen;
    out.Water[i] = r.Water;
    out.Total[i] = r.Total;
    // Written for good points too, so that an output array used before does not keep an old fault.
    out.Status[i] = FloatingPointFault::None;
}

// One point the slow way: it faults or gives what the fast path would have.
template <class Kind>
bool PointAlone(
    const LineColumns& lines, const Atmosphere& air, double f, const SpectrumOutputs& out, std::size_t i)
{
    PointResult r;
    // Drops whatever flags the block or the previous point left set.
    ClearFlags();
    const FloatingPointFault fault
        = Kind::Point(lines, f, air.Pressure, air.Temperature, air.WaterVapourDensity, r);
    if (fault != FloatingPointFault::None) {
        // A faulty point gets a status and nothing else: its four values keep what the caller had
        // in them, so Status has to be read first.
        out.Status[i] = fault;
        return false;
    }
    Store(out, i, r);
    return true;
}

// Must run before any output is indexed or cut into shares, since span access is not
// bounds-checked. Empty frequencies with empty outputs pass.
void CheckSizes(const char* function, std::span<const double> frequencies, const SpectrumOutputs& out)
{
    const std::size_t n = frequencies.size();
    if (out.Dry.size() != n || out.Oxygen.size() != n || out.Water.size() != n || out.Total.size() != n
        || out.Status.size() != n)
        throw std::invalid_argument(
            std::string(function) + ": every output must be as long as the frequencies");
}

template <class Kind>
std::size_t Compute(const LineColumns& lines, const Atmosphere& air, std::span<const double> frequencies,
    const SpectrumOutputs& out)
{
    // The floating-point environment belongs to a thread, so it is held here, in the function that
    // every worker runs, and not in ComputeParallel.
    HeldEnvironment held;
    const std::size_t n = frequencies.size();
    std::size_t faults = 0;

    AtmosphereTerms a;
    ClearFlags();
    ComputeAtmosphereTerms(lines, air.Pressure, air.Temperature, air.WaterVapourDensity, a);
    // Tested straight after the terms, before other arithmetic can add flags of its own.
    bool sound = TestFlags(kFaultFlags) == 0;
    // The vector exponential can raise a flag of its own (near 0 K) where the
    // formulas raise none. If a replay at 1 GHz, which runs through every
    // frequency-independent step, finds nothing, the terms are sound; the
    // blocks are checked on their own below.
    if (!sound)
        sound = Kind::Replay(lines.Rows, 1.0, air.Pressure, air.Temperature, air.WaterVapourDensity)
            == FloatingPointFault::None;
    if (!sound) {
        // Every point would fault on these terms; which fault comes first can
        // depend on the frequency, so each is named on its own.
        for (std::size_t i = 0; i < n; ++i)
            if (!PointAlone<Kind>(lines, air, frequencies[i], out, i))
                ++faults;
        return faults;
    }

    Block block;
    for (std::size_t start = 0; start < n; start += kBlock) {
        // For 600 frequencies the blocks start at 0, 256 and 512, and the last one holds 88.
        const std::size_t count = std::min(kBlock, n - start);
        const double* f = frequencies.data() + start;
        // Cleared per block, so a flag raised in one block does not push the following ones onto
        // the slow path.
        ClearFlags();
        Kind::Block(a, f, count, block);
        // Read once, ahead of the loop, because PointAlone clears the flags; a test inside the
        // loop would lose the block's answer after the first point.
        const bool flagged = TestFlags(kFaultFlags) != 0;
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = start + j;
            const PointResult r{block.Dry[j], block.Oxygen[j], block.Water[j], block.Total[j]};
            // A flag of the block does not say which point raised it.
            if (flagged || !AllFinite(r)) {
                // One flagged point makes the whole block, up to 256 points, run singly. Points
                // that turn out sound on their own are stored as usual and not counted.
                if (!PointAlone<Kind>(lines, air, f[j], out, i))
                    ++faults;
            } else {
                Store(out, i, r);
            }
        }
    }
    return faults;
}

// On up to Threads threads, each on a contiguous share of the frequencies.
template <class Kind>
std::size_t ComputeParallel(const LineColumns& lines, const Atmosphere& Air,
    std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads)
{
    const std::size_t n = Frequencies.size();
    // 0 asks for the hardware's count, which may itself be 0 when it is unknown; the clamp below
    // turns that into 1.
    std::size_t threads = Threads != 0 ? Threads : std::thread::hardware_concurrency();
    // The point count is divided by the minimum and rounded up: 40000 points give 3, so 8
    // requested threads become 3. No points give 0, raised to 1. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
    threads = std::clamp<std::size_t>(std::min(threads, (n + kMinPointsPerThread - 1) / kMinPointsPerThread),
        1, std::max<std::size_t>(threads, 1));
    if (threads <= 1)
        return Compute<Kind>(lines, Air, Frequencies, Out);

    auto share = [&](std::size_t k) {
        // Multiplying before dividing makes the shares meet without gap or overlap: 40000 points
        // on 3 threads are cut at 0, 13333, 26666 and 40000.
        const std::size_t begin = n * k / threads;
        const std::size_t end = n * (k + 1) / threads;
        // The parts of different threads do not overlap, so they are written without a lock.
        const SpectrumOutputs part{Out.Dry.subspan(begin, end - begin),
            Out.Oxygen.subspan(begin, end - begin), Out.Water.subspan(begin, end - begin),
            Out.Total.subspan(begin, end - begin), Out.Status.subspan(begin, end - begin)};
        return Compute<Kind>(lines, Air, Frequencies.subspan(begin, end - begin), part);
    };
    // One slot per share, written by the thread that runs it, so the count needs no atomic.
    std::vector<std::size_t> faults(threads, 0);
    {
        // The inner scope matters: destroying the jthreads joins them, so every slot of faults is
        // final before the sum, and the captured locals outlive the workers.
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        // k is captured by value because the loop goes on changing it while the worker runs.
        // Counting starts at 1 as the calling thread takes share 0 itself.
        for (std::size_t k = 1; k < threads; ++k)
            workers.emplace_back([&, k] { faults[k] = share(k); });
        faults[0] = share(0);
    }
    std::size_t total = 0;
    for (std::size_t c : faults)
        total += c;
    return total;
}

} // namespace

std::size_t AttenuationSpectrum(
    Edition Which, const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out)
{
    // The columns and the sizes are settled before any output is written.
    const LineColumns& lines = Columns(Which);
    CheckSizes("AttenuationSpectrum", Frequencies, Out);
    return Compute<AttenuationKind>(lines, Air, Frequencies, Out);
}

// Fixes the edition to P676_9 and forwards.
std::size_t AttenuationSpectrum(
    const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out)
{
    return AttenuationSpectrum(Edition::P676_9, Air, Frequencies, Out);
}

std::size_t AttenuationSpectrumParallel(Edition Which, const Atmosphere& Air,
    std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads)
{
    // All workers read through this one reference.
    const LineColumns& lines = Columns(Which);
    CheckSizes("AttenuationSpectrumParallel", Frequencies, Out);
    // Each result lands at the index of its frequency, whatever the number of threads.
    return ComputeParallel<AttenuationKind>(lines, Air, Frequencies, Out, Threads);
}

std::size_t AttenuationSpectrumParallel(
    const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads)
{
    return AttenuationSpectrumParallel(Edition::P676_9, Air, Frequencies, Out, Threads);
}

// Same status and counting rules as for the attenuation, but the four value columns hold the
// dispersion.
std::size_t PhaseDispersionSpectrum(
    Edition Which, const Atmosphere& Air, std::span<const double> Frequencies, const SpectrumOutputs& Out)
{
    const LineColumns& lines = Columns(Which);
    CheckSizes("PhaseDispersionSpectrum", Frequencies, Out);
    return Compute<DispersionKind>(lines, Air, Frequencies, Out);
}

std::size_t PhaseDispersionSpectrumParallel(Edition Which, const Atmosphere& Air,
    std::span<const double> Frequencies, const SpectrumOutputs& Out, unsigned Threads)
{
    const LineColumns& lines = Columns(Which);
    CheckSizes("PhaseDispersionSpectrumParallel", Frequencies, Out);
    // Threads is treated as in the attenuation version, including 0 and the reduction for short
    // spectra.
    return ComputeParallel<DispersionKind>(lines, Air, Frequencies, Out, Threads);
}
