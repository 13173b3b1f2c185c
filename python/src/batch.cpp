#include "batch.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "model/fpfault.h"
#include "model/p676.h"
#include "model/patherrors.h"
#include "model/paths.h"
#include "model/spectrum.h"

namespace qv::python {

namespace {

// As the parallel spectrum: below this many spectrum points per thread,
// starting a thread costs more than it saves.
constexpr std::size_t kMinPointsPerThread = 16384;
// A single call (the terrestrial path, the continuum) costs about five
// spectrum points.
constexpr std::size_t kMinCallsPerThread = 4096;
// Elements per work item of a spectrum: enough to amortise the atmosphere's
// terms, small enough that threads finish together.
constexpr std::size_t kSpectrumItem = 8192;
// Frequencies per work item of a slant path through one ray: each costs
// about a tenth of the layered atmosphere's terms.
constexpr std::size_t kSlantItem = 8;
// From this many elements on, a group's layered atmosphere (its terms kept,
// about 1.6 kB per layer) is cheaper than a single call per element. Below
// it the single calls win where fresh memory is dear: dask.distributed's
// workers, for one, return freed memory to the system at once
// (MALLOC_TRIM_THRESHOLD_), so every atmosphere's terms are faulted in anew.
constexpr std::size_t kKeptGroup = 3;

// The lowest failing index seen so far, shared by the threads.
class FailureRecord {
public:
    void Note(FirstFailure f)
    {
        std::lock_guard lock(FMutex);
        if (FFirst.Index < 0 || f.Index < FFirst.Index)
            FFirst = std::move(f);
    }
    FirstFailure Take() { return std::move(FFirst); }

private:
    std::mutex FMutex;
    FirstFailure FFirst;
};

Outcome FromFault(FloatingPointFault f)
{
    return static_cast<Outcome>(static_cast<std::uint8_t>(f));
}

} // namespace

unsigned ThreadsFor(std::size_t Points, unsigned Threads)
{
    std::size_t t = Threads != 0 ? Threads : std::max(1u, std::thread::hardware_concurrency());
    t = std::min(t, (Points + kMinPointsPerThread - 1) / kMinPointsPerThread);
    return static_cast<unsigned>(std::max<std::size_t>(t, 1));
}

namespace {

unsigned ThreadsForCalls(std::size_t Calls, unsigned Threads)
{
    return ThreadsFor(Calls * (kMinPointsPerThread / kMinCallsPerThread), Threads);
}

} // namespace

void ForEachItem(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work)
{
    const std::size_t threads = std::min<std::size_t>(std::max(Threads, 1u), Count);
    if (threads <= 1) {
        for (std::size_t k = 0; k < Count; ++k)
            Work(k);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto run = [&] {
        try {
            for (std::size_t k = next++; k < Count; k = next++)
                Work(k);
        } catch (...) {
            std::lock_guard lock(errorMutex);
            if (!error)
                error = std::current_exception();
            next = Count;
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        for (std::size_t k = 1; k < threads; ++k)
            workers.emplace_back(run);
        run();
    }
    if (error)
        std::rethrow_exception(error);
}

void SpecificAttenuationRows(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, std::size_t Rows, std::size_t Columns, double* Out,
    std::uint8_t* Status, unsigned Threads)
{
    const std::size_t n = Rows * Columns;
    if (n == 0)
        return;
    // Each item is a stretch of the elements in order; the rows it meets are
    // each one spectrum call.
    const std::size_t items = (n + kSpectrumItem - 1) / kSpectrumItem;
    auto* status = reinterpret_cast<FloatingPointFault*>(Status);
    ForEachItem(items, ThreadsFor(n, Threads), [&](std::size_t k) {
        const std::size_t begin = k * kSpectrumItem;
        const std::size_t end = std::min(n, begin + kSpectrumItem);
        for (std::size_t i = begin; i < end;) {
            const std::size_t row = i / Columns;
            const std::size_t stop = std::min(end, (row + 1) * Columns);
            const std::size_t m = stop - i;
            const Atmosphere air{Pressure[row], Temperature[row], Density[row]};
            const SpectrumOutputs out{std::span(Out + i, m), std::span(Out + n + i, m),
                std::span(Out + 2 * n + i, m), std::span(Out + 3 * n + i, m), std::span(status + i, m)};
            AttenuationSpectrum(Which, air, std::span(Frequency + i, m), out);
            i = stop;
        }
    });
}

FirstFailure TerrestrialPaths(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, const double* Distance, std::size_t N, double* Out,
    std::uint8_t* Status, unsigned Threads)
{
    FailureRecord failures;
    const std::size_t items = (N + kMinCallsPerThread - 1) / kMinCallsPerThread;
    ForEachItem(items, ThreadsForCalls(N, Threads), [&](std::size_t k) {
        const std::size_t end = std::min(N, (k + 1) * kMinCallsPerThread);
        for (std::size_t i = k * kMinCallsPerThread; i < end; ++i) {
            try {
                const PathLoss l = TerrestrialPath(
                    Which, Frequency[i], Pressure[i], Temperature[i], Density[i], Distance[i]);
                Out[i] = l.Dry;
                Out[N + i] = l.Oxygen;
                Out[2 * N + i] = l.Water;
                Out[3 * N + i] = l.Total;
                Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
            } catch (const PathArgumentError& e) {
                Status[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                failures.Note({static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(),
                    PathArgumentName(e.Argument())});
            } catch (const FloatingPointError& e) {
                const Outcome o = FromFault(e.Fault());
                Status[i] = static_cast<std::uint8_t>(o);
                failures.Note({static_cast<std::ptrdiff_t>(i), o, e.what(), {}});
            }
        }
    });
    return failures.Take();
}

FirstFailure DryAirContinua(const double* Frequency, const double* DryPressure, const double* VapourPressure,
    const double* Temperature, std::size_t N, double* Out, std::uint8_t* Status, unsigned Threads)
{
    FailureRecord failures;
    const std::size_t items = (N + kMinCallsPerThread - 1) / kMinCallsPerThread;
    ForEachItem(items, ThreadsForCalls(N, Threads), [&](std::size_t k) {
        const std::size_t end = std::min(N, (k + 1) * kMinCallsPerThread);
        for (std::size_t i = k * kMinCallsPerThread; i < end; ++i) {
            try {
                Out[i] = DryAirContinuum(Frequency[i], DryPressure[i], VapourPressure[i], Temperature[i]);
                Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
            } catch (const FloatingPointError& e) {
                const Outcome o = FromFault(e.Fault());
                Status[i] = static_cast<std::uint8_t>(o);
                failures.Note({static_cast<std::ptrdiff_t>(i), o, e.what(), {}});
            }
        }
    });
    return failures.Take();
}

namespace {

struct SlantInputs {
    Edition Which;
    const double* Frequency;
    const double* Elevation;
    const double* LowerHeight;
    const double* UpperHeight;
    const std::int64_t* ProfileIndex;
    const std::vector<std::shared_ptr<const AtmosphereProfile>>& Profiles;
    std::size_t N;
    double* Out;
    std::uint8_t* Status;

    const AtmosphereProfile& ProfileOf(std::size_t i) const
    {
        return *Profiles[ProfileIndex ? static_cast<std::size_t>(ProfileIndex[i]) : 0];
    }
    void Store(std::size_t i, const PathLoss& l, double bending) const
    {
        Out[i] = l.Dry;
        Out[N + i] = l.Oxygen;
        Out[2 * N + i] = l.Water;
        Out[3 * N + i] = l.Total;
        Out[4 * N + i] = bending;
        Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
    }
};

// One element by the model's single call, with what it throws told apart.
void SlantAlone(const SlantInputs& in, std::size_t i, FailureRecord& failures)
{
    const auto index = static_cast<std::ptrdiff_t>(i);
    auto fail
        = [&](Outcome o, std::string message, std::string argument = {}, int layer = 0, double height = 0) {
              in.Status[i] = static_cast<std::uint8_t>(o);
              failures.Note({index, o, std::move(message), std::move(argument), layer, height});
          };
    try {
        const SlantPathGeometry g{in.Elevation[i], in.LowerHeight[i], in.UpperHeight[i]};
        const SlantPathResult r = SlantPath(in.Which, in.Frequency[i], g, in.ProfileOf(i));
        in.Store(i, r.Loss, r.Bending);
    } catch (const PathArgumentError& e) {
        fail(Outcome::BadArgument, e.what(), PathArgumentName(e.Argument()));
    } catch (const RayTrappedError& e) {
        fail(Outcome::RayTrapped, e.what(), {}, e.Layer(), e.Height());
    } catch (const LayerFaultError& e) {
        fail(FromFault(e.Fault()), e.what(), {}, e.Layer(), e.Height());
    } catch (const std::domain_error& e) {
        fail(Outcome::BadAtmosphere, e.what());
    } catch (const std::out_of_range& e) {
        fail(Outcome::BadAtmosphere, e.what());
    }
}

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

} // namespace

FirstFailure SlantPaths(Edition Which, const double* Frequency, const double* Elevation,
    const double* LowerHeight, const double* UpperHeight, const std::int64_t* ProfileIndex,
    const std::vector<std::shared_ptr<const AtmosphereProfile>>& Profiles, std::size_t N, double* Out,
    std::uint8_t* Status, unsigned Threads)
{
    const SlantInputs in{
        Which, Frequency, Elevation, LowerHeight, UpperHeight, ProfileIndex, Profiles, N, Out, Status};
    FailureRecord failures;
    if (N == 0)
        return {};

    // Elements in the order of what they can share: profile, heights,
    // elevation. The values are compared by their bits, so that a NaN is a
    // key like any other (and the model then refuses it element by element).
    std::vector<std::size_t> order(N);
    for (std::size_t i = 0; i < N; ++i)
        order[i] = i;
    auto key = [&](std::size_t i) {
        return std::make_tuple(ProfileIndex ? ProfileIndex[i] : 0, Bits(LowerHeight[i]), Bits(UpperHeight[i]),
            Bits(Elevation[i]));
    };
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

    struct Group {
        std::size_t Begin, End; // in order
    };
    std::vector<Group> groups;
    for (std::size_t k = 0; k < N;) {
        const auto [p, lo, up, el] = key(order[k]);
        std::size_t e = k + 1;
        while (e < N) {
            const auto [p2, lo2, up2, el2] = key(order[e]);
            if (p2 != p || lo2 != lo || up2 != up)
                break;
            ++e;
        }
        groups.push_back({k, e});
        k = e;
    }

    // A group's layered atmosphere (about 1.6 kB per layer) is built, used
    // by every element of the group and dropped, so that memory stays at a
    // few of them whatever the number of groups. With at least as many
    // groups as threads, each thread takes whole groups; with fewer, the
    // groups go one after the other and each one's elements are shared.
    const unsigned threads
        = static_cast<unsigned>(std::min<std::size_t>(ThreadsFor(N * kMinPointsPerThread, Threads), N));
    auto runGroup = [&](const Group& group, unsigned itemThreads) {
        std::unique_ptr<LayeredAtmosphere> air;
        // A small group is single calls, which do not keep the terms at
        // all; a group whose atmosphere cannot be built goes element by
        // element, so that each gets the error its own call gives.
        if (group.End - group.Begin >= kKeptGroup) {
            const std::size_t first = order[group.Begin];
            try {
                air = std::make_unique<LayeredAtmosphere>(
                    Which, in.ProfileOf(first), LowerHeight[first], UpperHeight[first]);
            } catch (const std::exception&) {
                air.reset();
            }
        }
        if (!air) {
            for (std::size_t k = group.Begin; k < group.End; ++k)
                SlantAlone(in, order[k], failures);
            return;
        }
        // Stretches of at most kSlantItem elements of one elevation, each
        // with its own ray.
        std::vector<std::pair<std::size_t, std::size_t>> items;
        for (std::size_t k = group.Begin; k < group.End;) {
            std::size_t e = k + 1;
            while (
                e < group.End && e - k < kSlantItem && Bits(Elevation[order[e]]) == Bits(Elevation[order[k]]))
                ++e;
            items.emplace_back(k, e);
            k = e;
        }
        ForEachItem(items.size(), itemThreads, [&](std::size_t t) {
            const auto [begin, end] = items[t];
            const std::size_t m = end - begin;
            std::vector<double> f(m);
            std::vector<PathLoss> loss(m);
            for (std::size_t k = 0; k < m; ++k)
                f[k] = Frequency[order[begin + k]];
            try {
                const RayPath ray = air->Trace(Elevation[order[begin]]);
                air->Attenuation(ray, f, loss);
                for (std::size_t k = 0; k < m; ++k)
                    in.Store(order[begin + k], loss[k], ray.Bending);
            } catch (const std::exception&) {
                // A bad frequency or elevation, a trapped ray or a fault:
                // each element by its own call, which names its own.
                for (std::size_t k = begin; k < end; ++k)
                    SlantAlone(in, order[k], failures);
            }
        });
    };
    if (groups.size() >= threads) {
        ForEachItem(groups.size(), threads, [&](std::size_t g) { runGroup(groups[g], 1); });
    } else {
        for (const Group& group : groups)
            runGroup(group, threads);
    }
    return failures.Take();
}

} // namespace qv::python
