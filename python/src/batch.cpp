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

#include "model/brightness.h"
#include "model/dispersion.h"
#include "model/fpfault.h"
#include "model/p676.h"
#include "model/patherrors.h"
#include "model/paths.h"
#include "model/slantgeometry.h"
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
// A ray below the horizon builds the layered atmospheres of its two legs
// for each work item: more frequencies share them.
constexpr std::size_t kDescentItem = 64;
// Frequencies per work item of a brightness spectrum, which builds its
// layered atmosphere for each item.
constexpr std::size_t kBrightnessItem = 64;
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

// Runs Work for element i and files what a path function throws as the
// element's outcome: the same ladder for every path and geometry call, the
// more specific errors first.
template <class F> void Guarded(std::size_t i, std::uint8_t* Status, FailureRecord& Failures, F&& Work)
{
    const auto index = static_cast<std::ptrdiff_t>(i);
    auto fail = [&](Outcome o, std::string message, std::string argument = {}, int layer = 0,
                    double height = 0, double limit = 0) {
        Status[i] = static_cast<std::uint8_t>(o);
        Failures.Note({index, o, std::move(message), std::move(argument), layer, height, limit});
    };
    try {
        Work();
        Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
    } catch (const RayMeetsEarthError& e) {
        fail(Outcome::RayMeetsEarth, e.what(), PathArgumentName(e.Argument()), 0, 0, e.LimitElevation());
    } catch (const RayMissesEarthError& e) {
        fail(Outcome::RayMissesEarth, e.what(), PathArgumentName(e.Argument()), 0, 0, e.LimitElevation());
    } catch (const PathArgumentError& e) {
        fail(Outcome::BadArgument, e.what(), PathArgumentName(e.Argument()));
    } catch (const RayTrappedError& e) {
        fail(Outcome::RayTrapped, e.what(), {}, e.Layer(), e.Height());
    } catch (const LayerFaultError& e) {
        fail(FromFault(e.Fault()), e.what(), {}, e.Layer(), e.Height());
    } catch (const FloatingPointError& e) {
        fail(FromFault(e.Fault()), e.what());
    } catch (const std::domain_error& e) {
        fail(Outcome::BadAtmosphere, e.what());
    } catch (const std::out_of_range& e) {
        fail(Outcome::BadAtmosphere, e.what());
    }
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

namespace {

using SpectrumCall
    = std::size_t (*)(Edition, const Atmosphere&, std::span<const double>, const SpectrumOutputs&);

// Rows x Columns elements, each row one spectrum call at its atmosphere.
void SpectrumRows(SpectrumCall Spectrum, Edition Which, const double* Frequency, const double* Pressure,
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
            Spectrum(Which, air, std::span(Frequency + i, m), out);
            i = stop;
        }
    });
}

std::size_t Attenuation(
    Edition Which, const Atmosphere& Air, std::span<const double> F, const SpectrumOutputs& Out)
{
    return AttenuationSpectrum(Which, Air, F, Out);
}

} // namespace

void SpecificAttenuationRows(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, std::size_t Rows, std::size_t Columns, double* Out,
    std::uint8_t* Status, unsigned Threads)
{
    SpectrumRows(
        Attenuation, Which, Frequency, Pressure, Temperature, Density, Rows, Columns, Out, Status, Threads);
}

void PhaseDispersionRows(Edition Which, const double* Frequency, const double* Pressure,
    const double* Temperature, const double* Density, std::size_t Rows, std::size_t Columns, double* Out,
    std::uint8_t* Status, unsigned Threads)
{
    SpectrumRows(PhaseDispersionSpectrum, Which, Frequency, Pressure, Temperature, Density, Rows, Columns,
        Out, Status, Threads);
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

void StoreSlant(double* Out, std::size_t N, std::size_t i, const PathLoss& l, const SlantRay& ray)
{
    const double v[kSlantPlanes] = {l.Dry, l.Oxygen, l.Water, l.Total, ray.Bending, ray.ExcessLength,
        ray.LowestHeight, ray.ArrivalElevation};
    for (std::size_t k = 0; k < kSlantPlanes; ++k)
        Out[k * N + i] = v[k];
}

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
    void Store(std::size_t i, const PathLoss& l, const SlantRay& ray) const
    {
        StoreSlant(Out, N, i, l, ray);
        Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
    }
};

