// quorvane-cli's grid command on arbitrary bytes: its CSV reader and RunGrid.
//
// Properties (the run aborts when one breaks):
//  1. No line is lost: every record of the input (blank and comment lines,
//     and rows of empty fields, aside) comes out as one line of the output, the header echoed with the
//     result columns or a row, in input order; the records start on lines
//     that exist, each after the one before.
//  2. The output is strict RFC 4180 CSV, and rectangular: every line has the
//     same number of fields, the input's width plus the six result columns
//     (four losses, error, edition), the edition named in every row.
//  3. Columns that are not inputs are passed through unchanged.
//  4. Every message on the error stream names the line a record starts on,
//     no record gets two, and every refused row (malformed or out of range)
//     gets one; a row's error column is empty exactly where it computed. The
//     header gets one only when some of its inputs are numbers (a first row
//     with a typo would look like it). A first record that is not well
//     formed (a quote left open) is a refused row, never a header. The one
//     other exception is a last warning that counts the rows computed
//     outside 1 to 1000 GHz.
//  5. The exit status is the fault status exactly when a row has an error.
//  6. Nothing else escapes: a UsageError only for --columns that the header
//     does not name, an InputError only for a header of fewer than four
//     columns without --columns.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_core.h"
#include "cli/commands.h"
#include "cli/csvread.h"
#include "cli/output.h"
#include "fuzz/check.h"

namespace {

// A strict reader of what the tool writes: fields separated by commas,
// quoted fields with doubled quotes, each record ended by one '\n'.
std::optional<std::vector<std::vector<std::string>>> ParseStrictCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::size_t i = 0;
    while (i < text.size()) {
        std::vector<std::string> fields;
        while (true) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                ++i;
                while (true) {
                    if (i >= text.size())
                        return std::nullopt; // unterminated quote
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n') {
                    if (text[i] == '"' || text[i] == '\r')
                        return std::nullopt; // must have been quoted
                    field += text[i++];
                }
            }
            fields.push_back(std::move(field));
            if (i >= text.size())
                return std::nullopt; // every record ends with '\n'
            if (text[i] == ',') {
                ++i;
                continue;
            }
            if (text[i] != '\n')
                return std::nullopt; // text after a closing quote
            ++i;
            break;
        }
        records.push_back(std::move(fields));
    }
    return records;
}

std::string_view Trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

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
    if (i == 0 || i + 1 >= message.size() || message[i] != ':' || message[i + 1] != ' ')
        return std::nullopt;
    return n;
}

std::vector<std::string_view> ErrLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string ReadAll(int fd)
{
    std::string all;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, static_cast<std::size_t>(n));
    return all;
}

