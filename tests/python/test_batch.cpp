// The loops of the Python package give, element by element, what the
// model's own calls give, whatever the number of threads, and name the first
// element that fails.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "batch.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/userprofile.h"

using namespace qv::python;

namespace {

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 count as different, and
// a NaN matches a NaN with the same bits, which == would never allow.
std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// The loop is tried alone, with a few threads and with more, since neither the coverage of the
// items nor the way an exception travels may depend on the thread count.
TEST(PythonBatch, ForEachItemRunsEveryItemOnceAndPassesAnExceptionOn)
{
    for (unsigned threads : {1u, 3u, 8u}) {
        // The counters are atomic because items may run on several threads at once. They start at
        // zero, so a skipped item shows as 0 and a repeated one as 2 or more.
        std::vector<std::atomic<int>> runs(1000);
        ForEachItem(runs.size(), threads, [&](std::size_t k) { ++runs[k]; });
        for (const auto& r : runs)
            EXPECT_EQ(r.load(), 1);
        // The exception has to come out of the call itself; one that left a std::thread's function
        // would end the whole program.
        EXPECT_THROW(ForEachItem(100, threads,
                         [](std::size_t k) {
                             if (k == 57)
                                 throw std::runtime_error("item 57");
                         }),
            std::runtime_error);
    }
    // With no items the callback must not run at all, even though four threads are offered.
    ForEachItem(0, 4, [](std::size_t) { FAIL(); });
}

TEST(PythonBatch, ThreadsForLeavesSmallWorkOnOneThread)
{
    EXPECT_EQ(ThreadsFor(10, 8), 1u);
    // 49152 items earn three threads although eight are allowed, while a hundred times 16384 is
    // held to the eight asked for.
    EXPECT_EQ(ThreadsFor(16384 * 3, 8), 3u);
    EXPECT_EQ(ThreadsFor(16384 * 100, 8), 8u);
    // For a request of 0 only the lower bound is checked, so the test does not depend on the
    // number chosen.
    EXPECT_GE(ThreadsFor(16384 * 100, 0), 1u);
}

// Rows of frequencies at three atmospheres, one of which faults at every
// frequency (a pressure of 0), against single GaseousAttenuation calls.
TEST(PythonBatch, SpecificAttenuationRowsAreTheSingleCalls)
{
    const std::size_t rows = 3, columns = 20011;
    std::vector<double> f(rows * columns);
    // 7919 and 20011 share no factor, so each row takes every step of the grid from 0.5 up to just
    // below 350 once, out of order: it begins 0.5, 138.8, 277.1, 65.9. Results stored at a
    // neighbour's place would then differ visibly.
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = 0.5 + 349.5 * static_cast<double>((i * 7919) % columns) / static_cast<double>(columns);
    const double P[] = {1013.0, 0.0, 500.0};
    const double t[] = {15.0, 15.0, -30.0};
    const double rho[] = {7.5, 0.0, 1.0};
    for (unsigned threads : {1u, 4u}) {
        // The output is four blocks of f.size() values one after another: dry, oxygen, water and
        // total.
        std::vector<double> out(4 * f.size());
        // The status starts at 99 so that an element the loop never reached cannot pass for a
        // success, which is 0.
        std::vector<std::uint8_t> status(f.size(), 99);
        SpecificAttenuationRows(
            Edition::P676_13, f.data(), P, t, rho, rows, columns, out.data(), status.data(), threads);
        // Every 97th element is compared, 619 of the 60033, which still reaches all three rows.
        // Element 20079, for example, lies in row 1, the one with zero pressure.
        for (std::size_t i = 0; i < f.size(); i += 97) {
            const std::size_t g = i / columns;
            double dry, oxygen, water;
            try {
                // The single call decides what is expected: if it returns, the status must be 0
                // and all four values equal bit for bit; if it throws, the status must carry the
                // same fault and the outputs are not looked at.
                const double total
                    = GaseousAttenuation(Edition::P676_13, f[i], P[g], t[g], rho[g], dry, oxygen, water);
                ASSERT_EQ(status[i], 0) << i;
                EXPECT_EQ(Bits(out[i]), Bits(dry));
                EXPECT_EQ(Bits(out[f.size() + i]), Bits(oxygen));
                EXPECT_EQ(Bits(out[2 * f.size() + i]), Bits(water));
                EXPECT_EQ(Bits(out[3 * f.size() + i]), Bits(total));
            } catch (const FloatingPointError& e) {
                EXPECT_EQ(status[i], static_cast<std::uint8_t>(e.Fault())) << i;
            }
        }
    }
}

TEST(PythonBatch, TerrestrialPathsNameTheFirstFailure)
{
    // Elements 1 and 2 both fail, by zero pressure and by a negative distance, while 0 and 3
    // succeed. The lower index must be the one named, whichever of the two threads finishes first.
    const double f[] = {60.0, 22.0, 22.0, 10.0};
    const double P[] = {1013.0, 0.0, 1013.0, 1013.0};
    const double t[] = {15.0, 15.0, 15.0, 15.0};
    const double rho[] = {7.5, 0.0, 7.5, 7.5};
    const double d[] = {5.0, 1.0, -1.0, 0.0};
    std::vector<double> out(16);
    std::vector<std::uint8_t> status(4);
    const FirstFailure first
        = TerrestrialPaths(Edition::P676_9, f, P, t, rho, d, 4, out.data(), status.data(), 2);
    EXPECT_EQ(first.Index, 1);
    EXPECT_EQ(first.What, Outcome::DivisionByZero);
    // A failure does not stop the rest: the later elements still get their own status, and a
    // distance of 0 is a valid path.
    EXPECT_EQ(status[2], static_cast<std::uint8_t>(Outcome::BadArgument));
    EXPECT_EQ(status[3], 0);
    const PathLoss l = TerrestrialPath(Edition::P676_9, 60.0, 1013.0, 15.0, 7.5, 5.0);
    // The total is the fourth block of four values, so element 0 has its total at out[12].
    EXPECT_EQ(Bits(out[3 * 4 + 0]), Bits(l.Total));
}

// A frequency x elevation x height grid in one call, through the reference
// atmosphere and a user's table, against single SlantPath calls; among the
// elements a bad elevation and a path above the table.
TEST(PythonBatch, SlantPathsAreTheSingleCalls)
{
    const std::vector<std::shared_ptr<const AtmosphereProfile>> profiles{
        std::make_shared<ReferenceAtmosphere>(),
        std::make_shared<UserProfile>(std::vector<ProfileRow>{
            {0.0, 1013.0, 293.0, 12.0}, {2.0, 790.0, 280.0, 4.0}, {20.0, 55.0, 217.0, 0.01}})};
    std::vector<double> f, el, lo, up;
    std::vector<std::int64_t> index;
    for (std::int64_t p : {0, 1})
        for (double h : {0.0, 1.0})
            for (double e : {0.0, 10.0, 45.0, 95.0})
                for (double freq : {5.0, 22.23508, 28.0, 60.0, 100.0}) {
                    f.push_back(freq);
                    el.push_back(e);
                    lo.push_back(h);
                    // The upper end is 100 for the reference atmosphere but 20 for the user's
                    // table, whose last row is at that height.
                    up.push_back(p == 0 ? 100.0 : 20.0);
                    index.push_back(p);
                }
    // This last element, at index 80 after the 2 x 2 x 4 x 5 grid, ends at 30, beyond the table's
    // top of 20.
    f.push_back(28.0);
    el.push_back(30.0);
    lo.push_back(0.0);
    up.push_back(30.0);
    index.push_back(1);
    const std::size_t n = f.size();
    for (unsigned threads : {1u, 5u}) {
        // Here there are five blocks of n values: the four losses and then the bending.
        std::vector<double> out(5 * n);
        std::vector<std::uint8_t> status(n, 99);
        const FirstFailure first = SlantPaths(Edition::P676_13, f.data(), el.data(), lo.data(), up.data(),
            index.data(), profiles, n, out.data(), status.data(), threads);
        EXPECT_EQ(first.What, Outcome::BadArgument);
        EXPECT_EQ(first.Argument, "elevation");
        // Frequency varies fastest, so three valid elevations of five frequencies each come before
        // it: 3 x 5 = 15.
        EXPECT_EQ(first.Index, 15); // the first element at 95 degrees
        for (std::size_t i = 0; i < n; ++i) {
            try {
                const SlantPathResult r
                    = SlantPath(Edition::P676_13, f[i], {el[i], lo[i], up[i]}, *profiles[index[i]]);
                ASSERT_EQ(status[i], 0) << i;
                EXPECT_EQ(Bits(out[i]), Bits(r.Loss.Dry)) << i;
                EXPECT_EQ(Bits(out[n + i]), Bits(r.Loss.Oxygen)) << i;
                EXPECT_EQ(Bits(out[2 * n + i]), Bits(r.Loss.Water)) << i;
                EXPECT_EQ(Bits(out[3 * n + i]), Bits(r.Loss.Total)) << i;
                EXPECT_EQ(Bits(out[4 * n + i]), Bits(r.Bending)) << i;
            } catch (const PathArgumentError&) {
                // Only argument errors are expected from the single call; an exception of another
                // type leaves the loop and fails the test.
                EXPECT_EQ(status[i], static_cast<std::uint8_t>(Outcome::BadArgument)) << i;
            }
        }
    }
}

TEST(PythonBatch, ATrappedRayIsItsElementsOutcome)
{
    // The last column falls from 20 to 2 within the lowest 0.1 of height, a drop steep enough to
    // turn a level ray back, while the ray at 5 degrees gets through.
    const std::vector<std::shared_ptr<const AtmosphereProfile>> duct{
        std::make_shared<UserProfile>(std::vector<ProfileRow>{
            {0.0, 1013.0, 293.0, 20.0}, {0.1, 1001.0, 292.0, 2.0}, {10.0, 260.0, 223.0, 0.05}})};
    const double f[] = {20.0, 30.0, 40.0, 20.0};
    const double el[] = {5.0, 0.0, 0.0, 0.0};
    const double lo[] = {0.0, 0.0, 0.0, 0.0};
    const double up[] = {10.0, 10.0, 10.0, 10.0};
    std::vector<double> out(20);
    std::vector<std::uint8_t> status(4);
    // No index array is passed, and the list holds just one profile for the elements to use.
    const FirstFailure first
        = SlantPaths(Edition::P676_9, f, el, lo, up, nullptr, duct, 4, out.data(), status.data(), 2);
    EXPECT_EQ(first.Index, 1);
    EXPECT_EQ(first.What, Outcome::RayTrapped);
    // The height of the failure is reported along with its index; it lies far below the table's
    // second row at 0.1, inside the steep layer.
    EXPECT_NEAR(first.Height, 9.93767e-05, 1e-9);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[3], static_cast<std::uint8_t>(Outcome::RayTrapped));
}

} // namespace
