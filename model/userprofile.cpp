#include "model/userprofile.h"
#include "model/messagenumber.h"
#include "model/textinput.h"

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
    return v == 0.0 ? 0.0 : v; // -0 is 0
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

namespace {

// Control characters of a field written as escapes, and a long field cut to
// its start, so that a message about a bad field is one short line and
// drives no terminal.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t kLongest = 40;
    std::size_t cut = std::min(text.size(), kLongest);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // back to the first byte of a UTF-8 character
    std::string out = "'" + p676detail::EscapeControls(text.substr(0, cut)) + "'";
    if (cut < text.size())
        out.insert(out.size() - 1, "\u2026").append(" (" + std::to_string(text.size()) + " bytes)");
    return out;
}

// The records of a CSV file as spreadsheets write it: RFC 4180 quotes
// (commas, quotes and line ends inside a quoted field), LF, CRLF or CR line
// ends, a UTF-8 byte-order mark. A record and the whole input are bounded,
// so that a file that is no profile (/dev/zero) is refused, not read until
// memory runs out.
class ProfileRecords {
public:
    explicit ProfileRecords(std::istream& In) : FIn(In) {}

    // The next record that is not blank; false at the end.
    bool Next(std::vector<std::string>& Fields, std::size_t& Line)
    {
        if (FStart) {
            FStart = false;
            SkipByteOrderMark();
        }
        while (true) {
            Fields.clear();
            FRecordBytes = 0;
            FRecordLine = FLine;
            int c = Peek();
            if (c < 0)
                return false;
            if (c == '\r' || c == '\n') {
                EndLine(Get());
                continue;
            }
            Line = FLine;
            bool more = true;
            while (more) {
                std::string field;
                if (Peek() == '"') {
                    const std::size_t opened = FLine;
                    Get();
                    bool closed = false;
                    while ((c = Get()) >= 0) {
                        if (c == '"') {
                            if (Peek() == '"') {
                                Get();
                                field += '"';
                                continue;
                            }
                            closed = true;
                            break;
                        }
                        if (c == '\n' || (c == '\r' && Peek() != '\n'))
                            ++FLine;
                        field += static_cast<char>(c);
                    }
                    if (!closed)
                        throw ProfileError(Line,
                            "a quoted field opens on line " + std::to_string(opened)
                                + " and is not closed by the end of the file");
                }
                // Up to the next comma or line end (after a closing quote,
                // what a lenient writer left there is kept as it is).
                while (true) {
                    c = Get();
                    if (c < 0) {
                        more = false;
                        break;
                    }
                    if (c == ',')
                        break;
                    if (c == '\r' || c == '\n') {
                        EndLine(c);
                        more = false;
                        break;
                    }
                    field += static_cast<char>(c);
                }
                Fields.push_back(Trimmed(field));
            }
            if (Fields.size() == 1 && Fields[0].empty())
                continue; // a line of spaces only
            return true;
        }
    }

private:
    int Peek()
    {
        const int c = FIn.peek();
        return c == std::char_traits<char>::eof() ? -1 : c;
    }
    int Get()
    {
        const int c = FIn.get();
        if (c == std::char_traits<char>::eof())
            return -1;
        if (++FBytes > kMaxProfileBytes)
            throw ProfileError(0,
                "the profile is larger than " + std::to_string(kMaxProfileBytes >> 20)
                    + " MiB: is it a profile?");
        if (++FRecordBytes > kMaxProfileRowBytes)
            throw ProfileError(FRecordLine,
                "a row longer than " + std::to_string(kMaxProfileRowBytes) + " bytes: is this a profile?");
        return c;
    }
    // A spreadsheet's UTF-8 byte-order mark is not part of the first line.
    void SkipByteOrderMark()
    {
        if (FIn.peek() != 0xEF)
            return;
        FIn.get();
        if (FIn.peek() == 0xBB) {
            FIn.get();
            if (FIn.peek() == 0xBF) {
                FIn.get();
                FBytes = 3;
                return;
            }
            FIn.unget();
        }
        FIn.unget();
    }
    void EndLine(int c)
    {
        if (c == '\r' && Peek() == '\n')
            Get();
        ++FLine;
    }

    std::istream& FIn;
    std::size_t FLine = 1;
    std::size_t FBytes = 0;
    std::size_t FRecordBytes = 0;
    std::size_t FRecordLine = 1;
    bool FStart = true;
};

} // namespace

UserProfile ReadProfileCsv(std::istream& In, ProfileReadNotes* Notes)
{
    std::vector<ProfileRow> rows;
    std::vector<std::size_t> lines;
    std::vector<std::string> fields;
    std::size_t number = 0;
    bool seenContent = false;
    ProfileRecords records(In);
    while (records.Next(fields, number)) {
        const bool firstContent = !seenContent;
        seenContent = true;
        // A header names the columns: a first line with a field that is not
        // a number. Any other first line is a row. A header some of whose
        // fields are numbers may be a first row with a typo: the caller is
        // told, to say so.
        if (firstContent && std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
                return !f.empty() && !LooksLikeNumber(f);
            })) {
            if (Notes && std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
                    return LooksLikeNumber(f);
                }))
                Notes->MixedHeaderLine = number;
            continue;
        }
        if (fields.size() != 4)
            throw ProfileError(number,
                "expected 4 values (height km, pressure hPa, temperature K, water-vapour density g/m3), "
                "found "
                    + std::to_string(fields.size()));
        double v[4];
        for (int k = 0; k < 4; ++k) {
            const auto parsed = ParseValue(fields[k]);
            if (!parsed) {
                // Too small for a double: 0 where 0 is allowed (a height, a
                // density), said so where it is not.
                if (LooksLikeNumber(fields[k]) && p676detail::TinyMagnitude(fields[k])) {
                    if (k == 0 || k == 3) {
                        v[k] = 0.0;
                        continue;
                    }
                    throw ProfileError(number,
                        std::string(kColumnNames[k]) + " " + Quoted(fields[k])
                            + " is too small to represent (it underflows to 0)");
                }
                throw ProfileError(
                    number, std::string(kColumnNames[k]) + " " + Quoted(fields[k]) + " is not a number");
            }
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