bool IsModelFault(std::string_view error)
{
    return error == "Floating point division by zero" || error == "Invalid floating point operation"
        || error == "Floating point overflow";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The last byte, when it is '\x01', asks for --columns from the first record.
    std::string input(reinterpret_cast<const char*>(data), size);
    bool byName = false;
    if (!input.empty() && input.back() == '\x01') {
        byName = true;
        input.pop_back();
    }

    // The records as the reader gives them.
    std::vector<qvcli::CsvRecord> records;
    {
        qvcli::CsvReader reader(qvcli::TextSource(input));
        qvcli::CsvRecord r;
        while (reader.Next(r)) {
            // A row of empty fields (",,,", as spreadsheets write an empty
            // formatted row) holds no case and is skipped like a blank line.
            const bool empty = r.Problem.empty()
                && std::all_of(
                    r.Fields.begin(), r.Fields.end(), [](const std::string& f) { return Trim(f).empty(); });
            if (!empty)
                records.push_back(r);
        }
    }
    long long lineEnds = 0;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n')))
            ++lineEnds;
    for (std::size_t k = 0; k < records.size(); ++k) {
        FUZZ_REQUIRE(records[k].Line >= 1 && records[k].Line <= lineEnds + 1,
            "record %zu starts on line %lld of %lld", k, records[k].Line, lineEnds + 1);
        FUZZ_REQUIRE(k == 0 || records[k].Line > records[k - 1].Line,
            "record %zu starts on line %lld, after %lld", k, records[k].Line, records[k - 1].Line);
    }

    qvcli::GridSettings settings;
    if (byName && !records.empty() && records[0].Fields.size() >= 4)
        for (int q = 0; q < 4; ++q)
            settings.Columns.emplace_back(Trim(records[0].Fields[static_cast<std::size_t>(q)]));

    const int fd = ::memfd_create("grid-output", 0);
    FUZZ_REQUIRE(fd >= 0, "no memory file");
    std::ostringstream err;
    int status = -1;
    bool usage = false;
    bool shortHeader = false;
    {
        qvcli::Sink out(fd, "memory");
        qvcli::CsvReader in(qvcli::TextSource(input));
        try {
            status = qvcli::RunGrid(in, out, err, settings);
        } catch (const qvcli::UsageError&) {
            usage = true;
        } catch (const qvcli::InputError&) {
            shortHeader = true;
        }
        out.Flush();
    }
    const std::string written = ReadAll(fd);
    ::close(fd);
    if (usage) {
        FUZZ_REQUIRE(!settings.Columns.empty(), "a UsageError without --columns");
        return 0;
    }
    if (shortHeader) {
        FUZZ_REQUIRE(settings.Columns.empty() && !records.empty() && records[0].Fields.size() < 4,
            "an InputError for a header of four columns or more");
        FUZZ_REQUIRE(written.empty(), "a refused header, yet output");
        return 0;
    }

    const auto table = ParseStrictCsv(written);
    FUZZ_REQUIRE(table.has_value(), "the output is not strict CSV");
    FUZZ_REQUIRE(
        table->size() == records.size(), "%zu records in, %zu lines out", records.size(), table->size());
    if (records.empty())
        return 0;
    const std::size_t width = (*table)[0].size();
    FUZZ_REQUIRE(width >= 7, "%zu fields in the first line", width);
    for (std::size_t k = 0; k < table->size(); ++k)
        FUZZ_REQUIRE((*table)[k].size() == width, "line %zu has %zu fields, the first %zu", k + 1,
            (*table)[k].size(), width);

    // Which record is the header: the first, when the output's first line
    // ends with the result columns' names rather than results.
    const std::vector<std::string>& first = (*table)[0];
    const bool header = first[width - 6] == "dry_dB_km" && first[width - 2] == "error"
        && first[width - 1] == "edition"
        && (first.size() - 6 == records[0].Fields.size() || !settings.Columns.empty());
    std::set<long long> messaged;
    const std::string errText = err.str();
    std::vector<std::string_view> messages = ErrLines(errText);
    constexpr std::string_view warning = "quorvane-cli: warning: ";
    if (!messages.empty() && messages.back().substr(0, warning.size()) == warning) {
        FUZZ_REQUIRE(
            messages.back().find(" rows have a frequency outside 1 to 1000 GHz") != std::string_view::npos,
            "an unknown warning");
        messages.pop_back();
    }
    for (std::string_view message : messages) {
        const std::optional<long long> n = MessageLine(message);
        FUZZ_REQUIRE(n.has_value(), "a message without a line number: %.*s", static_cast<int>(message.size()),
            message.data());
        FUZZ_REQUIRE(messaged.insert(*n).second, "two messages for line %lld", *n);
        bool known = false;
        for (std::size_t k = header ? 1 : 0; k < records.size(); ++k)
            known = known || records[k].Line == *n;
        if (header && !known && records[0].Line == *n && settings.Columns.empty()) {
            bool numbers = false;
            for (std::size_t c = 0; c < 4 && c < records[0].Fields.size(); ++c)
                numbers = numbers || qvcli::LooksLikeNumber(Trim(records[0].Fields[c]));
            FUZZ_REQUIRE(numbers, "a message for the header on line %lld, which has no numbers", *n);
            known = true;
        }
        FUZZ_REQUIRE(known, "a message for line %lld, where no row starts", *n);
    }
    if (header)
        FUZZ_REQUIRE(
            records[0].Problem.empty(), "a header that is not well formed: %s", records[0].Problem.c_str());

    bool failed = false;
    for (std::size_t k = header ? 1 : 0; k < records.size(); ++k) {
        const std::vector<std::string>& row = (*table)[k];
        const std::string& error = row[width - 2];
        const bool computed = error.empty();
        failed = failed || !computed;
        FUZZ_REQUIRE(row[width - 1] == "P.676-9", "row %zu: no edition", k + 1);
        for (std::size_t c = width - 6; c < width - 2; ++c)
            FUZZ_REQUIRE(row[c].empty() != computed, "row %zu: result column %zu is %s", k + 1, c + 1,
                computed ? "empty" : "filled");
        if (!computed && !IsModelFault(error))
            FUZZ_REQUIRE(messaged.count(records[k].Line), "row %zu (line %lld) was refused without a message",
                k + 1, records[k].Line);
        if (computed)
            FUZZ_REQUIRE(!messaged.count(records[k].Line), "row %zu (line %lld) computed, yet has a message",
                k + 1, records[k].Line);
        // Passed-through columns come back as they came, where the row was
        // read at all (inputs are written back as numbers).
        if (settings.Columns.empty() && records[k].Problem.empty())
            for (std::size_t c = 4; c < width - 6 && c < records[k].Fields.size(); ++c)
                FUZZ_REQUIRE(row[c] == records[k].Fields[c], "row %zu: column %zu changed", k + 1, c + 1);
    }
    FUZZ_REQUIRE(status == (failed ? qvcli::kExitFaults : qvcli::kExitOk), "exit status %d, rows failed %d",
        status, failed);
    return 0;
}
