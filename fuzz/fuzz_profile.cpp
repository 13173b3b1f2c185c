// The atmosphere-profile reader (ReadProfileCsv) on arbitrary bytes.
//
// Properties (the run aborts when one breaks):
//  1. It returns a profile or throws ProfileError; nothing else escapes.
//  2. No line is lost. On success the profile's rows are exactly the data
//     records in input order (RFC 4180 quotes; LF, CRLF or CR line ends),
//     each with the values its four fields read as (a number too small for
//     a double is 0 for a height or a density); blank lines are skipped, and
//     only a first record with a field that is not a number (a leading
//     byte-order mark aside) is a header, noted when some of its fields are
//     numbers. On failure the error names the table as a whole (row 0) or
//     the line where a record starts, and it is the first bad record: the
//     lines before it raise no error about a line of their own.
//  3. The profile answers every height from its bottom to its top with a
//     finite atmosphere, and refuses heights outside it.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "model/userprofile.h"

namespace {

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A field that is written as a number, whether or not it can be used (nan,
// inf and 1e999 are numbers here: a row of them is data, refused, not lost).
bool LooksLikeNumber(std::string_view field)
{
    field = Trim(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty() || field.front() == '+')
        return false;
    double v;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    return end == field.data() + field.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

// A field's value: a number too small for a double is 0 where 0 is allowed
// (Zero: a height or a density), no value elsewhere.
std::optional<double> Value(std::string_view field, bool Zero)
{
    field = Trim(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double v;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (end != field.data() + field.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // strtold reads far beyond the double range (C locale, as scripts/fuzz runs).
        const std::string text(field);
        const long double wide = std::strtold(text.c_str(), nullptr);
        if (Zero && std::fabs(wide) < 1.0L)
            return 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The input's records by the documented rules, each with the line it starts
// on; Unclosed for a last record whose quoted field runs to the end.
struct Record {
    std::vector<std::string> Fields;
    std::size_t Line = 0;
    bool Unclosed = false;
};

std::vector<Record> Records(std::string_view text)
{
    std::vector<Record> records;
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t line = 1;
    const std::size_t n = text.size();
    const auto lineEnd = [&] {
        if (text[i] == '\n') {
            ++i;
        } else if (text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n')
                ++i;
        } else {
            return false;
        }
        ++line;
        return true;
    };
    while (i < n) {
        if (lineEnd())
            continue;
        Record r;
        r.Line = line;
        bool more = true;
        while (more) {
            std::string f;
            if (i < n && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            f += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n')))
                        ++line;
                    f += text[i++];
                }
                if (!closed) {
                    r.Unclosed = true;
                    records.push_back(r);
                    return records;
                }
            }
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                f += text[i++];
            r.Fields.emplace_back(Trim(f));
            if (i >= n)
                more = false;
            else if (text[i] == ',')
                ++i;
            else {
                lineEnd();
                more = false;
            }
        }
        if (r.Fields.size() == 1 && r.Fields[0].empty())
            continue;
        records.push_back(r);
    }
    return records;
}

// Where each line starts (LF, CRLF and CR end a line).
std::vector<std::size_t> LineStarts(std::string_view text)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\n' || text[i] == '\r')
            starts.push_back(i + 1);
    }
    return starts;
}

struct Outcome {
    bool Read = false;
    std::vector<ProfileRow> Rows;
    std::size_t ErrorRow = 0;
    std::size_t MixedHeaderLine = 0;
};

Outcome Run(const std::string& text, const char* what)
{
    std::istringstream in(text);
    Outcome o;
    try {
        ProfileReadNotes notes;
        const UserProfile p = ReadProfileCsv(in, &notes);
        o.Read = true;
        o.MixedHeaderLine = notes.MixedHeaderLine;
        o.Rows = p.Rows();
        FUZZ_REQUIRE(p.Bottom() == o.Rows.front().Height && p.Top() == o.Rows.back().Height,
            "%s: profile ends differ from its rows", what);
        const double span = p.Top() - p.Bottom();
        for (double share : {0.0, 0.125, 0.5, 0.999, 1.0}) {
            const double h = share == 1.0 ? p.Top() : p.Bottom() + share * span;
            if (h < p.Bottom() || h > p.Top())
                continue;
            const AtmosphereState s = p.At(h);
            FUZZ_REQUIRE(std::isfinite(s.Temperature) && std::isfinite(s.Pressure)
                    && std::isfinite(s.WaterVapourDensity) && s.Pressure > 0 && s.Temperature > 0
                    && s.WaterVapourDensity >= 0,
                "%s: At(%a) gives T %a P %a rho %a", what, h, s.Temperature, s.Pressure,
                s.WaterVapourDensity);
        }
        for (double h : {std::nextafter(p.Bottom(), -INFINITY), std::nextafter(p.Top(), INFINITY)}) {
            bool refused = false;
            try {
                (void)p.At(h);
            } catch (const std::out_of_range&) {
                refused = true;
            }
            FUZZ_REQUIRE(refused, "%s: At(%a) outside %a..%a answered", what, h, p.Bottom(), p.Top());
        }
    } catch (const ProfileError& e) {
        o.ErrorRow = e.Row();
        const std::string prefix = "row " + std::to_string(e.Row()) + ": ";
        FUZZ_REQUIRE(e.Row() == 0 || std::string_view(e.what()).substr(0, prefix.size()) == prefix,
            "%s: message \"%s\" for row %zu", what, e.what(), e.Row());
    } catch (const std::exception& e) {
        FUZZ_REQUIRE(false, "%s: ReadProfileCsv threw %s", what, e.what());
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<Record> records = Records(input);
    const std::vector<std::size_t> starts = LineStarts(input);

    const Outcome o = Run(input, "input");
    if (o.Read) {
        // The data records by the documented rules.
        std::vector<ProfileRow> expected;
        std::size_t mixed = 0;
        const auto isName = [](const std::string& f) { return !f.empty() && !LooksLikeNumber(f); };
        const auto isNumber = [](const std::string& f) { return LooksLikeNumber(f); };
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            FUZZ_REQUIRE(!r.Unclosed, "a quoted field left open on line %zu was read", r.Line);
            if (i == 0 && std::any_of(r.Fields.begin(), r.Fields.end(), isName)) {
                if (std::any_of(r.Fields.begin(), r.Fields.end(), isNumber))
                    mixed = r.Line;
                continue;
            }
            FUZZ_REQUIRE(r.Fields.size() == 4, "a record of %zu fields was read as a row", r.Fields.size());
            ProfileRow row{};
            double* v[4] = {&row.Height, &row.Pressure, &row.Temperature, &row.WaterVapourDensity};
            for (int k = 0; k < 4; ++k) {
                const std::optional<double> x = Value(r.Fields[k], k == 0 || k == 3);
                FUZZ_REQUIRE(x.has_value(), "field '%s' was read as a value", r.Fields[k].c_str());
                *v[k] = *x;
            }
            expected.push_back(row);
        }
        FUZZ_REQUIRE(
            expected.size() == o.Rows.size(), "%zu data records, %zu rows", expected.size(), o.Rows.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ProfileRow& a = expected[i];
            const ProfileRow& b = o.Rows[i];
            FUZZ_REQUIRE(a.Height == b.Height && a.Pressure == b.Pressure && a.Temperature == b.Temperature
                    && a.WaterVapourDensity == b.WaterVapourDensity,
                "row %zu holds other values", i + 1);
        }
        FUZZ_REQUIRE(o.MixedHeaderLine == mixed, "a header with numbers noted on line %zu, expected %zu",
            o.MixedHeaderLine, mixed);
        return 0;
    }
    if (o.ErrorRow == 0)
        return 0;
    const bool startsARecord
        = std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.Line == o.ErrorRow; });
    FUZZ_REQUIRE(startsARecord, "an error for line %zu, where no record starts", o.ErrorRow);
    // The lines before the one named raise no error about a line.
    const std::string before = input.substr(0, starts[o.ErrorRow - 1]);
    const Outcome prefix = Run(before, "the lines before the error");
    FUZZ_REQUIRE(prefix.Read || prefix.ErrorRow == 0, "line %zu is bad, yet line %zu before it is named",
        o.ErrorRow, prefix.ErrorRow);
    return 0;
}
