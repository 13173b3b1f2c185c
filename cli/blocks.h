#pragma once
// Streaming a long run: items are formatted in blocks on worker threads and
// each block is written, in order, as soon as it and those before it are
// done. Memory is bounded by the block size and the thread count, never by
// the number of items.

#include <cstddef>
#include <functional>
#include <string>

namespace qvcli {

class Progress;
class Sink;

// Appends the text of items [Begin, End) to Text (empty on entry). Runs on
// worker threads, several blocks at once, so it must only read shared data.
using BlockFormatter = std::function<void(std::size_t Begin, std::size_t End, std::string& Text)>;

// Default block: a few thousand points, large enough that a thread's start
// and hand-over cost little, small enough that the first rows come at once.
inline constexpr std::size_t kBlockSize = 8192;

// Formats and writes Count items. Threads 0: one per hardware thread. A
// failed write (or a pipe closed by its reader) stops the workers at once
// and is rethrown; so is an exception from Format.
void StreamBlocks(std::size_t Count, const BlockFormatter& Format, Sink& Out, Progress* Meter = nullptr,
    std::size_t BlockSize = kBlockSize, unsigned Threads = 0);

} // namespace qvcli
