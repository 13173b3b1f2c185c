// The atmosphere-profile reader (ReadProfileCsv) on arbitrary bytes.
//
// Properties (the run aborts when one breaks):
//  1. It returns a profile or throws ProfileError; nothing else escapes.
//  2. No line is lost. On success the profile's rows are exactly the data
//     lines in input order, each with the values its four fields read as;
//     blank lines are skipped, and only a first line with a field that is
//     not a number (a leading byte-order mark aside) is a header. On failure the error
//     names the table as a whole (row 0) or a line that is there and not
//     blank, and it is the first bad line: the lines before it raise no
//     error about a line of their own.
//  3. The profile answers every height from its bottom to its top with a
//     finite atmosphere, and refuses heights outside it.

#include <algorithm>
#include <charconv>
#include <cmath>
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

std::optional<double> Value(std::string_view field)
{
    field = Trim(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double v;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

struct Outcome {
    bool Read = false;
    std::vector<ProfileRow> Rows;
    std::size_t ErrorRow = 0;
};

Outcome Run(const std::string& text, const char* what)
{
    std::istringstream in(text);
    Outcome o;
    try {
        const UserProfile p = ReadProfileCsv(in);
        o.Read = true;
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
    std::vector<std::string_view> lines = Split(input, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();

    const Outcome o = Run(input, "input");
    if (o.Read) {
        // The data lines by the documented rules.
        std::vector<ProfileRow> expected;
        bool first = true;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A byte-order mark only opens the file.
            std::string_view raw = lines[i];
            if (i == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF")
                raw.remove_prefix(3);
            const std::string_view line = Trim(raw);
            if (line.empty())
                continue;
            const std::vector<std::string_view> fields = Split(line, ',');
            const bool header = first && std::any_of(fields.begin(), fields.end(), [](std::string_view f) {
                return !Trim(f).empty() && !LooksLikeNumber(f);
            });
            first = false;
            if (header)
                continue;
            FUZZ_REQUIRE(fields.size() == 4, "a line of %zu fields was read as a row", fields.size());
            ProfileRow r{};
            double* v[4] = {&r.Height, &r.Pressure, &r.Temperature, &r.WaterVapourDensity};
            for (int k = 0; k < 4; ++k) {
                const std::optional<double> x = Value(fields[k]);
                FUZZ_REQUIRE(x.has_value(), "field '%.*s' was read as a value",
                    static_cast<int>(fields[k].size()), fields[k].data());
                *v[k] = *x;
            }
            expected.push_back(r);
        }
        FUZZ_REQUIRE(
            expected.size() == o.Rows.size(), "%zu data lines, %zu rows", expected.size(), o.Rows.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ProfileRow& a = expected[i];
            const ProfileRow& b = o.Rows[i];
            FUZZ_REQUIRE(a.Height == b.Height && a.Pressure == b.Pressure && a.Temperature == b.Temperature
                    && a.WaterVapourDensity == b.WaterVapourDensity,
                "row %zu holds other values", i + 1);
        }
        return 0;
    }
    if (o.ErrorRow == 0)
        return 0;
    FUZZ_REQUIRE(o.ErrorRow <= lines.size(), "an error for line %zu of %zu", o.ErrorRow, lines.size());
    FUZZ_REQUIRE(!Trim(lines[o.ErrorRow - 1]).empty(), "an error for blank line %zu", o.ErrorRow);
    // The lines before the one named raise no error about a line.
    std::string before;
    for (std::size_t i = 0; i + 1 < o.ErrorRow; ++i) {
        before.append(lines[i]);
        before += '\n';
    }
    const Outcome prefix = Run(before, "the lines before the error");
    FUZZ_REQUIRE(prefix.Read || prefix.ErrorRow == 0, "line %zu is bad, yet line %zu before it is named",
        o.ErrorRow, prefix.ErrorRow);
    return 0;
}