// One element by the model's single call, with what it throws told apart.
void SlantAlone(const SlantInputs& in, std::size_t i, FailureRecord& failures)
{
    Guarded(i, in.Status, failures, [&] {
        const SlantPathGeometry g{in.Elevation[i], in.LowerHeight[i], in.UpperHeight[i]};
        const SlantPathResult r = SlantPath(in.Which, in.Frequency[i], g, in.ProfileOf(i));
        in.Store(i, r.Loss, r);
    });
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
        // Rays below the horizon do not use it: their legs have layers of
        // their own.
        const bool kept = group.End - group.Begin >= kKeptGroup;
        const bool upward = std::any_of(order.begin() + static_cast<std::ptrdiff_t>(group.Begin),
            order.begin() + static_cast<std::ptrdiff_t>(group.End),
            [&](std::size_t i) { return Elevation[i] >= 0.0; });
        if (kept && upward) {
            const std::size_t first = order[group.Begin];
            try {
                air = std::make_unique<LayeredAtmosphere>(
                    Which, in.ProfileOf(first), LowerHeight[first], UpperHeight[first]);
            } catch (const std::exception&) {
                air.reset();
            }
        }
        if (!kept || (upward && !air)) {
            for (std::size_t k = group.Begin; k < group.End; ++k)
                SlantAlone(in, order[k], failures);
            return;
        }
        // Stretches of at most kSlantItem elements of one elevation, each
        // with its own ray.
        std::vector<std::pair<std::size_t, std::size_t>> items;
        for (std::size_t k = group.Begin; k < group.End;) {
            std::size_t e = k + 1;
            const std::size_t most = Elevation[order[k]] < 0.0 ? kDescentItem : kSlantItem;
            while (e < group.End && e - k < most && Bits(Elevation[order[e]]) == Bits(Elevation[order[k]]))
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
                const std::size_t first = order[begin];
                SlantRay geometry;
                if (Elevation[first] >= 0.0) {
                    const RayPath ray = air->Trace(Elevation[first]);
                    air->Attenuation(ray, f, loss);
                    geometry = air->RayGeometry(ray);
                } else {
                    // A ray below the horizon is two upward legs from its
                    // grazing height, with layers of their own.
                    SlantPathSpectrum(Which, {Elevation[first], LowerHeight[first], UpperHeight[first]},
                        in.ProfileOf(first), f, loss, &geometry);
                }
                for (std::size_t k = 0; k < m; ++k)
                    in.Store(order[begin + k], loss[k], geometry);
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

FirstFailure SpaceEarthPaths(Edition Which, const double* Frequency, const double* SpaceElevation,
    const double* EarthHeight, const double* SpaceHeight, const AtmosphereProfile& Profile, std::size_t N,
    double* Out, std::uint8_t* Status, unsigned Threads)
{
    FailureRecord failures;
    const unsigned threads
        = static_cast<unsigned>(std::min<std::size_t>(ThreadsFor(N * kMinPointsPerThread, Threads), N));
    ForEachItem(N, threads, [&](std::size_t i) {
        Guarded(i, Status, failures, [&] {
            const SpaceEarthGeometry g{SpaceElevation[i], EarthHeight[i], SpaceHeight[i]};
            const SpaceEarthPathResult r = SpaceToEarthPath(Which, Frequency[i], g, Profile);
            Out[i] = r.EarthElevation;
            StoreSlant(Out + N, N, i, r.Path.Loss, r.Path);
        });
    });
    return failures.Take();
}

FirstFailure RayGeometries(RayGeometryKind Kind, Edition Which, const double* A, const double* B,
    const double* C, const AtmosphereProfile& Profile, std::size_t N, double* Out, std::uint8_t* Status,
    unsigned Threads)
{
    FailureRecord failures;
    const std::size_t items = (N + kMinCallsPerThread - 1) / kMinCallsPerThread;
    ForEachItem(items, ThreadsForCalls(N, Threads), [&](std::size_t k) {
        const std::size_t end = std::min(N, (k + 1) * kMinCallsPerThread);
        for (std::size_t i = k * kMinCallsPerThread; i < end; ++i)
            Guarded(i, Status, failures, [&] {
                switch (Kind) {
                case RayGeometryKind::Grazing: Out[i] = GrazingHeight(Which, A[i], B[i], Profile); break;
                case RayGeometryKind::EarthFromSpace:
                    Out[i] = EarthElevationFromSpace(Which, {A[i], B[i], C[i]}, Profile);
                    break;
                case RayGeometryKind::SpaceFromEarth:
                    Out[i] = SpaceElevationFromEarth(Which, A[i], B[i], C[i], Profile);
                    break;
                }
            });
    });
    return failures.Take();
}

FirstFailure BrightnessOfPaths(Edition Which, const double* Frequency, const double* Elevation,
    const double* StationHeight, const double* Emissivity, const double* SurfaceTemperature,
    const AtmosphereProfile& Profile, std::size_t N, double* Out, std::uint8_t* Status, unsigned Threads)
{
    FailureRecord failures;
    if (N == 0)
        return {};
    auto store = [&](std::size_t i, const BrightnessTemperatures& t) {
        const double v[7]
            = {t.Downwelling, t.Upwelling, t.SkyNoise, t.Loss.Dry, t.Loss.Oxygen, t.Loss.Water, t.Loss.Total};
        for (std::size_t k = 0; k < 7; ++k)
            Out[k * N + i] = v[k];
        Status[i] = static_cast<std::uint8_t>(Outcome::Computed);
    };
    auto alone = [&](std::size_t i) {
        Guarded(i, Status, failures, [&] {
            store(i,
                BrightnessTemperature(Which, Frequency[i], Elevation[i], StationHeight[i], Profile,
                    {Emissivity[i], SurfaceTemperature[i]}));
        });
    };

    // Elements in the order of what they can share, compared by their bits
    // as the slant paths' are.
    std::vector<std::size_t> order(N);
    for (std::size_t i = 0; i < N; ++i)
        order[i] = i;
    auto key = [&](std::size_t i) {
        return std::make_tuple(
            Bits(StationHeight[i]), Bits(Elevation[i]), Bits(Emissivity[i]), Bits(SurfaceTemperature[i]));
    };
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<std::pair<std::size_t, std::size_t>> items; // in order
    for (std::size_t k = 0; k < N;) {
        std::size_t e = k + 1;
        while (e < N && e - k < kBrightnessItem && key(order[e]) == key(order[k]))
            ++e;
        items.emplace_back(k, e);
        k = e;
    }
    const unsigned threads = static_cast<unsigned>(
        std::min<std::size_t>(ThreadsFor(N * kMinPointsPerThread, Threads), items.size()));
    ForEachItem(items.size(), threads, [&](std::size_t t) {
        const auto [begin, end] = items[t];
        const std::size_t m = end - begin;
        if (m < kKeptGroup) {
            for (std::size_t k = begin; k < end; ++k)
                alone(order[k]);
            return;
        }
        std::vector<double> f(m);
        std::vector<BrightnessTemperatures> out(m);
        for (std::size_t k = 0; k < m; ++k)
            f[k] = Frequency[order[begin + k]];
        const std::size_t first = order[begin];
        try {
            BrightnessTemperatureSpectrum(Which, Elevation[first], StationHeight[first], Profile, f, out,
                {Emissivity[first], SurfaceTemperature[first]});
            for (std::size_t k = 0; k < m; ++k)
                store(order[begin + k], out[k]);
        } catch (const std::exception&) {
            // Each element by its own call, which names its own error.
            for (std::size_t k = begin; k < end; ++k)
                alone(order[k]);
        }
    });
    return failures.Take();
}

} // namespace qv::python
