/*
 * Draws one status line for a long run, taking the clock and the output as functions. Update asks
 * the clock whether a redraw is due and sends out the text that Line builds. FShown records that a
 * line is on screen; Finish clears both, so the destructor can follow an explicit Finish without
 * writing again.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <chrono>
#include <cmath>

namespace qvcli {
namespace {

constexpr double kQuietSeconds = 1.0; // shorter runs show nothing
constexpr double kRedrawSeconds = 0.25;

// 1234567 as "1 234 567": long counts stay readable at a glance.
std::string Grouped(std::size_t n)
{
    std::string digits = std::to_string(n);
    // Works from the right so that later positions do not shift: 1234567 gets a space at 4, then
    // at 1.
    for (std::size_t k = digits.size(); k > 3; k -= 3)
        digits.insert(k - 3, 1, ' ');
    return digits;
}

} // namespace

// FStart calls FNow here, so FNow must stay declared before FStart in the class.
Progress::Progress(bool Enabled, std::size_t Total, std::string Unit, Show Out, Clock Now)
    : FEnabled(Enabled),
      FTotal(Total),
      FUnit(std::move(Unit)),
      FOut(std::move(Out)),
      FNow(std::move(Now)),
      FStart(FEnabled ? FNow() : 0)
{}

Progress::~Progress()
{
    Finish();
}

void Progress::Update(std::size_t Done)
{
    if (!FEnabled)
        return;
    const double now = FNow();
    if (now - FStart < kQuietSeconds || (FShown && now - FLastShown < kRedrawSeconds))
        return;
    FLastShown = now;
    FShown = true;
    // Back to the line's start and clear it, so a shorter line leaves no tail.
    FOut("\r" + Line(Done, FTotal, now - FStart, FUnit) + "\x1b[K");
}

void Progress::Finish()
{
    if (FShown)
        FOut("\r\x1b[K");
    FShown = false;
}

std::string Progress::Line(std::size_t Done, std::size_t Total, double Seconds, std::string_view Unit)
{
    // 250 of 1000 points after 2 s gives a rate of 125 and 6 s left; with no time elapsed the rate
    // is 0 and no estimate follows.
    const double rate = Seconds > 0 ? static_cast<double>(Done) / Seconds : 0;
    std::string line = Grouped(Done);
    if (Total > 0)
        line += " of " + Grouped(Total);
    line += ' ';
    line += Unit;
    line += ", " + Grouped(static_cast<std::size_t>(std::llround(rate))) + " per second";
    // With Done above Total the unsigned difference would wrap, so the estimate is dropped.
    if (Total > 0 && rate > 0 && Done <= Total) {
        const auto left = static_cast<long long>(std::ceil(static_cast<double>(Total - Done) / rate));
        line += ", " + std::to_string(left) + " s left";
    }
    return line;
}

bool Progress::Wanted(int OutputFd)
{
    return ::isatty(STDERR_FILENO) == 1 && ::isatty(OutputFd) != 1;
}

Progress::Show Progress::ToStandardError()
{
    return [](std::string_view text) {
        // A progress line that cannot be shown is no reason to stop the run.
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    };
}

Progress::Clock Progress::SteadyClock()
{
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

} // namespace qvcli
