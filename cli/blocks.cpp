/*
 * Splits a run of items into numbered blocks, formats them on a pool of workers and writes the
 * texts in block order from the calling thread. A worker claims the next number, formats without
 * holding the lock and leaves the text in a ring slot, where the calling thread picks it up. One
 * mutex guards the two counters, the slots, the stop flag and the first failure. With a single
 * worker or block, no thread is started.
 */
#include "cli/blocks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/output.h"
#include "cli/progress.h"

namespace qvcli {

void StreamBlocks(std::size_t Count, const BlockFormatter& Format, Sink& Out, Progress* Meter,
    std::size_t BlockSize, unsigned Threads)
{
    BlockSize = std::max<std::size_t>(BlockSize, 1);
    // Rounds up so that a partial last block counts: 20000 items in blocks of 8192 give 3 blocks,
    // the last being [16384, 20000). No items give no blocks.
    const std::size_t blocks = (Count + BlockSize - 1) / BlockSize;
    const auto range = [&](std::size_t b) {
        return std::pair{b * BlockSize, std::min(Count, (b + 1) * BlockSize)};
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    std::size_t workers = Threads != 0 ? Threads : std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, blocks);
    if (workers <= 1) {
        std::string text;
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto [begin, end] = range(b);
            text.clear();
            Format(begin, end, text);
            Out.Write(text);
            if (Meter != nullptr)
                Meter->Update(end);
        }
        return;
    }

    // A ring of finished blocks: a worker may run ahead of the writer by at
    // most Ring blocks, which bounds the memory held.
    const std::size_t ring = 2 * workers;
    struct Slot {
        std::string Text;
        bool Ready = false;
    };
    std::vector<Slot> slots(ring);
    std::mutex lock;
    std::condition_variable readyChanged, spaceFreed;
    std::size_t next = 0;    // the next block a worker takes
    std::size_t written = 0; // blocks handed to the sink
    bool stop = false;
    std::exception_ptr failure;

    const auto work = [&] {
        std::string text;
        while (true) {
            std::size_t b;
            {
                std::unique_lock guard(lock);
                // Block b shares its slot with block b - ring, so it must wait until that one has
                // been collected. With 4 workers the ring is 8, and block 8 waits for written to
                // reach 1.
                spaceFreed.wait(guard, [&] { return stop || next >= blocks || next < written + ring; });
                if (stop || next >= blocks)
                    return;
                b = next++;
            }
            text.clear();
            try {
                const auto [begin, end] = range(b);
                Format(begin, end, text);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                readyChanged.notify_all();
                spaceFreed.notify_all();
                return;
            }
            std::lock_guard guard(lock);
            // Swapping leaves the worker an old buffer to refill, so capacity is reused instead of
            // allocated per block.
            slots[b % ring].Text.swap(text);
            slots[b % ring].Ready = true;
            readyChanged.notify_all();
        }
    };

    std::vector<std::jthread> pool;
    pool.reserve(workers);
    // The flag changes under the lock so that a worker about to wait cannot miss the notification.
    const auto halt = [&] {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        spaceFreed.notify_all();
        pool.clear(); // joins
    };
    for (std::size_t w = 0; w < workers; ++w)
        pool.emplace_back(work);

    std::string text;
    try {
        for (std::size_t b = 0; b < blocks; ++b) {
            {
                std::unique_lock guard(lock);
                // A failure must also end this wait, since the block may never arrive. A block
                // that is already there is still written.
                readyChanged.wait(guard, [&] { return slots[b % ring].Ready || failure; });
                if (!slots[b % ring].Ready)
                    break; // a worker failed; rethrown below
                text.swap(slots[b % ring].Text);
                slots[b % ring].Ready = false;
                written = b + 1;
            }
            spaceFreed.notify_all();
            Out.Write(text);
            if (Meter != nullptr)
                Meter->Update(range(b).second);
        }
    } catch (...) {
        // Workers waiting for space would otherwise never wake, and joining them would hang.
        halt();
        throw;
    }
    halt();
    // All workers are joined here, so failure can be read without the lock.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qvcli
