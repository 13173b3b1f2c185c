#pragma once
// An atmosphere given as a table of heights, for example a radiosonde
// ascent. Between rows the temperature and the water-vapour density vary
// linearly with height and the pressure exponentially (linearly in its
// logarithm), as it does in an isothermal layer.

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/atmosphereprofile.h"

struct ProfileRow {
    double Height;             // km above mean sea level
    double Pressure;           // hPa, total
    double Temperature;        // K
    double WaterVapourDensity; // g/m3
};

// A profile that cannot be used. Row() is the line of the file (1 for the
// first), or for a table built in code the position of the row (1 for the
// first); 0 when the fault is the table as a whole (too few rows).
class ProfileError : public std::runtime_error {
public:
    ProfileError(std::size_t Row, const std::string& Reason);
    std::size_t Row() const noexcept { return FRow; }
    const std::string& Reason() const noexcept { return FReason; }

private:
    std::size_t FRow;
    std::string FReason;
};

class UserProfile final : public AtmosphereProfile {
public:
    // At least two rows with strictly increasing heights within 0 to 100 km,
    // pressure and temperature above 0, a density of 0 or more whose vapour
    // pressure stays below the total pressure, every value finite. Throws
    // ProfileError naming the first row that breaks a rule.
    explicit UserProfile(std::vector<ProfileRow> Rows);

    double Bottom() const override { return FRows.front().Height; }
    double Top() const override { return FRows.back().Height; }
    AtmosphereState At(double Height) const override;

    const std::vector<ProfileRow>& Rows() const { return FRows; }

private:
    std::vector<ProfileRow> FRows;
};

// The bounds of a profile file: a row of more bytes, or a file of more,
// is refused (a profile of thousands of rows takes a few hundred kB).
inline constexpr std::size_t kMaxProfileRowBytes = 65536;
inline constexpr std::size_t kMaxProfileBytes = std::size_t{64} << 20;

// What ReadProfileCsv noticed without refusing the profile.
struct ProfileReadNotes {
    // The line of a header some of whose fields are numbers (a first row
    // with a typo would look like that); 0 when there is none.
    std::size_t MixedHeaderLine = 0;
};

// Reads a profile from CSV: one row per record, four comma-separated numbers
// (height km, pressure hPa, temperature K, water-vapour density g/m3) in C
// syntax, RFC 4180 quotes allowed, lines ended by LF, CRLF or CR. A first
// line with a field that is not a number is a header (a leading UTF-8
// byte-order mark aside; "nan" or "1e999" count as numbers, so such a line
// is a row, refused); blank lines are skipped. A number too small for a
// double is 0 for a height or a density and refused for a pressure or a
// temperature. Throws ProfileError with the line number and the reason for
// the first line that cannot be used (fields quoted with their control
// characters escaped), also for a quoted field left open, a row longer than
// kMaxProfileRowBytes or a file longer than kMaxProfileBytes. Notes, where
// given, receives what was noticed.
UserProfile ReadProfileCsv(std::istream& In, ProfileReadNotes* Notes = nullptr);
