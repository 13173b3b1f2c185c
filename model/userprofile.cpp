#include "model/userprofile.h"
#include "model/messagenumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

std::string Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::optional<double> ParseValue(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == ' ')
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A number as it would be read back, for messages.
// A field written as a number, whether or not it can be used: "nan", "inf"
// and "1e999" are numbers here, so a first line of them is a row, refused
// with its line, and never taken for a header and lost.
bool LooksLikeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == ' ')
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return end == text.data() + text.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

std::string Shown(double v)
{
    return p676detail::GeneralNumber(v, 15);
}

void CheckRow(const ProfileRow& r, const ProfileRow* previous, std::size_t where)
{
    if (!std::isfinite(r.Height) || !std::isfinite(r.Pressure) || !std::isfinite(r.Temperature)
        || !std::isfinite(r.WaterVapourDensity))
        throw ProfileError(where, "every value must be a finite number");
    if (r.Height < 0.0 || r.Height > 100.0)
        throw ProfileError(where, "height " + Shown(r.Height) + " km is outside 0 to 100 km");
    if (previous && !(r.Height > previous->Height))
        throw ProfileError(where,
            "height " + Shown(r.Height) + " km is not above the previous row's " + Shown(previous->Height)
                + " km");
    if (!(r.Pressure > 0.0))
        throw ProfileError(where, "pressure " + Shown(r.Pressure) + " hPa is not above 0");
    if (!(r.Temperature > 0.0))
        throw ProfileError(where, "temperature " + Shown(r.Temperature) + " K is not above 0");
    if (r.WaterVapourDensity < 0.0)
        throw ProfileError(
            where, "water-vapour density " + Shown(r.WaterVapourDensity) + " g/m3 is negative");
    // The dry-air pressure P - e must stay positive for the attenuation and
    // the refractive index to mean anything.
    const double e = VapourPressure(r.WaterVapourDensity, r.Temperature);
    if (!(e < r.Pressure))
        throw ProfileError(where,
            "water-vapour pressure " + Shown(e) + " hPa is not below the pressure " + Shown(r.Pressure)
                + " hPa");
}

void CheckRows(const std::vector<ProfileRow>& rows, const std::vector<std::size_t>* lines)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        CheckRow(rows[i], i > 0 ? &rows[i - 1] : nullptr, lines ? (*lines)[i] : i + 1);
    if (rows.size() < 2)
        throw ProfileError(0, "a profile needs at least two rows, found " + std::to_string(rows.size()));
}

const char* const kColumnNames[4] = {"height", "pressure", "temperature", "water-vapour density"};

} // namespace

ProfileError::ProfileError(std::size_t Row, const std::string& Reason)
    : std::runtime_error(Row == 0 ? Reason : "row " + std::to_string(Row) + ": " + Reason),
      FRow(Row),
      FReason(Reason)
{}

UserProfile::UserProfile(std::vector<ProfileRow> Rows) : FRows(std::move(Rows))
{
    CheckRows(FRows, nullptr);
}

AtmosphereState UserProfile::At(double Height) const
{
    if (!(Height >= Bottom() && Height <= Top()))
        throw std::out_of_range("atmosphere profile: height " + Shown(Height)
            + " km is outside the profile's " + Shown(Bottom()) + " to " + Shown(Top()) + " km");
    // The first row above Height; a height on a row takes that row's values
    // exactly.
    auto upper = std::upper_bound(
        FRows.begin(), FRows.end(), Height, [](double h, const ProfileRow& r) { return h < r.Height; });
    if (upper == FRows.end())
        --upper;
    const ProfileRow& below = *std::prev(upper);
    if (Height == below.Height)
        return {below.Temperature, below.Pressure, below.WaterVapourDensity};
    const ProfileRow& above = *upper;
    // The top of the profile is a row as well.
    if (Height == above.Height)
        return {above.Temperature, above.Pressure, above.WaterVapourDensity};
    const double w = (Height - below.Height) / (above.Height - below.Height);
    // Between two rows a value stays between theirs. Rounding can put it
    // outside when the two differ by many orders of magnitude (a temperature
    // of 0 K from rows of 1e51 K and 5.7 K); such a value is kept at the
    // nearer row's, and for ordinary rows the bounds change nothing.
    const auto between
        = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    const double T = between(below.Temperature + (above.Temperature - below.Temperature) * w,
        below.Temperature, above.Temperature);
    const double rho
        = between(below.WaterVapourDensity + (above.WaterVapourDensity - below.WaterVapourDensity) * w,
            below.WaterVapourDensity, above.WaterVapourDensity);
    // A ratio of pressures beyond the double range is taken through the
    // logarithms instead, where it cannot overflow or vanish.
    const double ratio = above.Pressure / below.Pressure;
    const double P = ratio > 0.0 && std::isfinite(ratio)
        ? below.Pressure * std::pow(ratio, w)
        : std::exp(std::log(below.Pressure) + (std::log(above.Pressure) - std::log(below.Pressure)) * w);
    return {T, between(P, below.Pressure, above.Pressure), rho};
}

UserProfile ReadProfileCsv(std::istream& In)
{
    std::vector<ProfileRow> rows;
    std::vector<std::size_t> lines;
    std::string line;
    std::size_t number = 0;
    bool seenContent = false;
    while (std::getline(In, line)) {
        ++number;
        // A spreadsheet's UTF-8 byte-order mark is not part of the first line.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        const std::string text = Trimmed(line);
        if (text.empty())
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const auto comma = text.find(',', start);
            fields.push_back(Trimmed(std::string_view(text).substr(start, comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        const bool firstContent = !seenContent;
        seenContent = true;
        // A header names the columns: a first line with a field that is not
        // a number. Any other first line is a row.
        if (firstContent && std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
                return !f.empty() && !LooksLikeNumber(f);
            }))
            continue;
        if (fields.size() != 4)
            throw ProfileError(number,
                "expected 4 values (height km, pressure hPa, temperature K, water-vapour density g/m3), "
                "found "
                    + std::to_string(fields.size()));
        double v[4];
        for (int k = 0; k < 4; ++k) {
            const auto parsed = ParseValue(fields[k]);
            if (!parsed)
                throw ProfileError(
                    number, std::string(kColumnNames[k]) + " '" + fields[k] + "' is not a number");
            v[k] = *parsed;
        }
        rows.push_back({v[0], v[1], v[2], v[3]});
        lines.push_back(number);
        CheckRow(rows.back(), rows.size() > 1 ? &rows[rows.size() - 2] : nullptr, number);
    }
    if (In.bad())
        throw ProfileError(0, "the profile could not be read");
    CheckRows(rows, &lines);
    return UserProfile(std::move(rows));
}
