#pragma once
// The progress line of a long run: points done, rate and time left, on
// standard error, and only where a person watches it (a terminal). Files
// and pipes never see it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qvcli {

class Progress {
public:
    using Clock = std::function<double()>;              // seconds, from any origin
    using Show = std::function<void(std::string_view)>; // puts out the bytes given

    // Total 0: not known in advance (rows read from a stream). Unit names
    // what is counted ("points", "rows").
    Progress(bool Enabled, std::size_t Total, std::string Unit, Show Out = ToStandardError(),
        Clock Now = SteadyClock());
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Done of the total are written; redraws the line at most four times a
    // second, and only once the run has gone on for a second.
    void Update(std::size_t Done);
    // Clears the line, if it was drawn.
    void Finish();

    // The line's text for Done of Total after Seconds.
    static std::string Line(std::size_t Done, std::size_t Total, double Seconds, std::string_view Unit);
    // True when standard error is a terminal and the results (on OutputFd)
    // are not: a line redrawn among rows on the same screen would garble them.
    static bool Wanted(int OutputFd);
    static Show ToStandardError();
    static Clock SteadyClock();

private:
    bool FEnabled;
    std::size_t FTotal;
    std::string FUnit;
    Show FOut;
    Clock FNow;
    double FStart;
    double FLastShown = -1;
    bool FShown = false;
};

} // namespace qvcli
