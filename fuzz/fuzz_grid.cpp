// quorvane-cli's grid reader on arbitrary bytes.
//
// Properties (the run aborts when one breaks):
//  1. No line is lost: every line that is not blank comes out either as one
//     output line (the header, with the result columns appended, or a row) or
//     as one message on the error stream that names its line number; every
//     message names a line, and no line gets two.
//  2. Rows come out in input order, and each output row starts with the
//     four input values it was computed from, read back to the same doubles.
//  3. The exit status is the fault status exactly when a line got a message
//     or a row faulted.

#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_core.h"
#include "fuzz/check.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos)
            return parts;
        start = end + 1;
    }
}

// The input's lines, as a line-oriented reader numbers them from 1.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// "quorvane-cli: line N: ..." gives N.
std::optional<long long> MessageLine(std::string_view message)
{
    constexpr std::string_view prefix = "quorvane-cli: line ";
    if (message.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    message.remove_prefix(prefix.size());
    long long n = 0;
    std::size_t i = 0;
    for (; i < message.size() && message[i] >= '0' && message[i] <= '9' && n < (1ll << 40); ++i)
        n = n * 10 + (message[i] - '0');
    if (i == 0 || i >= message.size() || message[i] != ':')
        return std::nullopt;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = qvcli::RunGrid(in, out, err);

    const std::string outText = out.str();
    const std::string errText = err.str();
    const std::vector<std::string_view> inputLines = Lines(input);
    const std::vector<std::string_view> outputLines = Lines(outText);
    FUZZ_REQUIRE(outText.empty() || outText.back() == '\n', "the output does not end with a line end");

    std::set<long long> messaged;
    for (std::string_view message : Lines(errText)) {
        const std::optional<long long> n = MessageLine(message);
        FUZZ_REQUIRE(n.has_value(), "a message without a line number: %.*s", static_cast<int>(message.size()),
            message.data());
        FUZZ_REQUIRE(*n >= 1 && *n <= static_cast<long long>(inputLines.size()),
            "a message for line %lld of %zu", *n, inputLines.size());
        FUZZ_REQUIRE(
            !Trim(inputLines[static_cast<std::size_t>(*n - 1)]).empty(), "a message for blank line %lld", *n);
        FUZZ_REQUIRE(messaged.insert(*n).second, "two messages for line %lld", *n);
    }

    // Walk the input: each line without a message owns the next output line.
    std::size_t next = 0;
    bool faulted = !messaged.empty();
    bool first = true;
    for (std::size_t i = 0; i < inputLines.size(); ++i) {
        const std::string_view line = Trim(inputLines[i]);
        if (line.empty())
            continue;
        const bool header = first && !qvcli::ParseNumber(Split(line, ',')[0]);
        first = false;
        if (messaged.count(static_cast<long long>(i + 1)))
            continue;
        FUZZ_REQUIRE(next < outputLines.size(), "line %zu was lost: no output line and no message", i + 1);
        const std::string_view row = outputLines[next++];
        if (header) {
            FUZZ_REQUIRE(
                row.substr(0, line.size()) == line && row.size() > line.size() && row[line.size()] == ',',
                "header line %zu was not echoed", i + 1);
            continue;
        }
        const std::vector<std::string_view> given = Split(line, ',');
        const std::vector<std::string_view> written = Split(row, ',');
        FUZZ_REQUIRE(given.size() >= 4 && written.size() > 4, "row %zu: %zu fields in, %zu out", i + 1,
            given.size(), written.size());
        for (std::size_t k = 0; k < 4; ++k) {
            const std::optional<double> a = qvcli::ParseNumber(given[k]);
            const std::optional<double> b = qvcli::ParseNumber(written[k]);
            FUZZ_REQUIRE(a && b && *a == *b, "row %zu field %zu: '%.*s' came out as '%.*s'", i + 1, k + 1,
                static_cast<int>(given[k].size()), given[k].data(), static_cast<int>(written[k].size()),
                written[k].data());
        }
        // A computed row carries four numbers after the inputs; a faulting
        // row leaves them empty.
        if (written[4].empty())
            faulted = true;
    }
    FUZZ_REQUIRE(
        next == outputLines.size(), "%zu output lines for %zu input lines", outputLines.size(), next);
    FUZZ_REQUIRE(status == (faulted ? qvcli::kExitFaults : qvcli::kExitOk), "exit status %d, faults %d",
        status, faulted);
    return 0;
}
